// The border window's input: what lies under the mouse, and the owner's own non-client messages
// made of what reaches the border window.
#include "skin/windows/borderform_win.h"

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titlebar_win.h"
#include "ui/application.h"
#include "ui/forms.h"

namespace {

// Gives the border window's top-left in screen coordinates. It gives (0,0) when there is no form
// or no handle, so subtracting it then leaves a point unchanged.
TPoint BorderWindowOrigin(TacGlowForm* wnd) {
  RECT r{};
  if (wnd != nullptr && wnd->HandleAllocated()) ::GetWindowRect(wnd->Handle(), &r);
  return {r.left, r.top};
}

// Gives the cursor in screen coordinates. If GetCursorPos fails, the zero-initialised point comes
// back as (0,0).
TPoint MousePosition() {
  POINT p{};
  ::GetCursorPos(&p);
  return {p.x, p.y};
}

// Packs a point the way a mouse message's lParam does. Each coordinate is cut to a signed 16-bit
// value first, so negative screen positions survive: X = -5 becomes 0xFFFB in the low word, which
// LParamX reads back as -5.
LPARAM PointParam(TPoint p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.X)),
                    static_cast<WORD>(static_cast<short>(p.Y)));
}

// Maps frame hit codes to stock cursors, with opposite corners sharing one diagonal cursor. Any
// other code gives nullptr, and the caller then leaves the cursor to the old window procedure.
LPCWSTR CursorOfHitCode(std::int32_t code) {
  switch (code) {
    case HTCAPTION:
    case HTMENU:
      return IDC_ARROW;
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return nullptr;
  }
}

}  // namespace

// Copies the skin's extended-border settings out of the manager's common data. Without skin data
// or a manager, the result is a default-constructed TacExBorderSkin. The brace list relies on the
// struct's field order.
TacExBorderSkin TacBorderForm::SkinValues() {
  TacExBorderSkin skin;
  TsSkinManager* manager = SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
  if (manager == nullptr) return skin;
  const TsSkinData& s = manager->CommonSkinData;
  skin = {s.ExDrawMode,   s.ExBorderWidth, s.ExContentOffs, s.ExShadowOffs,
          s.ExShadowOffsT, s.ExShadowOffsR, s.ExShadowOffsB};
  return skin;
}

