// The report as the application drives it: preparing (datasets checked, the report saved and
// read back around the run, script compiled and run, band engine), progress, the script events
// of objects, dataset look-ups and the small services the report output asks for. Windows
// (timer, preview) are frxReport_win.cpp.
#include <memory>

#include "base/files.h"
#include "base/inifiles.h"
#include "base/streams.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngineBase.h"
#include "report/frxExpressionCache.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxRes.h"
#include "report/frxView.h"
#include "script/fs_script.h"

namespace {

// The stamp of script functions added by AddFunction: PrepareScript keeps them.
const char kUserFunctionTag = 0;
// The tag's address, not its value, is the stamp, so it differs from every other stamp.
// LendUserFunctions removes the items carrying it before adding them again.
const TfsAddedBy kUserFunctions = &kUserFunctionTag;

}  // namespace

// Setting true also asks the script to stop; setting false changes only the flag.
void TfrxReport::SetTerminated(bool value) {
  Terminated = value;
  if (value) FScript->Terminate();
}

// ---- Preparing

bool TfrxReport::PrepareReport(bool clearLastReport) {
  if (clearLastReport) FPreviewPages->Clear();
  InitPreview();
  FErrors.Clear();
  Terminated = false;

  // One error is added for each dataset item with no dataset attached. Any such error skips the
  // run, and the result is false.
  for (int i = 0; i < FDataSets->Count(); ++i)
    if (FDataSets->Items(i)->DataSet() == nullptr)
      FErrors.Add(Format(ReportResources().Get(u"clDSNotExist"), {FDataSets->Items(i)->DataSetName()}));

  bool result = false;
  if (FErrors.Count() == 0) {
    // Dialog pages make forms while the report runs: reading the report back afterwards frees
    // them and undoes whatever the run changed in the design.
    const String password = FReportOptions.Password;
    const int splicingLine = FPrintOptions.SplicingLine;
    const bool destroyForms = FEngineOptions.DestroyForms;
    std::unique_ptr<TStream> saved;
    String tempFile;
    if (destroyForms) {
      // With the file cache, the snapshot goes to a temporary file in TempDir, which is deleted
      // after the read-back; otherwise it is held in memory.
      if (FEngineOptions.UseFileCache) {
        tempFile = CreateTempFileNameIn(FEngineOptions.TempDir);
        saved = std::make_unique<TFileStream>(tempFile, fmCreate);
      } else {
        saved = std::make_unique<TMemoryStream>();
      }
      FReportOptions.Password.clear();
      SaveToStream(*saved);
    }

    // Only Exception-derived errors are caught here; their message joins FErrors and the design is
    // still read back.
    try {
      OnBeginDoc(this);
      // If PrepareScript fails, the run is skipped and the result stays false. An empty main
      // statement is not executed. OnEndDoc fires only when the engine succeeds; if the report was
      // terminated or the engine failed, an open preview window is closed.
      if (PrepareScript()) {
        OnAfterScriptCompile(this);
        if (FScript->Statement()->Count() > 0) FScript->Execute();
        if (!Terminated && FEngine->Run(true, false, nullptr)) {
          OnEndDoc(this);
          result = true;
        } else if (FPreviewWindow != nullptr) {
          FPreviewWindow->Close();
        }
      }
    } catch (const Exception& e) {
      FErrors.Add(e.Message());
    }

    if (destroyForms) {
      // Reading back reports what the first reading reported already: the run's errors count.
      const String errors = FErrors.Text();
      String reloadError;
      try {
        // TRestore's destructor runs when the try block ends, normally or by exception, so
        // Reloading, the password and the splicing line are reset before the catch. While
        // Reloading is true, LoadFromStream keeps the report without checking the password.
        struct TRestore {
          TfrxReport& Report;
          const String& Password;
          int SplicingLine;
          ~TRestore() {
            Report.Reloading = false;
            Report.FReportOptions.Password = Password;
            Report.FPrintOptions.SplicingLine = SplicingLine;
          }
        } restore{*this, password, splicingLine};
        saved->SetPosition(0);
        Reloading = true;
        LoadFromStream(*saved);
      } catch (const Exception& e) {
        reloadError = e.Message();
      }
      // The stream is closed before its temporary file is deleted.
      saved.reset();
      if (!tempFile.empty()) DeleteFile(tempFile);
      FErrors.SetText(errors);
      if (!reloadError.empty()) FErrors.Add(reloadError);
    }
  }

  // Any recorded error overrides a successful run: it is reported and the result is false.
  if (FErrors.Count() == 0) return result;
  ReportError(this, ReportResources().Get(u"clErrors") + u"\r\n" + FErrors.Text());
  return false;
}

