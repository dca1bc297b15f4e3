// The skinned caption buttons: their glyphs, their places in the window image, their paint over
// the saved title, the hit test of the whole window, and the hot and pressed looks that repaint
// one button straight to the window.
#include <algorithm>

#include "skin/engine/animtimer.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/hintat.h"
#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/captionlayout.h"
#include "skin/windows/glowwindows_win.h"
#include "skin/windows/skinprovider_win.h"
#include "skin/windows/titlebar_win.h"
#include "ui/application.h"
#include "ui/gdi_handles.h"
#include "ui/hintwindow.h"

namespace {

// User button hit codes are 1000 plus the collection index; CaptionButtonOf, HitTest, SetHotHT,
// SetPressedHT and RepaintCaptionButton all get the index back by subtracting this.
constexpr std::int32_t UserButtonCodes = 1000;

void ShowTitleButtonHint(TsTitleButton& button) {
  // No hint for empty text, nor while one is already held for this button.
  if (button.Hint().empty() || button.HintWnd != nullptr) return;
  const TPoint p = GetMousePosition();
  THintWindow* hint = ShowHintAt(button.Hint(), {p.X, p.Y, p.X, p.Y});
  // The hint window is kept, and later freed through the reset in HideTitleButtonHint, only when
  // alpha hints are inactive and the application uses the plain THintWindow class.
  const bool plain = DefaultAlphaHints == nullptr || !DefaultAlphaHints->Active();
  if (hint != nullptr && plain && Application->HintWindowClass() == THintWindow::StaticClass())
    button.HintWnd.reset(hint);
}

void HideTitleButtonHint(TsTitleButton& button) { button.HintWnd.reset(); }

// The pixels of a glyph that are not its key colour (its bottom-left pixel), or blended by its
// alpha when it has one.
void DrawTitleButtonGlyph(TBitmap& cache, TBitmap& glyph, TPoint at) {
  // The glyph is placed at a given point in the cache; the 32-bit case blends by its alpha.
  const TPixelView dst = PixelViewOf(cache);
  if (glyph.PixelFormat() == pf32bit) {
    const TPixelView src = PixelViewOf(glyph);
    BlendBitmapByAlphaSimple({at.X, at.Y, at.X + src.Width, at.Y + src.Height},
                             {0, 0, src.Width, src.Height}, dst, src, CacheViewFor(dst, 0, 0),
                             false);
    return;
  }
  auto copy = NewDibBitmap32(glyph.Width(), glyph.Height());
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, glyph.Width(), glyph.Height(), glyph.Canvas()->Handle(),
           0, 0, SRCCOPY);
  ::GdiFlush();
  // The key colour is read from the glyph's own bottom-left pixel; glyph pixels of that colour are
  // not copied.
  const COLORREF key = ::GetPixel(glyph.Canvas()->Handle(), 0, glyph.Height() - 1);
  CopyOpaqueSkipKey(dst, PixelViewOf(*copy), at.X, at.Y, static_cast<TColor>(key));
}

}  // namespace

void TsSkinProvider::InitCaptionButtons() {
  const TFormBorderStyle style = Form->BorderStyle();
  // Single, sizeable and dialog borders use the big glyph set; every other border uses the small
  // glyphs and unaligned buttons.
  BigButtons = style == bsSingle || style == bsSizeable || style == bsDialog;
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  // Without a manager or a valid global-info section only BigButtons is set; hit codes and glyph
  // types stay as they were.
  if (manager == nullptr || !manager->IsValidSkinIndex(manager->ConstData.IndexGLobalInfo)) return;
  ButtonMin.cpHitCode = HTMINBUTTON;
  ButtonMax.cpHitCode = HTMAXBUTTON;
  ButtonClose.cpHitCode = HTCLOSE;
  if (BigButtons) {
    ButtonMin.cpGlyphType = tgMin;
    ButtonMax.cpGlyphType = tgMax;
    // The close-alone glyph is used when the system menu shows neither maximize nor minimize, or
    // there is no system menu.
    const bool others =
        SystemMenu != nullptr && (SystemMenu->VisibleMax() || SystemMenu->VisibleMin());
    ButtonClose.cpGlyphType = others ? tgClose : tgCloseAlone;
    ButtonHelp.cpGlyphType = tgHelp;
  } else {
    ButtonClose.cpGlyphType = tgSmallClose;
    ButtonMin.cpGlyphType = tgSmallMin;
    ButtonMax.cpGlyphType = tgSmallMax;
    ButtonHelp.cpGlyphType = tgSmallHelp;
  }
  for (TsCaptionButton* b : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp})
    b->cpHaveAlignment = BigButtons;
  // MDI menu-line buttons are set up only for an MDI main form outside design time, always with
  // small glyphs and no alignment.
  if (Form->FormStyle() == fsMDIForm && !manager->ComponentState().Contains(csDesigning)) {
    MDIMin.cpGlyphType = tgSmallMin;
    MDIMax.cpGlyphType = tgSmallMax;
    MDIClose.cpGlyphType = tgSmallClose;
    for (TsCaptionButton* b : {&MDIMin, &MDIMax, &MDIClose}) b->cpHaveAlignment = false;
  }
  // The mask index of the skin's TITLEBUTTON element in the global-info section.
  UserBtnIndex = manager->GetMaskIndex(manager->ConstData.IndexGLobalInfo, u"TITLEBUTTON");
}

