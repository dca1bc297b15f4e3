// Option objects of a report: defaults, Clear and Assign, the password check, connection names,
// and ReportError.
#include "report/frxOptions.h"

#include "report/frxClass.h"
#include "report/frxOutputServices.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"

// ---- TfrxEngineOptions

TfrxEngineOptions::TfrxEngineOptions() { Clear(); }

// Resets only these three fields. MaxMemSize, PrintIfEmpty, NewSilentMode, TempDir, UseFileCache
// and the unstored flags keep their current values, so a cleared object can differ from a new one
// once those have been changed.
void TfrxEngineOptions::Clear() {
  ConvertNulls = true;
  IgnoreDevByZero = false;
  DoublePass = false;
}

void TfrxEngineOptions::Assign(const TPersistent* source) {
  // A null source or one of another class casts to nullptr, and the early return then leaves every
  // field unchanged.
  auto from = dynamic_cast<const TfrxEngineOptions*>(source);
  if (from == nullptr) return;
  // Only the stored options are copied; silent mode comes along through NewSilentMode.
  // DestroyForms, EnableThreadSafe and UseGlobalDataSetList keep the target's values.
  ConvertNulls = from->ConvertNulls;
  DoublePass = from->DoublePass;
  MaxMemSize = from->MaxMemSize;
  PrintIfEmpty = from->PrintIfEmpty;
  NewSilentMode = from->NewSilentMode;
  TempDir = from->TempDir;
  UseFileCache = from->UseFileCache;
  IgnoreDevByZero = from->IgnoreDevByZero;
}

void TfrxEngineOptions::Published(TPublished<TfrxEngineOptions>& p) {
  // These defaults equal the member initializers, so a newly constructed object already holds the
  // published default of each property.
  p.Property(u"ConvertNulls", &TfrxEngineOptions::ConvertNulls).Default(true);
  p.Property(u"DoublePass", &TfrxEngineOptions::DoublePass).Default(false);
  p.Property(u"MaxMemSize", &TfrxEngineOptions::MaxMemSize).Default(10);
  p.Property(u"PrintIfEmpty", &TfrxEngineOptions::PrintIfEmpty).Default(true);
  // SilentMode maps through SetSilentMode: true gives simSilent and false gives simMessageBoxes.
  // Only NewSilentMode can carry simReThrow, and it is listed after SilentMode.
  p.Property(u"SilentMode", &TfrxEngineOptions::SilentMode, &TfrxEngineOptions::SetSilentMode)
      .Default(false);
  p.Property(u"NewSilentMode", &TfrxEngineOptions::NewSilentMode).Default(simMessageBoxes);
  p.Property(u"TempDir", &TfrxEngineOptions::TempDir);
  p.Property(u"UseFileCache", &TfrxEngineOptions::UseFileCache).Default(false);
  p.Property(u"IgnoreDevByZero", &TfrxEngineOptions::IgnoreDevByZero).Default(false);
}

// ---- TfrxPreviewOptions

TfrxPreviewOptions::TfrxPreviewOptions() { Clear(); }

// Buttons, zoom and the window flags such as AllowEdit, Modal and Maximized are not touched.
void TfrxPreviewOptions::Clear() {
  OutlineExpand = true;
  OutlineVisible = false;
  OutlineWidth = 120;
  PagesInCache = 50;
  ThumbnailVisible = false;
}

void TfrxPreviewOptions::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxPreviewOptions*>(source);
  if (from == nullptr) return;
  // RTLPreview is copied here even though it is not published, so Assign carries it but streaming
  // does not.
  AllowEdit = from->AllowEdit;
  Buttons = from->Buttons;
  DoubleBuffered = from->DoubleBuffered;
  Maximized = from->Maximized;
  MDIChild = from->MDIChild;
  Modal = from->Modal;
  OutlineExpand = from->OutlineExpand;
  OutlineVisible = from->OutlineVisible;
  OutlineWidth = from->OutlineWidth;
  PagesInCache = from->PagesInCache;
  ThumbnailVisible = from->ThumbnailVisible;
  ShowCaptions = from->ShowCaptions;
  Zoom = from->Zoom;
  ZoomMode = from->ZoomMode;
  PictureCacheInFile = from->PictureCacheInFile;
  RTLPreview = from->RTLPreview;
}

