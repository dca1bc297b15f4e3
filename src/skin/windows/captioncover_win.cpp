// The cover laid over a skinned form while the system draws its own caption (a new caption
// text, activation): a window of the form's shape, client area cut out, showing the cached frame,
// so that the unskinned caption never reaches the screen.
#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/gdi_handles.h"

namespace {

// How long the cover stays before the system's caption drawing goes on under it.
constexpr DWORD CaptionCoverPause = 40;
constexpr UINT CaptionCoverPlacement =
    SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

class TacCaptForm : public TacGlowForm {
  VELMORA_CLASS(TacCaptForm, TacGlowForm)

 public:
  explicit TacCaptForm(TComponent* owner) : TacGlowForm(owner) {}
  TsSkinProvider* SP = nullptr;

 protected:
  void WndProc(TMessage& message) override {
    switch (message.Msg) {
      case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(Handle(), &ps);
        TBitmap* cache = SP->FCommonData->FCacheBmp.get();
        if (cache != nullptr) {
          // With an extended border only the menu line is covered.
          const TPoint from =
              SP->BorderForm != nullptr ? TPoint{SP->OffsetX(), SP->OffsetY() - 1} : TPoint{0, 0};
          ::BitBlt(dc, 0, 0, Width(), Height(), cache->Canvas()->Handle(), from.X, from.Y, SRCCOPY);
        }
        ::EndPaint(Handle(), &ps);
        return;
      }
      case WM_ERASEBKGND:
      case WM_NCPAINT:
        message.Result = 1;
        return;
      default:
        break;
    }
    TacGlowForm::WndProc(message);
  }
};

// Removes from Region (relative to Ref's top-left) every visible top-level window above Wnd.
void ExcludeWindowsAbove(HWND wnd, HRGN region, HWND ref, HWND skip) {
  RECT origin{};
  ::GetWindowRect(ref, &origin);
  for (HWND above = ::GetWindow(wnd, GW_HWNDPREV); above != nullptr;
       above = ::GetWindow(above, GW_HWNDPREV)) {
    if (above == skip || !::IsWindowVisible(above)) continue;
    RECT r{};
    ::GetWindowRect(above, &r);
    if (r.right <= r.left) continue;
    TRegionHandle cut(::CreateRectRgn(r.left - origin.left, r.top - origin.top,
                                      r.right - origin.left, r.bottom - origin.top));
    ::CombineRgn(region, region, cut.Get(), RGN_DIFF);
  }
}

}  // namespace

void TsSkinProvider::ShowCaptForm() {
  if (!FDrawNonClientArea || FInAnimation || Form->WindowState() == wsMinimized ||
      !Form->Showing() || (FFormState & FS_BLENDMOVING) != 0)
    return;
  // A form has no main menu here, so an extended border leaves nothing to cover.
  if (BorderForm != nullptr) return;
  if (CaptForm == nullptr) {
    auto cover = std::make_unique<TacCaptForm>(Application);
    cover->SP = this;
    CaptForm = std::move(cover);
    CaptForm->HandleNeeded();
    if (!CaptForm->HandleAllocated()) {
      CaptForm.reset();
      return;
    }
  }
  HWND wnd = Form->Handle();
  HWND cover = CaptForm->Handle();
  RECT bounds{};
  ::GetWindowRect(wnd, &bounds);
  HRGN region = MakeProviderRegion(0, 0);
  ExcludeWindowsAbove(wnd, region, wnd, cover);
  const TRect client = GetClientRectInWindow(wnd);
  TRegionHandle clientRegion(::CreateRectRgn(client.Left, client.Top, client.Right, client.Bottom));
  ::CombineRgn(region, region, clientRegion.Get(), RGN_DIFF);
  if (Form->Parent() != nullptr || Form->FormStyle() == fsMDIChild) {
    HDC dc = ::GetWindowDC(wnd);
    RECT box{};
    const int kind = ::GetClipBox(dc, &box);
    ::ReleaseDC(wnd, dc);
    if (kind == NULLREGION) {
      ::DeleteObject(region);
      CaptForm.reset();
      return;
    }
    TRegionHandle visible(::CreateRectRgn(box.left, box.top, box.right, box.bottom));
    ::CombineRgn(region, region, visible.Get(), RGN_AND);
  }
  ::SetWindowRgn(cover, region, FALSE);
  const bool topmost = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  ::SetWindowPos(cover, topmost ? HWND_TOPMOST : HWND_TOP, bounds.left, bounds.top,
                 bounds.right - bounds.left, bounds.bottom - bounds.top, CaptionCoverPlacement);
  ::ShowWindow(cover, SW_SHOWNOACTIVATE);
  ::RedrawWindow(cover, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ::Sleep(CaptionCoverPause);
}

void TsSkinProvider::HideCaptForm() { CaptForm.reset(); }
