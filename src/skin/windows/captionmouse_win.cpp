// The mouse on a skinned form's caption: the hit test the system asks for, the hot button under
// the mouse, presses and releases of the caption buttons turned into system commands and button
// events, and the system menu from the icon or a right click. A release does nothing unless the
// same element was pressed.
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/system_win.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

// Codes from this base upward index the form's user title buttons. The press and release handlers
// subtract it and check the result against the button count, so code 1003 means title button 3.
constexpr std::int32_t MouseUserButtons = 1000;
// Base of the title-bar item codes. MouseHotCode accepts up to 100 above it. A mouse leave keeps
// the hot element when the current code is at or above this base and a border window exists.
constexpr std::int32_t MouseTitleItems = 2000;

// Unpacks the screen point that LParam carries in a non-client mouse message.
TPoint MouseMessagePoint(const TMessage& message) {
  return {LParamX(message.LParam), LParamY(message.LParam)};
}

// Half-open test: the right and bottom edges lie outside. For the rect (10,0,30,20), X 29 hits and
// X 30 misses.
bool MouseRectContains(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The codes that make an element hot: the caption buttons, the menu line's MDI buttons, user
// title buttons and title-bar items.
bool MouseHotCode(std::int32_t code) {
  // Every range is inclusive: 101 to 103, and base to base+100 for both user buttons and title
  // items. So code 1100 is hot and 1101 is not.
  return code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP ||
         (code >= 101 && code <= 103) ||
         (code >= MouseUserButtons && code <= MouseUserButtons + 100) ||
         (code >= MouseTitleItems && code <= MouseTitleItems + 100);
}

}  // namespace

// Sends the mouse messages this file handles to their handlers and returns true. It returns false
// for any other message, so the caller processes that message itself.
bool TsSkinProvider::MouseRow(TMessage& message) {
  switch (message.Msg) {
    case WM_NCHITTEST:
      AC_WMNCHitTest(message);
      return true;
    case WM_NCMOUSEMOVE:
      AC_WMNCMouseMove(message);
      return true;
    case WM_NCLBUTTONDOWN:
      AC_WMNCLButtonDown(message);
      return true;
    case WM_NCLBUTTONUP:
    // A client-area release goes to the non-client handler too, so a caption press still ends when
    // the mouse is released over the client area.
    case WM_LBUTTONUP:
      AC_WMNCLButtonUp(message);
      return true;
    case WM_NCRBUTTONDOWN:
      AC_WMNCRButtonDown(message);
      return true;
    case WM_NCRBUTTONUP:
      AC_WMNCRButtonUp(message);
      return true;
    case WM_MOUSEMOVE:
      // Over the client area the previous procedure runs first. Then the caption drops its hot
      // element, and outside design time the manager's active control is cleared.
      CallPrevious(message);
      SetHotHT(0, true);
      if (TsSkinManager* manager = TsSkinManager::DefaultManager();
          manager != nullptr && !manager->ComponentState().Contains(csDesigning))
        manager->SetActiveControl(nullptr);
      return true;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      // A hot title-bar item of a border window keeps its look: the border window took the mouse.
      if (!(CurrentHT >= MouseTitleItems && BorderForm != nullptr)) {
        // Passes -1 here, as AC_CMMouseEnter does, instead of the 0 used elsewhere. Clearing
        // biClicked means a release after re-entry finds no press.
        SetHotHT(-1, true);
        biClicked = false;
      }
      CallPrevious(message);
      return true;
    case CM_MOUSEENTER:
      AC_CMMouseEnter(message);
      return true;
    default:
      return false;
  }
}

// Returns the window-coordinate top-left of the skin's bottom-right grip. It returns nothing when
// there is no manager, when the grip is neither visible nor covering the form's scroll corner at
// p, or when the skin's grip image index is invalid. The position comes from the frame inputs, the
// cached image's size (if a cache exists) and the grip mask's size.
std::optional<TPoint> TsSkinProvider::GripHitCorner(TPoint p) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || (!GripVisible() && !InFormScrollsCorner(p))) return std::nullopt;
  const std::int32_t grip = manager->ConstData.GripRightBottom;
  if (!manager->IsValidImgIndex(grip)) return std::nullopt;
  const TPoint size = GetMaskSize(manager->ma[static_cast<std::size_t>(grip)]);
  const TBitmap* cache = FCommonData->FCacheBmp.get();
  std::optional<TSize> cacheSize;
  if (cache != nullptr) cacheSize = TSize{cache->Width(), cache->Height()};
  const TacFrameInputs in = FrameInputs();
  TPoint corner = GripPosition(in, cacheSize, {size.X, size.Y});
  if (BorderForm != nullptr) {
    // The cache holds the border window's image; the form window lies inside it.
    const TRect shadow = FrameShadowSize(in);
    corner.X -= ExtraBorderWidth(in) + shadow.Left;
    corner.Y -= ExtraCaptionHeight(in) + shadow.Top;
  }
  return corner;
}

