// Report templates: a report that names a template file reads it first and keeps a copy of it,
// against which its own XML stores only differences; and InheritFromTemplate, which puts an
// existing report on top of a template.
#include <map>

#include "base/files.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxStyles.h"
#include "report/frxXMLSerializer.h"
#include "script/fs_script.h"

namespace {

// A name taken relative to a folder: not a drive path and not a network path.
bool IsRelativeName(const String& name) {
  if (name.size() < 2) return false;
  if (name[1] == u':' || name.starts_with(u"\\\\")) return false;
  return !(PathDelim == u'/' && name.starts_with(u"/"));
}

// Full paths for names that start from the current folder.
String Expanded(const String& name) {
  return name.starts_with(u".") || name.starts_with(u"\\") ? ExpandFileName(name) : name;
}

// The comment markers around a parent report's script, by language.
std::pair<String, String> CommentMarkers(const String& language) {
  if (SameText(language, u"C++Script") || SameText(language, u"JScript")) return {u"/*", u"*/"};
  if (SameText(language, u"BasicScript")) return {u"/\\", u"/\\"};
  return {u"{", u"}"};
}

// `target` relative to the folder of `reportFile`, when it lies below that folder.
String RelativeToReport(const String& reportFile, const String& target) {
  const String folder = ExtractFilePath(reportFile);
  if (!folder.empty() && target.size() > folder.size() &&
      SameText(StringView(target).substr(0, folder.size()), folder))
    return target.substr(folder.size());
  return target;
}

}  // namespace

void TfrxReport::MarkInherited(bool value) {
  for (TfrxComponent* c : AllObjects()) c->SetIsAncestor(value);
}

void TfrxReport::SetParentReport(const String& value) {
  FParentReport = value;
  if (FParentReportObject != nullptr) {
    FParentReportObject.reset();
    if (FParentScriptSaved) FScript->SetParent(FSavedParentScript);
  }
  if (value.empty()) {
    MarkInherited(false);
    return;
  }

  const String fileName = FFileName;
  TfrxXMLSerializer* serializer = FCurSerializer;
  if (OnLoadTemplate) {
    OnLoadTemplate(this, value);
  } else {
    String path = value;
    if (IsRelativeName(value)) {
      path = ExtractFilePath(FFileName) + value;
      if (!FileExists(path)) path = GetApplicationFolder() + value;
    }
    LoadFromFile(path);
  }

  auto parent = std::make_unique<TfrxReport>(nullptr);
  parent->SetFileName(fileName);
  parent->OnLoadTemplate = OnLoadTemplate;
  parent->FReportOptions.SetHiddenPassword(FReportOptions.Password);
  parent->AssignAll(this);
  FParentReportObject = std::move(parent);
  FFileName = fileName;
  for (int i = 0; i < FVariables.Count(); ++i) FVariables.Items(i)->SetIsInherited(true);
  for (int i = 0; i < FStyles->Count(); ++i) FStyles->Items(i)->SetIsInherited(true);
  MarkInherited(true);
  FParentReport = value;
  FCurSerializer = serializer;
}

TfrxComponent* TfrxReport::FindAncestorObject(StringView name) {
  if (FParentReportObject == nullptr) return nullptr;
  if (SameText(name, Name())) return FParentReportObject.get();
  return FParentReportObject->FindObject(name);
}

namespace {

// Carries the pages and objects of a report into the report that now inherits a template.
class TTemplateMerge {
 public:
  TTemplateMerge(TfrxReport& report, TfrxReport& old, bool rename)
      : FReport(report), FOld(old), FRename(rename), FWriter(nullptr), FReader(nullptr) {
    // References are written by their names in the old report and read in the new one.
    FWriter.SetOwner(&old);
    FReader.SetOwner(&report);
  }

  void Run() {
    for (TfrxComponent* page : std::vector<TfrxComponent*>(FOld.Objects())) CopyPage(page);
    ResolveReferences();
  }

 private:
  void CopyPage(TfrxComponent* page) {
    auto reportPage = dynamic_cast<TfrxReportPage*>(page);
    TfrxComponent* target = FReport.FindObject(page->Name());
    // A subreport's page gets a page of its own: the template's page of that name is another.
    if (target == nullptr || (reportPage != nullptr && reportPage->IsSubReport()) ||
        target->Parent() != &FReport) {
      target = Copy(page, &FReport);
    } else {
      FCopies[page] = target;
    }
    for (TfrxComponent* child : std::vector<TfrxComponent*>(page->Objects())) CopyObject(child, target);
  }

  void CopyObject(TfrxComponent* object, TfrxComponent* parent) {
    TfrxComponent* same = FReport.FindObject(object->Name());
    TfrxComponent* target;
    if (same != nullptr && !FRename) {
      // Dropped: what it held goes into the template's object of that name.
      target = same;
    } else {
      target = Copy(object, parent);
    }
    for (TfrxComponent* child : std::vector<TfrxComponent*>(object->Objects()))
      CopyObject(child, target);
  }