bool TfrxReport::PreparePage(TfrxPage* page) { return FEngine->Run(false, false, page); }

bool TfrxReport::Print() { return FPreviewPages->Print(); }

bool TfrxReport::Export(TfrxCustomExportFilter* filter) { return FPreviewPages->Export(filter); }

// ---- Progress

void TfrxReport::PagesProgress(int stage, TfrxProgressType progressType, int value) {
  // Any stage other than psStart or psProgress is handled as a stop.
  switch (stage) {
    case psStart: InternalOnProgressStart(progressType); break;
    case psProgress: InternalOnProgress(progressType, value); break;
    default: InternalOnProgressStop(progressType); break;
  }
}

// With EnableThreadSafe, all three progress handlers return at once, without even firing the
// events. The progress window is used for exporting and printing, and for running only with
// OldStyleProgress. It also needs ShowProgress and a CreateProgress service. Running progress also
// goes to the preview.
void TfrxReport::InternalOnProgressStart(TfrxProgressType progressType) {
  if (FEngineOptions.EnableThreadSafe) return;
  OnProgressStart(this, progressType, 0);
  if ((OldStyleProgress || progressType != ptRunning) && ShowProgress &&
      OutputServices().CreateProgress) {
    // Any previous progress object is dropped before the new one is made.
    FProgress.reset();
    FProgress = OutputServices().CreateProgress(this);
    FProgress->Execute(0, {}, true, false);
  }
  if (progressType == ptRunning) PreviewProgress(psStart, progressType, 0);
  ProcessMessages();
}

void TfrxReport::InternalOnProgress(TfrxProgressType progressType, int progress) {
  if (FEngineOptions.EnableThreadSafe) return;
  OnProgress(this, progressType, progress);
  if ((OldStyleProgress || progressType != ptRunning) && ShowProgress && FProgress != nullptr) {
    String key;
    switch (progressType) {
      // While running, the first pass of the engine uses a different message from the final pass.
      // If the user cancels in the progress window, the report is terminated, which also stops the
      // script.
      case ptRunning: key = FEngine->FinalPass ? u"prRunning" : u"prRunningFirst"; break;
      case ptExporting: key = u"prExporting"; break;
      default: key = u"prPrinting"; break;
    }
    FProgress->SetMessage(Format(ReportResources().Get(key), {progress}));
    if (FProgress->Terminated()) SetTerminated(true);
  }
  // The preview gets one less than the reported value, e.g. progress 3 is passed as 2.
  if (progressType == ptRunning) PreviewProgress(psProgress, progressType, progress - 1);
  // A run reports every page it adds; the engine paces the messages handled meanwhile.
  if (progressType == ptRunning)
    FEngine->ProcessPendingMessages();
  else
    ProcessMessages();
}

void TfrxReport::InternalOnProgressStop(TfrxProgressType progressType) {
  if (FEngineOptions.EnableThreadSafe) return;
  OnProgressStop(this, progressType, 0);
  // Uses the start's condition without the CreateProgress check; resetting an empty pointer does
  // nothing.
  if ((OldStyleProgress || progressType != ptRunning) && ShowProgress) FProgress.reset();
  if (progressType == ptRunning) PreviewProgress(psStop, progressType, 0);
  ProcessMessages();
}

void TfrxReport::SetProgressMessage(const String& value, bool isHint) {
  // The progress window gets the text only with OldStyleProgress while the engine runs; an open
  // preview always gets it.
  if (OldStyleProgress && FEngine->Running && ShowProgress && FProgress != nullptr)
    FProgress->SetMessage(value);
  if (FPreviewWindow != nullptr) FPreviewWindow->SetMessageText(value, isHint);
  ProcessMessages();
}