// Answers WM_NCHITTEST with the skin's own code for buttons and other skin elements. For frame,
// caption, menu, client and no-where codes it defers to the previous procedure, except that a
// point past the grip corner reports HTBOTTOMRIGHT so the grip resizes the form.
void TsSkinProvider::AC_WMNCHitTest(TMessage& message) {
  // Without a caption, or when the skin does not draw the non-client area, the system's hit test
  // stands unchanged.
  if (CaptionHeight(true) == 0 || !FDrawNonClientArea) {
    CallPrevious(message);
    return;
  }
  const TPoint screen = MouseMessagePoint(message);
  const std::int32_t code = HitTest(screen);
  // For an MDI child, hovering over one of the three caption buttons refreshes the system menu's
  // style.
  if ((code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE) &&
      Form->FormStyle() == fsMDIChild)
    UpdateSysMenuStyle(true);
  // HTLEFT through HTBOTTOMRIGHT are the contiguous sizing-border codes.
  const bool frameOrClient = code == HTNOWHERE || code == HTCLIENT || code == HTCAPTION ||
                             code == HTMENU || (code >= HTLEFT && code <= HTBOTTOMRIGHT);
  if (!frameOrClient) {
    message.Result = code;
    return;
  }
  // The system's frame decides borders and caption; only the skin's grip reaches into the
  // client area.
  const TPoint p = ScreenToWindow(screen.X, screen.Y);
  if (const std::optional<TPoint> grip = GripHitCorner(p)) {
    // The point must lie strictly past the corner on both axes; a point on the corner's own row or
    // column is not in the grip.
    if (p.X > grip->X && p.Y > grip->Y) {
      message.Result = HTBOTTOMRIGHT;
      return;
    }
  }
  CallPrevious(message);
}

// Makes the hot element follow the mouse over the frame. A disabled form ignores the move.
// Otherwise the form becomes the manager's active control, and the skin's hit code replaces
// WParam, so the previous procedure sees that code when it is called.
void TsSkinProvider::AC_WMNCMouseMove(TMessage& message) {
  if (!Form->Enabled()) return;
  if (TsSkinManager* manager = FCommonData->ReadSkinManager())
    manager->SetActiveControl(Form->Handle());
  const std::int32_t code = HitTest(MouseMessagePoint(message));
  message.WParam = static_cast<WPARAM>(code);
  // A hot element is handled here alone; the previous procedure is not called for it.
  if (MouseHotCode(code)) {
    SetHotHT(code, true);
    return;
  }
  SetHotHT(0, true);
  CallPrevious(message);
}

// The system menu below the icon, after a click on it.
void TsSkinProvider::DropSysMenuBelowIcon(TMessage& message) {
  // Result is cleared first, so a nonzero Result after the previous procedure means that procedure
  // handled the click, and no menu is dropped.
  message.Result = 0;
  CallPrevious(message);
  if (message.Result != 0) return;
  SetHotHT(0, true);
  biClicked = false;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !manager->SkinnedPopups()) {
    // The click's own messages settle before the system's menu loop takes the mouse.
    WaitWithMessages(200);
    // A form that began updating during the wait gets no menu.
    if (FCommonData->ReadUpdating()) return;
  }
  HWND wnd = Form->Handle();
  const TPoint origin = FormLeftTop();
  const TacFrameInputs in = FrameInputs();
  // An MDI child drops its menu below the caption from the form's top-left, raised by 16 when the
  // child is minimized. With a 22-pixel caption that is origin.Y + 26, or origin.Y + 10 when
  // iconic.
  if (Form->FormStyle() == fsMDIChild && MDIParentProvider != nullptr) {
    const std::int32_t caption = FDrawNonClientArea ? StdCaptionHeight(in) : CaptionHeight(true);
    DropSysMenu(origin.X, origin.Y + caption + 4 - (::IsIconic(wnd) ? 16 : 0));
    return;
  }
  // Any other form drops the menu right of its left border, below the top border, the icon's
  // height and the plain border width.
  DropSysMenu(WindowBorderWidth(wnd, BorderForm, !FDrawNonClientArea) + origin.X,
              origin.Y + BorderHeight(true) + (FIconRect.Bottom - FIconRect.Top) +
                  PlainBorderWidth(in, false));
}

