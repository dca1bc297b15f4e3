// The check-box and radio-button handler.
#include "skin/controls/checkbox_win.h"

#include <algorithm>

#include "skin/controls/checklayout.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/bitmap.h"
#include "ui/stdctrls.h"

namespace {

// The check-box kind of control (the hover rules know it by this code).
constexpr std::int32_t CheckBoxControlCode = 32;
constexpr DWORD CheckOwnerDrawStyle = 0xB;

bool CheckIsVisible(HWND wnd) { return ::IsWindowVisible(wnd) != FALSE; }

}  // namespace

// OwnerDraw is set only when every bit of CheckOwnerDrawStyle is in the style, because the test is
// an equality on the masked value. The control code is set so the hover rules treat the window as
// a check box. The CHECKBOX section is written only when no section was chosen, and it is set
// before the base AfterCreation runs.
void TacCheckBoxWnd::AfterCreation() {
  OwnerDraw = (::GetWindowLongW(CtrlHandle, GWL_STYLE) & CheckOwnerDrawStyle) ==
              CheckOwnerDrawStyle;
  SkinData->COC = CheckBoxControlCode;
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"CHECKBOX");
  TacMainWnd::AfterCreation();
}

// Answers 0 unchecked, 1 checked or 2 indeterminate, and indeterminate wins over checked. The
// data-link path runs only when the hook is set, the owner is a TCheckBox with a DataField
// property, and CM_GETDATALINK returns a non-null link. Any other case falls back to BM_GETSTATE.
std::int32_t TacCheckBoxWnd::State() {
  // A data-aware check box shows its field's state, answered by its library.
  if (TControl* owner = OwnerControl();
      CheckBoxDataState != nullptr && dynamic_cast<TCheckBox*>(owner) != nullptr &&
      HasPublishedProp(owner, u"DataField")) {
    if (auto link = reinterpret_cast<TObject*>(owner->Perform(CM_GETDATALINK, 0, 0)))
      return CheckBoxDataState(link);
  }
  const LRESULT state = ProcessMessage(BM_GETSTATE, 0, 0);
  if ((state & BST_INDETERMINATE) != 0) return 2;
  return (state & BST_CHECKED) != 0 ? 1 : 0;
}

// Pressed wins even when NoMouseHover is set, so a click still shows the pressed frame. With
// NoMouseHover on, neither focus nor hover lights the mark. Otherwise focus counts as hot, and so
// does being the default manager's active control, which WM_NCHITTEST sets below.
std::int32_t TacCheckBoxWnd::CtlState() {
  const LRESULT state = ProcessMessage(BM_GETSTATE, 0, 0);
  if ((state & BST_PUSHED) != 0) return 2;
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager != nullptr && manager->Options()->GetBoolOption(TacOptions::NoMouseHover)) return 0;
  if ((state & BST_FOCUS) != 0) return 1;
  TsSkinManager* def = TsSkinManager::DefaultManager();
  return def != nullptr && def->ActiveControl() == CtrlHandle ? 1 : 0;
}

// Radio styles (style type 12 included) use only two elements: checked, or anything else, so an
// indeterminate radio shows as unchecked. Check boxes clamp the state, so 5 gives the grayed
// element and -1 the unchecked one. Without a manager the answer is -1, which the callers treat as
// no element.
std::int32_t TacCheckBoxWnd::GlyphMaskIndex(std::int32_t checkState) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager == nullptr) return -1;
  const DWORD type = ::GetWindowLongW(CtrlHandle, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == 12)
    return manager->ConstData.RadioButton[checkState == 1 ? 1 : 0];
  return manager->ConstData.CheckBox[static_cast<std::size_t>(std::clamp(checkState, 0, 2))];
}

// A negative, unknown or invalid element gives an empty rectangle. Otherwise the mask's own width
// and height are placed by CheckMarkRect, at the right edge when BS_LEFTTEXT is set.
TRect TacCheckBoxWnd::SkinCheckRect(std::int32_t element) {
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (element < 0 || manager == nullptr || !manager->IsValidImgIndex(element)) return {};
  const TsMaskData& mask = manager->ma[element];
  return CheckMarkRect(WndSize, {mask.Width, mask.Height},
                       (::GetWindowLongW(CtrlHandle, GWL_STYLE) & BS_LEFTTEXT) != 0);
}

// The checked element stands for every state's size, since the text is laid out once. A skin
// without it gets a 16 by 16 mark at the origin.
TRect TacCheckBoxWnd::CheckRect() {
  const std::int32_t element = GlyphMaskIndex(1);
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (manager != nullptr && manager->IsValidImgIndex(element)) return SkinCheckRect(element);
  return {0, 0, 16, 16};
}

