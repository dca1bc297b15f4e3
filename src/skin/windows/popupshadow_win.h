// TacShadowForm: the layered drop shadow that follows a pop-up form, drawn from the shadow
// template (the program's "acSHDI" picture, loaded at start-up) stretched around the form's
// bounds with a 9-pixel margin. It joins the form's WindowProc chain to follow its moves, sizes,
// hiding and closing; the mouse passes through it.
#pragma once

#include <memory>

#include "base/graphtypes.h"
#include "skin/engine/glowform.h"
#include "ui/bitmap.h"

// The library's pop-up commands: to the owner control when its pop-up closed (LParam the form),
// and to the pop-up form at each frame of its reveal (LParam a TacPopupBounds).
constexpr std::uint32_t SKINCMD_POPUPCLOSED = 72;
constexpr std::uint32_t SKINCMD_POPUPBOUNDS = 73;

// SKINCMD_POPUPBOUNDS's record: where the reveal shows the pop-up now, and its alpha.
#pragma pack(push, 1)
struct TacPopupBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  Byte Alpha = 0;
};
#pragma pack(pop)

class TacShadowForm : public TacGlowForm {
  VELMORA_CLASS(TacShadowForm, TacGlowForm)

 public:
  // Owned by the pop-up form, whose window procedure it hooks at once.
  explicit TacShadowForm(TComponent* ownerForm);
  ~TacShadowForm() override;

  // Shows the shadow around (left, top, width, height) under the form, at the alpha.
  void SetNewPos(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                 Byte blendValue);
  // Around the form's window as it is now; nothing while locked or the form is hidden.
  void UpdateShadowPos();
  // Hidden and locked until the next showing unlocks it.
  void HideWnd();
  // Once: unhooks from the form, hides and releases the shadow.
  void KillShadow();

  static TBitmap* ShadowTemplate();
  static constexpr TRect ShadowSize() { return {9, 9, 9, 9}; }

  TForm* FOwnerForm = nullptr;
  bool FDestroyed = false;
  bool Locked = true;

 private:
  void NewWndProc(TMessage& message);
  void Unhook();

  std::unique_ptr<TWindowProcHook> FHook;
};

// Skin data that calls the form's procedure directly must call the front of its chain, hooks
// included: set after every hook put in or taken out.
void SkinDataFollowsWindowProc(TForm* form);

// The controller's shadows start locked (unlocked False).
TacShadowForm* CreateShadowForm(TForm* form, bool unlocked);

void StartPopupShadowTemplate();
void StopPopupShadowTemplate();