// Takes one snapshot of everything BorderHitTest needs: sizes, the owner's live styles and state,
// caption and menu heights, caption buttons, title items and the grip. It is rebuilt on every hit
// test, so it always matches the owner's current state.
TacBorderHitInputs TacBorderForm::HitInputs() {
  const HWND owner = OwnerHandle();
  const LONG_PTR style = ::GetWindowLongPtrW(owner, GWL_STYLE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(owner, GWL_EXSTYLE);
  TacBorderHitInputs in;
  in.Size = BorderSize();
  in.Shadow = ShadowSize();
  in.Skin = SkinValues();
  in.OwnerDisabled = !::IsWindowEnabled(owner);
  in.Maximized = ::IsZoomed(owner) != FALSE;
  in.ThickFrame = (style & WS_THICKFRAME) != 0;
  in.WindowBorderWidth = ::WindowBorderWidth(owner, this, false);
  const TacFrameInputs frame = FrameInputs();
  in.PlainBorderWidth = ::PlainBorderWidth(frame, true);
  in.CaptionHeight = CaptionHeight(true);
  in.MenuHeight = MenuHeight();
  TacCaptionButtons& b = in.Buttons;
  b.ContextHelp = (exStyle & WS_EX_CONTEXTHELP) != 0;
  b.Iconic = ::IsIconic(owner) != FALSE;
  // With no provider or form the frame is tested as a dialog without a system menu. The button
  // rects, title items and grip then stay at their defaults.
  if (sp == nullptr || sp->Form == nullptr) {
    b.Dialog = true;
    b.HasSystemMenu = false;
    return in;
  }
  TCustomForm& form = *sp->Form;
  TsSystemMenu* menu = sp->SystemMenu;
  // The system-menu buttons count only when the provider has a menu and the form's border icons
  // include it. With no menu, the shown and enabled flags keep their defaults.
  b.HasSystemMenu = menu != nullptr && form.BorderIcons().Contains(biSystemMenu);
  if (menu != nullptr) {
    b.MaxShown = menu->VisibleMax();
    b.MinShown = menu->VisibleMin();
    b.CloseEnabled = menu->EnabledClose();
    b.MaxEnabled = menu->EnabledMax();
    b.RestoreEnabled = menu->EnabledRestore();
    b.MinEnabled = menu->EnabledMin();
  }
  b.HelpShown = form.BorderIcons().Contains(biHelp);
  b.Close = sp->ButtonClose.cpRect;
  b.Max = sp->ButtonMax.cpRect;
  b.Min = sp->ButtonMin.cpRect;
  b.Help = sp->ButtonHelp.cpRect;
  if (TsTitleButtons* buttons = sp->TitleButtons())
    for (int i = 0; i < buttons->Count(); ++i) {
      TsTitleButton& t = *buttons->Items(i);
      // The last field is false, so a title button is never marked as a pressed tab.
      b.TitleButtons.push_back({t.Data.cpRect, t.Visible(), t.Enabled(), false});
    }
  if (TsTitleBar* bar = sp->TitleBar())
    for (int i = 0; i < bar->Items()->Count(); ++i) {
      const TacTitleBarItem& t = *bar->Items()->Items(i);
      // Spacing and info items are still listed, keeping their positions in the list, but they are
      // marked invisible so the hit test does not treat them as targets. Only a tab that is down
      // sets the last flag.
      const bool field = t.Style() == bsSpacing || t.Style() == bsInfo;
      b.Items.push_back({t.Rect, t.Visible() && !field, t.Enabled(), t.Style() == bsTab && t.Down()});
    }
  TsSkinManager* manager = SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
  // The grip shows only in right-bottom grip mode on a sizeable owner that is not maximized.
  in.GripShown = sp->GripMode() == gmRightBottom && !in.Maximized && in.ThickFrame;
  // GripElement and GripTopLeft are set whenever the skin has a valid grip image, whatever
  // GripShown is. The cache size goes to GripPosition only when the frame cache bitmap exists;
  // otherwise it gets an empty optional.
  if (manager != nullptr && manager->IsValidImgIndex(manager->ConstData.GripRightBottom)) {
    const TsMaskData& grip = manager->ma[static_cast<std::size_t>(manager->ConstData.GripRightBottom)];
    in.GripElement = true;
    std::optional<TSize> cache;
    if (SkinData->FCacheBmp) cache = TSize{SkinData->FCacheBmp->Width(), SkinData->FCacheBmp->Height()};
    in.GripTopLeft = GripPosition(frame, cache, {grip.Width, grip.Height});
  }
  return in;
}

// The provider's OnExtHitTest handler answers first: Result is zeroed, and any nonzero code it
// sets is returned as it is. Otherwise the screen point is made relative to the border window and
// tested. For example, with the window at (100,50) and the mouse at (130,60), the point tested is
// (30,10).
std::int32_t TacBorderForm::Ex_WMNCHitTest(TMessage& message) {
  if (sp != nullptr) {
    message.Result = 0;
    if (sp->OnExtHitTest) sp->OnExtHitTest(message);
    if (message.Result != 0) return static_cast<std::int32_t>(message.Result);
  }
  const TPoint origin = BorderWindowOrigin(AForm);
  const TPoint p{LParamX(message.LParam) - origin.X, LParamY(message.LParam) - origin.Y};
  return BorderHitTest(HitInputs(), p);
}

// Returns true when the point lies in the shadow margin rather than on the frame. It is always
// false during a blend move or without an active skin. UpdateRgn runs first so the shape matches
// the current size.
bool TacBorderForm::MouseAboveTheShadow(const TMessage& message) {
  if ((FormState() & FS_BLENDMOVING) != 0) return false;
  UpdateRgn();
  if (SkinData == nullptr || AForm == nullptr) return false;
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr || !manager->CommonSkinData.Active) return false;
  TPoint p{LParamX(message.LParam), LParamY(message.LParam)};
  // The client mouse messages carry window coordinates already (the window has no frame).
  if (message.Msg < WM_MOUSEMOVE || message.Msg > WM_MBUTTONDBLCLK) {
    // Non-client messages, WM_NCHITTEST and the message that Ex_WMSetCursor builds all carry
    // screen coordinates, so they are shifted by the window origin.
    const TPoint origin = BorderWindowOrigin(AForm);
    p = {p.X - origin.X, p.Y - origin.Y};
  }
  const HWND owner = OwnerHandle();
  if (!PointAboveTheShadow(BorderSize(), ShadowSize(), SkinValues(),
                           owner != nullptr && ::IsZoomed(owner), p))
    return false;
  if (sp != nullptr) sp->SetHotHT(-1, true);  // the mouse left the frame for the shadow
  return true;
}

