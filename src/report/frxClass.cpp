// The report object tree: parent and children, bounds, fonts that follow the parent, names unique
// within a report, difference texts, and the print-time bounds of printable objects.
#include "report/frxClass.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "base/formatsettings.h"
#include "base/strutils.h"
#include "base/vectorutils.h"
#include "report/frxBands.h"
#include "report/frxDataSet.h"
#include "report/frxDiffText.h"
#include "report/frxEngine.h"
#include "report/frxExpressionCache.h"
#include "report/frxMemoView.h"
#include "report/frxOutputServices.h"
#include "report/frxPreviewPages.h"
#include "report/frxRes.h"
#include "report/frxStyles.h"
#include "report/frxXML.h"
#include "report/frxXMLSerializer.h"

namespace {

void CopyExtended(Extended& to, const Extended& from) { std::memcpy(&to, &from, sizeof(Extended)); }

// FloatToStr of a position, remembered: the bands of a list stand at the same few dozen tops on
// every page, and writing a float's shortest text costs a thousand instructions and two
// allocations. Keyed by the value (its sign too, for -0) and the decimal separator it was
// written with.
const String& PositionText(Extended value) {
  struct TEntry {
    Extended Value = 0;
    Char Separator = 0;
    String Text;
  };
  // Four entries a set, replaced in turn: a page's few dozen positions then do not push each
  // other out.
  struct TSet {
    std::array<TEntry, 4> Entries;
    size_t Next = 0;
  };
  static thread_local std::array<TSet, 64> cache;
  // Mixed so that positions a row height apart, which differ in a few high bits, spread.
  auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(value));
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
  TSet& set = cache[(bits ^ (bits >> 31)) % cache.size()];
  const Char separator = FormatSettings().DecimalSeparator;
  for (const TEntry& entry : set.Entries)
    if (entry.Separator == separator && entry.Value == value &&
        std::signbit(entry.Value) == std::signbit(value))
      return entry.Text;
  TEntry& entry = set.Entries[set.Next];
  set.Next = (set.Next + 1) % set.Entries.size();
  entry.Text = FloatToStr(value);
  entry.Value = value;
  entry.Separator = separator;
  return entry.Text;
}

// The report a new object joins: its owner's, when the owner is a report object.
TComponent* FrameworkOwner(TComponent* owner) {
  if (auto parent = dynamic_cast<TfrxComponent*>(owner)) return parent->Report();
  return owner;
}

// The class name without its first "Tfrx" and then its first "View".
String StemOf(const String& className) {
  String stem = className;
  for (StringView part : {StringView(u"Tfrx"), StringView(u"View")}) {
    size_t at = stem.find(part);
    if (at != String::npos) stem.erase(at, part.size());
  }
  return stem;
}

}  // namespace

// ---- TfrxComponent

TfrxComponent::TfrxComponent(TComponent* owner)
    : TComponent(FrameworkOwner(owner)) {
  FFont.SetName(u"Arial");
  FFont.SetSize(10);
  FFont.SetColor(clBlack);
  FFont.SetCharset(1);  // the system default
  FFont.SetOnChange(TNotifyEvent(this, &TfrxComponent::FontChanged));
  WriteParentFont(true);
  if (auto parent = dynamic_cast<TfrxComponent*>(owner)) WriteParent(parent);
}

TfrxComponent::~TfrxComponent() {
  WriteParent(nullptr);
  Clear();
}

void TfrxComponent::SetName(const String& newName) {
  if (SameText(newName, Name())) return;
  if (!newName.empty() && Report() != nullptr) {
    TComponent* other = Report()->FindComponent(newName);
    if (other != nullptr && other != this)
      throw EDuplicateName(ReportResources().Get(u"prDupl"));
    if (IsAncestor())
      throw Exception(Format(ReportResources().Get(u"clCantRen"), {Name()}));
  }
  inherited::SetName(newName);
}

String TfrxComponent::BaseName() const { return StemOf(ClassName()); }

TfrxReport* TfrxComponent::FindReport() const {
  for (const TfrxComponent* c = this; c != nullptr; c = c->FParent)
    if (c->FIsReport) return const_cast<TfrxReport*>(static_cast<const TfrxReport*>(c));
  return nullptr;
}

bool TfrxComponent::IsLoading() const {
  return FIsLoading || ComponentState().Contains(csLoading);
}

bool TfrxComponent::IsAncestor() const {
  return FAncestor || ComponentState().Contains(csAncestor);
}

void TfrxComponent::CollectAll(std::vector<TfrxComponent*>& list) const {
  for (TfrxComponent* child : FObjects) {
    list.push_back(child);
    child->CollectAll(list);
  }
}

