// The abstract bases of the outline, the prepared-page store and the export filters.
#include "report/frxPreviewBase.h"

#include "report/frxRegistries.h"

// ---- TfrxCustomOutline

void TfrxCustomOutline::AddItem(const String&, int) { AbstractError(); }
// These stubs raise EAbstractError when a descendant leaves them unimplemented. The stubs that
// return values have no return statement and depend on AbstractError not returning.
void TfrxCustomOutline::LevelDown(int) { AbstractError(); }
void TfrxCustomOutline::LevelRoot() { AbstractError(); }
void TfrxCustomOutline::LevelUp() { AbstractError(); }
void TfrxCustomOutline::GetItem(int, String&, int&, int&) { AbstractError(); }
void TfrxCustomOutline::ShiftItems(TfrxXMLItem*, int) { AbstractError(); }
TfrxXMLItem* TfrxCustomOutline::GetCurPosition() { AbstractError(); }

// The outline reaches the engine only through its store; without a store there is none.
TfrxCustomEngine* TfrxCustomOutline::Engine() const {
  return FPreviewPages != nullptr ? FPreviewPages->Engine() : nullptr;
}

// ---- TfrxCustomPreviewPages

TfrxCustomPreviewPages::TfrxCustomPreviewPages(TfrxReport* report,
                                               std::unique_ptr<TfrxCustomOutline> outline)
    : FOutline(std::move(outline)), FReport(report) {}

// The owned outline is freed with the store through FOutline.
TfrxCustomPreviewPages::~TfrxCustomPreviewPages() = default;

// The page store's whole interface is stubs here; TfrxPreviewPages supplies the working versions.
TfrxReportPage* TfrxCustomPreviewPages::GetPage(int) { AbstractError(); }
TPoint TfrxCustomPreviewPages::GetPageSize(int) { AbstractError(); }
void TfrxCustomPreviewPages::Clear() { AbstractError(); }
void TfrxCustomPreviewPages::Initialize() { AbstractError(); }
void TfrxCustomPreviewPages::AddObject(TfrxComponent*) { AbstractError(); }
void TfrxCustomPreviewPages::AddPage(TfrxReportPage*) { AbstractError(); }
void TfrxCustomPreviewPages::AddSourcePage(TfrxReportPage*) { AbstractError(); }
void TfrxCustomPreviewPages::AddToSourcePage(TfrxComponent*) { AbstractError(); }
void TfrxCustomPreviewPages::BeginPass() { AbstractError(); }
void TfrxCustomPreviewPages::ClearFirstPassPages() { AbstractError(); }
void TfrxCustomPreviewPages::CutObjects(int) { AbstractError(); }
void TfrxCustomPreviewPages::Finish() { AbstractError(); }
void TfrxCustomPreviewPages::IncLogicalPageNumber() { AbstractError(); }
void TfrxCustomPreviewPages::ResetLogicalPageNumber() { AbstractError(); }
void TfrxCustomPreviewPages::PasteObjects(Extended, Extended) { AbstractError(); }
void TfrxCustomPreviewPages::ShiftAnchors(int, int) { AbstractError(); }
void TfrxCustomPreviewPages::AddPicture(TPicture*) { AbstractError(); }
bool TfrxCustomPreviewPages::BandExists(TfrxComponent*) { AbstractError(); }
int TfrxCustomPreviewPages::GetCurPosition() { AbstractError(); }
int TfrxCustomPreviewPages::GetAnchorCurPosition() { AbstractError(); }
Extended TfrxCustomPreviewPages::GetLastY(Extended) { AbstractError(); }
int TfrxCustomPreviewPages::GetLogicalPageNo() { AbstractError(); }
int TfrxCustomPreviewPages::GetLogicalTotalPages() { AbstractError(); }
void TfrxCustomPreviewPages::AddEmptyPage(int) { AbstractError(); }
void TfrxCustomPreviewPages::DeletePage(int) { AbstractError(); }
void TfrxCustomPreviewPages::ModifyPage(int, TfrxReportPage*) { AbstractError(); }
// Drawing and mouse handling over pages are stubs as well.
void TfrxCustomPreviewPages::DrawPage(int, TCanvas*, Extended, Extended, Extended, Extended) {
  AbstractError();
}
void TfrxCustomPreviewPages::ObjectOver(int, int, int, TMouseButton, const TSet<TShiftStateFlag>&,
                                        Extended, int, int, TCursor&, TfrxMouseIntEvents) {
  AbstractError();
}
void TfrxCustomPreviewPages::AddFrom(TfrxReport*) { AbstractError(); }
void TfrxCustomPreviewPages::LoadFromStream(TStream&, bool) { AbstractError(); }
void TfrxCustomPreviewPages::SaveToStream(TStream&) { AbstractError(); }
bool TfrxCustomPreviewPages::LoadFromFile(const String&, bool) { AbstractError(); }
void TfrxCustomPreviewPages::SaveToFile(const String&) { AbstractError(); }
bool TfrxCustomPreviewPages::Print() { AbstractError(); }
bool TfrxCustomPreviewPages::Export(TfrxCustomExportFilter*) { AbstractError(); }

