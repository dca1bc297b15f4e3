// The check-box and radio-button handler: the section's background, the skin's mark element of
// the check state in the frame of the control state, the caption beside it, and the disabled
// fade. Owner-drawn buttons get only their parent's background.
#pragma once

#include "skin/controls/mainwnd_win.h"

class TObject;

// A data-aware check box library may answer a check state for a data link; nothing here sets it.
inline std::int32_t (*CheckBoxDataState)(TObject* dataLink) = nullptr;

class TacCheckBoxWnd : public TacMainWnd {
  VELMORA_CLASS(TacCheckBoxWnd, TacMainWnd)

 public:
  bool OwnerDraw = false;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  void PrepareCache();
  void DrawCheckText();
  TRect CheckRect();
  // 0 normal, 1 hot or focused, 2 pressed: the frame of the mark element.
  std::int32_t CtlState();
  // The image element of a check state (cbUnchecked, cbChecked, cbGrayed).
  std::int32_t GlyphMaskIndex(std::int32_t checkState);
  TRect SkinCheckRect(std::int32_t element);
  void DrawSkinGlyph(std::int32_t element);
  // The check state from BM_GETSTATE.
  std::int32_t State();

 private:
  void AC_WMPaint(HDC given);
  void EraseOwnerDrawn(HDC given);
};
