// The report object tree: TfrxComponent (a parent/children tree beside ownership, bounds, a font
// children can follow, names unique within a report), TfrxReportComponent with its print-time
// contract, and TfrxReport as the root that owns every object of its tree.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/component.h"
#include "base/drawingtools.h"
#include "base/exceptions.h"
#include "base/numbers.h"
#include "base/stringlist.h"
#include "report/frxDataSetLink.h"
#include "report/frxOptions.h"
#include "report/frxPreviewBase.h"
#include "report/frxUtils.h"
#include "report/frxVariables.h"

class TCanvas;
class TfrxCustomEngine;
class TfrxCustomPreviewPages;
class TfrxDataSet;
class TfrxPage;
class TfrxReport;
class TfrxXMLItem;
class TfrxXMLSerializer;
class TfrxMemoTextHolder;
class TfrxReportDataSets;
class TfrxStyles;
class TfrxExpressionCache;
class TfsScript;
class TfsCustomVariable;
class TfrxCustomExportFilter;
class TfrxCustomPreview;
class TfrxPreviewWindow;
class TfrxProgressWindow;
class TfrxView;
class TCustomIniFile;

// Renaming to a name another object of the report has.
VELMORA_EXCEPTION(EDuplicateName, Exception);

VELMORA_ENUM(TfrxRestriction, rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit);
VELMORA_SET(TfrxRestrictions, TfrxRestriction);
VELMORA_ENUM(TfrxComponentStyleFlag, csContainer, csPreviewVisible, csDefaultDiff,
             csHandlesNestedProperties);
VELMORA_SET(TfrxComponentStyle, TfrxComponentStyleFlag);
VELMORA_ENUM(TfrxPrintOnFlag, ptFirstPage, ptLastPage, ptOddPages, ptEvenPages, ptRepeatedBand);
VELMORA_SET(TfrxPrintOn, TfrxPrintOnFlag);

// The report model's events name script procedures.
using TfrxNotifyEvent = String;
using TfrxPreviewClickEvent = String;

class TfrxComponent : public TComponent {
  VELMORA_CLASS(TfrxComponent, TComponent)

 public:
  // With a report object as owner, the object joins that object's report (which frees it) and
  // becomes its child; any other owner is the framework owner and there is no parent.
  explicit TfrxComponent(TComponent* owner);
  ~TfrxComponent() override;
  void SetName(const String& newName) override;

  // Tree
  const std::vector<TfrxComponent*>& Objects() const { return FObjects; }
  // Every descendant in depth-first pre-order.
  std::vector<TfrxComponent*> AllObjects() const;
  TfrxComponent* Parent() const { return FParent; }
  void SetParent(TfrxComponent* value) { WriteParent(value); }
  // Moves one of the children to `index` among them.
  void MoveChild(TfrxComponent* child, int index);
  // Grows whenever an object joins, leaves or moves within any object's children, or a report
  // comes to be: what was worked out from children lists holds while it stays (objects never
  // change class).
  static std::uint64_t ObjectListsStamp() {
    return FObjectListsStamp.load(std::memory_order_relaxed);
  }
  // Memos ask for their report several times for every value they print: the walk up the
  // parents is kept while the stamp stays.
  TfrxReport* Report() const {
    const std::uint64_t stamp = ObjectListsStamp();
    if (FReportFoundAt != stamp) {
      FReportFound = FindReport();
      FReportFoundAt = stamp;
    }
    return FReportFound;
  }
  // The first descendant of that name, ignoring case; nullptr when none.
  TfrxComponent* FindObject(StringView name);
  // Frees the children, except those that come from an ancestor report, which are emptied of
  // their own non-inherited children instead.
  virtual void Clear();
  // Applies the Align modes of the child views: left and width alignment against the
  // neighbours on the same line, right alignment, then centre, bottom and client.
  virtual void AlignChildren();
  // Gives the object the first free name of its stem and a number.
  void CreateUniqueName();
  // The stem of automatic names: the class name without "Tfrx" and then without "View".
  virtual String BaseName() const;

  // Bounds, relative to the parent
  Extended Left() const { return FLeft; }
  Extended Top() const { return FTop; }
  Extended Width() const { return FWidth; }
  Extended Height() const { return FHeight; }
  void SetLeft(Extended value) { WriteLeft(value); }
  void SetTop(Extended value) { WriteTop(value); }
  void SetWidth(Extended value) { WriteWidth(value); }
  void SetHeight(Extended value) { WriteHeight(value); }
  // Inline, as are MakeReportRect and the base writers' bodies: the engine moves and sizes bands
  // and objects on every row, and each out-of-line hop stores and reloads the 80-bit values.
  void SetBounds(Extended left, Extended top, Extended width, Extended height) {
    WriteLeft(left);
    WriteTop(top);
    WriteWidth(width);
    WriteHeight(height);
  }
  Extended AbsLeft() const;
  Extended AbsTop() const;