std::vector<TfrxComponent*> TfrxComponent::AllObjects() const {
  std::vector<TfrxComponent*> all;
  CollectAll(all);
  return all;
}

TfrxComponent* TfrxComponent::FindObject(StringView name) {
  if (name.empty()) return nullptr;
  TfrxReport* report = Report();
  if (report != nullptr && (this == report || Owner() == report)) {
    // Names are unique within a report and the report owns its objects: its index answers, and
    // the object found only has to be one of ours.
    auto found = dynamic_cast<TfrxComponent*>(report->FindComponent(name));
    for (TfrxComponent* c = found != nullptr ? found->FParent : nullptr; c != nullptr;
         c = c->FParent)
      if (c == this) return found;
    return nullptr;
  }
  for (TfrxComponent* c : AllObjects())
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void TfrxComponent::Clear() {
  // From the last child: a tree freed in the reverse of its building order leaves each owner's
  // list from its end.
  for (size_t i = FObjects.size(); i-- > 0;) {
    if (i >= FObjects.size()) continue;
    TfrxComponent* child = FObjects[i];
    if (child->ComponentState().Contains(csAncestor))
      child->Clear();
    else
      delete child;  // leaves FObjects through WriteParent
  }
}

void TfrxComponent::CreateUniqueName() {
  TfrxReport* report = Report();
  TfrxComponent* scope = report != nullptr ? report : FParent;
  std::unordered_set<String> taken;
  if (scope != nullptr)
    for (TfrxComponent* c : scope->AllObjects()) taken.insert(AnsiUpperCase(c->Name()));
  String stem = BaseName();
  for (int n = 1;; ++n) {
    String candidate = stem + IntToStr(n);
    if (!taken.contains(AnsiUpperCase(candidate))) {
      SetName(candidate);
      return;
    }
  }
}

// The walk stops at a dialog page: a page's own place is its form's place on the screen.
Extended TfrxComponent::AbsLeft() const {
  return FParent != nullptr && !FParent->FIsDialogPage ? FLeft + FParent->AbsLeft() : FLeft;
}

Extended TfrxComponent::AbsTop() const {
  return FParent != nullptr && !FParent->FIsDialogPage ? FTop + FParent->AbsTop() : FTop;
}

void TfrxComponent::WriteParent(TfrxComponent* value) {
  if (value != FParent) {
    if (FParent != nullptr) EraseLast(FParent->FObjects, this);
    if (value != nullptr) value->FObjects.push_back(this);
    FParent = value;
    ObjectListsChanged();
  }
  if (value != nullptr) WriteParentFont(FParentFont);
}

void TfrxComponent::MoveChild(TfrxComponent* child, int index) {
  auto found = std::find(FObjects.begin(), FObjects.end(), child);
  if (found == FObjects.end()) return;
  FObjects.erase(found);
  index = std::clamp(index, 0, static_cast<int>(FObjects.size()));
  FObjects.insert(FObjects.begin() + index, child);
  ObjectListsChanged();
}

void TfrxComponent::WriteFont(const TFont* value) {
  FFont.Assign(value);
  FParentFont = false;
}

void TfrxComponent::WriteParentFont(bool value) {
  if (value && FParent != nullptr) WriteFont(&FParent->FFont);
  FParentFont = value;
}

void TfrxComponent::WriteVisible(bool value) { FVisible = value; }

void TfrxComponent::FontChanged(TObject*) { ApplyFontToChildren(); }

void TfrxComponent::ApplyFontToChildren() {
  FParentFont = false;
  for (TfrxComponent* child : FObjects)
    if (child->FParentFont) child->WriteParentFont(true);
}

String TfrxComponent::Diff(TfrxComponent* component) {
  String result;
  WriteDiff(result, component);
  return result;
}

void TfrxComponent::WriteDiff(String& out, TfrxComponent* component) {
  WriteComponentDiff(out, component, InheritsFrom(TfrxBand::StaticClass()));
}

void TfrxComponent::WriteComponentDiff(String& out, TfrxComponent* component, bool isBand) {
  if (DiffersBy(FLeft, component->FLeft)) AppendDiff(out, u"l", PositionText(FLeft));
  // Bands always store their top: the prepared page places them by it.
  if (DiffersBy(FTop, component->FTop) || isBand)
    AppendDiff(out, u"t", PositionText(FTop));
  // A memo that grows with its text has no width of its own to store (asked only of a width
  // that differs: the class chain is walked for every printed object otherwise).
  if (DiffersBy(FWidth, component->FWidth) &&
      !(InheritsFrom(TfrxCustomMemoView::StaticClass()) &&
        static_cast<const TfrxCustomMemoView*>(this)->AutoWidth()))
    AppendDiff(out, u"w", PositionText(FWidth));
  if (DiffersBy(FHeight, component->FHeight)) AppendDiff(out, u"h", PositionText(FHeight));
  if (FVisible != component->FVisible) AppendDiff(out, u"Visible", FVisible ? u"1" : u"0");
  if (!FParentFont) {
    const TFont& mine = FFont;
    const TFont& theirs = component->FFont;
    if (mine.Name() != theirs.Name()) AppendDiff(out, u"Font.Name", EncodeXMLText(mine.Name()));
    if (mine.Size() != theirs.Size()) AppendDiff(out, u"Font.Size", IntToStr(mine.Size()));
    if (mine.Color() != theirs.Color())
      AppendDiff(out, u"Font.Color", IntToStr(static_cast<std::int32_t>(mine.Color())));
    if (mine.Style() != theirs.Style())
      AppendDiff(out, u"Font.Style", IntToStr(static_cast<int>(mine.Style().Mask())));
    if (mine.Charset() != theirs.Charset())
      AppendDiff(out, u"Font.Charset", IntToStr(mine.Charset()));
  }
  if (FParentFont != component->FParentFont)
    AppendDiff(out, u"ParentFont", FParentFont ? u"1" : u"0");
  if (Tag() != component->Tag()) AppendDiff(out, u"Tag", IntToStr(static_cast<std::int64_t>(Tag())));
}

String TfrxComponent::AllDiff(TfrxComponent* component) {
  TfrxXMLSerializer serializer(nullptr);
  serializer.SetOwner(Report());
  String element = u"<" + serializer.WriteComponentStr(this) + u"/>";
  size_t space = element.find(u' ');
  String result = space == String::npos ? String() : element.substr(space + 1, element.size() - space - 3);
  if (component != nullptr) {
    result += u' ';
    TfrxComponent::WriteDiff(result, component);
  }
  // The engine's carrier bands are placed by their position alone.
  if (ClassCast<const TfrxNullBand>(this) != nullptr)
    result += DiffAttribute(u"l", FloatToStr(FLeft)) + DiffAttribute(u"t", FloatToStr(FTop));
  return result;
}

std::recursive_mutex& frxLoadLock() {
  static std::recursive_mutex lock;
  return lock;
}

void TfrxComponent::LoadFromStream(TStream& stream) {
  if (!FAncestorOnlyStream) Clear();
  TfrxReport* report = Report();
  TfrxXMLSerializer serializer(&stream);
  serializer.SetHandleNestedProperties(true);
  serializer.SetOwner(report);
  if (report != nullptr) {
    report->SetCurSerializer(&serializer);
    serializer.OnGetCustomData = report->OnGetCustomData;
  }
  struct TSlot {
    TfrxReport* Report;
    ~TSlot() {
      if (Report != nullptr) Report->SetCurSerializer(nullptr);
    }
  } slot{report};
  std::unique_lock lock(frxLoadLock(), std::defer_lock);
  if (report != nullptr && report->EngineOptions().EnableThreadSafe) lock.lock();
  serializer.ReadRootComponent(this);
  if (report != nullptr) report->Errors().AddStrings(serializer.Errors());
}

void TfrxComponent::SaveToStream(TStream& stream, bool saveChildren, bool saveDefaultValues,
                                 bool streaming) {
  TfrxReport* report = Report();
  TfrxXMLSerializer serializer(&stream);
  serializer.SetHandleNestedProperties(true);
  serializer.SetSaveAncestorOnly(FAncestorOnlyStream);
  serializer.SetOwner(report);
  serializer.SetSerializeDefaultValues(saveDefaultValues);
  if (report != nullptr && (report == this || FAncestorOnlyStream)) {
    if (!FAncestorOnlyStream) serializer.OnSaveCustomData = report->OnSaveCustomData;
    serializer.OnGetAncestor = [report](const String& name, TPersistent*& ancestor) {
      ancestor = report->FindAncestorObject(name);
    };
  }
  serializer.WriteRootComponent(this, saveChildren, nullptr, streaming);
}

void TfrxComponent::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxComponent*>(source);
  if (from == nullptr) return;
  TMemoryStream stream;
  // Writing only sets and clears the source's writing flag.
  const_cast<TfrxComponent*>(from)->SaveToStream(stream, false, true);
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TfrxComponent::AssignAll(TfrxComponent* source, bool streaming) {
  TMemoryStream stream;
  source->SaveToStream(stream, true, true, streaming);
  stream.SetPosition(0);
  LoadFromStream(stream);
}

void TfrxComponent::GetChildren(const TGetChildProc& proc, TComponent*) {
  for (TfrxComponent* child : FObjects) proc(child);
}

void TfrxComponent::SetParentComponent(TComponent* parent) {
  if (auto frxParent = dynamic_cast<TfrxComponent*>(parent)) WriteParent(frxParent);
}

void TfrxComponent::SaveBounds(TfrxRect& to) const {
  CopyExtended(to.Left, FLeft);
  CopyExtended(to.Top, FTop);
  CopyExtended(to.Right, FWidth);
  CopyExtended(to.Bottom, FHeight);
}

void TfrxComponent::RestoreBounds(const TfrxRect& from) {
  CopyExtended(FLeft, from.Left);
  CopyExtended(FTop, from.Top);
  CopyExtended(FWidth, from.Right);
  CopyExtended(FHeight, from.Bottom);
}

// ---- TfrxReportComponent

TfrxReportComponent::TRunState& TfrxReportComponent::Run() {
  if (FRun == nullptr) FRun = std::make_unique<TRunState>();
  return *FRun;
}

void TfrxReportComponent::BeforePrint() { SaveBounds(Run().OriginalRect); }

void TfrxReportComponent::AfterPrint() { RestoreBounds(Run().OriginalRect); }

const TfrxRect& TfrxReportComponent::OriginalRect() const {
  static const TfrxRect none{};
  return FRun != nullptr ? FRun->OriginalRect : none;
}

void TfrxReportComponent::SetShiftAmount(Extended value) {
  if (FRun != nullptr || value != 0) Run().ShiftAmount = value;
}

const std::vector<TfrxReportComponent*>& TfrxReportComponent::ShiftChildren() const {
  static const std::vector<TfrxReportComponent*> none;
  return FRun != nullptr ? FRun->ShiftChildren : none;
}

void TfrxReportComponent::SetShiftChildren(std::vector<TfrxReportComponent*> value) {
  if (FRun != nullptr || !value.empty()) Run().ShiftChildren = std::move(value);
}

void TfrxReportComponent::WriteRareText(TRareText which, const String& value) {
  if (FRareTexts == nullptr) FRareTexts = std::make_unique<std::array<String, rtCount>>();
  (*FRareTexts)[which] = value;
}

void TfrxReportComponent::CopyStoredReportComponent(const TfrxReportComponent& source) {
  SetTag(source.Tag());
  SetLeft(source.Left());
  SetTop(source.Top());
  SetWidth(source.Width());
  SetHeight(source.Height());
  SetGroupIndex(source.GroupIndex());
  SetRestrictions(source.Restrictions());
  SetVisible(source.Visible());
  // A font of its own is stored property by property; one that follows the parent is not
  // stored, and the copy keeps what its own parent gave it.
  if (!source.ParentFont()) {
    const TFont& from = *source.Font();
    TFont& font = *Font();
    font.SetCharset(from.Charset());
    font.SetColor(from.Color());
    font.SetHeight(from.Height());
    font.SetName(from.Name());
    font.SetOrientation(from.Orientation());
    font.SetPitch(from.Pitch());
    font.SetStyle(from.Style());
    SetParentFont(false);
  } else if (!ParentFont()) {
    SetParentFont(true);  // a copy filled before from a memo with a font of its own
  }
  for (TRareText text : {rtDescription, rtOnAfterData, rtOnAfterPrint, rtOnBeforePrint,
                         rtOnPreviewClick, rtOnPreviewDblClick})
    SetRareText(text, source.RareText(text));
}

TfrxRect TfrxReportComponent::GetRealBounds() const {
  return MakeReportRect(AbsLeft(), AbsTop(), AbsLeft() + Width(), AbsTop() + Height());
}

void TfrxReportComponent::Published(TPublished<TfrxReportComponent>& p) {
  p.Property(u"Description", &TfrxReportComponent::Description,
             &TfrxReportComponent::SetDescription);
}

// ---- TfrxReport

TfrxReport::TfrxReport(TComponent* owner)
    : TfrxComponent(owner),
      FDataSets(std::make_unique<TfrxReportDataSets>(this)),
      FEnabledDataSets(std::make_unique<TfrxReportDataSets>(this)),
      FStyles(std::make_unique<TfrxStyles>(this)),
      FScript(std::make_unique<TfsScript>(nullptr)),
      FExpressionCache(std::make_unique<TfrxExpressionCache>(FScript.get())) {
  MarkAsReport();
  FComponentStyle.Include(csHandlesNestedProperties);
  // Scripts and expressions name things in the letters of the report's language.
  FScript->SetExtendedCharset(true);
  FReportOptions.SetReport(this);
  FErrors.SetSorted(true);
  FErrors.SetDuplicates(dupIgnore);
  FEngine = std::make_unique<TfrxEngine>(this);
  auto pages = std::make_unique<TfrxPreviewPages>(this);
  pages->OnProgress = [this](TfrxProgressStage stage, TfrxProgressType type, int value) {
    PagesProgress(stage, type, value);
  };
  FOwnPreviewPages = std::move(pages);
  SetPreviewPages(nullptr);
  Clear();
}

void TfrxReport::SetPreviewPages(TfrxCustomPreviewPages* value) {
  FPreviewPages = value != nullptr ? value : FOwnPreviewPages.get();
  FEngine->PreviewPages = FPreviewPages;
  FPreviewPages->SetEngine(FEngine.get());
}

TfrxComponent* TfrxReport::Pages(int index) const {
  if (index < 0 || index >= PagesCount())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return Objects()[static_cast<size_t>(index)];
}

TfrxReport::~TfrxReport() {
  // Owned objects are freed last-made first, children before their parents, without each
  // removal being told to all the others. None asks whether another is going, so each is
  // marked only as it goes: one walk over a large tree instead of two.
  DestroyingOwnerOnly();
  DestroyComponents();
  ReleasePreview();
}

void TfrxReport::Published(TPublished<TfrxReport>& p) {
  using R = TfrxReport;
  // The template comes first: the report's own values are read over what it brings.
  p.Property(u"ParentReport", &R::ParentReport, &R::SetParentReport);
  p.Property(u"Version", &R::Version, &R::SetVersion);
  p.Property(u"DataSet", &R::DataSet, &R::SetDataSet);
  p.Property(u"DataSetName", &R::DataSetName, &R::SetDataSetName);
  p.Property(u"DotMatrixReport", &R::DotMatrixReport).Default(false);
  p.Property(u"EngineOptions", [](const R& r) { return &const_cast<R&>(r).FEngineOptions; },
             [](R& r, TfrxEngineOptions* value) { r.FEngineOptions.Assign(value); });
  p.Property(u"IniFile", &R::IniFile).Stored([](const R& r) {
    return r.IniFile != u"\\Software\\Kestrel Reports";
  });
  p.Property(u"OldStyleProgress", &R::OldStyleProgress).Default(false);
  PublishPreview(p);
  p.Property(u"PreviewOptions", [](const R& r) { return &const_cast<R&>(r).FPreviewOptions; },
             [](R& r, TfrxPreviewOptions* value) { r.FPreviewOptions.Assign(value); });
  p.Property(u"PrintOptions", [](const R& r) { return &const_cast<R&>(r).FPrintOptions; },
             [](R& r, TfrxPrintOptions* value) { r.FPrintOptions.Assign(value); });
  p.Property(u"ReportOptions", [](const R& r) { return &const_cast<R&>(r).FReportOptions; },
             [](R& r, TfrxReportOptions* value) { r.FReportOptions.Assign(value); });
  p.Property(u"ScriptLanguage", &R::ScriptLanguage, &R::SetScriptLanguage);
  // A window written with StoreInDFM false keeps no script.
  p.Property(
      u"ScriptText",
      [](const R& r) {
        R& report = const_cast<R&>(r);
        return r.ComponentState().Contains(csWriting) && !r.StoreInDFM ? &report.FFakeScriptText
                                                                        : &report.FScriptText;
      },
      [](R& r, TStringList* value) { r.FScriptText.Assign(value); });
  p.Property(u"ShowProgress", &R::ShowProgress).Default(true);
  p.Property(u"StoreInDFM", &R::StoreInDFM).Default(true);
  p.Property(u"OnRunDialogs", &R::OnRunDialogs);
  p.Property(u"OnStartReport", &R::OnStartReport);
  p.Property(u"OnStopReport", &R::OnStopReport);
  p.Property(u"OnReportPrint", &R::OnReportPrint);
}

String TfrxReport::GetDescription() const { return ReportResources().Get(u"obReport"); }

void TfrxReport::Notification(TComponent* component, TOperation operation) {
  if (operation == opInsert) return;
  inherited::Notification(component, operation);
  FMainDataSet.Removed(component, operation);
  if (operation == opRemove) PreviewRemoved(component);
  if (operation != opRemove || FDataSets == nullptr) return;
  // Both lists: a look-up in either must never meet a freed dataset.
  FDataSets->Remove(component);
  FEnabledDataSets->Remove(component);
}