// Handles a left press on the frame. Caption, MDI and user title buttons and title items are only
// marked pressed here and act on release, and the icon drops the system menu. Any other press goes
// to the previous procedure, or starts a blended drag when that is enabled.
void TsSkinProvider::AC_WMNCLButtonDown(TMessage& message) {
  if (!FDrawNonClientArea || ApplicationTerminating()) {
    if (message.WParam == HTSYSMENU)
      DropSysMenuBelowIcon(message);
    else
      CallPrevious(message);
    return;
  }
  // The popup controller's forms are all closed before the press acts.
  if (PopupController != nullptr) PopupController->KillAllForms(nullptr);
  auto* border = dynamic_cast<TacBorderForm*>(BorderForm);
  if (border != nullptr && message.WParam == HTOBJECT) {
    CallPrevious(message);
    return;
  }
  // A press the border window forwards as HTTRANSPARENT is hit-tested again by the border window
  // to get the element's real code.
  if (border != nullptr && static_cast<std::int32_t>(message.WParam) == HTTRANSPARENT)
    message.WParam = static_cast<WPARAM>(border->Ex_WMNCHitTest(message));
  const auto code = static_cast<std::int32_t>(message.WParam);
  switch (code) {
    case HTSYSMENU:
      DropSysMenuBelowIcon(message);
      return;
    case HTMENU:
      CallPrevious(message);
      return;
    case MDIMinimizeCode:
      // A maximized child that may not be minimized or restored keeps its buttons unpressed.
      if (MDIChildProvider != nullptr && MDIChildProvider->SystemMenu != nullptr &&
          (!MDIChildProvider->SystemMenu->EnabledMin() ||
           !MDIChildProvider->SystemMenu->EnabledRestore()))
        return;
      // An MDI minimize that is allowed is marked pressed like the other buttons.
      [[fallthrough]];
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case MDICloseCode:
    case MDIRestoreCode:
      SetPressedHT(code);
      // PressedCode takes CurrentHT here, not code, so the release is compared with whatever
      // element is current after SetPressedHT.
      PressedCode = CurrentHT;
      return;
    default:
      break;
  }
  // Code 1002 gives user 2, which is valid only with at least three title buttons. Codes below the
  // base give negative values and fall through.
  const std::int32_t user = code - MouseUserButtons;
  if (user >= 0 && user < FTitleButtons->Count()) {
    SetPressedHT(code);
    PressedCode = code;
    const TPoint p = MouseMessagePoint(message);
    FTitleButtons->Items(user)->DoMouseDown(mbLeft, {}, p.X, p.Y);
    return;
  }
  // TitleItemPress returns true when a title item claimed the press.
  if (TitleItemPress(code, MouseMessagePoint(message))) {
    PressedCode = code;
    return;
  }
  HWND wnd = Form->Handle();
  const bool iconic = ::IsIconic(wnd) != FALSE;
  if (iconic) Form->Perform(WM_SYSCOMMAND, 0xF012, 0);  // moved by the caption
  SetHotHT(0, true);
  // On a maximized form, a press within the top border and caption band goes straight to the
  // previous procedure, and an inactive form that is enabled and focusable gets the focus. A lower
  // press goes on to the drag checks.
  if (Form->WindowState() == wsMaximized) {
    const TPoint p = ScreenToWindow(LParamX(message.LParam), LParamY(message.LParam));
    if (p.Y <= PlainBorderWidth(FrameInputs(), true) + CaptionHeight(true)) {
      CallPrevious(message);
      if (!FormActive && Form->Enabled() && Form->CanFocus()) Form->SetFocus();
      return;
    }
  }
  BOOL fullDrag = FALSE;
  ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
  // A blended move starts only with full-window dragging on. It also needs a caption press on a
  // form that is neither an MDI child nor minimized, the manager's blend-on-moving active with a
  // blend value below 255, and the provider's permission.
  if (fullDrag) {
    UpdateGluedForms();
    TsSkinManager* manager = FCommonData->ReadSkinManager();
    if (code == HTCAPTION && Form->FormStyle() != fsMDIChild && !iconic && manager != nullptr &&
        manager->AnimEffects()->BlendOnMoving->FActive &&
        manager->AnimEffects()->BlendOnMoving->BlendValue != 255 && FAllowBlendOnMoving) {
      ActivateForDrag();
      return;
    }
  }
  CallPrevious(message);
}