  // Font
  TFont* Font() const { return &FFont; }
  void SetFont(const TFont* value) { WriteFont(value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value) { WriteParentFont(value); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { WriteVisible(value); }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value) { FGroupIndex = value; }
  TfrxRestrictions Restrictions() const { return FRestrictions; }
  void SetRestrictions(TfrxRestrictions value) { FRestrictions = value; }
  TfrxComponentStyle ComponentStyle() const { return FComponentStyle; }
  const String& AliasName() const { return FAliasName; }
  void SetAliasName(const String& value) { FAliasName = value; }
  // During a run a design object and its copy in the prepared pages point at each other.
  TfrxComponent* FOriginalComponent = nullptr;
  // Of an object the band engine moved into a vertical band: the band it came from.
  TfrxComponent* FOriginalBand = nullptr;
  // Of a copy in the prepared pages: its serialized text, which page elements are read against.
  String FBaseText;

  // State
  bool IsDesigning() const { return FIsDesigning; }
  void SetIsDesigning(bool value) { FIsDesigning = value; }
  bool IsLoading() const;
  void SetIsLoading(bool value) { FIsLoading = value; }
  bool IsPrinting() const { return FIsPrinting; }
  void SetIsPrinting(bool value) { FIsPrinting = value; }
  bool IsWriting() const { return FIsWriting; }
  void SetIsWriting(bool value) { FIsWriting = value; }
  // From an ancestor report: the framework's ancestor flag or the object's own.
  bool IsAncestor() const;
  void SetIsAncestor(bool value) { FAncestor = value; }

  // The attributes in which the object differs from `component` (of the same class), each as a
  // blank, a name, "=" and the value in quotes: what prepared pages store.
  String Diff(TfrxComponent* component);
  // The same, appended to `out`: prepared pages write the texts of all objects through one
  // buffer.
  virtual void WriteDiff(String& out, TfrxComponent* component);

  // The full attribute text of the object as prepared pages store it, followed by its
  // difference text against `component` when given.
  String AllDiff(TfrxComponent* component);

  // Report XML of this object (and its subtree): reading clears the children first (unless
  // only an ancestor is read) and puts the errors met into the report's error list; only a
  // stream that is no XML document raises.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream, bool saveChildren = true,
                            bool saveDefaultValues = false, bool streaming = false);
  // Copies the properties of another report object (not its children) through report XML.
  void Assign(const TPersistent* source) override;
  // Gives this object, made a moment ago (or filled by this method before) with its parent set,
  // what copying the stored properties of `source` gives a new object, without walking them;
  // false, having changed nothing, where only the walk does (another class, values a copy lacks).
  virtual bool CopyStoredFrom(const TfrxComponent*) { return false; }
  // The same with the whole subtree.
  void AssignAll(TfrxComponent* source, bool streaming = false);
  bool AncestorOnlyStream() const { return FAncestorOnlyStream; }
  void SetAncestorOnlyStream(bool value) { FAncestorOnlyStream = value; }
  // Objects that write and read child elements of their own (csHandlesNestedProperties).
  virtual void WriteNestedProperties(TfrxXMLItem*) {}
  // Offered each child element; true when the object took it.
  virtual bool ReadNestedProperty(TfrxXMLItem*) { return false; }
  // The memo text the serializer stores as "Text", for objects that hold one; asked of every
  // object written, read or copied, so answered without a cross cast.
  virtual TfrxMemoTextHolder* MemoTextHolder() { return nullptr; }
  // The dataset named `name` as this object's report resolves it: the report's enabled
  // datasets, or the process-wide list when the report uses that (or when there is no report).
  // `dataSet` is what the process-wide lookup gives when nothing matches.
  TfrxDataSet* FindDataSet(TfrxDataSet* dataSet, StringView name);

  virtual String GetDescription() const { return ClassName(); }
  virtual void BeforeStartReport() {}
  virtual void OnNotify(TObject*) {}

