// The prepared-page store: a prepared report held as one XML document. Bands and views are
// written as short elements naming a shared copy of their design object by an alias, with only
// their differences as attributes; pages are rebuilt as objects on demand into a bounded cache.
// The same document, written out, is the prepared-report file (root "preparedreport").
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/strutils.h"
#include "report/frxPictureCache.h"
#include "report/frxPreviewBase.h"
#include "report/frxXML.h"

class TfrxPictureView;
class TfrxXMLSerializer;

// Raises the error of a prepared-pages document or file that cannot be read.
[[noreturn]] void frxInvalidPreparedPages();

// Aliases of the source copies ("m1", "b1"), compared without regard to case, each with its
// source name ("Page0.Memo1") and the copy.
class TfrxDictionary {
 public:
  void Add(const String& name, const String& sourceName, TfrxComponent* obj);
  // A free alias from `base` and a number; the entry is added under it.
  String AddUnique(const String& base, const String& sourceName, TfrxComponent* obj);
  String CreateUniqueName(const String& base) const;
  TfrxComponent* GetObject(const String& name) const;
  String GetSourceName(const String& name) const;
  void Clear();
  // The aliases in sorted order with their source names.
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& [name, index] : FNames) f(name, FSourceNames[static_cast<size_t>(index)].first);
  }
  // The aliases in sorted order with their objects (nullptr for an object not found on load).
  template <typename F>
  void ForEachObject(F&& f) const {
    for (const auto& [name, index] : FNames) f(name, FSourceNames[static_cast<size_t>(index)].second);
  }

 private:
  struct CaseLess {
    bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
  };
  std::map<String, int, CaseLess> FNames;
  std::vector<std::pair<String, TfrxComponent*>> FSourceNames;
};

// The outline over the document's "outline" element.
class TfrxOutline : public TfrxCustomOutline {
  VELMORA_CLASS(TfrxOutline, TfrxCustomOutline)

 public:
  using TfrxCustomOutline::TfrxCustomOutline;

  int Count() const override;
  void AddItem(const String& text, int top) override;
  void LevelDown(int index) override;
  void LevelRoot() override;
  void LevelUp() override;
  void GetItem(int index, String& text, int& page, int& top) override;
  void ShiftItems(TfrxXMLItem* from, int newTop) override;
  TfrxXMLItem* GetCurPosition() override;
  // The document was cleared or read again: no entry is current.
  void Reset() { FCurItem = nullptr; }

 private:
  TfrxXMLItem* RootItem() const;
};

VELMORA_ENUM(TfrxProgressStage, psStart, psProgress, psStop);
// The report's progress notifications, raised by the store during a run.
using TfrxPagesProgressEvent = std::function<void(TfrxProgressStage, TfrxProgressType, int)>;

class TfrxPreviewPages : public TfrxCustomPreviewPages {
  VELMORA_CLASS(TfrxPreviewPages, TfrxCustomPreviewPages)

 public:
  explicit TfrxPreviewPages(TfrxReport* report);
  ~TfrxPreviewPages() override;

  int Count() override;
  TfrxReportPage* GetPage(int index) override;
  TPoint GetPageSize(int index) override;
  void Clear() override;
  void Initialize() override;
  void AddObject(TfrxComponent* obj) override;
  void AddPage(TfrxReportPage* page) override;
  void AddSourcePage(TfrxReportPage* page) override;
  void AddToSourcePage(TfrxComponent* obj) override;
  void BeginPass() override;
  void ClearFirstPassPages() override;
  void CutObjects(int position) override;
  void Finish() override;
  void IncLogicalPageNumber() override;
  void ResetLogicalPageNumber() override;
  void PasteObjects(Extended x, Extended y) override;
  void ShiftAnchors(int from, int newTop) override;
  bool BandExists(TfrxComponent* band) override;
  int GetCurPosition() override;
  int GetAnchorCurPosition() override;
  Extended GetLastY(Extended columnPosition) override;
  int GetLogicalPageNo() override;
  int GetLogicalTotalPages() override;
  void AddEmptyPage(int index) override;
  void DeletePage(int index) override;
  void ModifyPage(int index, TfrxReportPage* page) override;
  void LoadFromStream(TStream& stream, bool allowPartialLoading) override;
  void SaveToStream(TStream& stream) override;
  bool LoadFromFile(const String& fileName, bool exceptionIfNotFound) override;
  void SaveToFile(const String& fileName) override;
  // Paints page `index` on any canvas, the paper's top left corner at the offset (Windows only;
  // host builds have no canvases and draw nothing).
  void DrawPage(int index, TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                Extended offsetY) override;
  // Prints through the current printer of the report output in the print options' mode; false
  // when there is no printer or the print dialog was cancelled.
  bool Print() override;
  // Feeds the filter page by page and object by object; false without a filter, when its dialog
  // was not confirmed, or when the export failed.
  bool Export(TfrxCustomExportFilter* filter) override;
#ifdef _WIN32
  // The preview's mouse over page `index` drawn at `scale` from (offsetX, offsetY): hints,
  // cursors, mouse events, hyperlinks and drill-down.
  void ObjectOver(int index, int x, int y, TMouseButton button, const TSet<TShiftStateFlag>& shift,
                  Extended scale, int offsetX, int offsetY, TCursor& cursor,
                  TfrxMouseIntEvents mouseEvent) override;
#endif

