// The preview's scrolling surface (Windows): the pages of a prepared-page store laid out in rows
// at a zoom, painted through the store, framed, clicked, dragged and searched for text. The
// preview owns two: the main view and the thumbnail strip.
#pragma once

#include <memory>

#include "report_output/frxCtrls_win.h"
#include "report_output/frxPageList.h"
#include "ui/metafile.h"

class TfrxCustomPreviewPages;
class TfrxPreview;

// The one text search of the process: the preview sets it up, the workspace runs it.
struct TfrxTextSearch {
  String Text;
  bool CaseSensitive = false;
  bool Found = false;
  // In page pixels of the page it was found on.
  TRect FoundRect;
  int RecordNo = 0;
  // The text record matched last on the current page; -1 for none.
  int LastMatch = -1;
};
TfrxTextSearch& TextSearch();

class TfrxPreviewWorkspace : public TfrxScrollWin {
  VELMORA_CLASS(TfrxPreviewWorkspace, TfrxScrollWin)

 public:
  explicit TfrxPreviewWorkspace(TComponent* owner);
  ~TfrxPreviewWorkspace() override;

  // The background and the frames, without the pages when frameOnly.
  void DrawPages(bool frameOnly);
  void AddPage(int width, int height) { FPageList.AddPage(width, height, FZoom); }
  void CalcPageBounds(int clientWidth) { FPageList.CalcBounds(clientWidth); }
  void ClearPageList() { FPageList.Clear(); }
  const TfrxPageList& PageList() const { return FPageList; }
  // Scrolls so that the page's top is 10 pixels below the view's top.
  void ScrollToPage(int pageNo);
  void UpdateScrollBars();
  // Page pageN (one-based) at `top` page pixels below its top margin.
  void SetPosition(int pageN, int top);
  // The inverse for the preview's page; 0 when the page cannot be had.
  int GetTopPosition();
  // Goes on with the search from the last match; "Text not found" when the pages hold no more.
  void FindNextMatch();

  TColor ActiveFrameColor() const { return FActiveFrameColor; }
  void SetActiveFrameColor(TColor value) { FActiveFrameColor = value; }
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value) { FBackColor = value; }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor value) { FFrameColor = value; }
  bool IsThumbnail() const { return FIsThumbnail; }
  void SetIsThumbnail(bool value) { FIsThumbnail = value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool value) { FLocked = value; }
  int PageNo() const { return FPageNo; }
  void SetPageNo(int value) { FPageNo = value; }
  TfrxPreview* Preview() const { return FPreview; }
  void SetPreview(TfrxPreview* value) { FPreview = value; }
  TfrxCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  void SetPreviewPages(TfrxCustomPreviewPages* value) { FPreviewPages = value; }
  Extended Zoom() const { return FZoom; }
  void SetZoom(Extended value) { FZoom = value; }
  bool RTLLanguage() const { return FRTLLanguage; }
  void SetRTLLanguage(bool value) { FRTLLanguage = value; }
  // The page index the search goes on from.
  int LastFoundPage() const { return FLastFoundPage; }
  void SetLastFoundPage(int value) { FLastFoundPage = value; }
  // -1 makes the next search render its page again.
  void SetEMFImagePage(int value) { FEMFImagePage = value; }
  TPoint Offset() const { return FOffset; }

  // The preview's mouse-down handler, called before the workspace's own handling.
  TMouseEvent OnPreviewMouseDown;

 protected:
  void Paint() override;
  void Resize() override;
  void HorzPositionChanged() override;
  void VertPositionChanged() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Scrolls or, with Ctrl, zooms the preview; Shift scrolls sideways.
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 private:
  void HandleDblClick(TObject* sender);
  // The pointer's layout x (mirrored for right-to-left) and the page under it.
  int PageAt(int x, int y) const;
  TRect Bounds(int index) const;
  void PaintPage(int index, const TRect& bounds);
  bool SearchPage();

  TColor FActiveFrameColor = 0x3CC7FF;
  TColor FBackColor = 0x808080;
  TCursor FDefaultCursor = TCursor(150);
  bool FDisableUpdate = false;
  bool FDown = false;
  std::unique_ptr<TMetafile> FEMFImage;
  int FEMFImagePage = 0;
  TColor FFrameColor = 0x606060;
  bool FIsThumbnail = false;
  int FLastFoundPage = 0;
  TPoint FLastPoint;
  bool FLocked = false;
  TPoint FOffset;
  DWORD FTimeOffset = 0;
  TfrxPageList FPageList;
  int FPageNo = 0;
  TfrxPreview* FPreview = nullptr;
  TfrxCustomPreviewPages* FPreviewPages = nullptr;
  Extended FZoom = 1;
  bool FRTLLanguage = false;
};