  // Framework streaming: children are stored inside the object's description.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  TComponent* GetChildOwner() override { return this; }
  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* parent) override;

 protected:
  // The bounds as they are stored (width in Right, height in Bottom), saved before an object
  // prints and put back after it without the writers: they are the object's own values, and the
  // writers would snap them again. Copied as bytes: each 80-bit load and store of a plain copy
  // costs more than the rest of the row's work on them.
  void SaveBounds(TfrxRect& to) const;
  void RestoreBounds(const TfrxRect& from);
  // WriteDiff's part for every object. A band always stores its top; overriders that know
  // they are no band say so instead of having the class asked for every printed object.
  void WriteComponentDiff(String& out, TfrxComponent* component, bool isBand);
  virtual void WriteParent(TfrxComponent* value);
  virtual void WriteLeft(Extended value) {
    if (!(FIsDesigning && FRestrictions.Contains(rfDontMove))) FLeft = value;
  }
  virtual void WriteTop(Extended value) {
    if (!(FIsDesigning && FRestrictions.Contains(rfDontMove))) FTop = value;
  }
  virtual void WriteWidth(Extended value) {
    if (!(FIsDesigning && FRestrictions.Contains(rfDontSize))) FWidth = value;
  }
  virtual void WriteHeight(Extended value) {
    if (!(FIsDesigning && FRestrictions.Contains(rfDontSize))) FHeight = value;
  }
  virtual void WriteFont(const TFont* value);
  virtual void WriteParentFont(bool value);
  virtual void WriteVisible(bool value);
  // The font changed: it is the object's own now, and children that follow it take it.
  virtual void ApplyFontToChildren();

  TfrxComponentStyle FComponentStyle{csPreviewVisible};
  // Called by the report itself: Report() asks each parent whether it is one instead of walking
  // class chains.
  void MarkAsReport() {
    FIsReport = true;
    ObjectListsChanged();
  }
  // Called by a dialog page: its controls sit on its form, so their own position is absolute.
  void MarkAsDialogPage() { FIsDialogPage = true; }

 private:
  TfrxReport* FindReport() const;
  void FontChanged(TObject*);
  void CollectAll(std::vector<TfrxComponent*>& list) const;
  static void ObjectListsChanged() { FObjectListsStamp.fetch_add(1, std::memory_order_relaxed); }

  static inline std::atomic<std::uint64_t> FObjectListsStamp{0};
  TfrxComponent* FParent = nullptr;
  bool FIsReport = false;
  bool FIsDialogPage = false;
  mutable TfrxReport* FReportFound = nullptr;
  // No stamp has this value: the first Report() walks.
  mutable std::uint64_t FReportFoundAt = ~std::uint64_t{0};
  Extended FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FParentFont = true;
  int FGroupIndex = 0;
  bool FIsDesigning = false, FIsLoading = false, FIsPrinting = false, FIsWriting = false;
  TfrxRestrictions FRestrictions;
  bool FVisible = true;
  bool FAncestor = false;
  bool FAncestorOnlyStream = false;
  // The members with destructors side by side, and the font inside the object rather than a
  // block of its own: a large report is freed touching fewer cache lines.
  std::vector<TfrxComponent*> FObjects;
  String FAliasName;
  mutable TFont FFont;
};

// Everything that can be printed.
class TfrxReportComponent : public TfrxComponent {
  VELMORA_CLASS(TfrxReportComponent, TfrxComponent)

 public:
  explicit TfrxReportComponent(TComponent* owner) : TfrxComponent(owner) {}

#ifdef _WIN32
  // Paints the object at a scale and an offset; every printable class has its own, so reaching
  // this one is an error.
  virtual void Draw(TCanvas*, Extended, Extended, Extended, Extended) { AbstractError(); }
#endif
  // Saves the bounds as (Left, Top, Width, Height) for AfterPrint to restore, so that stretching
  // while printing never changes the design.
  virtual void BeforePrint();
  virtual void GetData() {}
  virtual void AfterPrint();
  // The object's text for search and export.
  virtual String GetComponentText() { return {}; }
  TfrxRect GetRealBounds() const;
  const TfrxRect& OriginalRect() const;

  const String& Description() const { return RareText(rtDescription); }
  void SetDescription(const String& value) { SetRareText(rtDescription, value); }

  // Names of script procedures.
  const TfrxNotifyEvent& OnAfterData() const { return RareText(rtOnAfterData); }
  void SetOnAfterData(const TfrxNotifyEvent& value) { SetRareText(rtOnAfterData, value); }
  const TfrxNotifyEvent& OnAfterPrint() const { return RareText(rtOnAfterPrint); }
  void SetOnAfterPrint(const TfrxNotifyEvent& value) { SetRareText(rtOnAfterPrint, value); }
  const TfrxNotifyEvent& OnBeforePrint() const { return RareText(rtOnBeforePrint); }
  void SetOnBeforePrint(const TfrxNotifyEvent& value) { SetRareText(rtOnBeforePrint, value); }
  const TfrxPreviewClickEvent& OnPreviewClick() const { return RareText(rtOnPreviewClick); }
  void SetOnPreviewClick(const TfrxPreviewClickEvent& value) {
    SetRareText(rtOnPreviewClick, value);
  }
  const TfrxPreviewClickEvent& OnPreviewDblClick() const { return RareText(rtOnPreviewDblClick); }
  void SetOnPreviewDblClick(const TfrxPreviewClickEvent& value) {
    SetRareText(rtOnPreviewDblClick, value);
  }

