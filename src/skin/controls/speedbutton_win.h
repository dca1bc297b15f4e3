// The speed-button handler. A speed button has no window: the handler hooks the button's
// WindowProc, paints it from the skin into the cache of the skin data it is given, and copies
// the cache into the DC its parent paints its graphic children with.
#pragma once

#include <memory>

#include "base/component.h"
#include "base/graphtypes.h"
#include "ui/controls.h"
#include "ui/messages.h"

class TsCommonData;
class TsSkinManager;

class TacSpeedButtonHandler : public TComponent {
 public:
  // The skin data and the manager are not owned.
  TacSpeedButtonHandler(TControl* btn, const String& skinSection, TsSkinManager* manager,
                        TsCommonData* skinData);
  ~TacSpeedButtonHandler() override;

  // The button; nil once it is destroyed (its WM_DESTROY or its freeing, whichever comes first).
  TControl* Ctrl = nullptr;
  // Set once the button has its window procedure back.
  bool Destroyed = false;
  TWndMethod OldWndProc;
  TsCommonData* SkinData = nullptr;
  TsSkinManager* SkinManager = nullptr;

  LRESULT CallPrevWndProc(UINT msg, WPARAM wParam, LPARAM& lParam);
  void acWndProc(TMessage& message);
  // 0 normal, 1 hot, 2 pressed (down or exclusive).
  std::int32_t CurrentState();
  TRect ImgRect();
  TRect CaptionRect();
  bool PrepareCache();

 protected:
  // The button being freed without its WM_DESTROY: the handler forgets it.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AC_WMPaint(HDC dc);
  void GiveWindowProcBack();
  void RepaintButton();
  TPoint GlyphSize();
  TPoint TextRectSize();
  void DrawCaption();
  void DrawGlyph();
  bool Shifted();

  std::unique_ptr<TWindowProcHook> FHook;
};