// WM_SETCURSOR carries no position, so a WM_NCHITTEST at the current cursor is built and tested.
// It returns false over the shadow or for codes without a sizing cursor, and the caller then falls
// back to the old procedure.
bool TacBorderForm::Ex_WMSetCursor() {
  TMessage hit{WM_NCHITTEST, 0, PointParam(MousePosition()), 0};
  const std::int32_t code = Ex_WMNCHitTest(hit);
  if (MouseAboveTheShadow(hit)) return false;
  LPCWSTR cursor = CursorOfHitCode(code);
  if (cursor == nullptr) return false;
  ::SetCursor(::LoadCursorW(nullptr, cursor));
  return true;
}

// Hands the message to the procedure the border window had before BorderProc. Result is left
// untouched when there is no form or no old procedure.
void TacBorderForm::CallOldProc(TMessage& message) {
  if (AForm == nullptr || OldBorderProc == nullptr) return;
  message.Result = ::CallWindowProcW(OldBorderProc, AForm->Handle(), message.Msg, message.WParam,
                                     message.LParam);
}

// The new region starts from MakeRgn(0, 0). If that yields nothing, it starts from the whole
// window's rectangle.
void TacBorderForm::PassOnAboveTheShadow(TMessage& message) {
  // The pixel under the mouse leaves the region until the next mouse message on the frame, so
  // the following messages reach the window below.
  acInMouseMsg = true;
  HRGN region = MakeRgn(0, 0);
  if (region == nullptr) {
    const TSize size = BorderSize();
    region = ::CreateRectRgn(0, 0, size.cx, size.cy);
  }
  const std::int32_t x = LParamX(message.LParam);
  const std::int32_t y = LParamY(message.LParam);
  // Here lParam is already in window coordinates, which are region coordinates for this frameless
  // window. XOR with this one-pixel rectangle removes that pixel from the region.
  HRGN dot = ::CreateRectRgn(x, y, x + 1, y + 1);
  ::CombineRgn(region, region, dot, RGN_XOR);
  ::DeleteObject(dot);
  // For a modal form the new region is discarded and the current one kept. Otherwise SetWindowRgn
  // takes ownership of it, so it is not deleted here; FALSE skips the redraw.
  if (sp != nullptr && sp->Form != nullptr && sp->Form->FormState().Contains(fsModal))
    ::DeleteObject(region);
  else
    ::SetWindowRgn(AForm->Handle(), region, FALSE);
  // ResetRgn asks the later region update to rebuild the full shape.
  ResetRgn = true;
  acInMouseMsg = false;
}