  TfrxPrintOn PrintOn;
  // Kept by the band engine while it prints: how far the object grew down, and the objects
  // below it that move down with it.
  Extended ShiftAmount() const { return FRun != nullptr ? FRun->ShiftAmount : 0; }
  void SetShiftAmount(Extended value);
  const std::vector<TfrxReportComponent*>& ShiftChildren() const;
  void SetShiftChildren(std::vector<TfrxReportComponent*> value);

  static void Published(TPublished<TfrxReportComponent>& p);

 protected:
  // Texts that most objects leave empty: script procedure names, the description, a view's
  // hint and tag. They live in one block made on the first non-empty value, so that the many
  // objects of a large report stay small.
  enum TRareText {
    rtOnAfterData, rtOnAfterPrint, rtOnBeforePrint, rtOnPreviewClick, rtOnPreviewDblClick,
    rtOnMouseEnter, rtOnMouseLeave, rtOnMouseDown, rtOnMouseMove, rtOnMouseUp,
    rtDescription, rtHint, rtTagStr, rtTempTag, rtTempHyperlink, rtStyle, rtCount
  };
  // Asked several times of each object a row prints: inline.
  const String& RareText(TRareText which) const {
    return FRareTexts != nullptr ? (*FRareTexts)[which] : kNoRareText;
  }
  // Printing writes the tag and the link's value back for each object a row prints, nearly
  // always an empty text on an object without rare texts: that test is inline.
  void SetRareText(TRareText which, const String& value) {
    if (FRareTexts != nullptr || !value.empty()) WriteRareText(which, value);
  }
  // The stored properties of this level and the component's (bounds, visibility, group, font,
  // tag, description, print events) taken from `source`, as a copy through them sets them.
  void CopyStoredReportComponent(const TfrxReportComponent& source);

 private:
  // What only objects being printed hold, made on the first print: a large report's objects
  // and the copies made for prepared pages stay small.
  struct TRunState {
    TfrxRect OriginalRect;
    Extended ShiftAmount = 0;
    std::vector<TfrxReportComponent*> ShiftChildren;
  };
  TRunState& Run();
  void WriteRareText(TRareText which, const String& value);
  std::unique_ptr<TRunState> FRun;
  std::unique_ptr<std::array<String, rtCount>> FRareTexts;
  static inline const String kNoRareText;
};

VELMORA_EVENT(TfrxSetConnectionEvent, void(const String& Value));
VELMORA_EVENT(TfrxReportGetValueEvent, void(const String& VarName, Variant& Value));
VELMORA_EVENT(TfrxReportNewGetValueEvent,
              void(TObject* Sender, const String& VarName, Variant& Value));
VELMORA_EVENT(TfrxPrintPageEvent, void(TfrxReportPage* Page, int CopyNo));
VELMORA_EVENT(TfrxProgressEvent,
              void(TfrxReport* Sender, TfrxProgressType ProgressType, int Progress));
VELMORA_EVENT(TfrxMouseOverObjectEvent, void(TfrxView* Sender));
#ifdef _WIN32
VELMORA_EVENT(TfrxClickObjectEvent, void(TfrxView* Sender, TMouseButton Button,
                                         const TSet<TShiftStateFlag>& Shift, bool& Modified));
#endif
VELMORA_EVENT(TfrxUserFunctionEvent, Variant(const String& MethodName, Variant& Params));

// An expression error that Calc has reported already (prefixed and added to Errors): it passes
// through the expressions that called it unchanged.
VELMORA_EXCEPTION(EfrxCalcError, Exception);

// What InheritFromTemplate does with objects of the report that the template has too: ask, drop
// them, or rename them.
VELMORA_ENUM(TfrxInheriteMode, imDefault, imDelete, imRename);
VELMORA_EVENT(TfrxLoadTemplateEvent, void(TfrxReport* Report, const String& TemplateName));
class TfrxHyperlink;
// Loads the template of a detail report whose hyperlink was clicked in the preview; true when
// it did.
VELMORA_EVENT(TfrxLoadDetailTemplateEvent, bool(TfrxReport* Report, const String& TemplateName,
                                                const TfrxHyperlink* AHyperlink));

// The system variables, in the order SysVariables lists them.
inline constexpr StringView frxSysVariableNames[] = {u"Date",       u"Time",        u"Page",
                                                     u"Page#",      u"TotalPages",  u"TotalPages#",
                                                     u"Line",       u"Line#",       u"CopyName#"};
// The index of `name` in frxSysVariableNames, ignoring case; -1 when it names none.
int frxSysVariableIndex(StringView name);

// The root of a report tree: owns every object of it.
class TfrxReport : public TfrxComponent {
  VELMORA_CLASS(TfrxReport, TfrxComponent)

 public:
  explicit TfrxReport(TComponent* owner);
  // Frees the objects of the tree in the reverse of the order they were made in, which keeps
  // freeing a large report linear.
  ~TfrxReport() override;

