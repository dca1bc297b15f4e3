// Glow windows: the soft halo a skin draws around a control or a caption button while the mouse
// is over it, shown in a click-through layered window just above the control. Every live glow
// is kept in one table of the process, and its users know it by its id there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/win32.h"

class TBitmap;
class TacGlowForm;
class TsCommonData;
class TsSkinManager;

class TacGlowEffect {
 public:
  TacGlowEffect(TsCommonData* skinData, TsSkinManager* manager);
  ~TacGlowEffect();
  TacGlowEffect(const TacGlowEffect&) = delete;
  TacGlowEffect& operator=(const TacGlowEffect&) = delete;

  // Makes and shows the window around realRect (screen), just above wndHandle.
  void Show(const TRect& realRect, Byte alpha, HWND wndHandle);
  void CreateAlphaBmp(std::int32_t width, std::int32_t height);
  // Drops the window: freed at once while the manager or the application ends, else released
  // to the message loop, so a glow hidden from its own window's message survives the message.
  void ReleaseWindow();

  std::int32_t Margin = 0;
  std::int32_t MaskIndex = -1;
  TacGlowForm* Wnd = nullptr;
  std::unique_ptr<TBitmap> AlphaBmp;
  bool Destroyed = false;
  TsSkinManager* SkinManager = nullptr;
  TsCommonData* SkinData = nullptr;
};

// The new glow's id, or -1: no layered windows, no skin data, the mouse captured, or no element
// named elementName + "0" in the section.
std::int32_t ShowGlowWindow(const TRect& realRect, const String& sectionName,
                            const String& elementName, std::int32_t margin, Byte alpha,
                            HWND wndHandle, TsCommonData* skinData);
// The same with the element index as the first of indexes (-1 when empty or negative).
std::int32_t ShowGlowWindowByIndex(const TRect& realRect, std::span<const std::int32_t> indexes,
                                   std::int32_t margin, Byte alpha, HWND wndHandle,
                                   TsCommonData* skinData);
// Hides and frees glow id (faded out by its skin data's timer when doAnimation allows it); id
// becomes -1. Unknown ids and empty slots are ignored.
void HideGlowWindow(std::int32_t& id, bool doAnimation);
void SetGlowAlpha(std::int32_t id, Byte alpha);
// Frees every glow; the skin data that showed them forget their ids.
void ClearGlowEffects(bool freeWindows);
// The live glow of id, nil when none.
TacGlowEffect* GlowEffectOf(std::int32_t id);

// Fills the engine's table with the glow routines; the unit's shut-down frees what is left.
void StartGlowWindowsUnit();
void StopGlowWindowsUnit();
