// The abstract outline, prepared-page store and export filter through which the report, the band
// engine and the report output work with each other without knowing each other's classes. What
// the bases leave open raises EAbstractError when a descendant does not provide it.
#pragma once

#include <memory>

#include "base/component.h"
#include "base/datetime.h"
#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/stringlist.h"
#include "base/typinfo.h"

class TCanvas;
class TStream;
class TfrxComponent;
class TfrxCustomEngine;
class TfrxCustomPreviewPages;
class TfrxCustomExportFilter;
class TfrxReport;
class TfrxReportPage;
class TfrxXMLItem;
class TPicture;
// Declared by the window layer; the store only passes them on.
enum TMouseButton : int;
enum TShiftStateFlag : int;
enum TCursor : int;

VELMORA_ENUM(TfrxAddPageAction, apWriteOver, apAdd);
VELMORA_ENUM(TfrxProgressType, ptRunning, ptExporting, ptPrinting);
VELMORA_ENUM(TfrxMouseIntEvents, meClick, meDbClick, meMouseMove, meMouseUp, meMouseDown);

// The outline (bookmark tree) of a prepared report, walked a level at a time.
class TfrxCustomOutline : public TPersistent {
  VELMORA_CLASS(TfrxCustomOutline, TPersistent)

 public:
  explicit TfrxCustomOutline(TfrxCustomPreviewPages* previewPages) : FPreviewPages(previewPages) {}

  // The number of items at the current level.
  virtual int Count() const { AbstractError(); }
  // Adds a child to the current level and descends into it.
  virtual void AddItem(const String& text, int top);
  virtual void LevelDown(int index);
  virtual void LevelRoot();
  virtual void LevelUp();
  virtual void GetItem(int index, String& text, int& page, int& top);
  // Moves the entry after `from`, with its sub-entries, to the next page at `newTop`.
  virtual void ShiftItems(TfrxXMLItem* from, int newTop);
  // The last child of the current level, or nullptr.
  virtual TfrxXMLItem* GetCurPosition();

  TfrxCustomEngine* Engine() const;
  TfrxCustomPreviewPages* PreviewPages() const { return FPreviewPages; }

 protected:
  TfrxXMLItem* FCurItem = nullptr;
  TfrxCustomPreviewPages* FPreviewPages;
};

// The prepared pages of a report as the engine, the report, the preview, printing and export see
// them. The store owns its outline.
class TfrxCustomPreviewPages : public TObject {
  VELMORA_CLASS(TfrxCustomPreviewPages, TObject)

 public:
  TfrxCustomPreviewPages(TfrxReport* report, std::unique_ptr<TfrxCustomOutline> outline);
  ~TfrxCustomPreviewPages() override;

  virtual int Count() { AbstractError(); }
  virtual TfrxReportPage* GetPage(int index);
  virtual TPoint GetPageSize(int index);
  virtual void Clear();
  virtual void Initialize();
  virtual void AddObject(TfrxComponent* obj);
  virtual void AddPage(TfrxReportPage* page);
  virtual void AddSourcePage(TfrxReportPage* page);
  virtual void AddToSourcePage(TfrxComponent* obj);
  virtual void BeginPass();
  virtual void ClearFirstPassPages();
  virtual void CutObjects(int position);
  virtual void Finish();
  virtual void IncLogicalPageNumber();
  virtual void ResetLogicalPageNumber();
  virtual void PasteObjects(Extended x, Extended y);
  virtual void ShiftAnchors(int from, int newTop);
  virtual void AddPicture(TPicture* picture);
  virtual bool BandExists(TfrxComponent* band);
  virtual int GetCurPosition();
  virtual int GetAnchorCurPosition();
  virtual Extended GetLastY(Extended columnPosition);
  virtual int GetLogicalPageNo();
  virtual int GetLogicalTotalPages();
  virtual void AddEmptyPage(int index);
  virtual void DeletePage(int index);
  virtual void ModifyPage(int index, TfrxReportPage* page);
  virtual void DrawPage(int index, TCanvas* canvas, Extended scaleX, Extended scaleY,
                        Extended offsetX, Extended offsetY);
  virtual void ObjectOver(int index, int x, int y, TMouseButton button,
                          const TSet<TShiftStateFlag>& shift, Extended scale, int offsetX,
                          int offsetY, TCursor& cursor, TfrxMouseIntEvents mouseEvent);
  virtual void AddFrom(TfrxReport* report);
  virtual void LoadFromStream(TStream& stream, bool allowPartialLoading);
  virtual void SaveToStream(TStream& stream);
  virtual bool LoadFromFile(const String& fileName, bool exceptionIfNotFound);
  virtual void SaveToFile(const String& fileName);
  virtual bool Print();
  virtual bool Export(TfrxCustomExportFilter* filter);