// Marks the form active, with its background to be redrawn, only when it was not already active.
// It then focuses the form if it can and starts the blended move.
void TsSkinProvider::ActivateForDrag() {
  if (!FormActive) {
    FormActive = true;
    FCommonData->BGChanged = true;
  }
  if (Form->CanFocus()) ::SetFocus(Form->Handle());
  StartBlendMove(*this, true);
}

// The point of a release in the coordinates the caption buttons are laid out in.
TPoint TsSkinProvider::ReleasePoint(const TMessage& message) {
  const TPoint screen = MouseMessagePoint(message);
  // With a border window whose form has a handle, the point is taken relative to that window's
  // rectangle, where the buttons are laid out. Otherwise it is taken relative to the form's
  // window.
  if (BorderForm != nullptr && BorderForm->AForm != nullptr &&
      BorderForm->AForm->HandleAllocated()) {
    RECT r{};
    ::GetWindowRect(BorderForm->AForm->Handle(), &r);
    return {screen.X - r.left, screen.Y - r.top};
  }
  return ScreenToWindow(screen.X, screen.Y);
}

// Handles a left release. A press from AC_WMNCLButtonDown acts only while biClicked is set and
// PressedCode equals this release's code. PressedCode is cleared on every release, so a second
// release cannot act again.
void TsSkinProvider::AC_WMNCLButtonUp(TMessage& message) {
  if (!FDrawNonClientArea || !Form->Enabled()) {
    CallPrevious(message);
    return;
  }
  auto* border = dynamic_cast<TacBorderForm*>(BorderForm);
  // A client release carries key flags, not a hit code: it only ends a press.
  std::int32_t code =
      message.Msg == WM_LBUTTONUP ? HTCLIENT : static_cast<std::int32_t>(message.WParam);
  if (border != nullptr && code == HTTRANSPARENT) code = border->Ex_WMNCHitTest(message);
  HWND wnd = Form->Handle();
  // Only the element that was pressed acts on its release, wherever the mouse went meanwhile.
  const bool pressed = biClicked && PressedCode == code;
  PressedCode = 0;
  switch (code) {
    case HTMINBUTTON: {
      // The minimize button also needs the release point inside its rectangle.
      if (!pressed || !MouseRectContains(ButtonMin.cpRect, ReleasePoint(message))) break;
      SetHotHT(0, true);
      biClicked = false;
      // The application's main form is always minimized, with SkipAnimation set for that call
      // only. Any other form is restored when it is already minimized.
      if (Application != nullptr && Application->MainForm() == Form) {
        SkipAnimation = true;
        ::SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        SkipAnimation = false;
      } else {
        ::SendMessageW(wnd, WM_SYSCOMMAND, ::IsIconic(wnd) ? SC_RESTORE : SC_MINIMIZE, 0);
      }
      FCommonData->BGChanged = true;
      return;
    }
    case HTMAXBUTTON: {
      if (SystemMenu == nullptr) break;
      const bool maximized = Form->WindowState() == wsMaximized;
      // When neither maximize nor restore is allowed (restore counts only on a maximized form),
      // the release clears the press and does nothing, matched or not.
      if (!SystemMenu->EnabledMax() && (!maximized || !SystemMenu->EnabledRestore())) {
        biClicked = false;
        return;
      }
      if (!pressed) break;
      SetHotHT(0, true);
      RgnChanged = true;
      // An MDI child's MDIChildProvider is cleared before the state changes.
      if (Form->FormStyle() == fsMDIChild) MDIChildProvider = nullptr;
      ::SendMessageW(wnd, WM_SYSCOMMAND, maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
      // The system menu's items are refreshed after the state change.
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
      biClicked = false;
      return;
    }
    case HTCLOSE:
      if (SystemMenu == nullptr || !SystemMenu->EnabledClose() || !pressed) {
        biClicked = false;  // a press elsewhere ends here without acting
        return;
      }
      // The close button's state and the press are cleared before SC_CLOSE, because the form may
      // be gone once the command returns.
      ButtonClose.cpState = 0;
      biClicked = false;
      ::SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      // A form that stayed (its close was refused, or it only hid) loses the hot look.
      if (::IsWindow(wnd) && ::IsWindowVisible(wnd)) {
        KillAnimations();
        SetHotHT(0, true);
      }
      return;
    case HTHELP:
      if (!pressed) break;
      ::SendMessageW(wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
      SetHotHT(0, true);
      if (SystemMenu != nullptr) SystemMenu->UpdateItems(false);
      biClicked = false;
      // The frame is repainted after the help command so the button's look follows the cleared
      // state.
      Form->Perform(WM_NCPAINT, 0, 0);
      return;
    case MDICloseCode:
    case MDIRestoreCode:
    case MDIMinimizeCode:
      if (pressed) MDIButtonRelease(code);
      biClicked = false;
      return;
    default: {
      const std::int32_t user = code - MouseUserButtons;
      if (user >= 0 && user < FTitleButtons->Count()) {
        if (pressed) {
          const TPoint p = MouseMessagePoint(message);
          FTitleButtons->Items(user)->DoMouseUp(mbLeft, {}, p.X, p.Y);
        }
        biClicked = false;
        SetHotHT(0, true);
        return;
      }
      // A title item that claims a matched release ends the handling here, which skips the reset
      // at the end.
      if (pressed && TitleItemRelease(code, MouseMessagePoint(message))) return;
      // On a minimized MDI child, any other release drops the system menu at the cursor, shifted
      // right by the form's left edge.
      if (::IsIconic(wnd) && Form->FormStyle() == fsMDIChild && MDIParentProvider != nullptr) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        DropSysMenu(FormLeftTop().X + cursor.x, cursor.y);
      } else {
        CallPrevious(message);
      }
      break;
    }
  }
  // A release that matched no press, or ended one elsewhere.
  if (code == HTMINBUTTON || code == HTMAXBUTTON) CallPrevious(message);
  biClicked = false;
  SetHotHT(0, true);
}

// A right press on the caption, the icon or a title item that claims it is only recorded here; the
// menu appears on release.
void TsSkinProvider::AC_WMNCRButtonDown(TMessage& message) {
  if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU ||
      TitleItemRightPress(static_cast<std::int32_t>(message.WParam),
                          MouseMessagePoint(message))) {
    RightPressed = true;
    return;
  }
  CallPrevious(message);
}

