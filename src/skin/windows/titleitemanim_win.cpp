// Title-bar items fading between their looks in a layered window over them, and their hints.
#include <algorithm>

#include "skin/engine/glowform.h"
#include "skin/engine/hintat.h"
#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/windows/captionanim_win.h"
#include "skin/windows/titlebar_win.h"
#include "ui/application.h"
#include "ui/forms.h"
#include "ui/hintwindow.h"

namespace {

// A fade frame every 12 ms.
constexpr int ItemFadeInterval = 12;
// What an item without a painter shows.
constexpr TColor ItemFadeFill = 0xFFFF;
// The hint of another hint window class stands this much lower.
constexpr std::int32_t ItemHintDrop = 16;

// Gives the window's screen rectangle, or all zeros for no window. Item rectangles are offsets
// from its top-left corner.
TRect ItemWindowRect(HWND wnd) {
  RECT r{};
  if (wnd != nullptr) ::GetWindowRect(wnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// Created idle; StartItemAnimation or Apply turns the timer on.
TacItemAnimation::TacItemAnimation(TComponent* owner) : TTimer(owner) {
  SetEnabled(false);
  SetInterval(ItemFadeInterval);
}

// The item's back pointer is cleared only while it still names this timer, so the item never keeps
// a freed one.
TacItemAnimation::~TacItemAnimation() {
  SetEnabled(false);
  AForm.reset();
  OldForm.reset();
  NewBmp.reset();
  if (Item != nullptr && Item->Timer == this) Item->Timer = nullptr;
}

// An external form with a handle hosts the item; otherwise the host is the window of the form the
// timer was made for.
HWND TacItemAnimation::HostWindow() const {
  if (Item != nullptr && Item->ExtForm != nullptr && Item->ExtForm->HandleAllocated())
    return Item->ExtForm->Handle();
  return FormHandle;
}

// Redraws the item's current look into a 32-bit bitmap of its rectangle's size, at least 1 x 1. It
// skips this when the state is 0 and a bitmap already exists. Without an OnInternalDraw painter
// the bitmap is filled with ItemFadeFill.
void TacItemAnimation::MakeImg() {
  if (Fade.CurrentState == 0 && NewBmp != nullptr) return;
  const TRect& r = Item->Rect;
  NewBmp = NewDibBitmap32(std::max(1, r.Right - r.Left), std::max(1, r.Bottom - r.Top));
  const TRect all{0, 0, NewBmp->Width(), NewBmp->Height()};
  if (Item->OnInternalDraw)
    Item->OnInternalDraw(Item, all, NewBmp.get());
  else
    FillRectArgb(PixelViewOf(*NewBmp), all, ItemFadeFill, 255);
}

// The overlay stays on top when its host is topmost, so it is not drawn beneath the host.
void TacItemAnimation::MakeForm() {
  AForm = std::make_unique<TacGlowForm>(nullptr);
  HWND host = HostWindow();
  if (host != nullptr && (::GetWindowLongPtrW(host, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
    AForm->SetFormStyle(fsStayOnTop);
}

// The bitmap and overlay are made on first need. The overlay is placed over the item's rectangle
// at the host's screen position and shown at the given alpha without taking activation.
void TacItemAnimation::UpdateForm(Byte blend) {
  if (Item == nullptr) return;
  if (NewBmp == nullptr) MakeImg();
  if (AForm == nullptr) MakeForm();
  HWND host = HostWindow();
  const TRect frame = ItemWindowRect(host);
  const TPoint at{frame.Left + Item->Rect.Left, frame.Top + Item->Rect.Top};
  HWND wnd = PlaceFadeOverlay(*AForm, host,
                              {at.X, at.Y, at.X + NewBmp->Width(), at.Y + NewBmp->Height()});
  if (wnd == nullptr) return;
  UpdateLayeredWindowBitmap(wnd, NewBmp.get(), blend, &at);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

// Once the pointer has left the item, the fade stops and the form is sent WM_MOUSELEAVE.
void TacItemAnimation::CheckMouseLeave() {
  if (Item == nullptr || MouseInWindowPart(HostWindow(), Item->Rect)) return;
  Fade.TimerOn = false;
  SetEnabled(false);
  if (FormHandle != nullptr) ::SendMessageW(FormHandle, WM_MOUSELEAVE, 0, 0);
}

// The order matters. Images are dropped before the show rebuilds them, the replaced window goes
// only after the new one is shown, and the timer finally follows Fade.TimerOn.
void TacItemAnimation::Apply(const TacFadeAction& action) {
  if (action.DropImage) {
    AForm.reset();
    NewBmp.reset();
  }
  if (action.RebuildImage) NewBmp.reset();
  // A completed fade-in shows the item whole; the window it replaced may go now.
  const bool completed = action.CheckMouseLeave && action.Show;
  if (action.Show) UpdateForm(static_cast<Byte>(action.Alpha));
  if (completed) OldForm.reset();
  if (action.Remove) {
    SetEnabled(false);
    NewBmp.reset();
    AForm.reset();
  }
  SetEnabled(Fade.TimerOn);
  if (action.CheckMouseLeave) CheckMouseLeave();
}

void TacItemAnimation::StartAnimation(std::int32_t newState, bool show) {
  TacFadeAction a = Fade.Start(newState, show);
  // Fading out starts from the item's whole look.
  if (newState == 0 && a.Show) a.Alpha = 255;
  Apply(a);
}

// A tick steps the fade and applies its action only while the timer is enabled.
void TacItemAnimation::Timer() {
  if (Enabled()) Apply(Fade.Tick());
}

// The first call for an item makes its timer, owned by the bar's form, and needs that form's
// handle. Later calls reuse the timer and restart the fade toward the item's current state with
// the given iteration count and direction.
void StartItemAnimation(TacTitleBarItem* item, std::int32_t iterations, bool show,
                        TacGlowForm* host) {
  if (item == nullptr || ApplicationTerminating()) return;
  TsTitleBar* bar = item->TitleBar();
  const std::int32_t state = item->State();
  TacItemAnimation* timer = item->Timer;
  if (timer == nullptr) {
    if (bar == nullptr || bar->Form() == nullptr || !bar->Form()->HandleAllocated()) return;
    timer = new TacItemAnimation(bar->Form());
    timer->Item = item;
    timer->FormHandle = bar->Form()->Handle();
    timer->Fade.SetIterations(iterations);
    item->Timer = timer;
    item->ExtForm = host;
    timer->StartAnimation(state, true);
    return;
  }
  if ((state == 1 && timer->Fade.CurrentState == 2) || state == 2) {
    // The pressed look comes over the one shown so far.
    timer->OldForm = std::move(timer->AForm);
    timer->NewBmp.reset();
  }
  // Only a showing fade moves the current state at this point.
  if (show) timer->Fade.CurrentState = state;
  timer->Fade.SetIterations(iterations);
  timer->Fade.Up = show;
  timer->Fade.TimerOn = true;
  timer->SetEnabled(true);
  item->ExtForm = host;
  timer->StartAnimation(state, true);
  // For state 2 the level is set to its end value after the start.
  if (state == 2) timer->Fade.CurrentLevel = iterations;
}

// An item keeps at most one hint. With plain hints the window is kept in HintWnd for HideItemHint
// to close. Any other hint class shows ItemHintDrop pixels below the pointer, and its window is
// not kept.
void ShowItemHint(TacTitleBarItem* item) {
  if (item == nullptr || item->HintWnd != nullptr) return;
  const TPoint p = GetMousePosition();
  // A window of the alpha hints stays theirs.
  const bool plain = DefaultAlphaHints == nullptr || !DefaultAlphaHints->Active();
  if (plain && Application->HintWindowClass() == THintWindow::StaticClass()) {
    item->HintWnd.reset(ShowHintAt(item->Hint(), {p.X, p.Y, p.X, p.Y}));
    return;
  }
  ShowHintAt(item->Hint(), {p.X, p.Y + ItemHintDrop, p.X, p.Y + ItemHintDrop});
}

void HideItemHint(TacTitleBarItem* item) {
  if (item != nullptr) item->HintWnd.reset();
}
