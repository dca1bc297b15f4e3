// TacDialogWnd: creation, the frame's geometry, the caption buttons, the mouse in the non-client
// area and the message handling of a skinned system dialog.
#include "skin/dialogs/dialogwnd_win.h"

#include <algorithm>

#include "skin/dialogs/autoskin_win.h"
#include "skin/dialogs/dialogsysmenu_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/dialoganim.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/captionanim_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/glowwindows_win.h"
#include "skin/windows/moveblend_win.h"
#include "base/colors.h"
#include "ui/application.h"
#include "ui/bitmap.h"

namespace {

constexpr UINT ClassSaveBits = 0x800;         // CS_SAVEBITS
constexpr UINT ClassNoClose = 0x200;          // CS_NOCLOSE
constexpr UINT WmSetDefId = 0x401;            // DM_SETDEFID
constexpr UINT WmDialogChildrenA = 0x52C;     // both: new children may have appeared
constexpr UINT WmDialogChildrenB = 0x52E;
constexpr UINT WmVisibilityChanged = 0xB00B;  // the class library's visibility notification
constexpr WPARAM MoveByCaption = 0xF012;      // SC_MOVE + HTCAPTION

TsSkinManager* DialogManagerOf(const TsCommonData* data) {
  return data != nullptr ? data->ReadSkinManager() : nullptr;
}

}  // namespace

TacDialogWnd::~TacDialogWnd() {
  // Timers go first, then the glow window of any button with an id of 0 or more is hidden, then
  // both helper forms are deleted.
  KillAnimations();
  for (TsCaptionButton* b : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp})
    if (b->cpGlowID >= 0) HideGlowWindow(b->cpGlowID, false);
  delete CoverForm;
  CoverForm = nullptr;
  delete BorderForm;
  BorderForm = nullptr;
}

// Null when there is no skin data or it names no manager.
TsSkinManager* TacDialogWnd::Manager() const { return DialogManagerOf(SkinData); }

void TacDialogWnd::AfterCreation() {
  // Base set-up runs first; the rest resets the dialog's own state to its defaults.
  TacScrollWnd::AfterCreation();
  Initialized = false;
  RgnChanged = true;
  BorderStyle = acbsSingle;
  FFormActive = true;
  // Set on version level 6 and up, which makes WM_PAINT only validate the client area while
  // WM_ERASEBKGND does the drawing.
  FWMPaintForbidden = WindowsVersionLevel >= 6;
  FCaptionSkinIndex = -1;
  AnimClosing = false;
  TitleIndex = -1;
  // The owner is set before UpdateItems, since UpdateItems does nothing without it.
  SystemMenu = std::make_unique<TacSystemMenu>(nullptr);
  SystemMenu->FOwner = this;
  SystemMenu->UpdateItems();
  SkinData->FUpdating = true;
  // Clearing CS_SAVEBITS changes the window class, so every window of that class loses it, not
  // only this dialog.
  const ULONG_PTR classStyle = ::GetClassLongPtrW(CtrlHandle, GCL_STYLE);
  ::SetClassLongPtrW(CtrlHandle, GCL_STYLE, static_cast<LONG_PTR>(classStyle & ~ClassSaveBits));
  SkinLayerRoutines().SetDwmTransitionsDisabled(CtrlHandle, true);
  // The menu is hooked into skinned pop-ups only when the default manager skins pop-ups and has a
  // menu skinning object.
  if (TsSkinManager* def = TsSkinManager::DefaultManager();
      def != nullptr && def->SkinnedPopups() && def->SkinableMenus() != nullptr)
    def->SkinableMenus()->HookPopupMenu(SystemMenu.get(), true);
  UpdateIconsIndexes();
}

void TacDialogWnd::InitParams() {
  // The styles are saved before WS_SYSMENU is taken off the live window, and the button and menu
  // rules read the saved copy, so the close button still follows the original style.
  dwStyle = static_cast<std::uint32_t>(::GetWindowLongPtrW(CtrlHandle, GWL_STYLE));
  dwExStyle = static_cast<std::uint32_t>(::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE));
  BorderStyle = DialogBorderStyle(dwStyle);
  PrepareTitleGlyph();
  // Runs after dwStyle and BorderStyle are set, because it reads them through DialogState.
  UpdateIconsIndexes();
  ::SetWindowLongPtrW(CtrlHandle, GWL_STYLE,
                      static_cast<LONG_PTR>(dwStyle & ~static_cast<std::uint32_t>(WS_SYSMENU)));
  if (SystemMenu) SystemMenu->UpdateItems();
}

TacDialogState TacDialogWnd::DialogState() const {
  TacDialogState s;
  s.Style = dwStyle;
  s.ExStyle = dwExStyle;
  s.BorderStyle = BorderStyle;
  // Class style, iconic and zoomed are read live on each call, so every caller sees the current
  // state; only the styles are the saved ones.
  s.ClassNoClose = (::GetClassLongPtrW(CtrlHandle, GCL_STYLE) & ClassNoClose) != 0;
  s.Iconic = ::IsIconic(CtrlHandle) != FALSE;
  s.Zoomed = ::IsZoomed(CtrlHandle) != FALSE;
  return s;
}

