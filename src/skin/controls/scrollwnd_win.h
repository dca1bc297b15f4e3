// TacScrollWnd: the window handler that replaces a window's scroll bars by skinned ones in its
// non-client area. The system computes the client area without its bars; the handler keeps
// their room, paints them, hit-tests them and does all the mouse work, sending the window the
// WM_HSCROLL and WM_VSCROLL messages the system's bars would. One process-wide tracking state
// serves the one bar that can be pressed at a time; it belongs to a window and is reset when
// that window loses the capture, is unhooked or destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "skin/controls/mainwnd_win.h"
#include "skin/controls/scrollgeometry.h"

struct TPixelView;
class TacScrollWnd;
class TsScrollWndData;

constexpr std::int32_t DefaultMinThumbSize = 16;
// The arrow glyph's size at 100 %.
constexpr std::int32_t ScrollArrowSize = 5;
// A disabled bar shows this much of the window's background over it.
constexpr std::uint8_t DisabledBlendWeight = 100;

// Whether Shift is held at a press (a press on the track then jumps); tests put their own.
inline bool (*ScrollShiftDown)() = [] { return ::GetAsyncKeyState(VK_SHIFT) < 0; };

// Timer ids on handled windows.
constexpr UINT_PTR ScrollHotTimerId = 0xFFF2;
constexpr UINT_PTR ScrollFirstRepeatTimerId = 0xFFFD;
constexpr UINT_PTR ScrollRepeatTimerId = 0xFFFE;

// One bar of a handled window.
class TacScrollBar {
 public:
  std::uint16_t fScrollFlags = 0;  // 8: the style has the bar; 1, 2: an arrow disabled; 4: hide
  std::uint16_t nBarType = 0;      // SB_HORZ or SB_VERT
  std::int32_t nArrowWidth = -1;
  std::int32_t nArrowLength = -1;
  std::int32_t nMinThumbSize = DefaultMinThumbSize;
  TacScrollWnd* sw = nullptr;  // nil once the handler lets the bar go
  bool fScrollVisible = false;
  SCROLLINFO ScrollInfo{};

  // Reads the window's scroll information of this bar again.
  void ReadScrollInfo(HWND wnd);
  TacScrollValues Values() const;
};

class TacScrollWnd : public TacMainWnd {
  VELMORA_CLASS(TacScrollWnd, TacMainWnd)

 public:
  ~TacScrollWnd() override;

  bool fThumbTracking = false;
  bool fLeftScrollbar = false;
  bool ScrollsInitialized = false;
  bool bPreventStyleChange = false;
  std::unique_ptr<TacScrollBar> sBarHorz;
  std::unique_ptr<TacScrollBar> sBarVert;
  std::int32_t cxLeftEdge = -1;
  std::int32_t cxRightEdge = 0;
  std::int32_t cyTopEdge = 0;
  std::int32_t cyBottomEdge = 0;

  TacScrollBar* Bar(std::int32_t barType) const {
    return barType == SB_HORZ ? sBarHorz.get() : barType == SB_VERT ? sBarVert.get() : nullptr;
  }
  // The frame around the client area and the bars' thicknesses (0 for a bar not shown).
  TacScrollFrame Frame() const;
  bool ScrollVisible(bool horizontal) const override;
  std::int32_t ScrollBarMetric(bool horizontal) const override;

  void InitSkinData() override;
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;

 protected:
  TacScrollWnd() = default;
  void Install(HWND handle, bool repaint) override;
  void DetachFromWindow() override;

 private:
  friend class TacMainWnd;
  // The message passed on with WS_HSCROLL and WS_VSCROLL cleared meanwhile: the system then
  // neither reserves room for its own bars nor paints them over the skinned ones.
  void PassOnWithoutSystemBars(TMessage& message);
  void HandleNCCalcSize(TMessage& message);
  void HandleNCHitTest(TMessage& message);
  void HandleSkinned(TMessage& message);
  bool HandleScrollSkinCommand(TMessage& message);
  // The bars of a skin provider's form: the provider lies behind the handler in the form's chain.
  bool OfProviderForm() const;
};