  // Errors of the last load or preparation: sorted, each once.
  TStringList& Errors() { return FErrors; }
  const String& Version() const { return FVersion; }
  // Always "5.4.6", whatever is written.
  void SetVersion(const String&) {}
  TfrxComponent* CurObject() const { return FCurObject; }
  void SetCurObject(TfrxComponent* value) { FCurObject = value; }

  // The template's object of that name (the template report itself for the report's own
  // name); nullptr without a template.
  virtual TfrxComponent* FindAncestorObject(StringView name);

  TfrxVariables& Variables() { return FVariables; }
  // The named text styles its memos take.
  TfrxStyles& Styles() { return *FStyles; }

  // The pages are the report's children.
  int PagesCount() const { return static_cast<int>(Objects().size()); }
  TfrxComponent* Pages(int index) const;
  // The serializer reading the report, while it does (collections read through it).
  TfrxXMLSerializer* CurSerializer() const { return FCurSerializer; }
  void SetCurSerializer(TfrxXMLSerializer* value) { FCurSerializer = value; }
  // Custom data kept in the report's XML: read from, and written into, its own element.
  std::function<void(TfrxXMLItem* item)> OnGetCustomData;
  std::function<void(TfrxXMLItem* item)> OnSaveCustomData;
  TfrxEngineOptions& EngineOptions() { return FEngineOptions; }
  TfrxPreviewOptions& PreviewOptions() { return FPreviewOptions; }
  TfrxPrintOptions& PrintOptions() { return FPrintOptions; }
  TfrxReportOptions& ReportOptions() { return FReportOptions; }
  // The datasets the report may use.
  TfrxReportDataSets& DataSets() { return *FDataSets; }
  // The datasets that names are looked up among when the report does not use the process-wide
  // list: the host fills it.
  TfrxReportDataSets& EnabledDataSets() { return *FEnabledDataSets; }
  String GetDescription() const override;

  // Empties the tree, the dataset list, variables, option objects and styles, drops a template
  // and the main dataset, gives the script its default text, forgets the report's own script
  // events and fills the system variables afresh.
  void Clear() override;

  // ---- Report files and templates (frxReportFile.cpp, frxReportTemplate.cpp)
  // Report XML. Loading never raises: errors go to Errors and are reported by the silent mode;
  // the host's own settings (preview link, IniFile, progress switches, most engine and preview
  // options) survive it, and a refused password clears the report. The password is stored
  // with every character code 10 lower.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream, bool saveChildren = true, bool saveDefaultValues = false,
                    bool streaming = false) override;
  // False, leaving an empty report, when the file does not exist (unless an exception is
  // asked for: the file-open error).
  bool LoadFromFile(const String& fileName, bool exceptionIfNotFound = false);
  // Writes beside the target and replaces it only with the whole report.
  void SaveToFile(const String& fileName);
  // Gives the report a data page ("Data", first among the pages) when it has none, and moves
  // dialog components found elsewhere onto it.
  void CheckDataPage();
  // The template file: setting it loads the template into the report and marks its objects
  // inherited, so that the report's XML holds only what differs; an empty name ends that.
  const String& ParentReport() const { return FParentReport; }
  void SetParentReport(const String& value);
  TfrxReport* ParentReportObject() const { return FParentReportObject.get(); }
  // Makes the template at `templateName` the report's template, carrying the report's own
  // pages, objects, datasets, variables, styles and script over; false when it is the report's
  // own file or the user cancelled the duplicate question.
  bool InheritFromTemplate(const String& templateName, TfrxInheriteMode mode = imDefault);
  // Replaces the loading of a template file.
  TfrxLoadTemplateEvent OnLoadTemplate;
  // The folder relative template names fall back on: the program's.
  static String GetApplicationFolder();
  // Report XML items of their own: "Datasets", "Variables" and "Styles".
  void WriteNestedProperties(TfrxXMLItem* item) override;
  bool ReadNestedProperty(TfrxXMLItem* item) override;
  // Stored descriptions of windows: "Datasets", "Variables" and "Style" (unless a window is
  // written with StoreInDFM false).
  void DefineProperties(TFiler& filer) override;

  String IniFile = u"\\Software\\Kestrel Reports";
  bool ShowProgress = true;
  bool OldStyleProgress = false;
  // False: a window's stored description holds neither script, datasets, variables nor styles.
  bool StoreInDFM = true;
  // Set while a preparation loads the report back.
  bool Reloading = false;

  // Host handler: a connection text found for ReportOptions.ConnectionName.
  TfrxSetConnectionEvent OnSetConnection;
  // Made for a dot-matrix printer; its prepared pages say so.
  bool DotMatrixReport = false;
  // Set to stop a run at the engine's next check; SetTerminated also stops the running script.
  bool Terminated = false;

  // ---- The run
  // The band engine and the prepared pages it writes, linked to each other.
  TfrxCustomEngine* Engine() const { return FEngine.get(); }
  TfrxCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  // Another store (not owned), or nullptr for the report's own; it and the engine are linked.
  void SetPreviewPages(TfrxCustomPreviewPages* value);
  // The main dataset: every report page runs once per record of it.
  TfrxDataSet* DataSet() const { return FMainDataSet.DataSet(); }
  void SetDataSet(TfrxDataSet* value) { FMainDataSet.SetDataSet(value); }
  String DataSetName() const { return FMainDataSet.DataSetName(); }
  void SetDataSetName(const String& value) { FMainDataSet.SetDataSetName(value); }
  // Script procedures the engine calls at the start and end of a run and for the dialogs.
  TfrxNotifyEvent OnRunDialogs, OnStartReport, OnStopReport;
  // Host handler that builds a report page in place of the band engine.
  std::function<void(TfrxPage* page)> OnManualBuild;
  // Host handlers around every object printed into the prepared pages.
  std::function<void(TfrxReportComponent* sender)> OnBeforePrint, OnAfterPrint;

  // ---- Preparing and showing (frxReport.cpp; windows in frxReport_win.cpp)
  // Checks the datasets, compiles the script, runs its main block and the band engine; the
  // errors met are reported together at the end by the engine options' silent mode. True when
  // pages resulted.
  bool PrepareReport(bool clearLastReport = true);
  // Runs the engine for that page alone.
  bool PreparePage(TfrxPage* page);
  bool Print();
  bool Export(TfrxCustomExportFilter* filter);
  void SetTerminated(bool value);
  // The preview control showing the prepared pages, if any (the report output's class): an
  // embedded one, or that of the report's preview window. The preview sets it as it switches
  // between reports; ShowPreparedReport links it to the pages.
  TfrxCustomPreview* Preview() const { return FPreview; }
  // The report forgets a preview control that is freed.
  void SetPreview(TfrxCustomPreview* value);