void TacDialogWnd::UpdateIconsIndexes() {
  TsSkinManager* manager = Manager();
  // Without a manager or a valid global info section, hit codes, glyphs and title index stay as
  // they were.
  if (manager == nullptr || !manager->IsValidSkinIndex(manager->ConstData.IndexGLobalInfo)) return;
  ButtonMin.cpHitCode = DlgHitMin;
  ButtonMax.cpHitCode = DlgHitMax;
  ButtonClose.cpHitCode = DlgHitClose;
  ButtonHelp.cpHitCode = DlgHitHelp;
  const TacDialogState s = DialogState();
  if (s.BigGlyphs()) {
    // A close button with neither maximize nor minimize beside it gets the lone close glyph.
    ButtonClose.cpGlyphType = s.VisibleMax() || s.VisibleMin() ? tgClose : tgCloseAlone;
    ButtonMin.cpGlyphType = tgMin;
    ButtonMax.cpGlyphType = tgMax;
    ButtonHelp.cpGlyphType = tgHelp;
    for (TsCaptionButton* b : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp})
      b->cpHaveAlignment = true;
  } else {
    const auto& glyphs = manager->ConstData.TitleGlyphs;
    const auto useSmall = [&](TsCaptionButton& b, TacTitleGlyph smallGlyph, TacTitleGlyph big) {
      b.cpGlyphType = smallGlyph;
      // A small glyph keeps the alignment only when the skin maps it to the same image as its big
      // counterpart.
      b.cpHaveAlignment = glyphs[smallGlyph] == glyphs[big];
    };
    useSmall(ButtonClose, tgSmallClose, tgClose);
    useSmall(ButtonMin, tgSmallMin, tgMin);
    useSmall(ButtonMax, tgSmallMax, tgMax);
    useSmall(ButtonHelp, tgSmallHelp, tgHelp);
  }
  TitleIndex = manager->GetSkinIndex(u"DIALOGTITLE");
}

void TacDialogWnd::KillAnimations() {
  for (TsCaptionButton* b : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp}) {
    // Deleting a null timer is harmless, so this can run more than once, as the destructor and the
    // close path both call it.
    delete b->cpTimer;
    b->cpTimer = nullptr;
  }
}

// ---- Geometry ----

TacFrameInputs TacDialogWnd::FrameInputs() {
  // With a border form both caption heights are added, the skin's and the system's.
  TacFrameInputs in = WindowFrameInputs(CtrlHandle, BorderForm);
  if (BorderForm != nullptr) {
    in.BorderFormCaptionSkin = CaptionHeight(true);
    in.BorderFormCaptionPlain = CaptionHeight(false);
  }
  return in;
}

std::int32_t TacDialogWnd::CaptionHeight(bool checkSkin) {
  // The live style is read, not the saved one; either caption bit is enough for a caption, and an
  // iconic window has one regardless.
  const auto style = static_cast<std::uint32_t>(::GetWindowLongPtrW(CtrlHandle, GWL_STYLE));
  if ((style & (WS_BORDER | WS_DLGFRAME)) == 0 && ::IsIconic(CtrlHandle) == FALSE) return 0;
  if (checkSkin && BorderForm != nullptr) {
    TsSkinManager* manager = Manager();
    if (manager != nullptr) {
      // With a border form the skin's title height wins when positive, its maximized variant while
      // zoomed.
      const std::int32_t title = ::IsZoomed(CtrlHandle) != FALSE
                                     ? manager->CommonSkinData.ExMaxHeight
                                     : manager->CommonSkinData.ExTitleHeight;
      if (title > 0) return title;
    }
  }
  const bool tool = BorderStyle == acbsToolWindow || BorderStyle == acbsSizeToolWin;
  // Otherwise the cached system height, the small one for tool-window frames.
  return tool ? CachedSmallCaptionHeight : CachedCaptionHeight;
}

std::int32_t TacDialogWnd::BorderWidth(bool extended) {
  return WindowBorderWidth(CtrlHandle, BorderForm, extended);
}

std::int32_t TacDialogWnd::BorderHeight() { return PlainBorderWidth(FrameInputs(), true); }

std::int32_t TacDialogWnd::HeaderHeight() {
  return CaptionHeight(true) + PlainBorderWidth(FrameInputs(), false);
}

TRect TacDialogWnd::ShadowSize() {
  TsSkinManager* manager = Manager();
  return BorderForm != nullptr && manager != nullptr ? manager->FormShadowSize : TRect{};
}

std::int32_t TacDialogWnd::OffsetX() {
  // Half the width difference between window and client: 420 and 400 give 10; a border form adds
  // its left shadow and extra border.
  const std::int32_t x = (WndRectWidth(CtrlHandle) - WndClientWidth(CtrlHandle)) / 2;
  if (BorderForm == nullptr) return x;
  return x + ShadowSize().Left + ExtraBorderWidth(FrameInputs());
}

std::int32_t TacDialogWnd::OffsetY() {
  RECT w{};
  RECT c{};
  ::GetWindowRect(CtrlHandle, &w);
  ::GetClientRect(CtrlHandle, &c);
  const std::int32_t ch = CaptionHeight(true);
  // Window height minus client height, less the border width when there is a caption: 300, 270 and
  // 4 give 26; a border form adds its top shadow and extra caption height.
  std::int32_t y = (w.bottom - w.top) - c.bottom - (ch > 0 ? BorderWidth(false) : 0);
  if (BorderForm != nullptr) y += ShadowSize().Top + ExtraCaptionHeight(FrameInputs());
  return y;
}