// Restores a maximized form once the caption drag has gone far enough. An empty result from
// DraggedRestorePosition means not yet, and nothing changes. The form is centred on the mouse:
// with the mouse at X 700 and a width of 400, Left becomes 500.
void TacBorderForm::DragMaximized() {
  TCustomForm& form = *sp->Form;
  const TPoint mouse = MousePosition();
  const std::optional<TPoint> at = DraggedRestorePosition(LastMousePos, mouse, form.Width());
  if (!at) return;
  ExBorderShowing = true;
  form.SetWindowState(wsNormal);
  form.SetBounds(mouse.X - form.Width() / 2, at->Y, form.Width(), form.Height());
  ExBorderShowing = false;
  // The drag goes on as a caption drag of the restored form.
  TMessage press{WM_NCLBUTTONDOWN, HTCAPTION, PointParam(mouse), 0};
  // MaxMoving is cleared only after this press, because the press handler passes its own wParam
  // (HTCAPTION) to the owner only while MaxMoving is set; otherwise it sends -1.
  BorderProc(press);
  MaxMoving = false;
}

// True when blend-on-moving is active and either desktop composition is off, or the blend value is
// below fully opaque (255) and the provider allows it. It is false for a minimized owner or
// without a manager or provider.
bool TacBorderForm::BlendsWhileMoving() {
  TsSkinManager* manager = SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
  if (manager == nullptr || sp == nullptr || ::IsIconic(OwnerHandle())) return false;
  const TacBlendOnMoving& blend = *manager->AnimEffects()->BlendOnMoving;
  return blend.FActive &&
         (!CompositionEnabled() || (blend.BlendValue != 255 && sp->AllowBlendOnMoving()));
}

// Dialogs check only whether the effect is active; composition, opacity and provider permission do
// not matter.
bool TacBorderForm::DialogBlendsWhileMoving() {
  TsSkinManager* manager = SkinData != nullptr ? SkinData->ReadSkinManager() : nullptr;
  return manager != nullptr && manager->AnimEffects()->BlendOnMoving->FActive;
}

void TacBorderForm::SnapDraggedPosition(WINDOWPOS& pos) {
  const HWND owner = OwnerHandle();
  // Snapping is skipped when it is off, when the owner is maximized, when the move is not
  // requested, or when the position is (0,0).
  if (!sp->ScreenSnap() || ::IsZoomed(owner) || (pos.flags & SWP_NOMOVE) != 0 ||
      (pos.x == 0 && pos.y == 0))
    return;
  // The border window's place turned into the form frame's, snapped, and turned back.
  const TacFrameInputs in = FrameInputs();
  const TacExBorderSkin skin = SkinValues();
  const TRect s = ShadowSize();
  // In draw mode 0 the frame starts after the shadow plus the extra border; in other modes it
  // starts at the content offset plus the extra border. For example, with a shadow left of 10 and
  // an extra border of 4, dx is 14: pos.x 86 becomes 100 for snapping and goes back as 100 - 14.
  const std::int32_t dx = skin.DrawMode == 0 ? s.Left + ::ExtraBorderWidth(in)
                                             : ::ExtraBorderWidth(in) + skin.ContentOffs;
  const std::int32_t dy = skin.DrawMode == 0 ? s.Top + ::ExtraCaptionHeight(in)
                                             : ::ExtraCaptionHeight(in) + skin.ContentOffs;
  std::int32_t x = pos.x + dx;
  std::int32_t y = pos.y + dy;
  sp->SnapPosition(x, y);
  pos.x = x - dx;
  pos.y = y - dy;
}