#ifdef _WIN32
  // The stored property: a preview unlinked forgets the report's pages (and the report its
  // window); one linked is initialized with them.
  void WritePreview(TfrxCustomPreview* value);
#endif
  // The preview window showing them, if any (the report output's window).
  TfrxPreviewWindow* PreviewWindow() const { return FPreviewWindow; }
  void SetPreviewWindow(TfrxPreviewWindow* value) { FPreviewWindow = value; }
#ifdef _WIN32
  // Shows the preview and prepares the pages 50 ms later, inside its modal loop; with
  // OldStyleProgress, prepares first. Ignored while the engine runs.
  void ShowReport(bool clearLastReport = true);
  void ShowPreparedReport();
#endif
  TfrxProgressWindow* Progress() const { return FProgress.get(); }
  // Progress of preparing, exporting and printing: the host events, a progress window and the
  // preview. Nothing with EngineOptions.EnableThreadSafe.
  virtual void InternalOnProgressStart(TfrxProgressType progressType);
  virtual void InternalOnProgress(TfrxProgressType progressType, int progress);
  virtual void InternalOnProgressStop(TfrxProgressType progressType);
  // A text for the progress window (old-style progress) and the preview window's status bar:
  // the hint panel or the plain one.
  void SetProgressMessage(const String& value, bool isHint = false);

#ifdef _WIN32
  // Mouse actions on a view in the preview: its script event with the object, the button, the
  // shift state as a byte and what the handler may change, then the host event.
  void DoPreviewClick(TfrxView* view, TMouseButton button, const TSet<TShiftStateFlag>& shift,
                      bool& modified, bool dblClick);
  void DoMouseEnter(TfrxView* sender, bool& refresh);
  void DoMouseLeave(TfrxView* sender, bool& refresh);
  virtual void DoMouseUp(TfrxView* sender, int x, int y, TMouseButton button,
                         const TSet<TShiftStateFlag>& shift, bool& refresh);
#endif

  // ---- Datasets and other services
  // The user name of a dataset of the list; a text saying it is not included otherwise.
  String GetAlias(TfrxDataSet* dataSet);
  // The user names, with their datasets as objects, of the list's items that have a dataset.
  void GetDataSetList(TStrings& list, bool onlyDB = false);
  // The same of the datasets that names are looked up among: the process-wide list or the
  // enabled datasets.
  void GetActiveDataSetList(TStrings& list);
  // Where the page-settings dialog keeps its settings: the registry key IniFile names when it
  // begins with "\Software\", else the file of that name.
  std::unique_ptr<TCustomIniFile> GetIniFile();
  // Makes PrintOptions.Printer the current printer when the printer list has it.
  void SelectPrinter();
  // A host function for scripts and expressions; calls go to OnUserFunction.
  void AddFunction(const String& funcName, const String& category = {},
                   const String& description = {});
  bool CaseSensitiveExpressions() const;
  void SetCaseSensitiveExpressions(bool value);
  // No designer is registered in this system: these return at once.
  void DesignReport(bool modal = true, bool mdiChild = false);
  void DesignReportInPanel(TObject* panel);
  bool DesignPreviewPage();

  bool Modified = false;
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& value) { FFileName = value; }
  // Names of the drill-down groups whose state was toggled in the preview.
  TStringList& DrillState() { return FDrillState; }
  // The script procedure run when the report is printed.
  TfrxNotifyEvent OnReportPrint;
  // Host handlers.
  TNotifyEvent OnBeginDoc, OnEndDoc, OnAfterScriptCompile, OnPreview;