// The size of the button's glyph element; 21 by 21 when the skin lacks it.
TPoint TacDialogWnd::GlyphSize(const TsCaptionButton& button) {
  TsSkinManager* manager = Manager();
  // -1 without a manager; any image index the manager rejects gives the 21 by 21 fallback.
  const std::int32_t e =
      manager != nullptr ? manager->ConstData.TitleGlyphs[button.cpGlyphType] : -1;
  if (manager == nullptr || !manager->IsValidImgIndex(e)) return {21, 21};
  return GetMaskSize(manager->ma[static_cast<std::size_t>(e)]);
}

std::int32_t TacDialogWnd::ButtonHeight(const TsCaptionButton& button) {
  return GlyphSize(button).Y;
}

std::int32_t TacDialogWnd::SysButtonWidth(const TsCaptionButton& button) {
  return GlyphSize(button).X;
}

std::int32_t TacDialogWnd::TitleBtnsWidth() {
  // No system menu means no buttons at all, even with the maximize or minimize bit set; otherwise
  // the visible glyph widths are summed.
  if (!VisibleClose()) return 0;
  std::int32_t w = SysButtonWidth(ButtonClose);
  if (VisibleMax()) w += SysButtonWidth(ButtonMax);
  if (VisibleMin()) w += SysButtonWidth(ButtonMin);
  if (VisibleHelp()) w += SysButtonWidth(ButtonHelp);
  return w;
}

TRect TacDialogWnd::IconRect() {
  TsSkinManager* manager = Manager();
  const TacFrameInputs in = FrameInputs();
  const TRect sh = ShadowSize();
  const std::int32_t iconW = ::GetSystemMetrics(SM_CXSMICON);
  const std::int32_t iconH = ::GetSystemMetrics(SM_CYSMICON);
  std::int32_t left = BorderWidth(true) + (manager != nullptr ? manager->CommonSkinData.BILeftMargin : 0);
  // Centers the small icon in border plus caption: border 4, caption 24 and icon 16 give (28-16)/2
  // = 6.
  std::int32_t top = (PlainBorderWidth(in, true) + CaptionHeight(true) - iconH) / 2;
  if (BorderForm != nullptr) {
    left += sh.Left;
    top += sh.Top;
    // The skin's draw mode 1 moves the icon down by its center offset.
    if (manager != nullptr && manager->CommonSkinData.ExDrawMode == 1)
      top += manager->CommonSkinData.ExCenterOffs;
  }
  return {left, top, left + iconW, top + iconH};
}

TPoint TacDialogWnd::CursorToPoint(std::int32_t x, std::int32_t y) {
  RECT r{};
  ::GetWindowRect(CtrlHandle, &r);
  WndRect = {r.left, r.top, r.right, r.bottom};
  return {x - r.left, y - r.top};
}

void TacDialogWnd::RefreshRects() {
  SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize,
                                              ParentRect);
}

// ---- Caption buttons and hit testing ----

TsCaptionButton* TacDialogWnd::ButtonOf(std::int32_t code) {
  // Any other code, 0 included, yields null, so callers skip the button state for it.
  switch (code) {
    case DlgHitMin: return &ButtonMin;
    case DlgHitMax: return &ButtonMax;
    case DlgHitClose: return &ButtonClose;
    case DlgHitHelp: return &ButtonHelp;
    default: return nullptr;
  }
}

std::int32_t TacDialogWnd::HTProcess(TMessage& message) {
  // Must run first: it updates WndRect, from which the band's window size is taken below.
  const TPoint p = CursorToPoint(LParamX(message.LParam), LParamY(message.LParam));
  TacCaptionBand band;
  band.CaptionHeight = CaptionHeight(true);
  band.PlainBorder = BorderHeight();
  band.BorderWidth = BorderWidth(true);
  band.SmallIconWidth = ::GetSystemMetrics(SM_CXSMICON);
  band.CloseHeight = ButtonHeight(ButtonClose);
  band.WindowSize = {WndRect.Right - WndRect.Left, WndRect.Bottom - WndRect.Top};
  band.Close = ButtonClose.cpRect;
  band.Max = ButtonMax.cpRect;
  band.Min = ButtonMin.cpRect;
  band.Help = ButtonHelp.cpRect;
  const std::int32_t code = DialogCaptionHit(DialogState(), band, p);
  // No match leaves the message's current result and the hot button untouched.
  if (code == DlgHitNoMatch) return static_cast<std::int32_t>(message.Result);
  if (code == DlgHitTransparent) {
    // At a zoomed dialog's edge the hot button is cleared and -1 is returned.
    SetHotHT(0, true);
    return code;
  }
  SetHotHT(code, true);
  return code;
}

void TacDialogWnd::HandleHitTest(TMessage& message) {
  const std::int32_t code = HTProcess(message);
  // Plain caption or nowhere lets the default procedure decide the result, and clears any hot
  // button.
  if (code == DlgHitNowhere || code == DlgHitCaption) {
    PassOn(message);
    SetHotHT(0, true);
    return;
  }
  message.Result = code;
}

void TacDialogWnd::SetHotHT(std::int32_t code, bool repaint) {
  // Repeating the current code does nothing, which keeps a press alive while the cursor stays on
  // the same button.
  if (code == CurrentHT) return;
  const std::int32_t previous = CurrentHT;
  if (TsCaptionButton* old = ButtonOf(previous)) old->cpState = 0;
  if (repaint && previous != 0) RepaintButton(previous);
  CurrentHT = code;
  // State 1 marks the newly hot button; any hot change also drops a pending press.
  if (TsCaptionButton* now = ButtonOf(code)) now->cpState = 1;
  PressedButtonFlag = false;
  if (repaint) RepaintButton(code);
}