// ---- TfrxCustomExportFilter

thread_local bool TfrxCustomExportFilter::tNoRegister = false;

TfrxCustomExportFilter::TfrxCustomExportFilter(TComponent* owner)
    : TComponent(owner), FNoRegister(tNoRegister) {
  tNoRegister = false;
  // Registration happens in the base constructor, before the descendant's constructor body has
  // run.
  if (!FNoRegister) ExportFilters().Register(this);
}

std::unique_ptr<TfrxCustomExportFilter> TfrxCustomExportFilter::CreateNoRegister(
    TClass filterClass) {
  // The class check comes before the flag is set, so a rejected class leaves the flag untouched
  // for the next filter.
  if (!filterClass->InheritsFrom(StaticClass())) throw EInvalidCast(u"Invalid class typecast");
  // The flag is thread_local, so filters built on other threads at the same time still register.
  tNoRegister = true;
  std::unique_ptr<TObject> filter;
  try {
    filter.reset(filterClass->CreateInstance(nullptr));
  } catch (...) {
    // If construction throws, the flag is cleared so the next filter on this thread registers, and
    // the exception goes on to the caller.
    tNoRegister = false;
    throw;
  }
  // The flag is cleared again here whatever the constructor did.
  tNoRegister = false;
  // The cast holds because InheritsFrom was checked above.
  return std::unique_ptr<TfrxCustomExportFilter>(
      static_cast<TfrxCustomExportFilter*>(filter.release()));
}

TfrxCustomExportFilter::~TfrxCustomExportFilter() {
  // Only a filter that registered itself unregisters, so FNoRegister decides both steps.
  if (!FNoRegister) ExportFilters().Unregister(this);
}

void TfrxCustomExportFilter::ExportObject(TfrxComponent*) { AbstractError(); }

void TfrxCustomExportFilter::Published(TPublished<TfrxCustomExportFilter>& p) {
  using F = TfrxCustomExportFilter;
  // These published defaults match the fields' initial values, true for ShowDialog and false for
  // ExportNotPrintable.
  p.Property(u"ShowDialog", &F::ShowDialog).Default(true);
  p.Property(u"FileName", &F::FileName, &F::SetFileName);
  p.Property(u"ExportNotPrintable", &F::ExportNotPrintable).Default(false);
  p.Property(u"UseFileCache", &F::UseFileCache);
  p.Property(u"DefaultPath", &F::DefaultPath);
  p.Property(u"ShowProgress", &F::ShowProgress);
  p.Property(u"OverwritePrompt", &F::OverwritePrompt);
  // CreationTime is a TDateTime number; its type info makes it read and write as a date-time.
  p.Property(u"CreationTime", &F::CreationTime).Type(DateTimeTypeInfo());
  p.Property(u"DataOnly", &F::DataOnly);
  p.Property(u"OnBeforeExport", &F::OnBeforeExport);
  p.Property(u"OnBeginExport", &F::OnBeginExport);
}
