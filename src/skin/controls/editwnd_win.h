// TacBaseWnd and TacEditWnd: the handlers of edit-like windows (edits, memos, list boxes, and the
// base of the combo, list, tree and grid handlers). The frame comes from the cache, the client
// area is the control's own painting, and the control's colours follow the skin, its focused
// (active) state included, until skinning ends.
#pragma once

#include <cstdint>

#include "skin/controls/scrollwnd_win.h"
#include "ui/grids.h"

// A thin filter over the skinned bars: size changes dirty the cache, scrolling refreshes the
// bars, enabling repaints the frame.
class TacBaseWnd : public TacScrollWnd {
  VELMORA_CLASS(TacBaseWnd, TacScrollWnd)

 public:
  void acWndProc(TMessage& message) override;

 protected:
  friend class TacMainWnd;
  TacBaseWnd() = default;
};

class TacEditWnd : public TacBaseWnd {
  VELMORA_CLASS(TacEditWnd, TacBaseWnd)

 public:
  TColor FrameColor = 0;
  bool PaintNeeded = false;    // a repaint asked by SetSkinParams, done after a focus change
  bool NCPaintNeeded = false;  // the same for the frame
  bool StdNCPaint = false;     // the previous procedure paints the frame area for us
  bool SingleLineEdit = false;
  bool CtrlListChanged = false;
  TColor Color = clNone;        // the background last taken from the skin
  TColor FocusColor = clNone;   // the owner's published FocusColor before skinning
  // A class-library grid's look before skinning.
  TColor FixedGradientFrom = clNone;
  TColor FixedGradientTo = clNone;
  TGridDrawingStyle DrawingStyle = gdsClassic;

  void SaveStdParams() override;
  void SetSkinParams() override;
  void RestoreStdParams() override;
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;

  // The skin commands of the edit family; True when finished here.
  bool HandleAlphaCmd(TMessage& message);
  // Whether the system's non-client area holds more than the frame (the previous procedure
  // must paint it first).
  bool NCContent() const;

 protected:
  friend class TacMainWnd;
  TacEditWnd() = default;
  // TacBaseWnd's handling followed by the edit family's after-steps.
  void Tail(TMessage& message);
  void PaintFrame(TMessage& message);
  void Print(TMessage& message);
  // The client area of the control painted over the cache into a printing DC.
  void PrintClient(HDC dc, bool clientOnly);
  // A window without an owner control keeps the skin's colours itself.
  void TakeBareWindowColors(std::int32_t state);
  std::int32_t FrameWidth() const { return cxLeftEdge < 0 ? 0 : cxLeftEdge; }
  std::int32_t ShownBarThickness(bool horizontal) const {
    return ScrollVisible(horizontal) ? ScrollBarMetric(horizontal) : 0;
  }

 private:
  void HandleFocus(TMessage& message);
  bool HandlePaint(TMessage& message);
  bool HandleEraseBackground(TMessage& message);
  void AfterBase(TMessage& message);
  void ApplyOwnerColors(TControl& owner);
};

// Validates the update region without drawing: the paint bracket with nothing inside.
void ValidateWithoutPainting(HWND wnd);
// Whether the DC's clip box is empty.
bool IsClipBoxEmpty(HDC dc);
// Keeps a component's own edit handler of its window in step with its skin: made while the skin
// data is skinned (a handler its window let go of is made anew), freed when not.
void SyncEditHandler(TsCommonData& data, HWND wnd, std::unique_ptr<TacMainWnd>& handler);
