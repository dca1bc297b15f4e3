// What a window contributes to its frame geometry.
#include "skin/windows/framemetrics_win.h"

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"

namespace {

// The manager of the border window's skin data, or null when the border window or its skin data is
// missing; callers treat null as having no skin values.
TsSkinManager* BorderFormManager(TacBorderFormBase* borderForm) {
  return borderForm != nullptr && borderForm->SkinData != nullptr
             ? borderForm->SkinData->ReadSkinManager()
             : nullptr;
}

TSize FrameRectSize(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

}  // namespace

TacFrameInputs WindowFrameInputs(HWND wnd, TacBorderFormBase* borderForm) {
  TacFrameInputs in;
  // The style is read fresh on every call, so the inputs match the window's current state.
  in.Style = static_cast<std::uint32_t>(::GetWindowLongPtrW(wnd, GWL_STYLE));
  in.Iconic = ::IsIconic(wnd) != FALSE;
  in.Zoomed = ::IsZoomed(wnd) != FALSE;
  RECT r{};
  ::GetWindowRect(wnd, &r);
  in.WindowSize = FrameRectSize(r);
  ::GetClientRect(wnd, &r);
  in.ClientSize = FrameRectSize(r);
  // The frame widths and bar heights come from the library's cached metrics, not from fresh system
  // calls.
  in.CxFrame = CachedFrameWidth;
  in.CxDlgFrame = CachedDialogFrameWidth;
  in.CyCaption = CachedCaptionHeight;
  in.CySmCaption = CachedSmallCaptionHeight;
  in.CyMenu = CachedMenuHeight;
  in.CyHScroll = CachedHScrollHeight;
  in.VersionLevel = WindowsVersionLevel;
  in.HasBorderForm = borderForm != nullptr;
  // Only a border window whose skin data has a manager fills the answer and extended-skin fields;
  // otherwise they keep TacFrameInputs' defaults.
  if (TsSkinManager* manager = BorderFormManager(borderForm)) {
    in.BorderFormHasManager = true;
    // The window is asked by skin command twice, once with the cached frame width and once with
    // the dialog frame width, and each answer is kept separately.
    in.FrameAnswer = static_cast<std::int32_t>(
        SendSkinCommand(wnd, SKINCMD_GETBORDERWIDTH, CachedFrameWidth));
    in.DlgFrameAnswer = static_cast<std::int32_t>(
        SendSkinCommand(wnd, SKINCMD_GETBORDERWIDTH, CachedDialogFrameWidth));
    const TsSkinData& skin = manager->CommonSkinData;
    in.ExBorderWidth = skin.ExBorderWidth;
    in.ExTitleHeight = skin.ExTitleHeight;
    in.ExMaxHeight = skin.ExMaxHeight;
    in.ExDrawMode = skin.ExDrawMode;
    in.FormShadowSize = manager->FormShadowSize;
  }
  return in;
}

std::int32_t WindowBorderWidth(HWND wnd, TacBorderFormBase* borderForm, bool checkSkin) {
  // Gathers fresh inputs and hands them to the overload on TacFrameInputs, always passing true as
  // its second argument.
  return WindowBorderWidth(WindowFrameInputs(wnd, borderForm), true, checkSkin);
}

std::int32_t ExtBorderWidth(TacBorderFormBase* borderForm) {
  TsSkinManager* manager = BorderFormManager(borderForm);
  return manager != nullptr ? manager->CommonSkinData.ExBorderWidth : 0;
}

std::int32_t WndRectWidth(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return r.right - r.left;
}

std::int32_t WndClientWidth(HWND wnd) {
  RECT r{};
  ::GetClientRect(wnd, &r);
  // A client rectangle starts at 0,0, so its right edge is its width.
  return r.right;
}
