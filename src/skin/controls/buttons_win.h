// Push-button handlers: system buttons, the class library's TButton (with its image list) and
// TBitBtn (with its glyph), and split buttons. The whole button (background, caption, glyph,
// focus frame, disabled fade) is painted into the cache in one of four logical states, with a
// fade between normal and hot.
#pragma once

#include "base/graphtypes.h"
#include "skin/controls/mainwnd_win.h"

class TBitBtn;
class TButton;

class TacBtnWnd : public TacMainWnd {
  VELMORA_CLASS(TacBtnWnd, TacMainWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;

  // 0 normal, 1 hot, 2 pressed, 3 default button.
  virtual std::int32_t CurrentState();
  virtual void DrawGlyph() {}
  virtual TPoint GlyphSize() { return {}; }
  virtual TRect CaptionRect();
  virtual std::int32_t MaxCaptionWidth();
  // Renders the whole button into the cache.
  virtual void PrepareCache();

  bool Down();
  DWORD CtrlStyle() const;
  void DrawCaption();
  TPoint TextRectSize();
  void Repaint();

 protected:
  bool Skinned() const;
  bool ContentShifts() const;
  // The section's state count.
  std::int32_t SectionStates() const;
  TColor SectionFontColor(std::int32_t state) const;

 private:
  void AC_WMPaint(HDC given);
  void RedrawWithoutAnimation(TMessage& message);
  void TrackMouse();
};

class TacBitBtnWnd : public TacBtnWnd {
  VELMORA_CLASS(TacBitBtnWnd, TacBtnWnd)

 public:
  std::int32_t CurrentState() override;
  void DrawGlyph() override;
  TPoint GlyphSize() override;
  TRect CaptionRect() override;
  std::int32_t MaxCaptionWidth() override;
  TRect GlyphRect();

 private:
  TBitBtn* BitBtn() const;
};

class TacButtonWnd : public TacBtnWnd {
  VELMORA_CLASS(TacButtonWnd, TacBtnWnd)

 public:
  TButton* Btn = nullptr;

  void AfterCreation() override;
  void DrawGlyph() override;
  TPoint GlyphSize() override;
  TRect CaptionRect() override;
  bool HaveImage();
  std::int32_t GlyphIndex();
  TRect GlyphRect();
};

class TacSplitBtnWnd : public TacBtnWnd {
  VELMORA_CLASS(TacSplitBtnWnd, TacBtnWnd)

 public:
  std::int32_t ArrowWidth = 0;

  TRect CaptionRect() override;
  void PrepareCache() override;
  TRect ArrowRect();
};