// A bar's thickness (thickness True) or arrow length.
std::int32_t ScrollBarMetric(const TacScrollBar* bar, bool thickness);
// The geometry routines' view of a bar.
TacBarGeometry BarGeometry(const TacScrollBar& bar);
// Screen rectangles of the bars; ScrollBarRect answers False for another bar type.
TRect HorzScrollBarRect(const TacScrollWnd& handler, HWND wnd);
TRect VertScrollBarRect(const TacScrollWnd& handler, HWND wnd);
bool ScrollBarRect(const TacScrollWnd& handler, std::int32_t barType, HWND wnd, TRect& r);
bool IsScrollBarShown(const TacScrollBar& bar);
// The corner between the bars is a size grip when its outer edge meets the client corner of a
// top-level parent (screen coordinates).
bool ScrollCornerIsSizeGrip(const TacScrollWnd& handler, const TRect& corner);
// Paints both bars and their corner; dc nullptr means the window DC, thumbPos -1 computed.
void DrawNCScrollBars(TacScrollWnd* handler, HWND wnd, std::int32_t thumbPos, HDC dc);
// An arrow button of side asLeft/asTop/asRight/asBottom and a thumb, painted into b at r over
// what b shows there.
void PaintScrollArrow(const TRect& r, std::int32_t state, const TPixelView& b, std::int32_t side,
                      TsSkinManager& manager);
void PaintScrollThumb(const TRect& r, std::int32_t state, const TPixelView& b, bool vertical,
                      TsSkinManager& manager);
// One bar at barRect (window coordinates); False when nothing was painted.
bool DrawScrollBar(TacScrollBar& bar, HWND wnd, HDC dc, std::int32_t thumbPos,
                   std::int32_t pressedPart, const TRect& barRect);
// The bar of a thumb being dragged, painted at once with the thumb pressed at thumbOffset
// pixels from the bar's start.
void PaintDraggedScrollBar(TacScrollWnd& handler, TacScrollBar& bar, std::int32_t thumbOffset);
void RefreshScrollInfo(TacScrollWnd* handler, bool repaint);
TacScrollBar* ScrollBarOfWindow(HWND wnd, std::int32_t barType);
bool SetMinThumbSize(HWND wnd, std::int32_t barType, std::int32_t size);
// Tells the window of one scroll step as the system's bar would.
void SendScrollMessage(HWND wnd, UINT msg, std::int32_t code, std::int32_t pos);
// Detaches a scroll handler (its bars let go, the tracking state of its window reset); with
// freeIt the handler is freed.
void UnhookScrollHandler(HWND wnd, bool freeIt, bool frameChanged,
                         std::unique_ptr<TacMainWnd>& handler);
void DetachScrollHandler(TacScrollWnd* handler, HWND wnd, bool frameChanged);
// Keeps a component's own scroll handler of its window in step with its skin: made while the
// skin data is skinned (the system's flat bars off), freed (and flat bars back) when not.
void SyncScrollHandler(TsScrollWndData& data, HWND wnd, std::unique_ptr<TacMainWnd>& handler);

// The one scroll bar that can be pressed, and the one that is hot, at a time.
struct TacScrollTracking {
  std::int32_t PressedPart = spNone;
  std::int32_t ShownPressedPart = spNone;
  HWND Window = nullptr;  // the window of the press
  std::int32_t TrackedBar = -1;
  UINT ScrollMessage = 0;
  UINT_PTR RepeatTimer = 0;
  UINT_PTR HotTimer = 0;
  HWND HotWindow = nullptr;  // the window whose bar is hot
  std::int32_t HotBar = -1;
  TRect HotBarRect;
  std::int32_t HotPart = spNone;
  std::int32_t PrevHotPart = spNone;
  std::int32_t LastThumbPos = -1;
  std::int32_t ThumbSize = 0;
  std::int32_t ThumbStart = 0;
  std::int32_t MouseOffset = 0;
  TRect TrackRect;
};
inline TacScrollTracking ScrollTracking;
// Forgets the press and the hot bar of wnd (its timers killed): the window is going.
void ResetScrollTracking(HWND wnd);
// The mouse handling of a handled window (scrolltracking_win.cpp); each answers True when it
// finished the message.
bool ScrollNCMouseMove(TacScrollWnd& handler, TMessage& message);
bool ScrollNCButtonDown(TacScrollWnd& handler, TMessage& message);
bool ScrollMouseMove(TacScrollWnd& handler, TMessage& message);
bool ScrollButtonUp(TacScrollWnd& handler, TMessage& message);
bool ScrollTimer(TacScrollWnd& handler, TMessage& message);
// The capture went elsewhere during a press: the press ends as a button-up would end it.
void ScrollCaptureLost(TacScrollWnd& handler);
