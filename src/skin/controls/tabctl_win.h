// Handlers of tab and page controls: TacTabControlWnd paints a tab control's page area as the
// section its tab side chooses and every tab from the skin (rows far from the page first, the
// active tab last, straight into the window's DC), with images and captions (rotated on
// vertical tabs), and skins its scrolling up-down button; TacPageControlWnd does the same for
// a page control and gives each page a TacPageWnd, which shows the page area through the page.
#pragma once

#include <memory>
#include <vector>

#include "skin/controls/mainwnd_win.h"
#include "skin/controls/tablayout.h"

class TCustomImageList;

class TacTabControlWnd : public TacMainWnd {
  VELMORA_CLASS(TacTabControlWnd, TacMainWnd)

 public:
  ~TacTabControlWnd() override;

  // The handler of the control's up-down button, made anew at every check.
  std::unique_ptr<TacMainWnd> BtnSW;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  TRect ClientRect();
  TRect PageRect();
  TRect TabsRect();
  std::int32_t TabCount();
  std::int32_t ActiveTabIndex();
  TRect TabRect(std::int32_t index);
  TRect SkinTabRect(std::int32_t index, bool active);
  std::int32_t TabRow(std::int32_t index);
  TacTabSide TabPosition() const;
  std::int32_t Style() const;
  // The whole control into dc: the cache (page area and inactive tabs) and the active tab.
  void AC_WMPaint(HDC given, bool fromMessageDC);
  void CheckUpDown();
  // Tabs in the order they were last painted into the cache or the DC.
  std::vector<std::int32_t> PaintedTabs;

 protected:
  void DrawSkinTabs(const TCacheInfo& ci);
  // One tab into bmp at its rectangle moved by offset; state 0 normal, 2 active.
  void DrawSkinTab(std::int32_t index, std::int32_t state, TPoint offset, TBitmap& bmp);
  void DrawSkinTabToDC(std::int32_t index, std::int32_t state, HDC dc);

 private:
  bool HasTabs() { return TabCount() > 0; }
  void RedrawUpDown();
  // The section and border element tabs of this style are drawn with; False when the skin
  // draws no tabs.
  bool TabSection(std::int32_t& section, std::int32_t& border) const;
  bool DrawOwnerTab(std::int32_t index, std::int32_t state, const TRect& r, TBitmap& bmp);
  void DrawTabContent(std::int32_t index, std::int32_t state, TRect rt, TBitmap& bmp,
                      bool fontChanged, std::int32_t section);
  // The owner's own image list (a class-library tab or page control's Images), nil for none.
  TCustomImageList* OwnerImages() const;
  // A tab's image at (x, y) of bmp from the owner's list, an alpha list tinted toward the tab's
  // blend colour when the skin discolours glyphs; without an owner's list from the window's.
  void DrawTabImage(TBitmap& bmp, HIMAGELIST native, std::int32_t image, TPoint at,
                    std::int32_t state, std::int32_t section, UINT nativeStyle);
  bool HandleTabSkinCommand(TMessage& message);
};

class TacPageWnd;
class TCustomImageList;

class TacPageControlWnd : public TacTabControlWnd {
  VELMORA_CLASS(TacPageControlWnd, TacTabControlWnd)

 public:
  ~TacPageControlWnd() override;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // Gives every page window that has none a page handler.
  void InitPages();
  // The page handlers made; they live as long as this handler.
  std::vector<std::unique_ptr<TacMainWnd>> PageHandlers;
};

class TTabSheet;

class TacPageWnd : public TacMainWnd {
  VELMORA_CLASS(TacPageWnd, TacMainWnd)

 public:
  TTabSheet* Page = nullptr;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // The page area of the tab control shown through the page; False while the parent has no
  // picture to give yet (the page stays unpainted).
  bool AC_WMEraseBKGnd(HDC dc);
  // The tab control's page area behind the page into dc, whose origin shows the page window's
  // point `from`; False while the parent has no picture to give yet.
  bool PaintParentArea(HDC dc, TPoint from);
};