std::int32_t TsSkinProvider::TitleButtonsTop() {
  const bool zoomed = Form->HandleAllocated() && ::IsZoomed(Form->Handle());
  // Without a border window: 0, or 6 when zoomed. With one: the shadow's top plus 4 when zoomed,
  // else the skin's BITopMargin; example shadow top 10 and margin 3 give 13.
  if (BorderForm == nullptr) return zoomed ? 6 : 0;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const std::int32_t margin = zoomed ? 4 : manager != nullptr ? manager->CommonSkinData.BITopMargin : 0;
  return ShadowSize().Top + margin;
}

void TsSkinProvider::CalcItems() {
  TacCaptionLayout previous;
  previous.Close = ButtonClose.cpRect;
  previous.Max = ButtonMax.cpRect;
  previous.Min = ButtonMin.cpRect;
  previous.Help = ButtonHelp.cpRect;
  previous.MaxGlyph = ButtonMax.cpGlyphType;
  previous.MinGlyph = ButtonMin.cpGlyphType;
  // The visibility list is index-aligned with the collection, so the layout's User entries match
  // FTitleButtons by index.
  std::vector<bool> visible;
  for (int i = 0; i < FTitleButtons->Count(); ++i)
    visible.push_back(FTitleButtons->Items(i)->Visible());
  // An extended border's buttons align to its own title's top; without one to the window's.
  const TacCaptionLayout l = LayoutCaption(FrameInputs(), previous, visible, TitleButtonsTop());
  FHeaderHeight = l.HeaderHeight;
  VCenter = l.VCenter;
  FIconRect = l.Icon;
  ButtonClose.cpRect = l.Close;
  ButtonMax.cpRect = l.Max;
  ButtonMin.cpRect = l.Min;
  ButtonHelp.cpRect = l.Help;
  ButtonMax.cpGlyphType = l.MaxGlyph;
  ButtonMin.cpGlyphType = l.MinGlyph;
  for (int i = 0; i < FTitleButtons->Count(); ++i) {
    // A user button the layout gives no rectangle keeps its previous rect, glyph type and hit
    // code.
    if (!l.User[static_cast<std::size_t>(i)]) continue;
    TsTitleButton* button = FTitleButtons->Items(i);
    button->Data.cpRect = *l.User[static_cast<std::size_t>(i)];
    // Only a button using skin data gets the skin's title-button glyph type; others get tgNone.
    button->Data.cpGlyphType = button->UseSkinData() ? tgTitleButton : tgNone;
    button->Data.cpHitCode = UserButtonCodes + i;
  }
  LayoutTitleItems(l.RightEdge, l.NextX);
}