#ifdef _WIN32
  TfrxClickObjectEvent OnClickObject, OnDblClickObject;
#endif
  TfrxMouseOverObjectEvent OnMouseEnter, OnMouseLeave, OnMouseOverObject;
  TfrxUserFunctionEvent OnUserFunction;
  TfrxProgressEvent OnProgressStart, OnProgress, OnProgressStop;
  // Printing (frxPreviewPagesPrint.cpp).
  TNotifyEvent OnPrintReport, OnAfterPrintReport;
  // Fired by the preview window as it closes, with the window as sender.
  TNotifyEvent OnClosePreview;
  TfrxPrintPageEvent OnPrintPage;
  // Replaces loading the file of a detail report opened from the preview.
  TfrxLoadDetailTemplateEvent OnLoadDetailTemplate;

  // ---- Script and expressions (frxReportScript.cpp)
  TfsScript* Script() const { return FScript.get(); }
  TfrxExpressionCache& ExpressionCache() { return *FExpressionCache; }
  const String& ScriptLanguage() const { return FScriptLanguage; }
  void SetScriptLanguage(const String& value) { FScriptLanguage = value; }
  TStringList& ScriptText() { return FScriptText; }
  // The value of a report expression: a dataset field, a system or report variable directly,
  // anything else through the expression cache in the scope of `script` (the report's script
  // when none). Errors are prefixed with the current object's name, added to Errors and raised
  // as EfrxCalcError.
  Variant Calc(const String& expression, TfsScript* script = nullptr);
  // Calc on behalf of a running script: errors say "Error in Calc expression:" and are not
  // added to Errors.
  Variant CalcFromScript(const String& expression);
  // The system variable at `index` of frxSysVariableNames: what Calc gives for its name, found
  // before any other kind of value.
  Variant SysVariableValue(int index);
  // Calls the script procedure `eventName` with the object as its one argument, while the
  // engine runs (or always with `runAlways`); nothing for an empty name.
  // Inline: the engine asks this of every object it prints, nearly always with no name.
  void DoNotifyEvent(TObject* obj, const String& eventName, bool runAlways = false) {
    if (!eventName.empty()) RunNotifyEvent(obj, eventName, runAlways);
  }
  // The same with a parameter array the procedure may change.
  void DoParamEvent(const String& eventName, Variant& params, bool runAlways = false);
  // The host handler, then the object's own script event.
  void DoBeforePrint(TfrxReportComponent* obj) {
    if (OnBeforePrint) OnBeforePrint(obj);
    DoNotifyEvent(obj, obj->OnBeforePrint());
  }
  void DoAfterPrint(TfrxReportComponent* obj) {
    if (OnAfterPrint) OnAfterPrint(obj);
    DoNotifyEvent(obj, obj->OnAfterPrint());
  }
  // Registers the report's objects and built-in functions in the script and compiles the
  // report script; false with the error in Errors when it does not compile.
  bool PrepareScript(TfrxReport* activeReport = nullptr);
  // `DS."field"` split into the dataset (of the report's list) and the field name.
  void GetDatasetAndField(const String& complexName, TfrxDataSet*& dataSet, String& field);
  // The dataset of the report's list with that user name; nullptr when none.
  TfrxDataSet* GetDataset(StringView name);
  // The script variables "Value" and "Self" as memos and highlights see them.
  Variant LocalValue() const;
  void SetLocalValue(const Variant& value);
  TObject* SelfValue() const;
  void SetSelfValue(TObject* value);
  // The system variables, in their fixed order ("Date", "Time", "Page", ...).
  const TStringList& SysVariables() const { return FSysVariables; }
  // Names the direct path does not resolve: OnGetValue, then OnNewGetValue.
  TfrxReportGetValueEvent OnGetValue;
  TfrxReportNewGetValueEvent OnNewGetValue;

  // The option objects, stored as nested properties ("PreviewOptions.Zoom").
  static void Published(TPublished<TfrxReport>& p);
  // "Preview" in the window layer; host builds have no preview controls.
  static void PublishPreview(TPublished<TfrxReport>& p);

 protected:
  // A dataset being freed leaves the dataset list. Report objects do not follow insertions:
  // telling every object of the report about each new one made building a report quadratic.
  void Notification(TComponent* component, TOperation operation) override;
  // Read from a window's description: the report gets its data page.
  void Loaded() override;

 private:
  TfrxEngineOptions FEngineOptions;
  TfrxPreviewOptions FPreviewOptions;
  TfrxPrintOptions FPrintOptions;
  TfrxReportOptions FReportOptions;
  std::unique_ptr<TfrxReportDataSets> FDataSets;
  std::unique_ptr<TfrxReportDataSets> FEnabledDataSets;
  std::unique_ptr<TfrxStyles> FStyles;
  TStringList FErrors;
  String FVersion = u"5.4.6";
  TfrxComponent* FCurObject = nullptr;
  TfrxXMLSerializer* FCurSerializer = nullptr;
  TfrxVariables FVariables;
  TfrxCustomPreview* FPreview = nullptr;
  TfrxPreviewWindow* FPreviewWindow = nullptr;
  String FFileName;
  std::unique_ptr<TfrxCustomEngine> FEngine;
  std::unique_ptr<TfrxCustomPreviewPages> FOwnPreviewPages;
  TfrxCustomPreviewPages* FPreviewPages = nullptr;
  // The report hears of its list's datasets through the same free notification, so the link
  // never takes one back.
  TfrxDataSetLink FMainDataSet{this, true};
  TStringList FDrillState;

  // Files and templates
  void MarkInherited(bool value);
  String FParentReport;
  std::unique_ptr<TfrxReport> FParentReportObject;
  // Returned by ScriptText while a window is written with StoreInDFM false.
  TStringList FFakeScriptText;

  // Script and expressions
  void RunNotifyEvent(TObject* obj, const String& eventName, bool runAlways);
  bool DirectValue(const String& expression, Variant& value, String& errorMsg);
  Variant CallBuiltIn(TObject* instance, TClass classType, const String& methodName,
                      Variant& params);
  Variant CallAggregate(const String& name, const Variant& params);
  Variant RaiseCalcError(const String& message, bool fromScript);
  Variant CalcIn(const String& expression, TfsScript* script, bool fromScript);

  std::unique_ptr<TfsScript> FScript;
  std::unique_ptr<TfrxExpressionCache> FExpressionCache;
  String FScriptLanguage = u"PascalScript";
  TStringList FScriptText;
  TStringList FSysVariables;
  TfsScript* FSavedParentScript = nullptr;
  bool FParentScriptSaved = false;
  // The declarations AddFunction gave, for a template's script to take as well.
  struct TUserFunction {
    String Syntax, Category, Description;
  };
  std::vector<TUserFunction> FUserFunctions;
  void AddUserFunction(TfsScript& script, const TUserFunction& function);
  // Gives `script` this report's user functions (again, in place of earlier copies).
  void LendUserFunctions(TfsScript& script);
  // Prepares the template's script, with this report's user functions, for this script to
  // call into; false with the error in Errors when it does not compile.
  bool PrepareTemplateScript(TfrxReport* activeReport);
  // Report variables whose values are being evaluated, in upper case: a name met again is a
  // circular reference.
  std::vector<String> FVariablesInCalc;
  TfsCustomVariable* FLocalValue = nullptr;
  TfsCustomVariable* FSelfValue = nullptr;
  // Whether a write of "Value" is a plain store of the variant (unless read-only), which
  // SetLocalValue then makes itself; the text buffer it gives up waits in FSpareText while it
  // holds a number. The same for "Self" and SetSelfValue.
  bool FLocalValueStored = false;
  bool FSelfValueStored = false;
  Variant FSpareText;

  // Preparing and showing