// Buttons and Zoom have no default given, unlike every other property listed here.
void TfrxPreviewOptions::Published(TPublished<TfrxPreviewOptions>& p) {
  using O = TfrxPreviewOptions;
  p.Property(u"AllowEdit", &O::AllowEdit).Default(true);
  p.Property(u"Buttons", &O::Buttons);
  p.Property(u"DoubleBuffered", &O::DoubleBuffered).Default(true);
  p.Property(u"Maximized", &O::Maximized).Default(true);
  p.Property(u"MDIChild", &O::MDIChild).Default(false);
  p.Property(u"Modal", &O::Modal).Default(true);
  p.Property(u"OutlineExpand", &O::OutlineExpand).Default(true);
  p.Property(u"OutlineVisible", &O::OutlineVisible).Default(false);
  p.Property(u"OutlineWidth", &O::OutlineWidth).Default(120);
  p.Property(u"PagesInCache", &O::PagesInCache).Default(50);
  p.Property(u"ThumbnailVisible", &O::ThumbnailVisible).Default(false);
  p.Property(u"ShowCaptions", &O::ShowCaptions).Default(false);
  p.Property(u"Zoom", &O::Zoom);
  p.Property(u"ZoomMode", &O::ZoomMode).Default(zmDefault);
  p.Property(u"PictureCacheInFile", &O::PictureCacheInFile).Default(false);
}

// ---- TfrxPrintOptions

TfrxPrintOptions::TfrxPrintOptions() { Clear(); }

// Printer becomes the "prDefault" resource text rather than an empty string. SwapPageSize and
// PrnOutFileName are not touched.
void TfrxPrintOptions::Clear() {
  Copies = 1;
  Collate = true;
  PageNumbers.clear();
  PagesOnSheet = 0;
  Printer = ReportResources().Get(u"prDefault");
  PrintMode = pmDefault;
  PrintOnSheet = 0;
  PrintPages = ppAll;
  Reverse = false;
  ShowDialog = true;
  Duplex = dmNone;
  SplicingLine = 3;
}

void TfrxPrintOptions::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxPrintOptions*>(source);
  if (from == nullptr) return;
  // PagesOnSheet, Duplex, SwapPageSize and PrnOutFileName are not copied. SplicingLine is copied,
  // though it is not published.
  Copies = from->Copies;
  Collate = from->Collate;
  PageNumbers = from->PageNumbers;
  Printer = from->Printer;
  PrintMode = from->PrintMode;
  PrintOnSheet = from->PrintOnSheet;
  PrintPages = from->PrintPages;
  Reverse = from->Reverse;
  ShowDialog = from->ShowDialog;
  SplicingLine = from->SplicingLine;
}

void TfrxPrintOptions::Published(TPublished<TfrxPrintOptions>& p) {
  using O = TfrxPrintOptions;
  p.Property(u"Copies", &O::Copies).Default(1);
  p.Property(u"Collate", &O::Collate).Default(true);
  p.Property(u"PageNumbers", &O::PageNumbers);
  p.Property(u"Printer", &O::Printer);
  p.Property(u"PrintMode", &O::PrintMode).Default(pmDefault);
  p.Property(u"PrintOnSheet", &O::PrintOnSheet).Default(0);
  p.Property(u"PrintPages", &O::PrintPages).Default(ppAll);
  p.Property(u"Reverse", &O::Reverse).Default(false);
  p.Property(u"ShowDialog", &O::ShowDialog).Default(true);
  // Neither Clear nor Assign changes SwapPageSize.
  p.Property(u"SwapPageSize", &O::SwapPageSize).Default(false);
}

// ---- TfrxReportOptions

TfrxReportOptions::TfrxReportOptions() : FPicture(NewReportPicture()) {
  // Both dates start at the same instant.
  CreateDate = Now();
  LastChange = CreateDate;
}

TfrxReportOptions::~TfrxReportOptions() = default;

void TfrxReportOptions::Clear() {
  // With Info set, the descriptive fields survive a reset. The connection, init string, name and
  // both passwords are cleared in either case.
  if (!FInfo) {
    Author.clear();
    Compressed = false;
    CreateDate = Now();
    LastChange = CreateDate;
    FDescription.Clear();
    FPicture->Assign(nullptr);
    VersionBuild.clear();
    VersionMajor.clear();
    VersionMinor.clear();
    VersionRelease.clear();
  }
  FConnectionName.clear();
  InitString.clear();
  Name.clear();
  Password.clear();
  // FHiddenPassword is not cleared, so CheckPassword still accepts a hidden password set before
  // Clear.
  FPrevPassword.clear();
}