// A double-click on a side edge toggles stretching the form across the work area along that axis,
// and only for sizeable forms. ToggleStretch gives the new place and the values to remember for
// undoing the stretch, kept in the Stored* fields.
void TacBorderForm::StretchByDoubleClick(std::int32_t code) {
  TCustomForm& form = *sp->Form;
  if (form.BorderStyle() != bsSizeable) return;
  const TRect work = GetFormWorkArea(&form);
  const TacFrameInputs in = FrameInputs();
  const std::int32_t extraWidth = ::ExtraBorderWidth(in);
  if (code == HTLEFT || code == HTRIGHT) {
    TacStretch now{form.Left(), form.Width(), (FormState() & FS_MAXWIDTH) != 0, StoredLeft,
                   StoredWidth};
    const TacStretch next =
        ToggleStretch(now, work.Left, work.Right - work.Left, extraWidth, extraWidth);
    StoredLeft = next.StoredPos;
    StoredWidth = next.StoredSize;
    // Marked once placed: the provider gives up a stretch that a move reaches while marked.
    sp->SetFormState(FormState() & ~FS_MAXWIDTH);
    form.SetBounds(next.Pos, form.Top(), next.Size, form.Height());
    if (next.Stretched) sp->SetFormState(FormState() | FS_MAXWIDTH);
  } else {
    TacStretch now{form.Top(), form.Height(), (FormState() & FS_MAXHEIGHT) != 0, StoredTop,
                   StoredHeight};
    // The vertical call passes the extra caption height where the horizontal one passes the extra
    // border width for its first edge.
    const TacStretch next = ToggleStretch(now, work.Top, work.Bottom - work.Top,
                                          ::ExtraCaptionHeight(in), extraWidth);
    StoredTop = next.StoredPos;
    StoredHeight = next.StoredSize;
    sp->SetFormState(FormState() & ~FS_MAXHEIGHT);
    form.SetBounds(form.Left(), next.Pos, form.Width(), next.Size);
    if (next.Stretched) sp->SetFormState(FormState() | FS_MAXHEIGHT);
  }
}

