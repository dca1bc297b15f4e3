// TacBorderForm: the extended borders of a skinned form or system dialog. A borderless layered
// window lies around and over its owner window and shows the owner's whole frame image (border,
// title with its buttons, menu line and shadow) with per-pixel alpha, with a hole where the
// owner's client area lies. Every mouse action on the frame reaches this window, which works
// out what lies under the mouse and hands the action to the owner as the owner's own
// non-client message; clicks on the shadow go through to the window below.
#pragma once

#include <cstdint>

#include "base/component.h"
#include "skin/engine/seam.h"
#include "skin/windows/bordergeometry.h"
#include "skin/windows/framemetrics.h"
#include "ui/messages.h"

class TsSkinProvider;

class TacBorderForm : public TPersistent, public TacBorderFormBase {
  VELMORA_CLASS(TacBorderForm, TPersistent)

 public:
  // owner: a skin provider or a dialog handler. The creator sets SkinData next.
  explicit TacBorderForm(TObject* owner);
  ~TacBorderForm() override;

  void CreateNewForm() override;
  void PaintAll() override;
  // Places, sizes, repaints and shows the border window; blend is its constant alpha.
  void UpdateExBordersPos(bool redraw, Byte blend) override;
  // The region for the border window (0 for the current size); the caller owns it. Nil without
  // a border window, or when it must have none.
  HRGN MakeRgn(std::int32_t newWidth, std::int32_t newHeight) override;
  void UpdateRgn();
  // The window goes (with its own procedure back); the object stays and makes a new one later.
  void FreeBorderWindow();
  std::int32_t Ex_WMNCHitTest(TMessage& message) override;
  bool MouseAboveTheShadow(const TMessage& message);
  bool Ex_WMSetCursor();
  void BorderProc(TMessage& message);

  std::int32_t OffsetX();
  std::int32_t OffsetY() override;
  // Both at once, from one reading of the owner window.
  TPoint Offsets();
  TRect ShadowSize() override;
  HWND OwnerHandle();
  std::uint32_t FormState() override;
  std::int32_t CaptionHeight(bool checkSkin);
  std::int32_t MenuHeight();
  void KillAnimations();
  HWND GetTopWnd();
  std::int32_t MinTopCoord();
  // The owner window's frame geometry with this border form.
  TacFrameInputs FrameInputs();

  TPoint LastTopLeft;
  TPoint LastMousePos{-9999, -9999};
  bool MainRgnReady = false;
  bool acInMouseMsg = false;
  bool MovRgnChanged = false;
  bool MaxMoving = false;
  TObject* FOwner = nullptr;
  TsSkinProvider* sp = nullptr;
  TacDialogWndBase* Dialog = nullptr;
  bool ResetRgn = false;
  // What a double click on a side border stretched: the form's left and width, top and height.
  std::int32_t StoredLeft = 0, StoredWidth = 0, StoredTop = 0, StoredHeight = 0;

 private:
  TacExBorderSkin SkinValues();
  TacBorderHitInputs HitInputs();
  TSize BorderSize();
  TRect ClientHole(std::int32_t newWidth, std::int32_t newHeight);
  void ApplyOwnerRegion(bool redraw, bool firstShowing);
  // WM_NCMOUSEMOVE while a maximized form's caption is held: restores it under the mouse.
  void DragMaximized();
  void StretchByDoubleClick(std::int32_t code);
  // A caption press starts a move with blending (the manager's blend on moving).
  bool BlendsWhileMoving();
  // A dialog's caption press starts its move with blending whenever the manager blends on moving.
  bool DialogBlendsWhileMoving();
  void SnapDraggedPosition(WINDOWPOS& pos);
  void PassOnAboveTheShadow(TMessage& message);
  void CallOldProc(TMessage& message);
  bool ReachesOutOfWorkArea(const RECT& ownerRect);
};

// The border form of a provider or dialog, given to the engine's table.
void StartBorderFormUnit();
void StopBorderFormUnit();
