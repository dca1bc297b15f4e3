// The skinned form's window region: its rectangle less the fuchsia corner runs of the skin's
// border element (and of the title's own border mask), so that the desktop shows through rounded
// corners; the inside of the standard frame with an extended border; the rectangle inside the
// system frame for a maximized form.
#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/texturelayout.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/gdi_handles.h"

namespace {

// Asked of a window that manages its own region; it answers with the same value.
constexpr UINT OwnRegionQuery = 0xBC4D;
constexpr WPARAM OwnRegionAnswer = 0x41A2;

}  // namespace

void TsSkinProvider::BuildRegionRects() {
  Rects.clear();
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  if (manager == nullptr) return;
  const std::int32_t width = CaptionWidth();
  const std::int32_t border = FCommonData->BorderIndex;
  if (manager->IsValidImgIndex(border)) {
    const TsMaskData& mask = manager->ma[static_cast<std::size_t>(border)];
    CollectTransparentRects(Rects, width, mask, 0, false, manager);
    CollectTransparentRects(Rects, width, mask, Form->Height() - mask.WB, true, manager);
  }
  if (manager->IsValidSkinIndex(FTitleSkinIndex)) {
    const std::int32_t title = manager->GetMaskIndex(FTitleSkinIndex, u"BORDERSMASK");
    if (manager->IsValidImgIndex(title))
      CollectTransparentRects(Rects, width, manager->ma[static_cast<std::size_t>(title)], 0, false,
                              manager);
  }
}

HRGN TsSkinProvider::MakeProviderRegion(std::int32_t x, std::int32_t y) {
  HRGN region = ::CreateRectRgn(x, y, x + CaptionWidth(), y + Form->Height());
  for (const TRect& r : Rects) {
    TRegionHandle corner(::CreateRectRgn(x + r.Left, y + r.Top, x + r.Right, y + r.Bottom));
    ::CombineRgn(region, region, corner.Get(), RGN_DIFF);
  }
  return region;
}

void TsSkinProvider::ApplyWindowRegion(bool repaint, bool direct) {
  if (!FDrawNonClientArea || !Form->HandleAllocated() || InMenu) return;
  HWND wnd = Form->Handle();
  const bool sizeable = (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  if (!FormHasFrame(FrameInputs()) && !::IsIconic(wnd) && !sizeable) return;
  if (!FirstInitialized && DeliverWindowMessage(wnd, OwnRegionQuery, OwnRegionAnswer, 0) ==
                               static_cast<LRESULT>(OwnRegionAnswer))
    return;
  if (Form->Parent() != nullptr && Form->DragKind() == dkDock) {
    ::SetWindowRgn(wnd, nullptr, FALSE);
    return;
  }
  RgnChanging = true;
  HRGN region = FrameRegion();
  RgnChanged = false;
  if (direct) {
    ::SetWindowRgn(wnd, region, repaint ? TRUE : FALSE);
  } else {
    ::SetWindowRgn(wnd, region, TRUE);
    if (repaint) {
      ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
      ProcessMessage(WM_NCPAINT, 0, 0);
    }
  }
  RgnChanging = false;
}

HRGN TsSkinProvider::FrameRegion() {
  const TacFrameInputs in = FrameInputs();
  if (BorderForm != nullptr) {
    const std::int32_t l = WindowBorderWidth(in, true, false);
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    const std::int32_t t =
        l + StdCaptionHeight(in) - (manager != nullptr && manager->SysFontScale > 0 ? 1 : 0);
    return ::CreateRectRgn(l, t, Form->Width() - l, Form->Height() - l);
  }
  if (in.Zoomed && Form->Constraints()->MaxWidth() == 0 && Form->Constraints()->MaxHeight() == 0 &&
      Form->FormStyle() != fsMDIChild) {
    TacFrameInputs plain = in;
    plain.HasBorderForm = false;
    const std::int32_t dx = WindowBorderWidth(plain, false, false);
    const std::int32_t dy = PlainBorderWidth(plain, false);
    return ::CreateRectRgn(dx, dy, Form->Width() - dx, Form->Height() - dy);
  }
  return MakeProviderRegion(0, 0);
}

bool TsSkinProvider::FrameRegionApplied() {
  TRegionHandle wanted(FrameRegion());
  TRegionHandle current(::CreateRectRgn(0, 0, 0, 0));
  return ::GetWindowRgn(Form->Handle(), current.Get()) != ERROR &&
         ::EqualRgn(current.Get(), wanted.Get()) != FALSE;
}

// A pending region during the frame paint; False when the paint is to stop here.
bool TsSkinProvider::ApplyPendingRegion() {
  if (!RgnChanged || RgnChanging) return true;
  HWND wnd = Form->Handle();
  const bool sizeable = (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  const bool iconic = ::IsIconic(wnd) != FALSE;
  if (!FormHasFrame(FrameInputs()) && !sizeable && !iconic) {
    ::SetWindowRgn(wnd, nullptr, FALSE);
    return true;
  }
  if (iconic && (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0) return false;
  if (BorderForm == nullptr) BuildRegionRects();
  RgnChanged = false;
  // Setting the same region again would only repaint the whole window once more.
  if (FrameRegionApplied()) return true;
  if (Form->FormState().Contains(fsShowing) && Form->Position() != poDefault &&
      Form->WindowState() != wsMaximized) {
    ApplyWindowRegion(true, true);
    return true;
  }
  ApplyWindowRegion(!FormAnimationRunning, false);
  return FCommonData->BGChanged;
}
