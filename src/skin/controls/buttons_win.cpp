// The push-button handlers: states, message handling with hot tracking and fades, and the
// cache rendering of caption, glyph or image, focus frame and disabled fade.
#include "skin/controls/buttons_win.h"

#include <algorithm>

#include "skin/controls/buttonlayout.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/animtimer.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/glyphpaint.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/statefade.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/glyphlayout.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/buttons.h"
#include "ui/imagelist.h"
#include "ui/stdctrls.h"

namespace {

bool ButtonIsVisible(HWND wnd) { return ::IsWindowVisible(wnd) != FALSE; }

bool ButtonManagerDesigning(const TsSkinManager* manager) {
  return manager != nullptr && manager->ComponentState().Contains(csDesigning);
}

bool ButtonNoMouseHover(const TsSkinManager* manager) {
  return manager != nullptr && manager->Options()->GetBoolOption(TacOptions::NoMouseHover);
}

// Rules shared by every push button before the default state: pressed, disabled, hot.
// -1 when none applies.
std::int32_t PressedOrHotButtonState(TacBtnWnd& b) {
  // Pressed takes precedence over every other state, and this control's glow window is hidden
  // before the state is reported.
  if (b.Down()) {
    SkinLayerRoutines().HideGlowWindow(b.SkinData->GlowID, false);
    return ButtonStatePressed;
  }
  // A disabled window is drawn in the normal state.
  if (!::IsWindowEnabled(b.CtrlHandle)) return 0;
  // An owned button is hot only outside design time when IsControlHot reports it. Focus is not
  // consulted, and -1 lets the caller decide the default look.
  if (TControl* owner = b.OwnerControl()) {
    if (!owner->ComponentState().Contains(csDesigning) && IsControlHot(b.SkinData) != 0) return 1;
    return -1;
  }
  // A bare button window is drawn hot when it has the focus, is the default manager's active
  // control, or is marked FFocused.
  TsSkinManager* def = TsSkinManager::DefaultManager();
  if (::GetFocus() == b.CtrlHandle || (def != nullptr && def->ActiveControl() == b.CtrlHandle) ||
      b.SkinData->FFocused)
    return 1;
  return -1;
}

// The cast depends on the layout enum listing left, right, top and bottom in the same order as
// TacGlyphSide.
TacGlyphSide BitBtnGlyphSide(TButtonLayout layout) { return static_cast<TacGlyphSide>(layout); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacBtnWnd

void TacBtnWnd::AfterCreation() {
  // An empty section name is replaced by BUTTON before the base class's creation step runs.
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"BUTTON");
  TacMainWnd::AfterCreation();
}

bool TacBtnWnd::Down() {
  // The pressed bit is read from the control's own state through ProcessMessage.
  return (ProcessMessage(BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

DWORD TacBtnWnd::CtrlStyle() const {
  return static_cast<DWORD>(::GetWindowLongW(CtrlHandle, GWL_STYLE));
}

bool TacBtnWnd::Skinned() const { return SkinData->Skinned(false); }

bool TacBtnWnd::ContentShifts() const {
  return ButtonContentShifts(*this, Skinned());
}

std::int32_t TacBtnWnd::SectionStates() const {
  TsSkinManager* manager = HandlerSkinManager(*this);
  // Without a manager or a valid index, the section counts as having a single state.
  if (manager == nullptr || !manager->IsValidSkinIndex(SkinData->SkinIndex)) return 1;
  return manager->gd[SkinData->SkinIndex].States;
}

TColor TacBtnWnd::SectionFontColor(std::int32_t state) const {
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager == nullptr || !manager->IsValidSkinIndex(SkinData->SkinIndex)) return clBlack;
  // The state is clamped to 0..2, so the default state (3) reads the pressed state's font colour.
  state = std::clamp(state, 0, 2);
  return manager->gd[SkinData->SkinIndex].Props[static_cast<std::size_t>(state)].FontColor.Color;
}

std::int32_t TacBtnWnd::CurrentState() {
  // The shared rules are checked first; otherwise a button without the default-push style is drawn
  // normal.
  const std::int32_t state = PressedOrHotButtonState(*this);
  if (state >= 0) return state;
  if ((CtrlStyle() & BS_DEFPUSHBUTTON) == 0) return 0;
  // An owned default button is drawn hot, a dialog's in the default state.
  return OwnerControl() != nullptr ? 1 : ButtonStateDefault;
}

// RDW_UPDATENOW makes the repaint happen before this call returns.
void TacBtnWnd::Repaint() {
  ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The base handler runs with redraw switched off, so the stock control's processing cannot paint.
// Every caller repaints from the skin afterwards.
void TacBtnWnd::RedrawWithoutAnimation(TMessage& message) {
  SetWindowRedraw(CtrlHandle, FALSE);
  TacMainWnd::acWndProc(message);
  SetWindowRedraw(CtrlHandle, TRUE);
}

void TacBtnWnd::acWndProc(TMessage& message) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  switch (message.Msg) {
    case WM_MOVE: {
      // A move matters only when the normal state, or the hot state while hot, has transparency,
      // because the cache holds the parent's background behind the button.
      if (manager != nullptr && manager->IsValidSkinIndex(SkinData->SkinIndex)) {
        const TsProps& props = manager->gd[SkinData->SkinIndex].Props;
        if (props[0].Transparency > 0 ||
            (props[1].Transparency > 0 && IsControlHot(SkinData) != 0)) {
          SkinData->BGChanged = true;
          Repaint();
        }
      }
      break;
    }
    case WM_SETFOCUS:
      if (!::IsWindowEnabled(CtrlHandle)) break;
      // Passing the message on first lets the stock focus change happen without painting. The
      // skinned state is set after that, and any running fade is dropped so the frame redraw shows
      // the new state at once.
      RedrawWithoutAnimation(message);
      SkinData->FFocused = true;
      SkinData->BGChanged = true;
      StopAnimation(SkinData);
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      return;
    case WM_KILLFOCUS:
      if (!::IsWindowEnabled(CtrlHandle)) break;
      // A focus loss during the owner control's destruction is left to the base handler.
      if (OwnerControl() != nullptr && BeingDestroyed(OwnerControl())) break;
      RedrawWithoutAnimation(message);
      SkinData->FFocused = false;
      SkinData->BGChanged = true;
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      return;
    case WM_ENABLE:
      if (!ButtonIsVisible(CtrlHandle)) break;
      RedrawWithoutAnimation(message);
      SkinData->BGChanged = true;
      Repaint();
      return;
    case WM_SETTEXT:
      if (!ButtonIsVisible(CtrlHandle)) break;
      // A running fade is finished and stopped, so the new caption is painted into a fresh cache
      // rather than over the fade's bitmaps.
      FinishAnimation(SkinData->AnimTimer);
      StopAnimation(SkinData);
      RedrawWithoutAnimation(message);
      SkinData->BGChanged = true;
      Repaint();
      return;
    case WM_PAINT:
      if (ButtonIsVisible(CtrlHandle) || (SkinData->CtrlSkinState & 0x200) != 0) {
        // Calls SetSkinParams once while ParamsChanged is still false.
        if (!ParamsChanged) SetSkinParams();
        AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      }
      return;
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased; the cache painted on WM_PAINT covers the
      // whole window.
      message.Result = 1;
      return;
    case WM_NCPAINT:
    case WM_UPDATEUISTATE:
      // Frame painting and UI-state updates are swallowed, so the stock control never draws its
      // own border or focus cues.
      message.Result = 0;
      return;
    case BM_SETSTATE:
      if (!ButtonIsVisible(CtrlHandle)) break;
      // The stock state change runs without painting, then the cache is rebuilt with BGChanged
      // set, showing the new pressed state without a fade.
      SetWindowRedraw(CtrlHandle, FALSE);
      PassOn(message);
      SetWindowRedraw(CtrlHandle, TRUE);
      SkinData->BGChanged = true;
      StopAnimation(SkinData);
      Repaint();
      return;
    case WM_LBUTTONUP:
      // A release while hovered clears FMouseAbove, so the mouse-enter command can start the hover
      // fade again. A release elsewhere fades from the current picture back to state 0.
      if (SkinData->FMouseAbove) {
        StopAnimation(SkinData);
        SkinData->FMouseAbove = false;
        TacMainWnd::acWndProc(message);
        if (ButtonIsVisible(CtrlHandle))
          SendSkinCommand(CtrlHandle, SKINCMD_MOUSEENTER, reinterpret_cast<LPARAM>(manager));
      } else {
        TacMainWnd::acWndProc(message);
        StopAnimation(SkinData);
        SkinData->BGChanged = false;
        StartStateAnimation(SkinData, 0, StateFadeStep, true, true, true);
      }
      return;
    case WM_MOUSEHOVER:
      // The command runs first, and the message still reaches the base handler.
      SendSkinCommand(CtrlHandle, SKINCMD_MOUSEENTER, reinterpret_cast<LPARAM>(manager));
      break;
    case WM_MOUSELEAVE:
      // Clears the default manager's active control if it is this button, so mouse-enter commands
      // are refused until TrackMouse sets it again.
      if (TsSkinManager* def = TsSkinManager::DefaultManager();
          def != nullptr && def->ActiveControl() == CtrlHandle)
        def->SetActiveControl(nullptr);
      break;
    case WM_PRINT:
      // Prints into the DC carried in WParam through the same cache path as painting.
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    case WM_MOUSEMOVE:
      // Hot tracking runs after the base handler has seen the move.
      TacMainWnd::acWndProc(message);
      TrackMouse();
      return;
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_PARENTUPDATED:
          // Acts only while painting was held back. When RefreshUpdating(true) returns false, the
          // whole window, its frame and its children are redrawn at once.
          if (!SkinData->FUpdating) break;
          if (!SkinData->RefreshUpdating(true))
            ::RedrawWindow(CtrlHandle, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW |
                               RDW_FRAME);
          return;
        case SKINCMD_PREPARECACHE:
          PrepareCache();
          return;
        case SKINCMD_MOUSEENTER: {
          TsSkinManager* own = SkinData->ReadSkinManager();
          // Entering is ignored when already hovered, without a manager, when this button is not
          // the manager's active control, or when hover effects are off.
          if (SkinData->FMouseAbove || own == nullptr || own->ActiveControl() != CtrlHandle ||
              ButtonNoMouseHover(own))
            break;
          // Returns without passing the command on when the cursor has already left the window.
          if (!CursorInWindow(CtrlHandle)) return;
          StartHoverFade(*SkinData, true, true);
          return;
        }
        case SKINCMD_MOUSELEAVE:
          if (!SkinData->FMouseAbove) break;
          // Leaving is ignored while the mouse is still over the owner control.
          if (OwnerControl() != nullptr && IsMouseOverControl(OwnerControl())) return;
          StartHoverFade(*SkinData, false, false);
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Every message not answered above goes to the base handler.
  TacMainWnd::acWndProc(message);
}

void TacBtnWnd::TrackMouse() {
  TsSkinManager* def = TsSkinManager::DefaultManager();
  // Hover tracking is off at design time, for a disabled window, or when the skin disables mouse
  // hover.
  if (def == nullptr || ButtonManagerDesigning(def) || !::IsWindowEnabled(CtrlHandle) ||
      ButtonNoMouseHover(HandlerSkinManager(*this)))
    return;
  const bool inside = CursorInWindow(CtrlHandle);
  // Sets the active control on entry and clears it on exit; SKINCMD_MOUSEENTER requires this
  // button to be active.
  if (inside && def->ActiveControl() != CtrlHandle)
    def->SetActiveControl(CtrlHandle);
  else if (!inside && def->ActiveControl() == CtrlHandle)
    def->SetActiveControl(nullptr);
}

void TacBtnWnd::AC_WMPaint(HDC given) {
  // BeginPaint and EndPaint always run as a pair, validating the update region even when nothing
  // is painted.
  PAINTSTRUCT ps;
  ::BeginPaint(CtrlHandle, &ps);
  if (Skinned()) {
    // During a fade, the animation timer's output bitmap is copied as it is, without rebuilding
    // the cache.
    if (SkinData->IsAnimating()) {
      HDC dc = ::GetDC(CtrlHandle);
      // In a right-to-left application the DC layout is reset, so the cache is copied unmirrored.
      if (Application->BiDiMode() == bdRightToLeft) SetDCLayout(dc, 0);
      TBitmap& out = *SkinData->AnimTimer->BmpOut;
      ::BitBlt(dc, 0, 0, out.Width(), out.Height(), out.Canvas()->Handle(), 0, 0, SRCCOPY);
      ::ReleaseDC(CtrlHandle, dc);
    } else {
      RefreshHandlerRects(*this);
      // While a form animation runs, the button paints only when a print DC is set.
      if (!FormAnimationRunning || SkinData->PrintDC != nullptr) {
        // FUpdating is refreshed on every paint; while it is true nothing is drawn.
        SkinData->FUpdating = SkinData->ReadUpdating() && !FormAnimationRunning;
        if (!SkinData->FUpdating) {
          // Uses the DC given in WParam when there is one; a DC fetched here is released after the
          // copy.
          HDC dc = given != nullptr ? given : ::GetDC(CtrlHandle);
          if (Application->BiDiMode() == bdRightToLeft) SetDCLayout(dc, 0);
          SkinData->BGChanged = true;
          PrepareCache();
          ShowHandlerCache(dc, *SkinData->FCacheBmp);
          if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
        }
      }
    }
  }
  ::EndPaint(CtrlHandle, &ps);
}

void TacBtnWnd::PrepareCache() {
  RefreshHandlerRects(*this);
  TCacheInfo ci;
  // The parent's cache info supplies the background lying behind the button.
  GetWindowParentCacheInfo(CtrlHandle, ci);
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  // The state is read once for the background; the caption and glyph steps read it again
  // themselves.
  const std::int32_t state = ButtonDrawnState(CurrentState(), SectionStates());
  TPoint offset = WndPos;
  // When the parent's DC is mirrored, the offset is measured from the parent bitmap's right edge.
  // For example, a 300-wide bitmap and WndPos.X 40 give 260, less 2 * ci.X with extended borders.
  if (Application->BiDiMode() == bdRightToLeft && ci.Bmp != nullptr) {
    HWND parent = ::GetParent(CtrlHandle);
    HDC dc = ::GetDC(parent);
    if ((GetDCLayout(dc) & LAYOUT_RTL) != 0) {
      offset.X = ci.Bmp->Width() - offset.X;
      TsSkinManager* manager = HandlerSkinManager(*this);
      if (manager != nullptr && manager->ExtendedBorders()) offset.X -= 2 * ci.X;
    }
    ::ReleaseDC(parent, dc);
  }
  // The layers go background, then caption, then glyph, and the disabled fade is applied over all
  // of them.
  RenderControlSkin(*SkinData, ci, state, {0, 0, WndSize.X, WndSize.Y}, offset, &cache, true);
  DrawCaption();
  DrawGlyph();
  if (!::IsWindowEnabled(CtrlHandle)) ApplyDisabledFade(cache, ci, WndPos);
  SkinData->BGChanged = false;
}

TPoint TacBtnWnd::TextRectSize() {
  if (Caption.empty()) return {};
  // Measures against the allowed caption width plus 2, starting at zero height; DT_CALCRECT then
  // sets the height the text needs.
  TRect r{0, 0, MaxCaptionWidth() + 2, 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_CENTER;
  if ((CtrlStyle() & BS_MULTILINE) != 0) flags |= DT_WORDBREAK;
  DrawTextCapped(SkinData->FCacheBmp->Canvas()->Handle(), Caption, r, flags);
  // Negative extents are clamped to zero; an empty caption gives 0 x 0.
  return {std::max(r.Right - r.Left, 0), std::max(r.Bottom - r.Top, 0)};
}

std::int32_t TacBtnWnd::MaxCaptionWidth() {
  return ButtonMaxCaptionWidth(Caption.empty(), WndSize.X, GlyphSize().X);
}

TRect TacBtnWnd::CaptionRect() {
  // The shift applies only while pressed and when the content shifts.
  return ButtonCaptionRect(WndSize, TextRectSize(), Down() && ContentShifts());
}

void TacBtnWnd::DrawCaption() {
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  SelectWindowFont(canvas, *this);
  TRect r = CaptionRect();
  ::SetBkMode(canvas.Handle(), TRANSPARENT);
  UINT flags = DT_CENTER | DT_EXPANDTABS;
  if ((CtrlStyle() & BS_MULTILINE) != 0) flags |= DT_WORDBREAK;
  if ((::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0) flags |= DT_RTLREADING;
  // The focus frame uses this copy taken before drawing, independent of any change
  // DrawControlCaptionText makes to r.
  const TRect caption = r;
  // Every state other than normal draws the caption with text state 1.
  DrawControlCaptionText(canvas, Caption, true, r, flags, *SkinData, CurrentState() != 0 ? 1 : 0);
  TsSkinManager* manager = HandlerSkinManager(*this);
  // The focus frame is drawn only when the window is enabled, the option is on, the stock state
  // has the focus bit, and the caption is not empty.
  if (::IsWindowEnabled(CtrlHandle) && manager != nullptr &&
      manager->ButtonsOptions()->ShowFocusRect &&
      (ProcessMessage(BM_GETSTATE, 0, 0) & BST_FOCUS) != 0 && !Caption.empty())
    DrawDottedFrame(canvas, ButtonFocusRect(caption, WndSize.Y),
                    SectionFontColor(std::min<std::int32_t>(1, SectionStates())), clNone);
}

// ---------------------------------------------------------------------------------------------
// TacBitBtnWnd

TBitBtn* TacBitBtnWnd::BitBtn() const { return dynamic_cast<TBitBtn*>(OwnerControl()); }

std::int32_t TacBitBtnWnd::CurrentState() {
  // With no shared rule applying, the normal state is used unless the owner button is its form's
  // default.
  const std::int32_t state = PressedOrHotButtonState(*this);
  if (state >= 0) return state;
  TBitBtn* btn = BitBtn();
  if (btn == nullptr || !btn->Default()) return 0;
  HWND focused = ::GetFocus();
  // With no focused window at all, the default look is kept.
  if (focused == nullptr) return ButtonStateDefault;
  // Another owner-drawn button with the focus takes the default look.
  return (::GetWindowLongW(focused, GWL_STYLE) & 0x8) != 0 ? 0 : ButtonStateDefault;
}

TPoint TacBitBtnWnd::GlyphSize() {
  if (TBitBtn* btn = BitBtn()) {
    // An empty glyph gives 0 x 0.
    if (btn->Glyph()->Empty()) return {};
    return {GlyphStripImageWidth(btn->Glyph()->Width(), btn->NumGlyphs()),
            btn->Glyph()->Height()};
  }
  // Without an owner, the size comes from the bitmap set on the window via GetBitmapDimensionEx.
  // No bitmap, or a failed call, gives 0 x 0.
  auto bmp = reinterpret_cast<HBITMAP>(ProcessMessage(BM_GETIMAGE, IMAGE_BITMAP, 0));
  SIZE size{};
  if (bmp != nullptr && ::GetBitmapDimensionEx(bmp, &size)) return {size.cx, size.cy};
  return {};
}

std::int32_t TacBitBtnWnd::MaxCaptionWidth() {
  TBitBtn* btn = BitBtn();
  // Without an owner, the plain push-button rule applies.
  if (btn == nullptr) return TacBtnWnd::MaxCaptionWidth();
  return BitButtonMaxCaptionWidth(Caption.empty(), btn->Width(), btn->Margin(), GlyphSize(),
                                  btn->Spacing(), BitBtnGlyphSide(btn->Layout()));
}

TRect TacBitBtnWnd::CaptionRect() {
  TBitBtn* btn = BitBtn();
  // A bare window's caption moves right by half the glyph width plus one; a 16-pixel glyph moves
  // it 9 pixels.
  if (btn == nullptr) {
    TRect r = TacBtnWnd::CaptionRect();
    const TPoint glyph = GlyphSize();
    if (glyph.X != 0) {
      r.Left += glyph.X / 2 + 1;
      r.Right += glyph.X / 2 + 1;
    }
    return r;
  }
  TPoint glyphPos;
  TRect text;
  // CalcGlyphCaptionLayout computes both places from the owner's layout; only the text rectangle
  // is used here.
  CalcGlyphCaptionLayout({0, 0, WndSize.X, WndSize.Y}, GlyphSize(), TextRectSize(),
                         static_cast<Byte>(btn->Layout()), 2, 0, 0, glyphPos, text, 1, 2);
  if (CurrentState() == ButtonStatePressed && ContentShifts())
    text = {text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1};
  return text;
}

TRect TacBitBtnWnd::GlyphRect() {
  TBitBtn* btn = BitBtn();
  const TPoint glyph = GlyphSize();
  // In a bare window, the glyph sits just left of the caption.
  if (btn == nullptr) return BareButtonGlyphRect(CaptionRect(), glyph, WndSize.Y, Down());
  return BitButtonGlyphRect(WndSize, glyph, TextRectSize(), btn->Spacing(), Caption.empty(),
                            BitBtnGlyphSide(btn->Layout()),
                            CurrentState() == ButtonStatePressed && ContentShifts());
}

void TacBitBtnWnd::DrawGlyph() {
  TBitBtn* btn = BitBtn();
  // Only an owner button's non-empty glyph strip is drawn.
  if (btn == nullptr || btn->Glyph()->Empty()) return;
  DrawButtonGlyphStrip(*btn->Glyph(), btn->NumGlyphs(), *SkinData, HandlerSkinManager(*this),
                       GlyphRect(), CurrentState(), Down(), btn->Enabled());
}

// ---------------------------------------------------------------------------------------------
// TacButtonWnd

void TacButtonWnd::AfterCreation() {
  // Btn stays null when the owner is not a TButton; HaveImage and CaptionRect check for that.
  Btn = dynamic_cast<TButton*>(OwnerControl());
  TacBtnWnd::AfterCreation();
}

bool TacButtonWnd::HaveImage() {
  // The image index must lie inside the image list's count.
  return Btn != nullptr && Btn->Images() != nullptr && Btn->ImageIndex() >= 0 &&
         Btn->ImageIndex() < Btn->Images()->Count();
}

TPoint TacButtonWnd::GlyphSize() {
  if (!HaveImage()) return {};
  return {Btn->Images()->Width(), Btn->Images()->Height()};
}

// Dereferences Btn and its image list, so it holds only when HaveImage is true, as on DrawGlyph's
// path.
std::int32_t TacButtonWnd::GlyphIndex() {
  return ImageButtonImageIndex({Btn->ImageIndex(), Btn->HotImageIndex(), Btn->PressedImageIndex(),
                                Btn->SelectedImageIndex(), Btn->DisabledImageIndex()},
                               Btn->Images()->Count(), !Btn->Enabled(), CurrentState(),
                               Btn->Focused());
}

namespace {

TacImageButton ImageButtonOf(TacButtonWnd& w, TPoint text) {
  TacImageButton b;
  // The size comes from the owner control's width and height, not from WndSize.
  b.Size = {w.Btn->Width(), w.Btn->Height()};
  b.Text = text;
  b.HasImage = w.HaveImage();
  if (b.HasImage) b.Image = {w.Btn->Images()->Width(), w.Btn->Images()->Height()};
  // The cast depends on the image alignments listing left, right, top, bottom and centre in
  // TacImageSide's order.
  b.Side = static_cast<TacImageSide>(w.Btn->ImageAlignment());
  const TImageMargins& m = w.Btn->ImageMargins();
  b.Margins = {m.Left, m.Top, m.Right, m.Bottom};
  b.Shift = w.CurrentState() == ButtonStatePressed &&
            ButtonContentShifts(w, w.SkinData->Skinned(false));
  return b;
}

}  // namespace

TRect TacButtonWnd::CaptionRect() {
  if (Btn == nullptr) return TacBtnWnd::CaptionRect();
  // The owner's font is set first because TextRectSize measures with the cache canvas.
  SkinData->FCacheBmp->Canvas()->SetFont(Btn->Font());
  return ImageButtonCaptionRect(ImageButtonOf(*this, TextRectSize()));
}

// Passes no text size, since the image's place does not depend on the caption.
TRect TacButtonWnd::GlyphRect() { return ImageButtonGlyphRect(ImageButtonOf(*this, {})); }

void TacButtonWnd::DrawGlyph() {
  if (!HaveImage()) return;
  TsSkinManager* manager = HandlerSkinManager(*this);
  TacGlyphPaintParams p;
  p.ImageList = Btn->Images();
  p.ImageIndex = GlyphIndex();
  p.NumGlyphs = 1;
  p.DstBmp = SkinData->FCacheBmp.get();
  p.R = GlyphRect();
  p.State = CurrentState();
  p.Down = Down();
  p.Enabled = Btn->Enabled();
  p.SkinIndex = SkinData->SkinIndex;
  p.Manager = manager;
  // Glyphs are discoloured only when skinned and the skin's effects ask for it. They are blended
  // towards the section's normal-state colour.
  p.Grayed = Skinned() && manager != nullptr && manager->Effects()->DiscoloredGlyphs();
  if (p.Grayed) p.BlendColor = manager->gd[SkinData->SkinIndex].Props[0].Color;
  DrawListGlyph(p);
}

// ---------------------------------------------------------------------------------------------
// TacSplitBtnWnd

TRect TacSplitBtnWnd::CaptionRect() {
  // Stores the arrow width that ArrowRect reads. In PrepareCache, the base pass draws the caption
  // before the arrow is placed.
  ArrowWidth = SplitArrowHalfWidth;
  return SplitButtonCaptionRect(WndSize, TextRectSize(), Down() && ContentShifts());
}

TRect TacSplitBtnWnd::ArrowRect() {
  const TBitmap& cache = *SkinData->FCacheBmp;
  // Uses the same formula as SplitButtonArrowRect, applied to the cache size.
  return {cache.Width() - 2 * ArrowWidth - 6, 0, cache.Width(), cache.Height()};
}

void TacSplitBtnWnd::PrepareCache() {
  // The arrow is drawn over the finished cache, after any disabled fade, in the font colour of the
  // current state capped at pressed.
  TacBtnWnd::PrepareCache();
  DrawArrowGlyph(PixelViewOf(*SkinData->FCacheBmp),
                 SectionFontColor(std::min<std::int32_t>(CurrentState(), 2)), ArrowRect(), 3);
}