void TsSkinProvider::AC_WMNCRButtonUp(TMessage& message) {
  // A borderless form passes the release straight through but still clears RightPressed.
  if (Form->BorderStyle() == bsNone) {
    CallPrevious(message);
    RightPressed = false;
    return;
  }
  auto* border = dynamic_cast<TacBorderForm*>(BorderForm);
  // HTTRANSPARENT releases take the border window's code, all others the skin's hit test. Either
  // code replaces WParam.
  const std::int32_t code = border != nullptr && static_cast<std::int32_t>(message.WParam) ==
                                                     HTTRANSPARENT
                                ? border->Ex_WMNCHitTest(message)
                                : HitTest(MouseMessagePoint(message));
  message.WParam = static_cast<WPARAM>(code);
  // Title items see every right release, whatever its code.
  TitleItemRightRelease(code, MouseMessagePoint(message));
  // The menu drops at the release point only when a right press on the caption or icon was
  // recorded first.
  if ((code == HTCAPTION || code == HTSYSMENU) && RightPressed) {
    SetHotHT(0, true);
    biClicked = false;
    const TPoint p = MouseMessagePoint(message);
    DropSysMenu(p.X, p.Y);
  }
  RightPressed = false;
}

// A form with a border window loses its hot element on entry, and the press flag is always
// cleared. Once its handle exists the form becomes the manager's active control. Its border window
// rebuilds a pending region unless the form is being sized.
void TsSkinProvider::AC_CMMouseEnter(TMessage& message) {
  if (BorderForm != nullptr) SetHotHT(-1, true);
  biClicked = false;
  CallPrevious(message);
  if (TsSkinManager* manager = FCommonData->ReadSkinManager();
      manager != nullptr && Form->HandleAllocated())
    manager->SetActiveControl(Form->Handle());
  auto* border = dynamic_cast<TacBorderForm*>(BorderForm);
  if (border != nullptr && border->ResetRgn && (FFormState & FS_SIZING) == 0) border->UpdateRgn();
}