  TfrxReport* Report() const { return FReport; }
  TfrxCustomOutline* Outline() const { return FOutline.get(); }
  TfrxCustomEngine* Engine() const { return FEngine; }
  void SetEngine(TfrxCustomEngine* value) { FEngine = value; }

  // The engine sets apAdd to make the next AddPage append; AddPage sets apWriteOver again.
  TfrxAddPageAction FAddPageAction = apWriteOver;
  // Zero-based page being written or read; -1 for none.
  int FCurPage = -1;
  // One-based page the preview shows.
  int FCurPreviewPage = 0;
  // First page of the current run.
  int FFirstPage = 0;

 protected:
  std::unique_ptr<TfrxCustomOutline> FOutline;
  TfrxReport* FReport;
  TfrxCustomEngine* FEngine = nullptr;
};

// The base of export filters. A filter joins the export-filter registry when it is made (unless
// made with CreateNoRegister) and leaves it when freed.
class TfrxCustomExportFilter : public TComponent {
  VELMORA_CLASS(TfrxCustomExportFilter, TComponent)

 public:
  explicit TfrxCustomExportFilter(TComponent* owner);
  // A filter that never joins the registry.
  static std::unique_ptr<TfrxCustomExportFilter> CreateNoRegister(TClass filterClass);
  ~TfrxCustomExportFilter() override;

  // The text the filter is offered under.
  virtual String GetDescription() const { return {}; }
  // The options dialog; export goes on only on mrOk (1).
  virtual int ShowModal() { return 1; }
  // Opens the output; false stops the export.
  virtual bool Start() { return true; }
  virtual void ExportObject(TfrxComponent* obj);
  virtual void Finish() {}
  virtual void FinishPage(TfrxReportPage*, int) {}
  virtual void StartPage(TfrxReportPage*, int) {}

  bool NoRegister() const { return FNoRegister; }
  const String& FileName() const { return FName; }
  void SetFileName(const String& value) { FName = value; }
  TfrxReport* Report() const { return FReport; }
  void SetReport(TfrxReport* value) { FReport = value; }
  // Created on demand, freed with the filter.
  TStrings* Files() const { return FFiles.get(); }

  bool FCurPage = false;
  bool ExportNotPrintable = false;
  String FPageNumbers;
  bool ShowDialog = true;
  TStream* FStream = nullptr;
  bool UseFileCache = true;
  String DefaultPath;
  bool FSlaveExport = false;
  bool ShowProgress = true;
  String FDefaultExt;
  String FFilterDesc;
  bool FSuppressPageHeadersFooters = false;
  String FTitle;
  bool OverwritePrompt = false;
  TNotifyEvent OnBeforeExport, OnBeginExport;
  TDateTime CreationTime = 0;
  bool DataOnly = false;
  // Set by the export loop before it calls Finish after an error or a stop by the user: the
  // document is incomplete, and Finish keeps nothing of it.
  bool FAbandoned = false;

  static void Published(TPublished<TfrxCustomExportFilter>& p);

 protected:
  std::unique_ptr<TStrings> FFiles;

 private:
  // Set before the constructor runs by CreateNoRegister.
  static thread_local bool tNoRegister;
  String FName;
  bool FNoRegister = false;
  TfrxReport* FReport = nullptr;
};