// The caption-button block of the title, kept so that a single button repaints on a clean title.
void TsSkinProvider::SaveButtonsArea(std::int32_t w, bool full) {
  const TacFrameInputs in = FrameInputs();
  const TRect shadow = FrameShadowSize(in);
  // The block spans the border, all caption buttons, 10 more pixels and the right shadow; tall
  // enough for border, caption, menu and top shadow.
  const std::int32_t tw =
      WindowBorderWidth(in, true, true) + ::CaptionButtonsWidth(in) + 10 + shadow.Right;
  const std::int32_t th = WindowBorderWidth(in, true, false) + PlainBorderWidth(in, true) +
                          FrameCaptionHeight(in, true) + MenuHeight(in) + shadow.Top;
  // Created once and resized on every call.
  if (TempBmp == nullptr) TempBmp = NewDibBitmap32(tw, th);
  TempBmp->SetPixelFormat(pf32bit);
  TempBmp->SetSize(tw, th);
  // Without full, only the plain border and caption rows are copied; the lower rows keep what an
  // earlier save left there.
  const std::int32_t rows = full ? th : PlainBorderWidth(in, true) + FrameCaptionHeight(in, true);
  TempBmp->Canvas()->Lock();
  ::BitBlt(TempBmp->Canvas()->Handle(), 0, 0, tw, rows, FCommonData->FCacheBmp->Canvas()->Handle(),
           w - tw - 1, 0, SRCCOPY);
  TempBmp->Canvas()->Unlock();
}