void TfrxReportOptions::Assign(const TPersistent* source) {
  auto from = dynamic_cast<const TfrxReportOptions*>(source);
  if (from == nullptr) return;
  Author = from->Author;
  Compressed = from->Compressed;
  // This goes through the setter, so when a report is attached its OnSetConnection receives the
  // connection texts again. FReport, FInfo and both private passwords are not copied.
  SetConnectionName(from->FConnectionName);
  CreateDate = from->CreateDate;
  LastChange = from->LastChange;
  // Description and picture are copied into the objects this instance owns; nothing is shared with
  // the source.
  FDescription.Assign(&from->FDescription);
  InitString = from->InitString;
  Name = from->Name;
  Password = from->Password;
  FPicture->Assign(from->FPicture.get());
  VersionBuild = from->VersionBuild;
  VersionMajor = from->VersionMajor;
  VersionMinor = from->VersionMinor;
  VersionRelease = from->VersionRelease;
}

bool TfrxReportOptions::CheckPassword() {
  // Three cases need no prompt: no password, the password last accepted, or the hidden password.
  // For example, after a successful prompt for "abc", FPrevPassword is "abc" and the next call
  // returns true at once.
  if (Password.empty() || Password == FPrevPassword || Password == FHiddenPassword) return true;
  TfrxPasswordAnswer answer;
  // Without an AskPassword hook the answer keeps its defaults, with Confirmed false, so the check
  // fails.
  if (OutputServices().AskPassword) answer = OutputServices().AskPassword();
  // The prompt must close with OK and its text must equal the password exactly. A cancelled prompt
  // fails even when it holds the right text.
  if (answer.Confirmed && answer.Text == Password) {
    FPrevPassword = Password;
    return true;
  }
  // Without an attached report, a failure only returns false and records no error.
  if (FReport != nullptr) {
    FReport->Errors().Add(u"Invalid password");
    // The message is the "clErrors" text, a CR LF, then every error the report holds, not only the
    // new one. Under simReThrow, ReportError throws and false is never returned.
    ReportError(FReport, ReportResources().Get(u"clErrors") + u"\r\n" + FReport->Errors().Text());
  }
  return false;
}

void TfrxReportOptions::SetConnectionName(const String& value) {
  // The name is stored before the early return, so an empty name or a missing report or handler
  // still updates ConnectionName.
  FConnectionName = value;
  if (value.empty() || FReport == nullptr || !FReport->OnSetConnection) return;
  // The handler is called once for each text, in the order ReadConnectionTexts returns them. On
  // host builds that list is empty.
  for (const String& text : ReadConnectionTexts(value)) FReport->OnSetConnection(text);
}

void TfrxReportOptions::Published(TPublished<TfrxReportOptions>& p) {
  using O = TfrxReportOptions;
  p.Property(u"Author", &O::Author);
  p.Property(u"Compressed", &O::Compressed).Default(false);
  // A stored ConnectionName is read through the setter, so loading a report that is already
  // attached fires OnSetConnection.
  p.Property(u"ConnectionName", &O::ConnectionName, &O::SetConnectionName);
  p.Property(u"CreateDate", &O::CreateDate).Type(DateTimeTypeInfo());
  // The getter hands out the private list as a mutable pointer through const_cast. The setter
  // copies the lines rather than keeping the pointer.
  p.Property(
      u"Description", [](const O& o) { return &const_cast<O&>(o).FDescription; },
      [](O& o, TStringList* value) { o.SetDescription(value); });
  p.Property(u"InitString", &O::InitString);
  p.Property(u"Name", &O::Name);
  p.Property(u"LastChange", &O::LastChange).Type(DateTimeTypeInfo());
  p.Property(u"Password", &O::Password);
  // Picture publishing is platform-specific; host builds publish no Picture property.
  PublishPicture(p);
  p.Property(u"VersionBuild", &O::VersionBuild);
  p.Property(u"VersionMajor", &O::VersionMajor);
  p.Property(u"VersionMinor", &O::VersionMinor);
  p.Property(u"VersionRelease", &O::VersionRelease);
}

// ---- ReportError

void ReportError(TfrxReport* report, const String& text) {
  // Without a report, errors are shown as message boxes.
  TfrxSilentMode mode = report != nullptr ? report->EngineOptions().NewSilentMode : simMessageBoxes;
  switch (mode) {
    case simMessageBoxes:
      ShowErrorBox(text);
      break;
    case simSilent:
      break;
    case simReThrow:
      // The exception leaves ReportError, so the caller's following statements do not run.
      throw Exception(text);
  }
}