#ifdef _WIN32
  void StartTimerTick(TObject* sender);
  // The view's mouse enter or leave script event, which may ask for a repaint.
  void MouseOverEvent(TfrxView* sender, const String& eventName, bool& refresh);
#endif
  Variant CallUserFunction(TObject* instance, TClass classType, const String& methodName,
                           Variant& params);
  void PagesProgress(int stage, TfrxProgressType progressType, int value);
  // The window side: pending messages, and the linked preview control told of the pages and of
  // progress (nothing on host).
  void ProcessMessages();
  void InitPreview();
  // The preview window closed and the preview control told to forget the pages.
  void ReleasePreview();
  // A component being freed: the preview control goes.
  void PreviewRemoved(TComponent* component);
  // The report's own preview window has gone with its preview.
  void ForgetPreviewWindow();
  void PreviewProgress(int stage, TfrxProgressType progressType, int value);

  std::unique_ptr<TfrxProgressWindow> FProgress;
  // The start timer (a TTimer of the window layer; none on host).
  std::unique_ptr<TComponent> FTimer;
};

// Reading report XML uses the process-wide class registry and name lookups: reports whose engine
// options ask for thread safety read one at a time under this lock. A report reading its template
// reads inside its own read, so the lock may be taken again by the thread that holds it.
std::recursive_mutex& frxLoadLock();