  // A new object with the properties of `object`, under its name or, when the report has
  // that name already, a new one.
  TfrxComponent* Copy(TfrxComponent* object, TfrxComponent* parent) {
    const String text = FWriter.WriteComponentStr(object);
    TfrxComponent* copy = FReader.ReadComponentStr(parent, text, true);
    FReader.CopyFixupList(&FFixups);
    // The name read with the properties may clash; the copy then takes a free one.
    copy->SetName({});
    if (FReport.FindObject(object->Name()) == nullptr) {
      copy->SetName(object->Name());
    } else {
      // Free in both reports: a name the old report still has to bring over is taken too.
      for (int n = 1;; ++n) {
        const String candidate = copy->BaseName() + IntToStr(n);
        if (FReport.FindObject(candidate) == nullptr && FOld.FindObject(candidate) == nullptr) {
          copy->SetName(candidate);
          break;
        }
      }
      FRenamed[AnsiUpperCase(object->Name())] = copy->Name();
    }
    FCopies[object] = copy;
    return copy;
  }

  void ResolveReferences() {
    for (const TfrxFixupItem& f : FFixups) {
      String name = f.Value;
      if (auto renamed = FRenamed.find(AnsiUpperCase(name)); renamed != FRenamed.end())
        name = renamed->second;
      if (SameText(name, u"nil")) continue;
      TfrxComponent* found = FReport.FindObject(name);
      if (found != nullptr) f.PropInfo->SetObject(f.Obj, found);
    }
  }

  TfrxReport& FReport;
  TfrxReport& FOld;
  bool FRename;
  TfrxXMLSerializer FWriter;
  TfrxXMLSerializer FReader;
  std::vector<TfrxFixupItem> FFixups;
  std::map<TfrxComponent*, TfrxComponent*> FCopies;
  std::map<String, String> FRenamed;  // upper-case old name to the new one
};

}  // namespace

bool TfrxReport::InheritFromTemplate(const String& templateName, TfrxInheriteMode mode) {
  const String reportFile = Expanded(FFileName);
  const String templateFile = Expanded(templateName);
  if (SameText(reportFile, templateFile)) return false;

  auto old = std::make_unique<TfrxReport>(nullptr);
  old->FReportOptions.SetHiddenPassword(FReportOptions.Password);
  old->AssignAll(this);
  old->SetFileName(FFileName);

  SetParentReport(RelativeToReport(reportFile, templateFile));

  bool duplicates = false;
  for (TfrxComponent* c : old->AllObjects())
    if (dynamic_cast<TfrxPage*>(c) == nullptr && FindObject(c->Name()) != nullptr) {
      duplicates = true;
      break;
    }
  if (duplicates && mode == imDefault) {
    TfrxDuplicatesAnswer answer = OutputServices().AskDuplicates
                                      ? OutputServices().AskDuplicates()
                                      : TfrxDuplicatesAnswer::Cancel;
    if (answer == TfrxDuplicatesAnswer::Cancel) {
      const String fileName = FFileName;
      SetParentReport({});
      FReportOptions.SetHiddenPassword(old->FReportOptions.Password);
      AssignAll(old.get());
      FFileName = fileName;
      return false;
    }
    mode = answer == TfrxDuplicatesAnswer::Delete ? imDelete : imRename;
  }
  const bool rename = mode == imRename;

  TTemplateMerge(*this, *old, rename).Run();

  for (int i = 0; i < old->FDataSets->Count(); ++i) {
    TfrxDataSetItem* item = old->FDataSets->Items(i);
    if (FDataSets->Find(StringView(item->DataSetName())) != nullptr) continue;
    auto added = static_cast<TfrxDataSetItem*>(FDataSets->TCollection::Add());
    if (item->DataSet() != nullptr)
      added->SetDataSet(item->DataSet());
    else
      added->SetDataSetName(item->DataSetName());
  }
  for (int i = 0; i < old->FVariables.Count(); ++i) {
    TfrxVariable* item = old->FVariables.Items(i);
    String name = item->Name();
    if (FVariables.IndexOf(name) >= 0) {
      if (!rename) continue;
      name += u"_renamed";
    }
    TfrxVariable* added = FVariables.Add();
    added->Assign(item);
    added->SetName(name);
    added->SetIsInherited(false);
  }
  for (int i = 0; i < old->FStyles->Count(); ++i) {
    TfrxStyleItem* item = old->FStyles->Items(i);
    String name = item->Name();
    if (FStyles->Find(name) != nullptr) {
      if (!rename) continue;
      name += u"_renamed";
    }
    TfrxStyleItem* added = FStyles->Add();
    added->Assign(item);
    added->SetName(name);
    added->SetIsInherited(false);
  }

  const auto [open, close] = CommentMarkers(FScriptLanguage);
  FScriptText.Add(open);
  FScriptText.Add(u"**********Script from parent report**********");
  FScriptText.AddStrings(old->FScriptText);
  FScriptText.Add(close);

  for (int i = 0; i < FDataSets->Count(); ++i) {
    TfrxDataSetItem* item = FDataSets->Items(i);
    if (item->DataSet() == nullptr) item->SetDataSetName(item->DataSetName());
  }
  return true;
}
