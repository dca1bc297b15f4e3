// The hint windows of the alpha hints: they measure a hint, choose the arrow corner that keeps its
// body on its monitor, render it into a premultiplied 32-bit picture (from the skin's section or
// from the template's pictures) and show that picture in a layered pop-up of the component,
// which fades in and slides from the previous hint's place. The hint window itself stays an
// empty layered window.
#pragma once

#include <cstdint>
#include <memory>

#include "skin/engine/animtimer.h"
#include "skin/engine/hintgeometry.h"
#include "ui/hintwindow.h"
#include "ui/stdctrls.h"

class TBitmap;
class TCustomForm;

class TacCustomHintWindow : public THintWindow {
  VELMORA_CLASS(TacCustomHintWindow, THintWindow)

 public:
  explicit TacCustomHintWindow(TComponent* owner);
  ~TacCustomHintWindow() override;

  void ActivateHint(TRect rect, const String& hint) override;
  // The hint's size at the origin; data is the record of a record-driven hint (unused here:
  // the component holds it).
  TRect CalcHintRect(int maxWidth, const String& hint, const void* data) override;
  virtual void CreateAlphaBmp(std::int32_t width, std::int32_t height);
  virtual void DoDestroy();

  TacMousePosition MousePos() const { return FMousePos; }
  void SetMousePos(TacMousePosition value) { FMousePos = value; }
  // The corner that keeps the body (rect less its shadow) on the monitor nearest to it.
  TacMousePosition GetArrowPos(TRect& rect, TPoint mPos);
  // The hint rendered again; 0 takes the size of the current window.
  void UpdateWnd(std::int32_t w, std::int32_t h);
  void OnCloseHint();
  // The shadow outside the visible body, per side.
  TRect GetShadowMargins() const;
  std::int32_t SkinBorderWidth(std::int32_t side) const;

  String Text;
  std::unique_ptr<TBitmap> BodyBmp;
  std::unique_ptr<TBitmap> MaskBmp;
  std::unique_ptr<TBitmap> AlphaBmp;
  std::int32_t BGIndex = -1;
  std::int32_t SkinIndex = -1;
  std::int32_t BorderIndex = -1;

 protected:
  void WndProc(TMessage& message) override;
  void CreateParams(TCreateParams& params) override;
  void Paint() override {}
  // What the window paints into its body picture: the record's picture and caption, or the
  // text (plain or mini-HTML), within the margins.
  void PaintHintContent(TBitmap& bmp);
  TRect HintClientRect() const;
  void PrepareMask();
  // The application's hint position, else the cursor's.
  TPoint GetHintPoint() const;

  TacMousePosition FMousePos = mpLeftTop;

 private:
  std::unique_ptr<TBitmap> MakeMaskBitmap();
  std::unique_ptr<TBitmap> MakeBodyBitmap();
  void PaintRecordContent(TBitmap& bmp, TRect a);
  void PaintTextContent(TBitmap& bmp, TRect a);
  // The controls of the frame handed over by OnShowHint, painted into bmp at a, opaque.
  void PaintFrameContent(TBitmap& bmp, const TRect& a);
  // The frame's procedure while its controls paint: its background is the hint's picture.
  void FrameWndProc(TMessage& message);

  TWindowProcHook* FFrameHook = nullptr;

  // DoDestroy has run since the window last showed a hint (its window may be made again).
  bool FDestroyed = false;
};

// The class the application makes for every hint while alpha hints serve it: template pictures
// when no skin draws the hints.
class TacPngHintWindow : public TacCustomHintWindow {
  VELMORA_CLASS(TacPngHintWindow, TacCustomHintWindow)

 public:
  explicit TacPngHintWindow(TComponent* owner) : TacCustomHintWindow(owner) {}
  ~TacPngHintWindow() override { DoDestroy(); }
  TRect CalcHintRect(int maxWidth, const String& hint, const void* data) override;
  void CreateAlphaBmp(std::int32_t width, std::int32_t height) override;
  void DoDestroy() override;
};

// The show animation of a hint: 20 steps of 12 ms, fading the picture in and sliding it by
// fifths of the remaining distance from the previous hint's place while the old picture fades
// out.
class TsShowTimer : public TacThreadedTimer {
  VELMORA_CLASS(TsShowTimer, TacThreadedTimer)

 public:
  explicit TsShowTimer(TComponent* owner) : TacThreadedTimer(owner) {}
  void Init(TacCustomHintWindow* hintForm, std::int32_t w, std::int32_t h);
  void IntOnTimer(TObject* sender);

  std::int32_t Transparency() const { return FAnimation ? FAnimation->Transparency() : 0; }
  TacCustomHintWindow* CurrentHintForm = nullptr;

 private:
  std::unique_ptr<TacShowAnimation> FAnimation;
  TRect SrcRect;
};

// The hint window made or shown last; nil after it was hidden.
inline TacCustomHintWindow* CurrentHintWindow = nullptr;

// The template pictures carry their own shadow; a skinned one does when its section is fully
// transparent and has a border element.
bool HintDrawsOwnShadow(const TacCustomHintWindow* window);
// The borderless layered, click-through, topmost window that shows a hint's picture, at r.
std::unique_ptr<TCustomForm> CreateHintWindow(const TRect& r, bool ownShadow);
// DT_LEFT, DT_RIGHT or DT_CENTER of hint text.
UINT HintAlignmentFlags(TAlignment alignment);
// Puts the picture into a window of the hint at the opacity.
void ShowHintPicture(TCustomForm& window, TBitmap& picture, Byte opacity);