  // The same partial loading with the stream handed over: it stays open for page bodies.
  void LoadFromStream(std::unique_ptr<TStream> stream, bool allowPartialLoading);
  // Appends the pages of another store as whole pages, its anchors and outline entries moved
  // by this store's page count.
  using TfrxCustomPreviewPages::AddFrom;
  void AddFrom(TfrxPreviewPages& other);
  // A picture view's picture goes to the picture cache; the view keeps its index.
  void AddPictureView(TfrxPictureView* picture);

  void AddAnchor(const String& text);
  // The latest anchor of that text (any case), or nullptr.
  TfrxXMLItem* FindAnchor(const String& text);
  // The anchor's page + 1, or 1 when there is no such anchor or its page is no page number.
  int GetAnchorPage(const String& text);
  // Where a link to the anchor leads: its 1-based page and its top. False when there is no such
  // anchor or its page is none of these pages (a prepared report read from a file may hold any
  // text there).
  bool GetAnchorPosition(const String& text, int& pageNo, int& top);
  void UpdatePageDimensions(TfrxReportPage* page, Extended width, Extended height);
  void UpdatePageLastColumn(int column, bool reset, Extended columnPos);
  void GetLastColumnPos(int& column, Extended& columnPos);
  // Empties the page cache, swapping unloadable page bodies out when file caching.
  void ClearPageCache();

  TfrxDictionary& Dictionary() { return FDictionary; }
  TfrxPictureCache& PictureCache() { return FPictureCache; }
  TfrxXMLDocument& XMLDoc() { return FXMLDoc; }
  int SourcePageCount() const { return static_cast<int>(FSourcePages.size()); }
  TfrxReportPage* SourcePages(int index) const { return FSourcePages[static_cast<size_t>(index)].get(); }
  // Page objects alive in the cache.
  int CachedPageCount() const { return static_cast<int>(FPageCache.size()); }
  // Pages built from their elements since the store was made; for tests and benchmarks.
  int PagesBuilt() const { return FPagesBuilt; }

  TfrxPagesProgressEvent OnProgress;
  int FCopyNo = 0;
  Extended FPrintScale = 1;
  TfrxComponent* FLastObjectOver = nullptr;

 private:
  // A root element, created on first use.
  TfrxXMLItem* RootItem(const String& name) { return FXMLDoc.Root().FindItem(name); }
  TfrxXMLItem* PagesItem();
  TfrxXMLItem* CurPageItem();
  void Progress(TfrxProgressStage stage, int value = 0);
  // Writes `obj` and its visible descendants under `parent`.
  void WriteObject(TfrxComponent* obj, TfrxXMLItem* parent, bool wholePage);
  // A page element back to a page object.
  std::unique_ptr<TfrxReportPage> BuildPage(TfrxXMLItem* item);
  void ReadObjects(TfrxXMLItem* item, TfrxComponent* owner, int depth);
  // After a load in the old format: its page elements in the current format's meaning.
  void ReadOldFormatPages();
  // Frees a cache entry's page, swapping its element out when it may go.
  void ReleaseCacheEntry(int key);
  TfrxReportPage* SourcePageOf(TfrxXMLItem* pageItem);
  void SwapOutPages();
  // After a save or load: the children of "sourcepages" live as objects.
  void ReadSourcePages(TfrxXMLSerializer& serializer);
  void ReadDictionary();
  void PrepareForSave();
  // After a save to a file, failed or not: the source pages' elements go again, and no pointer
  // into a document that may have been read anew is kept.
  void AfterSave();
  void AfterLoad();

  bool FAllowPartialLoading = false;
  TfrxDictionary FDictionary;
  int FFirstObjectIndex = 0;
  int FFirstPageIndex = 0;
  int FFirstOutlineIndex = 0;
  int FLogicalPageN = 0;
  // Entry 0 is the most recently used.
  std::vector<std::pair<int, std::unique_ptr<TfrxReportPage>>> FPageCache;
  TfrxXMLItem* FPagesItem = nullptr;
  TfrxPictureCache FPictureCache;
  std::vector<std::unique_ptr<TfrxReportPage>> FSourcePages;
  TfrxXMLDocument FXMLDoc;
  // The last run's page texts, for the next run's pages.
  TfrxPackedRooms FKeptPageRooms;
  std::int64_t FXMLSize = 0;
  // The difference text of the object being written, reused from object to object.
  String FDiffText;
  Extended FLastY = 0;
  int FPagesBuilt = 0;
};
