// The cover laid over a skinned form while the system draws its own caption (a new caption
// text, activation): a window of the form's shape, client area cut out, showing the cached frame,
// so that the unskinned caption never reaches the screen.
#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/framemetrics_win.h"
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
          TPoint from{0, 0};
          if (SP->BorderForm != nullptr) {
            std::int32_t lines = SP->FLinesCount;
            const TacFrameInputs in = SP->FrameInputs();
            const std::int32_t bw = SP->Form->BorderWidth();
            from = {SP->OffsetX() - bw, SP->OffsetY() - MenuLinesCount(in, lines) * MenuHeight(in) - bw - 1};
          }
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

// The widths (alLeft) or heights (alTop) of the form's visible controls aligned so.
std::int32_t AlignedSize(TCustomForm* form, TAlign align) {
  std::int32_t size = 0;
  for (int i = 0; i < form->ControlCount(); ++i) {
    TControl* c = form->Controls(i);
    if (c->Visible() && c->Align() == align) size += align == alLeft ? c->Width() : c->Height();
  }
  return size;
}

}  // namespace

void TsSkinProvider::ShowCaptForm() {
  if (!FDrawNonClientArea || FInAnimation || Form->WindowState() == wsMinimized ||
      !Form->Showing() || (FFormState & FS_BLENDMOVING) != 0)
    return;
  // The border window draws the caption itself: only a menu line on the form is left to cover.
  if (BorderForm != nullptr && Form->Menu() == nullptr) return;
  auto* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  if (Form->FormStyle() == fsMDIChild && parent != nullptr && parent->LockCount > 0) return;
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
  const bool topmost = (::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (BorderForm != nullptr) {
    const TacFrameInputs in = FrameInputs();
    std::int32_t lines = FLinesCount;
    const std::int32_t menu = MenuHeight(in) * MenuLinesCount(in, lines);
    const std::int32_t b0 = WindowBorderWidth(wnd, BorderForm, false);
    const std::int32_t top = bounds.top + OffsetY() - (menu + 1) - ShadowSize().Top -
                             SkinLayerRoutines().ExtraCaptionHeight(BorderForm);
    ::SetWindowPos(cover, topmost ? HWND_TOPMOST : HWND_TOP, bounds.left + b0, top,
                   bounds.right - bounds.left - 2 * b0, menu + 2, CaptionCoverPlacement);
    ShowCover(cover);
    return;
  }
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
  if (Form->FormStyle() == fsMDIChild && parent != nullptr) {
    // The child's caption lies in its parent's client area, past the parent's aligned controls
    // that the MDI client window starts after.
    POINT at{Form->Left() + AlignedSize(parent->Form, alLeft),
             Form->Top() + AlignedSize(parent->Form, alTop)};
    ::ClientToScreen(parent->Form->Handle(), &at);
    ::SetWindowPos(cover, HWND_TOP, at.x, at.y, Form->Width(), HeaderHeight(), CaptionCoverPlacement);
  } else {
    ::SetWindowPos(cover, topmost ? HWND_TOPMOST : HWND_TOP, bounds.left, bounds.top,
                   bounds.right - bounds.left, bounds.bottom - bounds.top, CaptionCoverPlacement);
  }
  ShowCover(cover);
}

void TsSkinProvider::ShowCover(HWND cover) {
  ::ShowWindow(cover, SW_SHOWNOACTIVATE);
  ::RedrawWindow(cover, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ::Sleep(CaptionCoverPause);
}

void TsSkinProvider::HideCaptForm() { CaptForm.reset(); }