// The border window's procedure. It answers hit tests and cursor, activation, focus, move and show
// messages itself. Each non-client mouse message it lets through is sent on to the owner with its
// own hit code. Unlisted messages go to the old procedure.
void TacBorderForm::BorderProc(TMessage& message) {
  const HWND owner = OwnerHandle();
  auto forward = [&](WPARAM wParam) {
    // Keeps Msg and lParam and replaces only wParam, the hit code the owner sees.
    message.Result = ::SendMessageW(owner, message.Msg, wParam, message.LParam);
  };
  switch (message.Msg) {
    case WM_NCHITTEST:
      // Every frame point is non-client, so the mouse arrives as the WM_NC* messages below.
      if (MouseAboveTheShadow(message)) {
        CallOldProc(message);
        message.Result = HTTRANSPARENT;
      } else {
        CallOldProc(message);
        message.Result = HTOBJECT;
      }
      return;
    case WM_NCMOUSEMOVE: {
      const std::int32_t code = Ex_WMNCHitTest(message);
      // Result carries the code back to callers, such as DragMaximized's path and the hover logic
      // below.
      message.Result = code;
      // Codes 1000 to 2100 count as buttons too, besides the four standard caption-button codes.
      // Any other code clears the hot button with 0.
      const bool button = code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE ||
                          code == HTHELP || (code >= 1000 && code <= 2100);
      // The form's caption buttons lie under this window: their hover is tracked here.
      if (sp != nullptr) sp->SetHotHT(button ? code : 0, true);
      // A maximized form's drag waits here until the press has set MaxMoving; each move then
      // checks whether to restore.
      if (!button && MaxMoving && sp != nullptr && sp->Form != nullptr &&
          sp->Form->WindowState() == wsMaximized)
        DragMaximized();
      return;
    }
    case WM_NCLBUTTONDOWN: {
      // A press over the shadow is dropped. Any other press first closes all popup forms.
      if (MouseAboveTheShadow(message)) return;
      if (PopupController != nullptr) PopupController->KillAllForms(nullptr);
      ExBorderShowing = false;
      // Outside a maximized drag, the owner gets -1 instead of the real hit code.
      const WPARAM wParam = MaxMoving ? message.WParam : static_cast<WPARAM>(-1);
      const std::int32_t code = Ex_WMNCHitTest(message);
      if (code == HTSYSMENU) {
        forward(HTSYSMENU);
        return;
      }
      if (code == HTCAPTION && sp != nullptr && sp->Form != nullptr) {
        // Pressing a maximized caption only records the start point; the moves that follow decide
        // when to restore.
        if (sp->Form->WindowState() == wsMaximized) {
          MaxMoving = true;
          LastMousePos = MousePosition();
          return;
        }
        // A blend move takes over the drag completely, so nothing is sent to the owner.
        if (BlendsWhileMoving()) {
          StartBlendMove(*sp, true);
          return;
        }
      }
      if (code == HTCAPTION && Dialog != nullptr && DialogBlendsWhileMoving()) {
        StartMoveBlend(*Dialog);
        return;
      }
      forward(wParam);
      return;
    }
    case WM_NCLBUTTONUP:
      if (MouseAboveTheShadow(message)) return;
      // A release ends any pending maximized drag.
      MaxMoving = false;
      forward(static_cast<WPARAM>(-1));
      return;
    case WM_NCRBUTTONDOWN:
      if (MouseAboveTheShadow(message)) return;
      // A right press sends the real hit code, while a right release sends -1.
      forward(static_cast<WPARAM>(Ex_WMNCHitTest(message)));
      return;
    case WM_NCRBUTTONUP:
      if (MouseAboveTheShadow(message)) return;
      forward(static_cast<WPARAM>(-1));
      return;
    case WM_NCLBUTTONDBLCLK: {
      MaxMoving = false;
      const std::int32_t code = Ex_WMNCHitTest(message);
      // WParam is replaced by the hit code for later handlers; after a caption double-click it is
      // reset to 0.
      message.WParam = static_cast<WPARAM>(code);
      if (sp == nullptr || sp->Form == nullptr) return;
      TCustomForm& form = *sp->Form;
      if (code == HTCAPTION) {
        TsSystemMenu* menu = sp->SystemMenu;
        const bool iconic = ::IsIconic(owner) != FALSE;
        // The caption toggles size when the system menu allows maximize or restore, or when a
        // borderless top-level form is minimized.
        const bool sizing = (form.BorderIcons().Contains(biSystemMenu) && menu != nullptr &&
                             (menu->EnabledMax() || menu->EnabledRestore())) ||
                            (form.BorderStyle() == bsNone && form.Parent() == nullptr && iconic);
        if (sizing || iconic) {
          // Maximize only when the owner is neither zoomed nor minimized; otherwise restore. For
          // example, a minimized borderless form gets SC_RESTORE.
          const WPARAM command = sizing && !(::IsZoomed(owner) || iconic) ? SC_MAXIMIZE : SC_RESTORE;
          ::SendMessageW(owner, WM_SYSCOMMAND, command, 0);
          if (sp->SystemMenu != nullptr) sp->SystemMenu->UpdateItems(false);
        }
        message.WParam = 0;
      } else if (code == HTSYSMENU) {
        ::SendMessageW(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (code == HTLEFT || code == HTRIGHT || code == HTTOP || code == HTBOTTOM) {
        StretchByDoubleClick(code);
      } else {
        // Corners and all other codes go to the provider's title-item double-click with the raw
        // lParam point.
        sp->TitleItemDoubleClick(code, {LParamX(message.LParam), LParamY(message.LParam)});
      }
      return;
    }
    case WM_SETCURSOR:
      // While a title item is hot, the cursor is left alone and the message is not passed on.
      if (sp != nullptr && sp->TitleItemHot()) return;
      if (!Ex_WMSetCursor()) CallOldProc(message);
      return;
    case WM_MOUSEACTIVATE: {
      // The border window never activates itself. A click brings the owner to the foreground when
      // it is enabled: the form's Enabled if there is a provider, otherwise the owner window's
      // state.
      message.Result = MA_NOACTIVATE;
      const bool enabled = sp != nullptr ? sp->Form != nullptr && sp->Form->Enabled()
                                         : ::IsWindowEnabled(owner) != FALSE;
      if (enabled) ::SetForegroundWindow(owner);
      return;
    }
    case WM_SETFOCUS:
      if (sp != nullptr && sp->Form != nullptr && !BeingDestroyed(sp->Form) &&
          sp->Form->Visible() && sp->Form->CanFocus() && sp->Form->Enabled())
        sp->Form->SetFocus();
      return;
    case WM_WINDOWPOSCHANGING:
      if (sp != nullptr && (FormState() & FS_BLENDMOVING) != 0) {
        // During a blend move the snap is applied before the old procedure sees the position, and
        // LastTopLeft records where the window ends up.
        SnapDraggedPosition(*reinterpret_cast<WINDOWPOS*>(message.LParam));
        CallOldProc(message);
        LastTopLeft = BorderWindowOrigin(AForm);
        return;
      }
      CallOldProc(message);
      return;
    case WM_WINDOWPOSCHANGED:
      KillAnimations();
      CallOldProc(message);
      if (sp != nullptr && sp->Form != nullptr && !BeingDestroyed(sp) && AForm != nullptr) {
        // A minimized owner without a form timer and not animating minimization marks the
        // background changed and places the extended borders again.
        if (sp->FormTimer == nullptr && ::IsIconic(owner) &&
            (FormState() & FS_ANIMMINIMIZING) == 0 && SkinData != nullptr) {
          SkinData->BGChanged = true;
          UpdateExBordersPos(false, 255);
        }
        if (sp->Form->FormStyle() == fsStayOnTop && AForm != nullptr && AForm->HandleAllocated()) {
          // For stay-on-top forms the border goes to the top only for the active main form with
          // composition on; otherwise it goes directly below the owner in the z-order.
          const bool front = CompositionEnabled() && Application != nullptr &&
                             Application->MainForm() == sp->Form && ::GetActiveWindow() == owner;
          ::SetWindowPos(AForm->Handle(), front ? HWND_TOP : owner, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE |
                             SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        }
      }
      return;
    case WM_MOVE:
      if (sp != nullptr && (FormState() & FS_BLENDMOVING) != 0 &&
          (BorderWindowOrigin(AForm).Y < MinTopCoord() || MovRgnChanged)) {
        ResetRgn = true;
        UpdateRgn();
      }
      if (sp != nullptr) sp->MoveGluedForms(true);
      return;
    case WM_SHOWWINDOW: {
      // A hide comes from ShowWindow (lParam 0) or from the parent closing.
      const bool hide = message.WParam == 0 &&
                        (message.LParam == 0 || message.LParam == SW_PARENTCLOSING);
      const bool mainForm = sp != nullptr && Application != nullptr && sp->Form != nullptr &&
                            Application->MainForm() == sp->Form;
      // While the main form animates minimization or closing, its hide is swallowed.
      if (mainForm && hide && (FormState() & FS_ANIMMINIMIZING) != 0) {
        message.Result = 0;
        return;
      }
      if (mainForm && hide && (FormState() & FS_ANIMCLOSING) != 0) return;
      // Only the main form's show messages reach the old procedure: shows always, hides only when
      // the application is not terminating and the main form is not on the taskbar.
      if (mainForm && ((!ApplicationTerminating() && !Application->MainFormOnTaskBar()) ||
                       message.WParam == 1))
        CallOldProc(message);
      return;
    }
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      // The layered image is the window's whole content.
      return;
    default:
      // Client mouse messages never reach the old procedure; over the shadow they punch a hole so
      // that the following messages reach the window below.
      if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONDBLCLK) {
        if (MouseAboveTheShadow(message)) PassOnAboveTheShadow(message);
        return;
      }
      CallOldProc(message);
  }
}
