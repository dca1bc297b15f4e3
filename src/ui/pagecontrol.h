// TPageControl over the system's tab control, with TTabSheet pages: one tab per page, in the
// order the pages were added, and the active page shown in the control's display area.
#pragma once

#include <memory>
#include <vector>

#include "ui/wincontrol.h"

class TCanvas;
class TCustomImageList;
class TPageControl;

// Rect: the tab's rectangle in the control's client area; Canvas draws on the control meanwhile.
VELMORA_EVENT(TDrawTabEvent,
              void(TPageControl* Control, int TabIndex, const TRect& Rect, bool Active));

// A page of a page control: its caption is the tab's text; it fills the display area and shows
// only while it is the active page.
class TTabSheet : public TWinControl {
  VELMORA_CLASS(TTabSheet, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CM_TEXTCHANGED, CMTextChanged))

 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  // The position among the pages; -1 without a page control.
  int PageIndex() const;
  // The picture of the page control's Images its tab shows; -1 none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // A band of the sheet's colour around its client area; the children sit inside it.
  using TWinControl::BorderWidth;
  using TWinControl::SetBorderWidth;

  void SetParent(TWinControl* parent) override;

  static void Published(TPublished<TTabSheet>& p);

 private:
  friend class TPageControl;
  void CMTextChanged(TMessage& message);

  TPageControl* FPageControl = nullptr;
  int FImageIndex = -1;
};

class TPageControl : public TWinControl {
  VELMORA_CLASS(TPageControl, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_NOTIFY, CNNotify), VELMORA_ON(CN_DRAWITEM, CNDrawItem))

 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const { return FPages[static_cast<std::size_t>(index)]; }
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows that page (one of this control's, or none) and selects its tab; fires no OnChange.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return FActivePage != nullptr ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int index);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value);
  // The tabs are drawn by OnDrawTab.
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  // Draws on the control while OnDrawTab runs.
  TCanvas* Canvas() const { return FCanvas.get(); }

  // The person selected another tab.
  TNotifyEvent OnChange;
  TDrawTabEvent OnDrawTab;

  static void Published(TPublished<TPageControl>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  // The display area below (or beside) the tabs.
  void AdjustClientRect(TRect& rect) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void UpdateTab(TTabSheet* page);
  void WriteTabsToWindow();
  void ShowActivePage();
  void CNNotify(TMessage& message);
  void CNDrawItem(TMessage& message);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  bool FMultiLine = false;
  bool FOwnerDraw = false;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
};