// ---- Datasets and other services

String TfrxReport::GetAlias(TfrxDataSet* dataSet) {
  // A null dataset gives an empty string; a dataset not in the report's list gives the resource
  // text clDSNotIncl.
  if (dataSet == nullptr) return {};
  if (TfrxDataSetItem* item = FDataSets->Find(dataSet)) return item->DataSet()->UserName();
  return ReportResources().Get(u"clDSNotIncl");
}

namespace {

// The user names, with their datasets as objects, of the items that have a dataset.
void ListDataSets(const TfrxReportDataSets& dataSets, TStrings& list, bool onlyDB) {
  // The list is cleared first; with onlyDB, TfrxUserDataSet and its descendants are left out.
  list.Clear();
  for (int i = 0; i < dataSets.Count(); ++i) {
    TfrxDataSet* dataSet = dataSets.Items(i)->DataSet();
    if (dataSet == nullptr || (onlyDB && dataSet->InheritsFrom(TfrxUserDataSet::StaticClass())))
      continue;
    list.AddObject(dataSet->UserName(), dataSet);
  }
}

}  // namespace

void TfrxReport::GetDataSetList(TStrings& list, bool onlyDB) {
  ListDataSets(*FDataSets, list, onlyDB);
}

void TfrxReport::GetActiveDataSetList(TStrings& list) {
  // The global list is used only when the option is set and the list exists; otherwise the enabled
  // datasets are listed, including user datasets.
  if (FEngineOptions.UseGlobalDataSetList && GlobalDataSetList() != nullptr) {
    GlobalDataSetList()->GetDataSetList(list);
    return;
  }
  ListDataSets(*FEnabledDataSets, list, false);
}

void TfrxReport::SelectPrinter() {
  TfrxPrinterList& printers = ReportPrinters();
  // If the printer is not in the list, the current selection is left as it is.
  const int index = printers.IndexOf(FPrintOptions.Printer);
  if (index >= 0) printers.SetPrinterIndex(index);
}

void TfrxReport::AddFunction(const String& funcName, const String& category,
                             const String& description) {
  // The declaration's types come from the binding modules.
  FScript->AddRTTI();
  // The function is added to FScript before it is stored, so an AddMethod that throws leaves
  // nothing in FUserFunctions. The stored copies let LendUserFunctions add the functions to
  // another script.
  TUserFunction function{funcName, category, description};
  AddUserFunction(*FScript, function);
  FUserFunctions.push_back(std::move(function));
}

void TfrxReport::LendUserFunctions(TfsScript& script) {
  script.AddRTTI();
  // Removing the stamped items first means lending twice to one script adds each function only
  // once.
  script.RemoveItems(kUserFunctions);
  for (const TUserFunction& function : FUserFunctions) AddUserFunction(script, function);
}

void TfrxReport::AddUserFunction(TfsScript& script, const TUserFunction& function) {
  // The stamp is switched for the AddMethod call and restored on both the normal and the throwing
  // path, so items added later are not taken for user functions.
  const TfsAddedBy saved = script.AddedBy();
  script.SetAddedBy(kUserFunctions);
  try {
    script.AddMethod(function.Syntax, TfsCallMethodEvent(this, &TfrxReport::CallUserFunction),
                     function.Category, function.Description);
  } catch (...) {
    script.SetAddedBy(saved);
    throw;
  }
  script.SetAddedBy(saved);
}

// The object and class arguments are ignored; the call is passed on to OnUserFunction by name.
Variant TfrxReport::CallUserFunction(TObject*, TClass, const String& methodName, Variant& params) {
  return OnUserFunction(methodName, params);
}

bool TfrxReport::CaseSensitiveExpressions() const { return FExpressionCache->CaseSensitive(); }

void TfrxReport::SetCaseSensitiveExpressions(bool value) { FExpressionCache->SetCaseSensitive(value); }

// These do nothing; DesignPreviewPage always returns false.
void TfrxReport::DesignReport(bool, bool) {}

void TfrxReport::DesignReportInPanel(TObject*) {}

bool TfrxReport::DesignPreviewPage() { return false; }
