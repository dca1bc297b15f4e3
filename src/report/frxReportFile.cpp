// A report's own storage: report XML in streams and files (the password in its stored form, the
// host's settings kept across a load), the nested "Datasets", "Variables" and "Styles" items, the
// extra properties of window descriptions, and the data page every report has.
#include <algorithm>

#include "base/files.h"
#include "base/streams.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxCollections.h"
#include "report/frxDataSet.h"
#include "report/frxDialogComponent.h"
#include "report/frxPages.h"
#include "report/frxRes.h"
#include "report/frxStyles.h"
#include "report/frxXML.h"

namespace {

// The stored form of a password: every 16-bit character code moved by `shift`, wrapping.
String ShiftedPassword(const String& text, int shift) {
  String result = text;
  for (Char& c : result) c = static_cast<Char>(static_cast<std::uint16_t>(c + shift));
  return result;
}

constexpr int kPasswordShift = 10;

// `target` relative to the folder `folder` (with its trailing delimiter): the rest after a
// common folder, with one ".." per folder left of `folder`.
String RelativePath(const String& folder, const String& target) {
  auto parts = [](const String& path) {
    std::vector<String> result;
    String part;
    for (Char c : path) {
      if (c == u'\\' || c == u'/') {
        result.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    result.push_back(part);
    return result;
  };
  std::vector<String> from = parts(ExcludeTrailingPathDelimiter(folder));
  std::vector<String> to = parts(target);
  size_t common = 0;
  while (common < from.size() && common + 1 < to.size() && SameText(from[common], to[common]))
    ++common;
  if (common == 0) return target;  // another drive or root: no relative form
  String result;
  for (size_t i = common; i < from.size(); ++i) {
    result += u"..";
    result += PathDelim;
  }
  for (size_t i = common; i < to.size(); ++i) {
    result += to[i];
    if (i + 1 < to.size()) result += PathDelim;
  }
  return result;
}

}  // namespace

// ---- Clearing

void TfrxReport::Clear() {
  inherited::Clear();
  FDataSets->Clear();
  FVariables.Clear();
  FEngineOptions.Clear();
  FPreviewOptions.Clear();
  FPrintOptions.Clear();
  FReportOptions.Clear();
  FStyles->Clear();
  SetDataSet(nullptr);
  DotMatrixReport = false;
  SetParentReport({});
  FScriptLanguage = u"PascalScript";
  FScriptText.SetText(u"begin\r\n\r\nend.");
  FSysVariables.Clear();
  for (StringView name : frxSysVariableNames) FSysVariables.Add(String(name));
  OnRunDialogs.clear();
  OnStartReport.clear();
  OnStopReport.clear();
}

// ---- Streams

void TfrxReport::LoadFromStream(TStream& stream) {
  FErrors.Clear();
  // A compressor or an encryption layer would unpack the stream here; none is registered, so
  // packed or encrypted report files do not read.
  FReportOptions.Password = FReportOptions.HiddenPassword();

  TfrxEngineOptions engineOptions;
  engineOptions.Assign(&FEngineOptions);
  TfrxPreviewOptions previewOptions;
  previewOptions.Assign(&FPreviewOptions);
  TfrxCustomPreview* preview = Preview();
  const String iniFile = IniFile;
  const bool oldStyleProgress = OldStyleProgress, showProgress = ShowProgress,
             storeInDFM = StoreInDFM;

  try {
    inherited::LoadFromStream(stream);
  } catch (const Exception& e) {
    FErrors.Add(e.Message());
  } catch (const std::exception& e) {
    FErrors.Add(Utf8ToString(e.what()));
  }

  CheckDataPage();
  const bool convertNulls = FEngineOptions.ConvertNulls,
             ignoreDevByZero = FEngineOptions.IgnoreDevByZero,
             doublePass = FEngineOptions.DoublePass;
  FEngineOptions.Assign(&engineOptions);
  FEngineOptions.ConvertNulls = convertNulls;
  FEngineOptions.IgnoreDevByZero = ignoreDevByZero;
  FEngineOptions.DoublePass = doublePass;
  TfrxPreviewOptions loaded;
  loaded.Assign(&FPreviewOptions);
  FPreviewOptions.Assign(&previewOptions);
  FPreviewOptions.OutlineVisible = loaded.OutlineVisible;
  FPreviewOptions.OutlineWidth = loaded.OutlineWidth;
  FPreviewOptions.OutlineExpand = loaded.OutlineExpand;
  FPreviewOptions.PagesInCache = loaded.PagesInCache;
  FPreviewOptions.ThumbnailVisible = loaded.ThumbnailVisible;
  SetPreview(preview);
  IniFile = iniFile;
  OldStyleProgress = oldStyleProgress;
  ShowProgress = showProgress;
  StoreInDFM = storeInDFM;
  FReportOptions.Password = ShiftedPassword(FReportOptions.Password, kPasswordShift);

  if (FReportOptions.Info()) {
    Clear();
  } else if (Reloading || FEngineOptions.EnableThreadSafe || FReportOptions.CheckPassword()) {
    if (FErrors.Count() > 0)
      ReportError(this, ReportResources().Get(u"clErrors") + u"\r\n" + FErrors.Text());
  } else {
    Clear();
  }
}

void TfrxReport::SaveToStream(TStream& stream, bool saveChildren, bool saveDefaultValues,
                              bool streaming) {
  const String password = FReportOptions.Password;
  FReportOptions.SetPrevPassword(password);
  FReportOptions.Password = ShiftedPassword(password, -kPasswordShift);
  // The preview is never written.
  TfrxCustomPreview* preview = Preview();
  SetPreview(nullptr);
  struct TRestore {
    TfrxReport& Report;
    const String& Password;
    TfrxCustomPreview* Preview;
    ~TRestore() {
      Report.ReportOptions().Password = Password;
      Report.SetPreview(Preview);
    }
  } restore{*this, password, preview};
  inherited::SaveToStream(stream, saveChildren, saveDefaultValues, streaming);
}

// ---- Files

bool TfrxReport::LoadFromFile(const String& fileName, bool exceptionIfNotFound) {
  Clear();
  FFileName.clear();
  const bool exists = FileExists(fileName);
  if (exists || exceptionIfNotFound) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    FFileName = fileName;
    LoadFromStream(file);
  }
  return exists;
}

void TfrxReport::SaveToFile(const String& fileName) {
  if (FParentReport.size() >= 2 && FParentReport[1] == u':')
    FParentReport = RelativePath(ExtractFilePath(ExpandFileName(fileName)), FParentReport);
  // The whole report is written before the file is touched, and the old file is replaced only
  // by a complete new one.
  TMemoryStream xml;
  SaveToStream(xml, true);
  Bytes data(static_cast<size_t>(xml.Size()), 0);
  if (!data.empty()) std::copy_n(static_cast<const Byte*>(xml.Memory()), data.size(), data.data());
  WriteFileAtomically(fileName, data);
}

String TfrxReport::GetApplicationFolder() { return GetModuleFolder(); }

// ---- The data page

void TfrxReport::CheckDataPage() {
  TfrxDataPage* dataPage = nullptr;
  for (TfrxComponent* c : AllObjects())
    if ((dataPage = dynamic_cast<TfrxDataPage*>(c)) != nullptr) break;
  if (dataPage == nullptr) {
    dataPage = new TfrxDataPage(this);
    if (FindObject(u"Data") == nullptr)
      dataPage->SetName(u"Data");
    else
      dataPage->CreateUniqueName();
    MoveChild(dataPage, 0);
  }
  const std::vector<TfrxComponent*> all = AllObjects();
  int placed = 0;
  for (TfrxComponent* c : all) {
    auto component = dynamic_cast<TfrxDialogComponent*>(c);
    if (component == nullptr || dynamic_cast<TfrxDataPage*>(component->Parent()) != nullptr)
      continue;
    component->SetParent(dataPage);
    component->SetLeft(60 + 64 * placed++);
    component->SetTop(0);
  }
}

// ---- Nested items of report XML

void TfrxReport::WriteNestedProperties(TfrxXMLItem* item) {
  TfrxReport* parent = FParentReportObject.get();
  if (FDataSets->Count() > 0) WriteCollectionToXML(FDataSets.get(), u"Datasets", item, nullptr, this);
  if (FVariables.Count() > 0)
    WriteCollectionToXML(&FVariables, u"Variables", item,
                         parent != nullptr ? &parent->FVariables : nullptr, this);
  if (FStyles->Count() > 0)
    WriteCollectionToXML(FStyles.get(), u"Styles", item,
                         parent != nullptr ? parent->FStyles.get() : nullptr, this);
}

bool TfrxReport::ReadNestedProperty(TfrxXMLItem* item) {
  TfrxReport* parent = FParentReportObject.get();
  TCollection* collection = nullptr;
  TCollection* ancestor = nullptr;
  if (SameText(item->Name(), u"Datasets")) {
    if (parent != nullptr) FDataSets->Clear();
    collection = FDataSets.get();
  } else if (SameText(item->Name(), u"Variables")) {
    collection = &FVariables;
    if (parent != nullptr) ancestor = &parent->FVariables;
  } else if (SameText(item->Name(), u"Styles")) {
    collection = FStyles.get();
    if (parent != nullptr) ancestor = parent->FStyles.get();
  } else {
    return false;
  }
  // Items named after the template's update them in place: the report reads them as an
  // inherited object does.
  const bool wasAncestor = IsAncestor();
  if (ancestor != nullptr) SetIsAncestor(true);
  try {
    ReadCollectionFromXML(collection, item, this, ancestor);
  } catch (...) {
    SetIsAncestor(wasAncestor);
    throw;
  }
  SetIsAncestor(wasAncestor);
  return true;
}

// ---- Window descriptions

void TfrxReport::DefineProperties(TFiler& filer) {
  inherited::DefineProperties(filer);
  if (dynamic_cast<TWriter*>(&filer) != nullptr && !StoreInDFM) return;
  if (auto reader = dynamic_cast<TReader*>(&filer)) {
    // A window inheriting from another names components its ancestor introduced; the report's
    // own objects are among them.
    auto previous = reader->OnAncestorNotFound;
    reader->OnAncestorNotFound = [this, previous](const String& name) -> TComponent* {
      if (TComponent* found = FindObject(name)) return found;
      return previous ? previous(name) : nullptr;
    };
  }
  auto define = [&](const char16_t* name, TCollection* collection) {
    filer.DefineProperty(
        name, [this, collection](TReader& reader) { ReadCollectionFromStream(collection, reader, this); },
        [this, collection](TWriter& writer) { WriteCollectionToStream(collection, writer, this); },
        true);
  };
  define(u"Datasets", FDataSets.get());
  define(u"Variables", &FVariables);
  define(u"Style", FStyles.get());
}

void TfrxReport::Loaded() {
  inherited::Loaded();
  CheckDataPage();
}