// Nothing is drawn into a cache that has no width yet, or for an invalid element. The mask frame
// follows CtlState, so pressed and hot marks differ from the normal one.
void TacCheckBoxWnd::DrawSkinGlyph(std::int32_t element) {
  TBitmap& cache = *SkinData->FCacheBmp;
  TsSkinManager* manager = HandlerSkinManager(*this);
  if (cache.Width() == 0 || element < 0 || manager == nullptr ||
      !manager->IsValidImgIndex(element))
    return;
  const TRect r = SkinCheckRect(element);
  PaintGlyphOver(PixelViewOf(cache), {r.Left, r.Top}, CtlState(), manager->ma[element], manager);
}

// Measures first and draws second. DT_CALCRECT sizes the caption within the width left beside the
// mark, CheckTextLayout places that block, and DrawTextBySection then paints it with the window's
// resolved font colour.
void TacCheckBoxWnd::DrawCheckText() {
  if (Caption.empty()) return;
  const TRect mark = CheckRect();
  const std::int32_t markWidth = mark.Right - mark.Left;
  const DWORD style = ::GetWindowLongW(CtrlHandle, GWL_STYLE);
  const bool multiLine = (style & BS_MULTILINE) != 0;
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  SelectWindowFont(canvas, *this);
  // With a 100 pixel wide control and a 16 pixel mark, the caption may be 82 pixels wide. The
  // measuring rectangle starts 0 high so DT_CALCRECT fills in the height.
  TRect measured{0, 0, CheckTextMaxWidth(WndSize.X, markWidth), 0};
  DrawTextCapped(canvas.Handle(), Caption, measured,
                 DT_CALCRECT | (multiLine ? DT_WORDBREAK : DT_SINGLELINE));
  const TacCheckText text = CheckTextLayout(
      WndSize, markWidth, {measured.Right - measured.Left, measured.Bottom - measured.Top},
      (style & BS_LEFTTEXT) != 0,
      (::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0, multiLine);
  TsSkinManager* manager = HandlerSkinManager(*this);
  canvas.Font()->SetColor(ResolveWindowFontColor(CtrlHandle, SkinData->SkinIndex, manager, 0));
  TRect r = text.Rect;
  canvas.Brush()->SetStyle(bsClear);
  DrawTextBySection(canvas, Caption, true, r,
                    text.ExtraFlags | (multiLine ? DT_WORDBREAK : DT_SINGLELINE), -1, 0, manager);
  canvas.Pen()->SetStyle(psClear);
  canvas.Brush()->SetStyle(bsSolid);
  // The focus frame is drawn only while BM_GETSTATE reports focus. It is dotted and reaches 2
  // pixels beyond the text on each side.
  if ((ProcessMessage(BM_GETSTATE, 0, 0) & BST_FOCUS) != 0) {
    const std::int32_t states =
        manager != nullptr && manager->IsValidSkinIndex(SkinData->SkinIndex)
            ? manager->gd[SkinData->SkinIndex].States
            : 1;
    // The frame takes the font colour of section state 1, or of state 0 when the section has no
    // states. Without a valid section it is black.
    const TColor frame =
        manager != nullptr && manager->IsValidSkinIndex(SkinData->SkinIndex)
            ? manager->gd[SkinData->SkinIndex]
                  .Props[static_cast<std::size_t>(std::min<std::int32_t>(1, states))]
                  .FontColor.Color
            : clBlack;
    DrawDottedFrame(canvas, {text.Rect.Left - 2, text.Rect.Top, text.Rect.Right + 2,
                             text.Rect.Bottom},
                    frame, clNone);
  }
}

// The order matters: background, then caption, then the mark on top, then the disabled fade last
// so it covers all of them. An owner-drawn button stops after the cache bitmap is prepared and
// gets nothing painted into it. The background uses state 1 only while the control is hot.
void TacCheckBoxWnd::PrepareCache() {
  RefreshHandlerRects(*this);
  SkinData->PrepareCacheBitmap();
  if (OwnerDraw) return;
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  TCacheInfo ci;
  GetWindowParentCacheInfo(CtrlHandle, ci);
  RenderControlSkin(*SkinData, ci, IsControlHot(SkinData) != 0 ? 1 : 0,
                    {0, 0, WndSize.X, WndSize.Y}, WndPos, &cache, false);
  DrawCheckText();
  DrawSkinGlyph(GlyphMaskIndex(State()));
  if (!::IsWindowEnabled(CtrlHandle)) ApplyDisabledFade(cache, ci, WndPos);
}

// BeginPaint and EndPaint bracket every path so the update region is always validated. While a
// fade runs, the animation's output bitmap is shown as it stands instead of rebuilding the cache.
void TacCheckBoxWnd::AC_WMPaint(HDC given) {
  PAINTSTRUCT ps;
  ::BeginPaint(CtrlHandle, &ps);
  if (SkinData->IsAnimating()) {
    HDC dc = ::GetDC(CtrlHandle);
    TBitmap& out = *SkinData->AnimTimer->BmpOut;
    ::BitBlt(dc, 0, 0, out.Width(), out.Height(), out.Canvas()->Handle(), 0, 0, SRCCOPY);
    ::ReleaseDC(CtrlHandle, dc);
  } else {
    RefreshHandlerRects(*this);
    // The cache is rebuilt only outside a refresh update and for non-owner-drawn buttons. It must
    // also be visible, or a DC must be given in wParam so a hidden control can still print.
    if (!SkinData->RefreshUpdating(false) && !OwnerDraw &&
        (CheckIsVisible(CtrlHandle) || given != nullptr)) {
      PrepareCache();
      HDC dc = given != nullptr ? given : ::GetDC(CtrlHandle);
      ShowHandlerCache(dc, *SkinData->FCacheBmp);
      // Only a DC this method fetched itself is released; a given DC stays with the caller.
      if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
    }
  }
  ::EndPaint(CtrlHandle, &ps);
}

// Copies the parent's cached background at the control's position, shifted by the parent cache's
// offset. When the parent has no bitmap, its fill colour is used instead. An owner-drawn button
// thus draws over its parent's look.
void TacCheckBoxWnd::EraseOwnerDrawn(HDC given) {
  RefreshHandlerRects(*this);
  TCacheInfo ci;
  GetWindowParentCacheInfo(CtrlHandle, ci);
  HDC dc = given != nullptr ? given : ::GetDC(CtrlHandle);
  if (ci.Bmp != nullptr)
    ::BitBlt(dc, 0, 0, WndSize.X, WndSize.Y, ci.Bmp->Canvas()->Handle(), WndPos.X + ci.X,
             WndPos.Y + ci.Y, SRCCOPY);
  else
    FillRectSolid(dc, {0, 0, WndSize.X, WndSize.Y}, ci.FillColor);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

// Destruction messages go straight to the base. Check, state, enable and text changes on a visible
// control are applied with redraw off and any fade stopped, then painted at once by a direct
// WM_PAINT. When the control is hidden they only reach the base at the end.
void TacCheckBoxWnd::acWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      TacMainWnd::acWndProc(message);
      return;
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case CM_TEXTCHANGED:
      if (!CheckIsVisible(CtrlHandle)) break;
      // Repainted at once, without a fade.
      SetWindowRedraw(CtrlHandle, FALSE);
      StopAnimation(SkinData);
      TacMainWnd::acWndProc(message);
      SetWindowRedraw(CtrlHandle, TRUE);
      ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
      return;
    case WM_PAINT:
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    // The result is always 1, so the system never erases over the cache. Only owner-drawn buttons
    // get the parent background here.
    case WM_ERASEBKGND:
      if (OwnerDraw) EraseOwnerDrawn(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    // The non-client area is left unpainted.
    case WM_NCPAINT:
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      StopAnimation(SkinData);
      break;
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_PREPARECACHE:
          PrepareCache();
          return;
        // Falls through to the base handling when the mouse is already above, there is no default
        // manager, another control is active, or hover is turned off. It returns without a fade
        // when the cursor has already left the window.
        case SKINCMD_MOUSEENTER: {
          TsSkinManager* def = TsSkinManager::DefaultManager();
          TsSkinManager* manager = HandlerSkinManager(*this);
          if (SkinData->FMouseAbove || def == nullptr || def->ActiveControl() != CtrlHandle ||
              (manager != nullptr &&
               manager->Options()->GetBoolOption(TacOptions::NoMouseHover)))
            break;
          if (!CursorInWindow(CtrlHandle)) return;
          StartHoverFade(*SkinData, true, true);
          return;
        }
        case SKINCMD_MOUSELEAVE:
          if (!SkinData->FMouseAbove) break;
          StartHoverFade(*SkinData, false, true);
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
  // These run after the base handling. Focus changes and the space key change the focus frame and
  // the pressed state, so the control is repainted.
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (LOWORD(message.WParam) == VK_SPACE) ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
      break;
    // Hit testing on an enabled control makes it the default manager's active control. CtlState
    // and SKINCMD_MOUSEENTER test exactly this.
    case WM_NCHITTEST:
      if (TsSkinManager* def = TsSkinManager::DefaultManager();
          def != nullptr && ::IsWindowEnabled(CtrlHandle) && def->ActiveControl() != CtrlHandle)
        def->SetActiveControl(CtrlHandle);
      break;
    default:
      break;
  }
}
