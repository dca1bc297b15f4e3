// TacDialogWnd: the handler that gives a system dialog ("#32770" made by the system, such as a
// message box) a skinned frame. It takes over the dialog's window procedure, decides the border
// style and caption buttons from the styles saved when it took the dialog over, answers the
// non-client messages itself and paints the whole frame from its cache bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "skin/controls/scrollwnd_win.h"
#include "skin/dialogs/dialogrules.h"
#include "skin/engine/seam.h"
#include "skin/windows/framemetrics.h"
#include "ui/gdi_handles.h"

class TBitmap;
class TacProvider;
class TacSystemMenu;

class TacDialogWnd : public TacScrollWnd, public TacDialogWndBase {
  VELMORA_CLASS(TacDialogWnd, TacScrollWnd)

 public:
  ~TacDialogWnd() override;

  std::int32_t CurrentHT = 0;
  std::int32_t FCaptionSkinIndex = -1;
  bool Initialized = false;
  bool FFormActive = true;
  bool AnimClosing = false;
  bool FWMPaintForbidden = false;
  std::vector<TRect> ArOR;
  TsCaptionButton ButtonMin, ButtonMax, ButtonHelp, ButtonClose;
  std::unique_ptr<TBitmap> TitleBG;
  std::unique_ptr<TBitmap> TitleGlyph;
  std::uint32_t dwStyle = 0;
  std::uint32_t dwExStyle = 0;
  TRect LastClientRect;
  HICON TitleIcon = nullptr;
  bool RgnChanged = true;
  TacBorderStyle BorderStyle = acbsSingle;
  std::unique_ptr<TacSystemMenu> SystemMenu;
  TacProvider* Provider = nullptr;
  std::int32_t TitleIndex = -1;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // Saves the styles, decides the border style, reads the icon and font, and takes WS_SYSMENU
  // away so that the system draws no caption buttons of its own.
  void InitParams();
  void UpdateIconsIndexes();
  void KillAnimations();

  // The styles as the button rules read them, with the current iconic and zoomed state.
  TacDialogState DialogState() const;
  bool VisibleClose() const { return DialogState().VisibleClose(); }
  bool VisibleMax() const { return DialogState().VisibleMax(); }
  bool VisibleMin() const { return DialogState().VisibleMin(); }
  bool VisibleHelp() const { return DialogState().VisibleHelp(); }
  bool VisibleRestore() const { return DialogState().VisibleRestore(); }
  bool EnabledClose() const { return DialogState().EnabledClose(); }
  bool EnabledMax() const { return DialogState().EnabledMax(); }
  bool EnabledMin() const { return DialogState().EnabledMin(); }
  bool EnabledRestore() const { return DialogState().EnabledRestore(); }
  bool FormActive() const { return FFormActive; }

  // Frame geometry (the cache holds the window image; with a border form, its shadow around).
  std::int32_t CaptionHeight(bool checkSkin) override;
  std::int32_t HeaderHeight();
  std::int32_t BorderHeight();
  std::int32_t BorderWidth(bool extended);
  std::int32_t ButtonHeight(const TsCaptionButton& button);
  std::int32_t SysButtonWidth(const TsCaptionButton& button);
  std::int32_t TitleBtnsWidth();
  std::int32_t OffsetX() override;
  std::int32_t OffsetY() override;
  TRect IconRect();
  TRect ShadowSize() override;
  // The point relative to the window's top-left corner.
  TPoint CursorToPoint(std::int32_t x, std::int32_t y);

  std::int32_t HTProcess(TMessage& message);
  void SetHotHT(std::int32_t code, bool repaint);
  void SetPressedHT(std::int32_t code);
  void DropSysMenu(std::int32_t x, std::int32_t y);

  // Painting (dialogpaint_win.cpp).
  void PaintAll() override;
  void PaintCaption(HDC dc);
  void PaintForm(HDC dc);
  void PaintBorderIcons();
  void RepaintButton(std::int32_t code);
  void MakeTitleBG();
  void PrepareTitleGlyph();
  void Ac_WMPaint(TMessage& message);
  void Ac_WMNCPaint(TMessage& message);
  void UpdateDialogRegion(bool repaint) override;
  void PrintHwndControls(HDC dc) override;

  // The brush answered to WM_CTLCOLORDLG: one per handler, made again when the colour changes.
  HBRUSH DialogBrush();

 protected:
  TacDialogWnd() = default;

 private:
  friend class TacMainWnd;
  struct TPaintFrame;

  TsCaptionButton* ButtonOf(std::int32_t code);
  TPoint GlyphSize(const TsCaptionButton& button);
  TsSkinManager* Manager() const;
  TacFrameInputs FrameInputs();
  void UpdateBorderForm(bool ext);
  void HandleHitTest(TMessage& message);
  void HandleNCButtonDown(TMessage& message);
  void HandleButtonUp(TMessage& message);
  void HandleNCDoubleClick(TMessage& message);
  void HandleSize(TMessage& message);
  void HandleWindowPosChanged(TMessage& message);
  void HandleShowWindow(TMessage& message);
  void HandleCloseCommand(TMessage& message);
  void HandleNCPaintMessage(TMessage& message);
  bool HandleDialogSkinCommand(TMessage& message);
  void InitChildren();
  void RefreshRects();
  void Redraw(UINT flags);
  void UpdateSysMenu();
  void DropCoverForm();
  void ReplaceHitFromBorderForm(TMessage& message);
  // Frame painting steps.
  void PaintDialogTitle(const TPaintFrame& f);
  void DrawTitleIcon(const TPaintFrame& f);
  void PlaceCaptionButton(TsCaptionButton& button, std::int32_t& x, bool big, bool enabled,
                          TacTitleGlyph glyph, const TPaintFrame& f);
  void UpdateTransparentRects();

  TBrushHandle FDialogBrush;
  TColor FDialogBrushColor = clNone;
};

// Set while a caption button is pressed and not yet released or left.
inline bool PressedButtonFlag = false;
// Set while a dialog's region is replaced: the WM_NCPAINT that causes rebuilds nothing.
inline bool RegionUpdateGuard = false;