void TsSkinProvider::RestoreButtonsArea(std::int32_t w) {
  // Nothing is restored before the first save.
  if (TempBmp == nullptr) return;
  ::BitBlt(FCommonData->FCacheBmp->Canvas()->Handle(), w - TempBmp->Width() - 1, 0,
           TempBmp->Width(), TempBmp->Height(), TempBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSkinProvider::PaintCaptionButton(const TsCaptionButton& button, bool enabled) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const std::int32_t e = manager->ConstData.TitleGlyphs[button.cpGlyphType];
  if (!manager->IsValidImgIndex(e)) return;
  const bool fading = button.cpTimer != nullptr;
  const bool lively = FormActive && enabled && Form->Enabled();
  // Mode 2 when the form is not active and enabled, or the button is disabled, and the button is
  // either normal or fading; any other case paints mode 1.
  const std::int32_t mode = (button.cpState == 0 || fading) && !lively ? 2 : 1;
  const TPixelView pixels = PixelViewOf(*FCommonData->FCacheBmp);
  ::GdiFlush();
  // A fading button is painted in state 0: the overlay window shows its new state, and the cache
  // keeps the normal look.
  PaintMaskGlyph(pixels, {button.cpRect.Left, button.cpRect.Top}, fading ? 0 : button.cpState, mode,
                 manager->ma[static_cast<std::size_t>(e)], CacheViewFor(pixels, 0, 0), manager);
}

void TsSkinProvider::PaintCaptionButtons(std::int32_t w) {
  if (!FormHasFrame(FrameInputs())) return;
  // The saved title comes back first so the buttons paint on a clean block.
  RestoreButtonsArea(w);
  if (SystemMenu != nullptr && HasSystemMenu()) {
    // Close is always painted when there is a system menu; it reads enabled only when both visible
    // and enabled.
    PaintCaptionButton(ButtonClose, SystemMenu->VisibleClose() && SystemMenu->EnabledClose());
    if (SystemMenu->VisibleMax()) PaintCaptionButton(ButtonMax, SystemMenu->EnabledMax());
    if (SystemMenu->VisibleMin()) PaintCaptionButton(ButtonMin, SystemMenu->EnabledMin());
    if (Form->BorderIcons().Contains(biHelp)) PaintCaptionButton(ButtonHelp, true);
  }
  const TacFrameInputs in = FrameInputs();
  for (int i = 0; i < FTitleButtons->Count(); ++i) {
    TsTitleButton* button = FTitleButtons->Items(i);
    if (!button->Visible()) continue;
    PaintCaptionButton(button->Data, button->Enabled());
    // User hit codes are refreshed here as well, since a button's code tracks its current index.
    button->Data.cpHitCode = UserButtonCodes + i;
    TBitmap* glyph = button->Glyph();
    if (glyph->Empty()) continue;
    const TRect& r = button->Data.cpRect;
    // Example: a 24-pixel user button and a 16-pixel glyph put the glyph 4 pixels in from the
    // button's left.
    DrawTitleButtonGlyph(
        *FCommonData->FCacheBmp, *glyph,
        {r.Left + (UserButtonWidth(in, static_cast<std::size_t>(i)) - glyph->Width()) / 2,
         r.Top + (CaptionButtonHeight(in) - glyph->Height()) / 2});
  }
  PaintTitleItems(w);
  PaintMDIButtons(w);
}

std::int32_t TsSkinProvider::HitTest(TPoint screenPoint) {
  TacHitInputs h;
  h.P = ScreenToWindow(screenPoint.X, screenPoint.Y);
  HWND wnd = Form->Handle();
  // The button list is built only without a border window; with one, only the frame measurements
  // below reach CaptionHitTest.
  if (BorderForm == nullptr) {
    if (SystemMenu == nullptr) PrepareForm();
    if (SystemMenu != nullptr) {
      TsSystemMenu& menu = *SystemMenu;
      if (HasSystemMenu()) {
        h.Elements.push_back(
            {ButtonClose.cpRect, menu.EnabledClose() ? HTCLOSE : HTCAPTION, TacHitKind::Close});
        const bool iconic = ::IsIconic(wnd) != FALSE;
        if (menu.VisibleMax())
          h.Elements.push_back(
              {ButtonMax.cpRect,
               menu.EnabledMax() || (menu.EnabledRestore() && !iconic) ? HTMAXBUTTON : HTCAPTION});
        if (menu.VisibleMin())
          h.Elements.push_back(
              {ButtonMin.cpRect, iconic || menu.EnabledMin() ? HTMINBUTTON : HTCAPTION});
        if (Form->BorderIcons().Contains(biHelp)) h.Elements.push_back({ButtonHelp.cpRect, HTHELP});
      }
      for (int i = 0; i < FTitleButtons->Count(); ++i) {
        TsTitleButton* button = FTitleButtons->Items(i);
        if (button->Visible())
          h.Elements.push_back({button->Data.cpRect, button->Enabled() ? UserButtonCodes + i : 1});
      }
      AddTitleItemHits(h.Elements);
    }
  }
  const TacFrameInputs in = FrameInputs();
  h.FormSize = {Form->Width(), Form->Height()};
  h.Sizeable = (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  h.Maximized = Form->WindowState() == wsMaximized;
  h.HasBorderForm = BorderForm != nullptr;
  h.BorderWidth = WindowBorderWidth(in, true, true);
  h.PlainWidthSkin = PlainBorderWidth(in, true);
  h.PlainWidthSystem = PlainBorderWidth(in, false);
  h.StdCaption = StdCaptionHeight(in);
  h.CaptionPlain = FrameCaptionHeight(in, false);
  h.MenuHeight = MenuHeight(in);
  h.MenuLines = MenuLinesCount(in, FLinesCount);
  h.IconRect = FIconRect;
  AddMDIButtonHits(h.MenuLineButtons);
  h.Grip = GripHitCorner(h.P);
  return CaptionHitTest(h);
}

// MDI restore maps to MDIMax. Codes that are neither named here nor in the user range, such as
// HTCAPTION, give null.
TsCaptionButton* TsSkinProvider::CaptionButtonOf(std::int32_t code) {
  switch (code) {
    case HTMINBUTTON:
      return &ButtonMin;
    case HTMAXBUTTON:
      return &ButtonMax;
    case HTCLOSE:
      return &ButtonClose;
    case HTHELP:
      return &ButtonHelp;
    case MDICloseCode:
      return &MDIClose;
    case MDIRestoreCode:
      return &MDIMax;
    case MDIMinimizeCode:
      return &MDIMin;
    default:
      break;
  }
  const std::int32_t i = code - UserButtonCodes;
  // User codes map to the collection item's own caption button data.
  if (i >= 0 && i < FTitleButtons->Count()) return &FTitleButtons->Items(i)->Data;
  return nullptr;
}

void TsSkinProvider::SetHotHT(std::int32_t code, bool repaint) {
  // Nothing happens when the code is unchanged or the skin does not draw the non-client area.
  if (code == CurrentHT || !FDrawNonClientArea) return;
  FHintTimer.reset();
  const std::int32_t old = CurrentHT;
  if (old > 0) {
    if (DefaultAlphaHints != nullptr && DefaultAlphaHints->Active() &&
        DefaultAlphaHints->HideTimer != nullptr) {
      // Moving to another hot element restarts the alpha hint's hide timer; leaving for nothing
      // runs its hide handler at once.
      if (code > 0)
        DefaultAlphaHints->StartHideTimer(Application->HintHidePause());
      else if (const TNotifyEvent& hide = DefaultAlphaHints->HideTimer->OnTimer(); hide)
        hide(DefaultAlphaHints->HideTimer.get());
    }
    // The old element goes back to normal with its hint hidden before the new one is marked.
    if (TsCaptionButton* button = CaptionButtonOf(old)) button->cpState = 0;
    const std::int32_t i = old - UserButtonCodes;
    if (i >= 0 && i < FTitleButtons->Count()) HideTitleButtonHint(*FTitleButtons->Items(i));
    TitleItemHot(old, false);
    if (repaint) RepaintCaptionButton(old);
  }
  CurrentHT = code;
  // While a press is in progress no new element is marked hot, though CurrentHT still follows the
  // mouse.
  if (biClicked || code <= 0) return;
  if (TsCaptionButton* button = CaptionButtonOf(code)) button->cpState = 1;
  const std::int32_t i = code - UserButtonCodes;
  if (i >= 0 && i < FTitleButtons->Count()) ShowTitleButtonHint(*FTitleButtons->Items(i));
  TitleItemHot(code, true);
  if (!repaint) return;
  RepaintCaptionButton(code);
  // An item that is down or dropped down reads pressed: the frame shows it hot once more.
  if (TacTitleBarItem* item = TitleItemOf(code); item != nullptr && item->State() != 1) {
    item->SetState(0);
    RepaintFormFrame();
    item->SetState(1);
  }
}

void TsSkinProvider::SetPressedHT(std::int32_t code) {
  // A different, nonzero previous element is reset to normal and repainted first.
  if (code != CurrentHT && CurrentHT != 0) {
    if (TsCaptionButton* button = CaptionButtonOf(CurrentHT)) button->cpState = 0;
    const std::int32_t i = CurrentHT - UserButtonCodes;
    if (i >= 0 && i < FTitleButtons->Count()) HideTitleButtonHint(*FTitleButtons->Items(i));
    if (TacTitleBarItem* item = TitleItemOf(CurrentHT)) {
      item->SetState(0);
      HideItemHint(item);
    }
    RepaintCaptionButton(CurrentHT);
  }
  CurrentHT = code;
  if (SystemMenu != nullptr) {
    // Maximize is blocked unless it is enabled, or the form is maximized and restore is enabled; a
    // blocked maximize or disabled close clears CurrentHT and presses nothing.
    const bool maxAllowed = SystemMenu->EnabledMax() ||
                            (Form->WindowState() == wsMaximized && SystemMenu->EnabledRestore());
    if ((code == HTMAXBUTTON && !maxAllowed) || (code == HTCLOSE && !SystemMenu->EnabledClose())) {
      CurrentHT = 0;
      return;
    }
  }
  // State 2 is the pressed look.
  if (TsCaptionButton* button = CaptionButtonOf(code)) button->cpState = 2;
  const std::int32_t i = code - UserButtonCodes;
  if (i >= 0 && i < FTitleButtons->Count()) HideTitleButtonHint(*FTitleButtons->Items(i));
  if (TacTitleBarItem* item = TitleItemOf(code)) {
    TitleItemPressedLook(code);
    // A tab is not pressed: it goes down on the press itself.
    if (item->Style() == bsTab) {
      delete item->Timer;
      item->Timer = nullptr;
      CurrentHT = -1;
      return;
    }
  }
  // biClicked holds back the hot look in SetHotHT until it is cleared.
  biClicked = true;
  RepaintCaptionButton(CurrentHT);
}

// A hover or press fades in the animation's own window when glowing or a border window asks for
// it, and the cache is not touched. Otherwise at once: the button's place gets the saved title
// back, the button its new look, and only that rectangle goes to the window.
void TsSkinProvider::RepaintCaptionButton(std::int32_t code) {
  if (TitleItemOf(code) != nullptr) {
    RepaintTitleItem(code);
    return;
  }
  TsCaptionButton* button = CaptionButtonOf(code);
  const std::int32_t userIndex = code - UserButtonCodes;
  TsTitleButton* user = userIndex >= 0 && userIndex < FTitleButtons->Count()
                            ? FTitleButtons->Items(userIndex)
                            : nullptr;
  // Unknown codes and hidden user buttons are ignored.
  if (button == nullptr || (user != nullptr && !user->Visible())) return;
  const bool mdiButton = code >= MDICloseCode && code <= MDIMinimizeCode;
  // The MDI close button is skipped while the menu-line buttons are hidden.
  if (code == MDICloseCode && !MDIButtonsVisible()) return;
  TBitmap* cache = FCommonData->FCacheBmp.get();
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  if (manager == nullptr || !Form->HandleAllocated()) return;
  const bool topLevel = Form->Parent() == nullptr && Form->FormStyle() != fsMDIChild;
  // A maximized child's buttons in the menu line change at once: they have no fade.
  if (!mdiButton && (manager->Effects()->AllowGlowing || BorderForm != nullptr) &&
      FFormState == 0 && topLevel) {
    FadeCaptionButton(*button);
    return;
  }
  if (cache == nullptr) return;
  const TRect r = button->cpRect;
  // A button whose left edge is not right of the icon's right edge is not repainted.
  if (r.Left <= FIconRect.Right) return;
  const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (TempBmp != nullptr) {
    // Same place as RestoreButtonsArea with w as the cache width. Example: cache 800, TempBmp 150
    // wide gives 649, so a button at x = 700 reads from x = 51 of the saved block.
    const std::int32_t tempLeft = cache->Width() - TempBmp->Width() - 1;
    ::BitBlt(cache->Canvas()->Handle(), r.Left, r.Top, w, h, TempBmp->Canvas()->Handle(),
             r.Left - tempLeft, r.Top, SRCCOPY);
  }
  HWND wnd = Form->Handle();
  TacTitleGlyph glyph = button->cpGlyphType;
  bool disabled = false;
  TsSystemMenu* childMenu = MDIChildProvider != nullptr ? MDIChildProvider->SystemMenu : nullptr;
  // A maximized form's maximize button shows the restore glyph; an iconic form's minimize shows
  // restore and its maximize shows maximize, disabled unless maximize is enabled.
  if (code == HTMAXBUTTON && Form->WindowState() == wsMaximized) {
    glyph = tgNormal;
  } else if (code == MDIRestoreCode) {
    const TCustomForm* child = Form->ActiveMDIChild();
    // The MDI restore glyph follows the active child's window state; it reads disabled when the
    // child's menu forbids restore.
    glyph = child != nullptr && child->WindowState() == wsMaximized ? tgSmallNormal : tgSmallMax;
    disabled = childMenu != nullptr && !childMenu->EnabledRestore();
  } else if (code == MDIMinimizeCode) {
    // A minimize the child's menu forbids is not painted at all.
    if (childMenu != nullptr && !childMenu->EnabledMin()) return;
  } else if (::IsIconic(wnd)) {
    if (code == HTMINBUTTON) glyph = tgNormal;
    if (code == HTMAXBUTTON) {
      glyph = tgMax;
      disabled = SystemMenu == nullptr || !SystemMenu->EnabledMax();
    }
  }
  const std::int32_t e = manager->ConstData.TitleGlyphs[glyph];
  // User buttons not using skin data get no skin element, only their own glyph.
  if (manager->IsValidImgIndex(e) && (user == nullptr || user->UseSkinData())) {
    std::int32_t mode = 1;
    // A user button reads mode 2 only when normal on an inactive form; a system button when
    // disabled, or when normal on an inactive form.
    if (user != nullptr)
      mode = button->cpState == 0 && !FormActive ? 2 : 1;
    else if ((disabled || button->cpState == 0) && (disabled || !FormActive))
      mode = 2;
    ::GdiFlush();
    const TPixelView pixels = PixelViewOf(*cache);
    PaintMaskGlyph(pixels, {r.Left, r.Top}, button->cpState, mode,
                   manager->ma[static_cast<std::size_t>(e)], CacheViewFor(pixels, 0, 0), manager);
  }
  if (user != nullptr && !user->Glyph()->Empty()) {
    TBitmap& g = *user->Glyph();
    // The user glyph shifts one pixel right and down while pressed.
    const std::int32_t pressed = button->cpState == 2 ? 1 : 0;
    DrawTitleButtonGlyph(
        *cache, g,
        {r.Left + (w - g.Width()) / 2 + pressed, r.Top + (h - g.Height()) / 2 + pressed});
  }
  // Cache coordinates become window-DC coordinates; the guard restores the DC's state before it is
  // released.
  const TPoint at = ButtonPlaceInWindow(r);
  HDC dc = ::GetWindowDC(wnd);
  {
    TSaveDCGuard saved(dc);
    ::BitBlt(dc, at.X, at.Y, w, h, cache->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
  }
  ::ReleaseDC(wnd, dc);
  // Every direct repaint also updates the glow.
  UpdateCaptionGlow(*button, code);
}

void TsSkinProvider::FadeCaptionButton(TsCaptionButton& button) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  // A hot button fades in over 10 steps with animation on (1 without); a press fades in a single
  // step; a normal button fades out.
  const std::int32_t steps = manager->Effects()->AllowAnimation ? 10 : 1;
  const std::int32_t state = button.cpState;
  TSkinLayerRoutines& routines = SkinLayerRoutines();
  // Nothing happens when the engine's table has no routine.
  if (!routines.AnimateCaptionButton) return;
  if (state == 1)
    routines.AnimateCaptionButton(button, 1, steps, nullptr, this, true);
  else if (state == 2)
    routines.AnimateCaptionButton(button, 2, 1, nullptr, this, true);
  else
    routines.AnimateCaptionButton(button, state, steps, nullptr, this, false);
}

// The cache holds the border window's image when there is one; the form window lies inside it.
TPoint TsSkinProvider::ButtonPlaceInWindow(const TRect& r) {
  // Example with a border window: extra border 8, shadow left 10 and r.Left 300 put the button at
  // x = 282 in the form window.
  if (BorderForm == nullptr) return {r.Left, r.Top};
  const TacFrameInputs in = FrameInputs();
  const TRect shadow = FrameShadowSize(in);
  std::int32_t up = ExtraCaptionHeight(in) + shadow.Top;
  // Maximized without FSysExHeight, the border window's own Y offset replaces the caption and
  // shadow offset; maximized with it adds 4.
  if (Form->WindowState() == wsMaximized && !FSysExHeight) up = BorderForm->OffsetY();
  else if (Form->WindowState() == wsMaximized) up += 4;
  return {r.Left - ExtraBorderWidth(in) - shadow.Left, r.Top - up};
}

// A hot minimize, maximize or close button of a top-level form glows while glowing is allowed;
// any other look takes the glow away.
void TsSkinProvider::UpdateCaptionGlow(TsCaptionButton& button, std::int32_t code) {
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const auto type = static_cast<std::size_t>(button.cpGlyphType);
  const bool glowingCode = code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE;
  const bool hasGlow = type < manager->ConstData.TitleGlows.size() &&
                       !manager->ConstData.TitleGlows[type].empty();
  // Anything but a hot system button whose glyph type has a glow hides the glow window at once.
  if (button.cpState != 1 || !glowingCode || !hasGlow) {
    // At once: the skin data's fade timer would fade the data's own glow, not this one.
    HideGlowWindow(button.cpGlowID, false);
    return;
  }
  const bool topLevel = Form->Parent() == nullptr && Form->FormStyle() != fsMDIChild;
  // Only top-level forms with glowing allowed and glyph types up to tgNormal get a glow.
  if (!manager->Effects()->AllowGlowing || !topLevel || button.cpGlyphType > tgNormal) return;
  HWND under = BorderForm != nullptr && BorderForm->AForm != nullptr &&
                       BorderForm->AForm->HandleAllocated()
                   ? BorderForm->AForm->Handle()
                   : Form->Handle();
  RECT window{};
  ::GetWindowRect(under, &window);
  const TRect& r = button.cpRect;
  // The button's frame rectangle is turned into screen coordinates of the window the frame is
  // painted in.
  const TRect screen{window.left + r.Left, window.top + r.Top, window.left + r.Right,
                     window.top + r.Bottom};
  // The returned ID is kept in cpGlowID so a later call can hide that glow window; it sits above
  // under at full alpha.
  button.cpGlowID = ShowGlowWindowByIndex(screen, manager->ConstData.TitleGlows[type],
                                          manager->ConstData.GlowMargins[type], 255, under,
                                          FCommonData);
}