void TacDialogWnd::SetPressedHT(std::int32_t code) {
  if (code != CurrentHT && CurrentHT != 0) {
    if (TsCaptionButton* old = ButtonOf(CurrentHT)) old->cpState = 0;
    RepaintButton(CurrentHT);
  }
  CurrentHT = code;
  if (TsCaptionButton* now = ButtonOf(code)) {
    // Maximize shows pressed only when it can act, maximizing allowed or restore allowed while
    // zoomed; the other buttons always do.
    const bool can = code != DlgHitMax || EnabledMax() ||
                     (::IsZoomed(CtrlHandle) != FALSE && EnabledRestore());
    if (can) now->cpState = 2;
  }
  // The flag is set even when the pressed look is withheld; the button-up handling checks it.
  PressedButtonFlag = true;
  RepaintButton(code);
}

void TacDialogWnd::UpdateSysMenu() {
  if (SystemMenu) SystemMenu->UpdateItems();
}

void TacDialogWnd::DropSysMenu(std::int32_t x, std::int32_t y) {
  if (!SystemMenu) return;
  // Items are refreshed first so the menu matches the current state, and the menu is bound to the
  // dialog's handle before it opens.
  UpdateSysMenu();
  SystemMenu->SetWindowHandle(CtrlHandle);
  SystemMenu->Popup(x, y);
}

void TacDialogWnd::DropCoverForm() {
  // Only the cover made for a closing animation is removed, and only once.
  if (CoverForm == nullptr || !AnimClosing) return;
  delete CoverForm;
  CoverForm = nullptr;
  AnimClosing = false;
}

// A border window passes its own hit test where the dialog's message says -1.
void TacDialogWnd::ReplaceHitFromBorderForm(TMessage& message) {
  // A WParam of -1 is the transparent code from HTProcess; the border window's own hit test on the
  // same point replaces it.
  if (BorderForm == nullptr || static_cast<std::int32_t>(message.WParam) != -1) return;
  TMessage hit{WM_NCHITTEST, 0, message.LParam, 0};
  message.WParam = static_cast<WPARAM>(BorderForm->Ex_WMNCHitTest(hit));
}

void TacDialogWnd::HandleNCButtonDown(TMessage& message) {
  DropCoverForm();
  ReplaceHitFromBorderForm(message);
  const auto code = static_cast<std::int32_t>(message.WParam);
  if (BorderForm != nullptr && code == HTBOTTOMRIGHT + 2) {  // 19: the border's own
    PassOn(message);
    return;
  }
  switch (code) {
    case DlgHitSysMenu: {
      SetHotHT(0, true);
      RECT r{};
      ::GetWindowRect(CtrlHandle, &r);
      DropSysMenu(r.left + BorderWidth(true),
                  r.top + BorderHeight() + ::GetSystemMetrics(SM_CYSMICON));
      return;
    }
    case DlgHitMin:
    case DlgHitMax:
    case DlgHitClose:
    case DlgHitHelp:
    // These three codes also start a press.
    case 101:
    case 102:
    case 103:
      SetPressedHT(code);
      return;
    default:
      break;
  }
  // An iconic dialog is dragged by its caption instead.
  if (::IsIconic(CtrlHandle) != FALSE) {
    ::SendMessageW(CtrlHandle, WM_SYSCOMMAND, MoveByCaption, 0);
    return;
  }
  SetHotHT(0, true);
  if (::IsZoomed(CtrlHandle) != FALSE) {
    const TPoint p = CursorToPoint(LParamX(message.LParam), LParamY(message.LParam));
    // A zoomed dialog takes only the focus from a click in its header, so it is not dragged.
    if (p.Y <= BorderHeight() + CaptionHeight(true)) {
      if (::GetActiveWindow() != CtrlHandle) ::SetFocus(CtrlHandle);
      return;
    }
  }
  const TsSkinManager* manager = Manager();
  // When moving fades the window and the fade is below 255, the active-looking picture is painted
  // and the blend takes over the move instead of the default handling.
  if (code == HTCAPTION && manager != nullptr && manager->AnimEffects()->BlendOnMoving->FActive &&
      manager->AnimEffects()->BlendOnMoving->BlendValue != 255) {
    // The picture that fades is the active one.
    FFormActive = true;
    SkinData->BGChanged = true;
    PaintAll();
    StartMoveBlend(*this);
    return;
  }
  PassOn(message);
}

void TacDialogWnd::HandleButtonUp(TMessage& message) {
  ReplaceHitFromBorderForm(message);
  const auto code = static_cast<std::int32_t>(message.WParam);
  const bool iconic = ::IsIconic(CtrlHandle) != FALSE;
  switch (code) {
    case DlgHitMin:
      SetHotHT(0, true);
      if (PressedButtonFlag)
        ::SendMessageW(CtrlHandle, WM_SYSCOMMAND, iconic ? SC_RESTORE : SC_MINIMIZE, 0);
      break;
    case DlgHitMax:
      // An iconic dialog whose maximize is disabled ignores the release.
      if (iconic && !EnabledMax()) break;
      if (PressedButtonFlag) {
        SetHotHT(0, true);
        ::SendMessageW(CtrlHandle, WM_SYSCOMMAND,
                       ::IsZoomed(CtrlHandle) != FALSE ? SC_RESTORE : SC_MAXIMIZE, 0);
        UpdateSysMenu();
      } else {
        SetHotHT(0, true);
      }
      break;
    case DlgHitClose:
      // Close acts only on a press that started on it.
      if (!PressedButtonFlag) break;
      ButtonClose.cpState = 0;
      SetHotHT(0, true);
      ::SendMessageW(CtrlHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
      // The dialog may be gone after SC_CLOSE, so timers are stopped and the hot state is reset
      // only if the window still exists and is visible.
      KillAnimations();
      if (::IsWindow(CtrlHandle) != FALSE && ::IsWindowVisible(CtrlHandle) != FALSE)
        SetHotHT(0, true);
      break;
    case DlgHitHelp:
      if (PressedButtonFlag) {
        ::SendMessageW(CtrlHandle, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        SetHotHT(0, true);
        UpdateSysMenu();
        ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
      } else {
        SetHotHT(0, true);
      }
      break;
    default:
      PassOn(message);
      break;
  }
  // Cleared on every path.
  message.WParam = 0;
}

void TacDialogWnd::HandleNCDoubleClick(TMessage& message) {
  ReplaceHitFromBorderForm(message);
  const auto code = static_cast<std::int32_t>(message.WParam);
  // A caption double-click toggles maximized and restored, restoring when iconic or zoomed;
  // nothing happens when neither maximizing nor restoring is enabled.
  if (code == HTCAPTION) {
    if (EnabledMax() || EnabledRestore()) {
      const bool restore = ::IsZoomed(CtrlHandle) != FALSE || ::IsIconic(CtrlHandle) != FALSE;
      ::SendMessageW(CtrlHandle, WM_SYSCOMMAND, restore ? SC_RESTORE : SC_MAXIMIZE, 0);
      UpdateSysMenu();
    }
    message.WParam = 0;
  } else if (code == DlgHitSysMenu) {
    ::SendMessageW(CtrlHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

// ---- Messages ----

void TacDialogWnd::InitChildren() {
  // Runs once; AfterCreation clears the flag.
  if (Initialized) return;
  Initialized = true;
  if (Provider != nullptr) Provider->InitHwndControls(CtrlHandle);
}

void TacDialogWnd::Redraw(UINT flags) { ::RedrawWindow(CtrlHandle, nullptr, nullptr, flags); }

HBRUSH TacDialogWnd::DialogBrush() {
  TsSkinManager* manager = Manager();
  // Falls back to clBtnFace without a manager.
  const TColor color = manager != nullptr ? manager->GetGlobalColor() : clBtnFace;
  // The brush is rebuilt only on first use or when the global color changed; otherwise the cached
  // handle is returned.
  if (FDialogBrush.Get() == nullptr || color != FDialogBrushColor) {
    FDialogBrush.Reset(::CreateSolidBrush(ColorToRGB(color)));
    FDialogBrushColor = color;
  }
  return FDialogBrush.Get();
}

void TacDialogWnd::UpdateBorderForm(bool ext) {
  TsSkinManager* manager = Manager();
  // No extended borders, or a manager in design state, means no border form.
  if (!ext || (manager != nullptr && manager->ComponentState().Contains(csDesigning))) {
    delete BorderForm;
    BorderForm = nullptr;
    return;
  }
  // An existing border form is kept as it is.
  if (BorderForm != nullptr) return;
  auto* border = new TacBorderForm(this);
  // The border form shares the dialog's skin data.
  border->SkinData = SkinData;
  BorderForm = border;
  SkinData->BGChanged = true;
  if (::IsWindowVisible(CtrlHandle) != FALSE) BorderForm->UpdateExBordersPos(true, 255);
}

void TacDialogWnd::HandleSize(TMessage& message) {
  TacBorderFormBase* border = BorderForm;
  // Without a border form: mark background and region stale, hold updating while the default
  // handler sizes, then redraw frame and children.
  if (border == nullptr) {
    SkinData->BGChanged = true;
    RgnChanged = true;
    SkinData->FUpdating = true;
    PassOn(message);
    SkinData->FUpdating = false;
    if (BorderForm != nullptr && BorderForm->AForm != nullptr && !FormAnimationRunning &&
        ::IsWindowVisible(BorderForm->AForm->Handle()) != FALSE)
      BorderForm->UpdateExBordersPos(true, 255);
    Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  } else if (SkinData->FUpdating) {
    PassOn(message);
  } else {
    SkinData->FUpdating = true;
    const bool composition = CompositionEnabled();
    // Under composition, redraw is off during the default sizing.
    if (composition) ::SendMessageW(CtrlHandle, WM_SETREDRAW, 0, 0);
    PassOn(message);
    if (composition) ::SendMessageW(CtrlHandle, WM_SETREDRAW, 1, 0);
    SkinData->FUpdating = false;
    // Region, borders and redraw wait while an animation runs or the dialog is hidden; only the
    // background is marked stale then.
    if (!FormAnimationRunning && ::IsWindowVisible(CtrlHandle) != FALSE) {
      RgnChanged = true;
      SkinData->BGChanged = true;
      border->UpdateExBordersPos(true, 255);
      UpdateDialogRegion(true);
      Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
      SkinData->BGChanged = true;
    }
  }
  RECT c{};
  ::GetClientRect(CtrlHandle, &c);
  // Recorded on every path.
  LastClientRect = {0, 0, c.right, c.bottom};
}

void TacDialogWnd::HandleWindowPosChanged(TMessage& message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
  const bool hiding = pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0;
  if (!hiding) {
    PassOn(message);
    // Borders are repositioned unless an update is running, the dialog is hidden, or bit 0x80 of
    // FormState is set.
    if (BorderForm != nullptr && !SkinData->FUpdating && ::IsWindowVisible(CtrlHandle) != FALSE &&
        (FormState & 0x80) == 0)
      BorderForm->UpdateExBordersPos(false, 255);
    return;
  }
  // Hiding: the region is marked stale and the hide animation runs when configured, after which
  // the layered style is cleared.
  RgnChanged = true;
  PassOn(message);
  TsSkinManager* manager = Manager();
  const TacFormAnimation* hide = manager != nullptr ? manager->AnimEffects()->DialogHide : nullptr;
  if (hide != nullptr && hide->FActive && hide->FTime != 0 && manager->Effects()->AllowAnimation) {
    AnimateDialogHide(this);
    SetWindowLayered(CtrlHandle, false, 255);
  }
  // The border form is dropped on every hide.
  delete BorderForm;
  BorderForm = nullptr;
}

void TacDialogWnd::HandleShowWindow(TMessage& message) {
  const bool composition = CompositionEnabled();
  // Under composition the dialog is layered during the default show and the layered bit is taken
  // off afterwards.
  if (composition) SetWindowLayered(CtrlHandle, true, 255);
  PassOn(message);
  if (composition)
    ::SetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  // Only a show (WParam 1) goes on, and only when the show animation is active, timed and allowed.
  if (message.WParam != 1) return;
  TsSkinManager* manager = Manager();
  const TacDialogShow* show = manager != nullptr ? manager->AnimEffects()->DialogShow : nullptr;
  if (show == nullptr || !show->FActive || show->FTime == 0 || !manager->Effects()->AllowAnimation)
    return;
  Caption = GetWindowTextString(CtrlHandle);
  if (Provider != nullptr) Provider->InitHwndControls(CtrlHandle);
  // Updating is cleared before the show animation starts.
  SkinData->FUpdating = false;
  AnimateDialogShow(this, show->FTime, 255, show->FMode);
}

// OK starts no hide preparation; Cancel (2) and Yes (6) do when the hide animation is configured.
void TacDialogWnd::HandleCloseCommand(TMessage& message) {
  TsSkinManager* manager = Manager();
  const TacFormAnimation* hide = manager != nullptr ? manager->AnimEffects()->DialogHide : nullptr;
  // Without a hide animation the base procedure handles the command and nothing is prepared.
  if (hide == nullptr || !hide->FActive || hide->FTime == 0 || !manager->Effects()->AllowAnimation) {
    TacScrollWnd::acWndProc(message);
    return;
  }
  PaintAll();
  // With a border form its region is cleared and the cached bitmap put on it as a layered frame;
  // otherwise a snapshot of the dialog covers it, marked by AnimClosing so DropCoverForm can
  // remove it.
  if (BorderForm != nullptr) {
    if (BorderForm->AForm != nullptr) {
      const HWND border = BorderForm->AForm->Handle();
      ::SetWindowRgn(border, nullptr, FALSE);
      PutLayeredFrame(border, *SkinData->FCacheBmp, 255);
    }
    BorderForm->ExBorderShowing = true;
  } else {
    delete CoverForm;
    CoverForm = CreateSnapshotForm(CtrlHandle).release();
    AnimClosing = true;
  }
  PassOn(message);
}

void TacDialogWnd::HandleNCPaintMessage(TMessage& message) {
  InitChildren();
  RefreshRects();
  // The first paint seeds LastClientRect while it is still empty.
  if (LastClientRect.Right == 0 && LastClientRect.Bottom == 0) {
    RECT c{};
    ::GetClientRect(CtrlHandle, &c);
    LastClientRect = {0, 0, c.right, c.bottom};
  }
  Caption = GetWindowTextString(CtrlHandle);
  // The border form is brought up when the dialog is visible, no animation runs and the border
  // window is absent or hidden.
  if (BorderForm != nullptr && ::IsWindowVisible(CtrlHandle) != FALSE && !FormAnimationRunning &&
      (BorderForm->AForm == nullptr || ::IsWindowVisible(BorderForm->AForm->Handle()) == FALSE)) {
    if (CompositionEnabled()) {
      if (SkinData->BGChanged) PaintAll();
      UpdateDialogRegion(false);
      BorderForm->UpdateExBordersPos(true, 255);
      ::SetForegroundWindow(CtrlHandle);
      ::SetActiveWindow(CtrlHandle);
    } else {
      BorderForm->UpdateExBordersPos(true, 255);
    }
  }
  Ac_WMNCPaint(message);
  // The cover left from closing goes only after the frame is painted.
  DropCoverForm();
}

void TacDialogWnd::acWndProc(TMessage& message) {
  // Read once on entry; cases that need a visible dialog fall through to the base procedure when
  // it is hidden.
  const bool visible = ::IsWindowVisible(CtrlHandle) != FALSE;
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      // The cache is emptied before the destroy handling.
      SkinData->EmptyCache();
      HandleDestroyMessage(message);
      // The window is going whether or not its procedure could be given back.
      Destroyed = true;
      return;
    case WM_SIZE:
      HandleSize(message);
      return;
    case WM_SETFOCUS:
      PassOn(message);
      Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return;
    case WM_ENABLE:
      if (!visible) break;
      PassOn(message);
      SkinData->BGChanged = true;
      ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
      return;
    case WM_SETTEXT:
      if (!visible) break;
      PassOn(message);
      SkinData->BGChanged = true;
      Caption = GetWindowTextString(CtrlHandle);
      if (BorderForm != nullptr && BorderForm->AForm != nullptr &&
          ::IsWindowVisible(BorderForm->AForm->Handle()) != FALSE)
        BorderForm->UpdateExBordersPos(false, 255);
      else
        ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
      return;
    case WM_PAINT:
      if (FWMPaintForbidden) {
        PAINTSTRUCT ps{};
        ::BeginPaint(CtrlHandle, &ps);
        ::EndPaint(CtrlHandle, &ps);
        message.Result = 0;
        return;
      }
      PassOn(message);
      return;
    case WM_ERASEBKGND:
      RefreshRects();
      InitChildren();
      Caption = GetWindowTextString(CtrlHandle);
      Ac_WMPaint(message);
      // 1 tells Windows the background is erased.
      message.Result = 1;
      return;
    case WM_SHOWWINDOW:
      HandleShowWindow(message);
      return;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
      // Owner-drawn statics get a transparent background mode; the message still goes to the base
      // procedure.
      if (item != nullptr && item->CtlType == ODT_STATIC) ::SetBkMode(item->hDC, TRANSPARENT);
      break;
    }
    case WM_WINDOWPOSCHANGED:
      HandleWindowPosChanged(message);
      return;
    case WM_NCHITTEST:
      HandleHitTest(message);
      return;
    case WM_NCPAINT:
      if (!visible) break;
      HandleNCPaintMessage(message);
      return;
    case WM_NCACTIVATE:
      if (!visible) break;
      ::SendMessageW(CtrlHandle, WM_SETREDRAW, 0, 0);
      PassOn(message);
      FFormActive = message.WParam != 0;
      ::SendMessageW(CtrlHandle, WM_SETREDRAW, 1, 0);
      SkinData->BGChanged = true;
      ::InvalidateRect(CtrlHandle, nullptr, FALSE);
      Redraw(RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      if (BorderForm != nullptr && BorderForm->AForm != nullptr &&
          ::IsWindowVisible(BorderForm->AForm->Handle()) != FALSE)
        BorderForm->UpdateExBordersPos(true, 255);
      return;
    case WM_GETDLGCODE:
      // Returns without any handling, leaving Result as it was.
      return;
    case WM_NCLBUTTONDOWN:
      HandleNCButtonDown(message);
      return;
    case WM_NCLBUTTONUP:
      HandleButtonUp(message);
      return;
    case WM_LBUTTONUP:
      // Its WParam holds key states, not a hit code: only a pending caption-button press counts.
      if (!PressedButtonFlag) break;
      // The pending button's code stands in for the hit code so HandleButtonUp can finish the
      // press.
      message.WParam = static_cast<WPARAM>(CurrentHT);
      HandleButtonUp(message);
      return;
    case WM_NCLBUTTONDBLCLK:
      HandleNCDoubleClick(message);
      return;
    case WM_NCRBUTTONDOWN:
      ReplaceHitFromBorderForm(message);
      // Right-button down on caption or system icon is swallowed; the menu opens on button up at
      // the cursor.
      if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) return;
      PassOn(message);
      return;
    case WM_NCRBUTTONUP:
      ReplaceHitFromBorderForm(message);
      if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) {
        SetHotHT(0, true);
        DropSysMenu(LParamX(message.LParam), LParamY(message.LParam));
        return;
      }
      PassOn(message);
      return;
    case WM_COMMAND:
      // The whole WParam is compared, so only a notification code of zero matches.
      if (message.WParam == IDCANCEL || message.WParam == IDYES) {
        HandleCloseCommand(message);
        return;
      }
      break;
    case WM_CTLCOLORDLG:
      // The skin's global color paints the dialog's background.
      message.Result = reinterpret_cast<LRESULT>(DialogBrush());
      return;
    case WM_MOUSEMOVE:
      if (::IsWindowEnabled(CtrlHandle) != FALSE)
        if (TsSkinManager* manager = Manager()) manager->SetActiveControl(nullptr);
      break;
    case WM_MOUSELEAVE:
      SetHotHT(0, true);
      break;
    case WmSetDefId:
      TacScrollWnd::acWndProc(message);
      // After the base handling, children are skinned again and repainted.
      if (Provider != nullptr) Provider->InitHwndControls(CtrlHandle);
      Redraw(RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return;
    case WmDialogChildrenA:
    case WmDialogChildrenB:
      PassOn(message);
      if (Provider != nullptr) Provider->InitHwndControls(CtrlHandle);
      Redraw(RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return;
    case WmVisibilityChanged:
      TacScrollWnd::acWndProc(message);
      // A WParam of 0 stops the button animations.
      if (message.WParam == 0) KillAnimations();
      return;
    case SM_SKINCMD:
      // A false return lets the base procedure see the skin command too.
      if (HandleDialogSkinCommand(message)) return;
      break;
    default:
      break;
  }
  TacScrollWnd::acWndProc(message);
  if (message.Msg == WM_SYSCOMMAND) {
    // The low four bits of a system command belong to the system, so they are masked off;
    // MoveByCaption is compared unmasked.
    const WPARAM command = message.WParam & 0xFFF0;
    if (message.WParam == MoveByCaption) {
      ::UpdateWindow(CtrlHandle);
      if (BorderForm != nullptr && BorderForm->AForm != nullptr &&
          ::IsWindowVisible(BorderForm->AForm->Handle()) != FALSE)
        BorderForm->UpdateExBordersPos(false, 255);
    } else if (command == SC_MAXIMIZE || command == SC_RESTORE) {
      // Setting CurrentHT to maximize first makes SetHotHT see a change and repaint the maximize
      // button, whose glyph follows the new state.
      if (VisibleMax()) CurrentHT = DlgHitMax;
      SetHotHT(0, true);
    }
  }
}

bool TacDialogWnd::HandleDialogSkinCommand(TMessage& message) {
  TsSkinManager* manager = Manager();
  // Without a manager every skin command goes on to the base procedure.
  if (manager == nullptr) return false;
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      UpdateBorderForm(manager->ExtendedBorders());
      // The border form follows any manager's change; indexes, glyphs and children are refreshed
      // only when LParam names this dialog's manager.
      if (message.LParam == reinterpret_cast<LPARAM>(manager)) {
        SkinData->UpdateIndexes(true);
        SkinData->BGChanged = true;
        FCaptionSkinIndex = manager->GetSkinIndex(u"CAPTION");
        UpdateIconsIndexes();
        BroadcastToChildren(CtrlHandle, message);
      }
      return true;
    case SKINCMD_SKINREFRESH:
      SkinData->UpdateIndexes(true);
      UpdateBorderForm(manager->ExtendedBorders());
      SkinData->BGChanged = true;
      SkinData->Invalidate(false);
      if (BorderForm != nullptr && BorderForm->AForm != nullptr &&
          ::IsWindowVisible(BorderForm->AForm->Handle()) != FALSE)
        BorderForm->UpdateExBordersPos(true, 255);
      return true;
    case SKINCMD_SETUPDATING:
      // LOWORD 1 turns updating on, anything else off; false lets the base procedure see it too.
      SkinData->FUpdating = LOWORD(message.WParam) == 1;
      if (SkinData->FUpdating) SkinData->BGChanged = true;
      return false;
    case SKINCMD_ISBGPENDING:
      message.Result = SkinData->FUpdating ? 1 : 0;
      return true;
    case SKINCMD_INVALIDATE:
      if (BorderForm != nullptr) BorderForm->UpdateExBordersPos(false, 255);
      return false;
    case SKINCMD_ISBGVARYING: {
      const std::int32_t index = SkinData->SkinIndex;
      bool varying = false;
      if (manager->IsValidSkinIndex(index)) {
        const TsGenState& normal = manager->gd[static_cast<std::size_t>(index)].Props[0];
        // The background varies when the normal state (Props[0]) mixes in any image or gradient.
        varying = normal.ImagePercent + normal.GradientPercent > 0;
      }
      message.Result = varying ? 1 : 0;
      return true;
    }
    case SKINCMD_GETBGCOLOR:
      message.Result = static_cast<LRESULT>(SkinData->GetStateColor(0, CtrlHandle));
      return true;
    case SKINCMD_INITCHILDREN:
      if (Provider != nullptr) Provider->InitHwndControls(CtrlHandle);
      return false;
    case SKINCMD_GETBACKGROUND: {
      DropCoverForm();
      // LParam points to the query. When the caller will draw, this dialog's client offsets are
      // added to its own before the skin data answers.
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      if (query.PleaseDraw) {
        query.OffsetX += OffsetX();
        query.OffsetY += OffsetY();
      }
      SkinData->ProvideBackground(query, 0, CtrlHandle);
      // For type 2 without drawing, the dialog's cached bitmap and offsets are handed back,
      // painting first when the query has no bitmap.
      if (query.BgType == 2 && !query.PleaseDraw) {
        if (query.Bmp == nullptr) PaintAll();
        query.Bmp = SkinData->FCacheBmp.get();
        query.OffsetX = OffsetX();
        query.OffsetY = OffsetY();
      }
      return true;
    }
    case SKINCMD_GETCLIENTOFFSET:
      // x in the low word, y in the high: 10 and 26 give 0x001A000A.
      message.Result = MAKELONG(OffsetX(), OffsetY());
      return true;
    case SKINCMD_GETSTATESECTION: {
      const std::int32_t index = SkinData->SkinIndex;
      // The section counts when the skin version is at least 10.25 or the section gives its own
      // font; then its index goes to the second int at LParam and the result is 1, else -1.
      const bool own = manager->IsValidSkinIndex(index) &&
                       (manager->CommonSkinData.Version >= 10.25 ||
                        manager->gd[static_cast<std::size_t>(index)].GiveOwnFont);
      if (own && message.LParam != 0) {
        reinterpret_cast<std::int32_t*>(message.LParam)[1] = index;
        message.Result = 1;
      } else {
        message.Result = -1;
      }
      return true;
    }
    case SKINCMD_GETBORDERWIDTH:
      // The same half width difference as OffsetX without a border form.
      message.Result = (WndRectWidth(CtrlHandle) - WndClientWidth(CtrlHandle)) / 2;
      return true;
    default:
      return false;
  }
}
