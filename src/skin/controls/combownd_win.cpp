// Combo boxes: the frame and button from the skin, the closed box's text, owner-drawn items over
// the skin's background, and the dropped-down list with a frame and bars of its own.
#include "skin/controls/combownd_win.h"

#include <vector>

#include "base/colors.h"
#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/utils_win.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"

namespace {

// The record of SKINCMD_GETSKININDEX.
struct TacSectionInfo {
  // Stays -1 when the list does not answer the query. HandleListColor then keeps the base colours.
  std::int32_t siSkinData = 0;
  std::int32_t siSkinIndex = -1;
};

std::uint32_t ComboStyleOf(HWND wnd) { return static_cast<std::uint32_t>(::GetWindowLongPtrW(wnd, GWL_STYLE)); }

// The screen rectangle, so the size includes the non-client frame, matching the window DC the
// painters use.
TSize ComboWindowSize(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// The edit field of a combo box that has one.
HWND ComboEditWindow(HWND combo) {
  // cbSize must be set before GetComboBoxInfo. A failed call gives nullptr.
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  return ::GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

// RDW_FRAME repaints the non-client frame where the button lies, RDW_NOCHILDREN leaves the edit
// child alone, and RDW_UPDATENOW paints before returning.
constexpr UINT FocusRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME;

}  // namespace

String ComboItemText(HWND combo, int index) {
  // The item's length first: a fixed buffer would be overrun by a long item.
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // An error or a zero length gives an empty string.
  if (length == CB_ERR || length <= 0) return {};
  // One more element than the length holds the terminator CB_GETLBTEXT writes.
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == CB_ERR) return {};
  // The string is cut to the smaller of the copied and reported lengths.
  return String(reinterpret_cast<const Char*>(buffer.data()),
                static_cast<std::size_t>(std::min<LRESULT>(copied, length)));
}

// ---- TacComboListWnd

std::unique_ptr<TacMainWnd> TacComboListWnd::CreateEx(HWND handle, bool simplyBox, bool repaint,
                                                      const String& skinSection, TsSkinManager* manager) {
  // The list takes both its colour and its font colour from the skin section.
  TacSkinParams params;
  params.SkinSection = skinSection;
  params.UseSkinColor = params.UseSkinFontColor = true;
  std::unique_ptr<TacMainWnd> handler =
      TacMainWnd::Create<TacComboListWnd>(handle, nullptr, manager, params, repaint);
  // SimplyBox is set only after Create, so AfterCreation runs before it is known.
  static_cast<TacComboListWnd&>(*handler).SimplyBox = simplyBox;
  if (!simplyBox) {
    // Only a top-level window can be layered before Windows 8: the drop-down list, not the
    // list a simple combo box shows inside itself.
    if (WindowsMajorVersion >= 6) SetWindowLayered(handle, true, 255);
    // Keeps the height and widens the list by one pixel. Masking out SWP_NOSIZE makes the size
    // apply.
    RECT r{};
    ::GetWindowRect(handle, &r);
    ::SetWindowPos(handle, nullptr, 0, 0, r.right - r.left + 1, r.bottom - r.top, 0x726 & ~SWP_NOSIZE);
  }
  return handler;
}

void TacComboListWnd::AfterCreation() {
  // Starts hidden with no data-aware scrolling. The screen rectangle is recorded before the base
  // AfterCreation runs.
  Showed = false;
  DBScroll = false;
  RECT r{};
  ::GetWindowRect(CtrlHandle, &r);
  WndRect = {r.left, r.top, r.right, r.bottom};
  TacEditWnd::AfterCreation();
}

void TacComboListWnd::SetSkinParams() {
  // bPreventStyleChange stops re-entry while colours change. FUpdating is held for the same span.
  if (bPreventStyleChange) return;
  bPreventStyleChange = true;
  SkinData->FUpdating = true;
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager != nullptr && manager->IsValidSkinIndex(SkinData->SkinIndex)) {
    // Colours come from the hot state while the control is hot. Without a valid section, only the
    // frame colour is reset to 0.
    TakeBareWindowColors(IsControlHot(SkinData) != 0 ? 1 : 0);
    SkinData->BGChanged = true;
  } else {
    FrameColor = 0;
  }
  SkinData->FUpdating = false;
  bPreventStyleChange = false;
}

void TacComboListWnd::PrepareListCache() {
  // The list inside a simple combo builds its cache through its own SKINCMD_PREPARECACHE.
  if (SimplyBox) {
    ::SendMessageW(CtrlHandle, SM_SKINCMD, SkinCommandWParam(SKINCMD_PREPARECACHE), 0);
    return;
  }
  SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
  SkinData->UpdateIndexes(false);
  SetSkinParams();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(WndSize.X, WndSize.Y);
  TCanvas& canvas = *cache.Canvas();
  canvas.Brush()->SetColor(Color);
  canvas.Pen()->SetColor(FrameColor);
  // The drop-down list's cache is a plain rectangle: Color inside and a FrameColor outline the
  // size of the window.
  canvas.Rectangle(Rect(0, 0, WndSize.X, WndSize.Y));
  SkinData->BGChanged = false;
}

// Fills the strip of the combo window below the bottom of its list with the combo's parent's
// background. For example, a combo bottom at 200 and a list bottom at 190 give a 10 pixel band at
// the bottom of the combo's window DC. No band, or no grandparent, means nothing is drawn.
void TacComboListWnd::PaintBandBelowList() {
  const HWND combo = ::GetParent(CtrlHandle);
  const HWND parent = combo != nullptr ? ::GetParent(combo) : nullptr;
  if (parent == nullptr) return;
  RECT box{}, list{};
  ::GetWindowRect(combo, &box);
  ::GetWindowRect(CtrlHandle, &list);
  const int band = box.bottom - list.bottom;
  if (band <= 0) return;
  TacBackgroundQuery query;
  QueryWindowBackground(query, parent, false);
  // The parent's background is answered for points of its client area.
  POINT at{box.left, box.bottom - band};
  ::ScreenToClient(parent, &at);
  const TRect strip{0, box.bottom - box.top - band, box.right - box.left, box.bottom - box.top};
  const HDC dc = ::GetWindowDC(combo);
  if (dc == nullptr) return;
  {
    TSaveDCGuard saved(dc);
    // A background of type 2 with a bitmap is copied from the parent's cache; any other type fills
    // with the answered colour.
    if (query.BgType == 2 && query.Bmp != nullptr)
      ::BitBlt(dc, strip.Left, strip.Top, strip.Right - strip.Left, band, query.Bmp->Canvas()->Handle(),
               at.x + query.OffsetX, at.y + query.OffsetY, SRCCOPY);
    else
      FillRectSolid(dc, strip, query.Color);
  }
  ::ReleaseDC(combo, dc);
}

void TacComboListWnd::acWndProc(TMessage& message) {
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacEditWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // With no DC, the message goes on unhandled. Otherwise the client area is filled with the
      // list colour and reported as erased.
      if (message.WParam == 0) {
        PassOn(message);
        return;
      }
      SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
      FillRectSolid(reinterpret_cast<HDC>(message.WParam), Rect(0, 0, WndSize.X, WndSize.Y), Color);
      message.Result = 1;
      return;
    case WM_NCPAINT: {
      // With DontRepaint set, the base paints the frame instead.
      if (DontRepaint) break;
      PrepareListCache();
      // Corners are skipped in dialog mode. Border strips 1 pixel wide come from the cache, then
      // the scroll bars are drawn over them.
      if (!DlgMode) PaintBorderCorners(SkinData, 0, this);
      const HDC dc = ::GetWindowDC(CtrlHandle);
      if (dc == nullptr) return;
      const int saved = ::SaveDC(dc);
      CopyBorderStrips(dc, 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(), 0, 0, 1);
      DrawNCScrollBars(this, CtrlHandle, -1, dc);
      ::RestoreDC(dc, saved);
      ::ReleaseDC(CtrlHandle, dc);
      if (SimplyBox) PaintBandBelowList();
      message.Result = 0;
      return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      PassOn(message);
      return;
    // Showed records whether the list is shown. Hiding marks the background as changed so the next
    // paint rebuilds it.
    case 0x1AE:
      Showed = true;
      PassOn(message);
      return;
    case 0x1AF:
      Showed = false;
      SkinData->BGChanged = true;
      PassOn(message);
      return;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      // Handled here only with a DC and a visible list; otherwise it goes to the base.
      if (message.WParam != 0 && ::IsWindowVisible(CtrlHandle)) {
        PrepareListCache();
        PassOn(message);
        // An empty or dropped-down list prints itself alone.
        if (message.Msg == WM_PRINT && !Showed && ::SendMessageW(CtrlHandle, LB_GETCOUNT, 0, 0) > 0) {
          const HDC dc = reinterpret_cast<HDC>(message.WParam);
          // The border strips are not copied while a part of this window's scroll bar is held
          // pressed.
          if (ScrollTracking.Window != CtrlHandle || ScrollTracking.PressedPart == spNone)
            CopyBorderStrips(dc, 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(), 0, 0, 1);
          DrawNCScrollBars(this, CtrlHandle, -1, dc);
        }
        return;
      }
      break;
    default:
      break;
  }
  TacEditWnd::acWndProc(message);
  // Runs after the base and only if the handler survived it. A moved or resized list refreshes its
  // scroll bars.
  if (message.Msg == WM_WINDOWPOSCHANGED && TacHandlerBase::IsLive(this) && !Destroyed)
    RefreshScrollInfo(this, true);
}

// ---- TacComboBoxWnd

TacComboBoxWnd::~TacComboBoxWnd() { CloseListHandler(); }

void TacComboBoxWnd::CloseListHandler() {
  // Unhooks only a handler that is not already destroyed, then frees it. Clearing FListHandle lets
  // the next WM_CTLCOLORLISTBOX adopt the list again.
  if (ListSW) {
    if (!ListSW->Destroyed) UnhookScrollHandler(FListHandle, true, false, ListSW);
    ListSW.reset();
  }
  FListHandle = nullptr;
}

void TacComboBoxWnd::AfterCreation() {
  // LBoxOpening is reset so the first WM_CTLCOLORLISTBOX is handled.
  LBoxOpening = false;
  TacEditWnd::AfterCreation();
}

// Collects everything ComboButtonRect and ComboTextRect need from the live window. Without a
// manager the margin is 0.
TacComboBoxGeometry TacComboBoxWnd::Geometry() const {
  const TSize size = ComboWindowSize(CtrlHandle);
  TsSkinManager* manager = SkinData->ReadSkinManager();
  TacComboBoxGeometry combo;
  combo.Width = size.cx;
  combo.Height = size.cy;
  combo.Style = ComboStyleOf(CtrlHandle);
  combo.LeftScrollBar = (::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  combo.DialogMode = DlgMode;
  combo.ScrollSize = TsSkinManager::GetScrollBarSizeAtLeastSystem(manager);
  combo.Margin = manager != nullptr ? manager->CommonSkinData.ComboBoxMargin : 0;
  return combo;
}

TRect TacComboBoxWnd::ButtonRect() const { return ComboButtonRect(Geometry()); }

std::int32_t TacComboBoxWnd::ButtonHeight() const {
  TsSkinManager* manager = SkinData->ReadSkinManager();
  // 16 when there is no manager or no valid button glyph.
  if (manager == nullptr || !manager->IsValidImgIndex(manager->ConstData.ComboBtn.GlyphIndex)) return 16;
  return manager->ma[static_cast<std::size_t>(manager->ConstData.ComboBtn.GlyphIndex)].Height;
}

// Keeps one brush and makes a new one only when the colour changes. The returned handle belongs to
// FListBrush and must outlive the list's use of it.
HBRUSH TacComboBoxWnd::ListBrush(TColor color) {
  if (!FListBrush || FListBrushColor != color) {
    FListBrush.Reset(::CreateSolidBrush(ColorToRGB(color)));
    FListBrushColor = color;
  }
  return FListBrush.Get();
}

void TacComboBoxWnd::PaintButton(HDC dc) {
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr || !SkinData->FCacheBmp) return;
  // 2 while the list is open, 1 when hot or the manager's active control, else 0.
  std::int32_t state = 0;
  if (FListHandle != nullptr && ::IsWindowVisible(FListHandle)) state = 2;
  else if (IsControlHot(SkinData) != 0 || manager->ActiveControl() == CtrlHandle) state = 1;
  const TRect r = ButtonRect();
  // An empty button, such as a simple combo's in dialog mode, is not painted.
  if (r.Right <= r.Left) return;
  // Works on a copy so the cache keeps the background without the button. Only the button
  // rectangle is copied out at the end.
  std::unique_ptr<TBitmap> work = NewBitmapLike(*SkinData->FCacheBmp);
  ::BitBlt(work->Canvas()->Handle(), 0, 0, work->Width(), work->Height(), SkinData->FCacheBmp->Canvas()->Handle(), 0,
           0, SRCCOPY);
  const TacConstElementData& button = manager->ConstData.ComboBtn;
  if (button.SkinIndex >= 0)
    RenderSection(button.SkinIndex, CacheInfoFor(work.get(), 0, 0), state, r, {0, 0}, work.get(), manager,
                  button.BGIndex[1], button.BGIndex[0]);
  if (manager->IsValidImgIndex(button.GlyphIndex)) {
    const TsMaskData& glyph = manager->ma[static_cast<std::size_t>(button.GlyphIndex)];
    const TSize size = ComboWindowSize(CtrlHandle);
    // The glyph is centred across the button and centred vertically in the whole window by
    // ButtonHeight. An 18 pixel button at 80 with a 10 pixel glyph gives x 84; a 22 pixel window
    // with a 16 pixel height gives y 3.
    PaintGlyphOver(PixelViewOf(*work), {r.Left + (r.Right - r.Left - glyph.Width) / 2, (size.cy - ButtonHeight()) / 2},
                   state, glyph, manager);
  } else {
    // Without a glyph, an arrow is drawn in the section's font colour for the state, clamped to
    // state 2.
    TColor arrow = clBlack;
    if (manager->IsValidSkinIndex(button.SkinIndex))
      arrow = manager->gd[static_cast<std::size_t>(button.SkinIndex)].Props[std::min(state, 2)].FontColor.Color;
    DrawArrowGlyph(PixelViewOf(*work), arrow, r, 3);
  }
  ::BitBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, work->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
}

void TacComboBoxWnd::RepaintButton() {
  // A window DC, because the button rectangle is in window coordinates.
  if (HDC dc = ::GetWindowDC(CtrlHandle)) {
    PaintButton(dc);
    ::ReleaseDC(CtrlHandle, dc);
  }
}

void TacComboBoxWnd::PaintText() {
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  if (TControl* owner = OwnerControl()) canvas.SetFont(owner->Font());
  const TacComboBoxGeometry combo = Geometry();
  const TRect r = ComboTextRect(combo, ComboButtonRect(combo));
  const int selected = static_cast<int>(::SendMessageW(CtrlHandle, CB_GETCURSEL, 0, 0));
  // With no selection the window text is shown instead of an item.
  const String text = selected < 0 ? GetWindowTextString(CtrlHandle) : ComboItemText(CtrlHandle, selected);
  const bool dropDownList = (combo.Style & ComboKindMask) == ComboDropDownList;
  // Only a focused drop-down list gets the highlight fill, the highlight text colour, the 1 pixel
  // offset and the focus rectangle.
  const bool focused = ::GetFocus() == CtrlHandle && dropDownList;
  if (focused) {
    canvas.Brush()->SetColor(clHighlight);
    canvas.FillRect(r);
    canvas.Font()->SetColor(clHighlightText);
  }
  canvas.Brush()->SetStyle(bsClear);
  if (!text.empty()) canvas.TextRect(r, r.Left + (dropDownList ? 1 : 0), r.Top + (dropDownList ? 1 : 0), text);
  if (focused) {
    const RECT focus{r.Left, r.Top, r.Right, r.Bottom};
    ::DrawFocusRect(canvas.Handle(), &focus);
  }
  canvas.Brush()->SetStyle(bsSolid);
}

// Draws one item, or the closed box's edit part, into a work bitmap and copies the item rectangle
// to dc. It does nothing unless the owner is a TCustomComboBox with a valid section. A stale cache
// is rebuilt first, because the unselected edit part copies its background from it.
void TacComboBoxWnd::DrawItem(int index, const TRect& rect, HDC dc, TOwnerDrawState state) {
  auto* combo = dynamic_cast<TCustomComboBox*>(OwnerControl());
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (combo == nullptr || manager == nullptr || !manager->IsValidSkinIndex(SkinData->SkinIndex)) return;
  if (SkinData->BGChanged) PrepareHandlerCache(SkinData, CtrlHandle, false);
  const TsGeneralData& section = manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)];
  const bool edit = state.Contains(odComboBoxEdit);
  // The edit part looks hot only when hovered or focused and the section has at least two states.
  // List items use state 1 whenever the section has more than one.
  const bool hot = edit ? (IsControlHot(SkinData) != 0 || SkinData->FFocused) && section.States >= 2 : section.States > 1;
  const std::int32_t s = std::min(hot ? 1 : 0, 2);
  // Sized to rect.Right by rect.Bottom so the item's own coordinates can be used in the bitmap
  // unchanged.
  auto work = NewDibBitmap32(rect.Right, rect.Bottom);
  TCanvas& canvas = *work->Canvas();
  canvas.SetFont(combo->Font());
  const bool selected = state.Contains(odSelected);
  TColor back = selected ? manager->GetHighLightColor(true) : section.Props[s].Color;
  if (!selected && edit)
    ::BitBlt(canvas.Handle(), rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
             SkinData->FCacheBmp->Canvas()->Handle(), rect.Left, rect.Top, SRCCOPY);
  else
    FillRectSolid(canvas.Handle(), rect, selected || !edit ? (selected ? back : Color) : back);
  const TColor fore = selected ? manager->GetHighLightFontColor(true) : section.Props[s].FontColor.Color;
  canvas.Font()->SetColor(fore);
  // The owner's handler runs only for owner-drawn styles. Its canvas is locked and pointed at the
  // work bitmap, with the brush and font set up beforehand.
  if (combo->OnDrawItem && (combo->Style() == csOwnerDrawFixed || combo->Style() == csOwnerDrawVariable)) {
    if (index >= 0 && index < combo->Items()->Count()) {
      // The owner draws into the work bitmap through its own canvas.
      TCanvas& ownerCanvas = *combo->Canvas();
      ownerCanvas.Lock();
      const HDC ownerDC = ownerCanvas.Handle();
      ownerCanvas.SetHandle(canvas.Handle());
      ownerCanvas.Brush()->SetColor(back);
      ownerCanvas.Font()->Assign(combo->Font());
      ownerCanvas.Font()->SetColor(fore);
      // The owner canvas's own DC and lock are restored on both the normal and the exception path
      // before the exception is rethrown.
      try {
        combo->OnDrawItem(combo, index, rect, state);
      } catch (...) {
        ownerCanvas.SetHandle(ownerDC);
        ownerCanvas.Unlock();
        throw;
      }
      ownerCanvas.SetHandle(ownerDC);
      ownerCanvas.Unlock();
    }
  } else if (index >= 0 && index < combo->Items()->Count()) {
    TRect text = rect;
    text.Left += 2;
    text.Right -= 2;
    canvas.Brush()->SetStyle(bsClear);
    RECT tr{text.Left, text.Top, text.Right, text.Bottom};
    const String item = combo->Items()->Strings(index);
    ::SetTextColor(canvas.Handle(), ColorToRGB(fore));
    ::DrawTextW(canvas.Handle(), reinterpret_cast<const wchar_t*>(item.c_str()), static_cast<int>(item.size()), &tr,
                DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX | DT_VCENTER);
  }
  ::BitBlt(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, canvas.Handle(), rect.Left,
           rect.Top, SRCCOPY);
}

bool TacComboBoxWnd::Simple() const { return (ComboStyleOf(CtrlHandle) & ComboKindMask) == ComboSimple; }

// The cache covers the edit part only: the window width by the item height plus 8. Dialog mode
// tries PaintDialogModeCache first and skins normally when that fails.
void TacComboBoxWnd::PrepareSimple() {
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(ComboWindowSize(CtrlHandle).cx,
                static_cast<int>(::SendMessageW(CtrlHandle, CB_GETITEMHEIGHT, 0, 0)) + 8);
  if (!DlgMode || !PaintDialogModeCache(cache)) {
    TCacheInfo parent;
    SkinData->GetParentCacheInfo(parent);
    RenderControlSkin(*SkinData, parent, IsControlHot(SkinData), {0, 0, cache.Width(), cache.Height()},
                      WndPos, &cache, true);
  }
  SkinData->BGChanged = false;
}

// Focus changes the look only when hot states can show and the owner can focus and is a tab stop.
bool TacComboBoxWnd::FocusChangesLook() const {
  auto win = dynamic_cast<TWinControl*>(OwnerControl());
  return CanShowHotState(SkinData, false) && win != nullptr && win->CanFocus() && win->TabStop();
}

// Only a csDropDown combo without focus loses its edit selection. EM_SETSEL with -1 removes it.
void TacComboBoxWnd::ClearUnfocusedSelection() {
  auto combo = dynamic_cast<TComboBox*>(OwnerControl());
  if (combo == nullptr || combo->Style() != csDropDown || SkinData->FFocused) return;
  if (HWND edit = ComboEditWindow(CtrlHandle)) ::SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
}

void TacComboBoxWnd::HandleFocusGained(TMessage& message) {
  // FFocused is set before the redraw so the repaint already shows focus. WM_LBUTTONUP also comes
  // here.
  SkinData->FFocused = true;
  if (FocusChangesLook()) {
    SetSkinParams();
    ::RedrawWindow(CtrlHandle, nullptr, nullptr, FocusRedrawFlags);
  }
  PassOn(message);
  // The button is repainted only if the handler survived passing the message on.
  if (TacHandlerBase::IsLive(this) && !Destroyed) RepaintButton();
}

void TacComboBoxWnd::HandleFocusLost(TMessage& message) {
  // The focus that went to the combo's own edit field stays with the combo.
  const HWND edit = ComboEditWindow(CtrlHandle);
  // Focus that moved into the combo's own edit field keeps the combo focused. The background is
  // marked changed before the message passes on.
  SkinData->FFocused = OwnerControl() != nullptr && edit != nullptr && ::GetFocus() == edit;
  SkinData->BGChanged = true;
  PassOn(message);
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  if (FocusChangesLook()) {
    SetSkinParams();
    ClearUnfocusedSelection();
    ::RedrawWindow(CtrlHandle, nullptr, nullptr, FocusRedrawFlags);
  }
  RepaintButton();
}

void TacComboBoxWnd::HandleMouseEnter(TMessage& message) {
  // A repeated enter is ignored. The hover flag and changed background are set before the base
  // sees the message.
  if (SkinData->FMouseAbove) return;
  SkinData->FMouseAbove = true;
  SkinData->BGChanged = true;
  TacEditWnd::acWndProc(message);
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  ClearUnfocusedSelection();
  Invalidate();
}

void TacComboBoxWnd::HandleMouseLeave(TMessage& message) {
  if (!SkinData->FMouseAbove) return;
  const HWND edit = ComboEditWindow(CtrlHandle);
  // Focus found in the edit field counts as the combo's focus.
  if (!SkinData->FFocused && edit != nullptr && ::GetFocus() == edit) SkinData->FFocused = true;
  if (IsMouseOverWindow(CtrlHandle)) return;  // into the combo's own edit field
  SkinData->FMouseAbove = false;
  SkinData->BGChanged = true;
  TacEditWnd::acWndProc(message);
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  ClearUnfocusedSelection();
  Invalidate();
}

void TacComboBoxWnd::Invalidate() {
  // Without an owner control, nothing is redrawn.
  if (OwnerControl() == nullptr) return;
  ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TacComboBoxWnd::HandleListColor(TMessage& message) {
  // LBoxOpening blocks re-entry while the base handles the message.
  if (LBoxOpening) return;
  LBoxOpening = true;
  TacEditWnd::acWndProc(message);
  // The first colour message names the list in LParam. The handler is made once, with
  // DialogControlsMode briefly set to this combo's DlgMode for owner-less combos and then
  // restored.
  if (FListHandle == nullptr) {
    FListHandle = reinterpret_cast<HWND>(message.LParam);
    if (!ListSW) {
      const bool saved = DialogControlsMode;
      if (OwnerControl() == nullptr) DialogControlsMode = DlgMode;
      ListSW = TacComboListWnd::CreateEx(FListHandle, (ComboStyleOf(CtrlHandle) & ComboKindMask) == ComboSimple,
                                         ::SendMessageW(CtrlHandle, CB_GETCOUNT, 0, 0) > 0, u"EDIT",
                                         SkinData->ReadSkinManager());
      DialogControlsMode = saved;
    }
  }
  TacSectionInfo info;
  ::SendMessageW(FListHandle, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSKININDEX), reinterpret_cast<LPARAM>(&info));
  TsSkinManager* manager = SkinData->ReadSkinManager();
  // Colours and the cached brush replace the base's answer only outside dialog mode and for a
  // valid list section answered by SKINCMD_GETSKININDEX.
  if (info.siSkinIndex >= 0 && !DlgMode && manager != nullptr && manager->IsValidSkinIndex(info.siSkinIndex)) {
    const TsGenState& normal = manager->gd[static_cast<std::size_t>(info.siSkinIndex)].Props[0];
    const HDC dc = reinterpret_cast<HDC>(message.WParam);
    ::SetTextColor(dc, ColorToRGB(normal.FontColor.Color));
    ::SetBkColor(dc, ColorToRGB(normal.Color));
    message.Result = reinterpret_cast<LRESULT>(ListBrush(normal.Color));
  }
  LBoxOpening = false;
}

void TacComboBoxWnd::HandlePaint(TMessage& message) {
  if (!ParamsChanged) SetSkinParams();
  SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
  // The system paints first; the skin then covers it.
  PassOn(message);
  const HDC given = reinterpret_cast<HDC>(message.WParam);
  const HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  if (dc == nullptr) return;
  const bool simple = Simple();
  if (simple) {
    PrepareSimple();
  } else {
    SkinData->BGChanged = true;
    ::SendMessageW(CtrlHandle, SM_SKINCMD, SkinCommandWParam(SKINCMD_PREPARECACHE), 0);
  }
  // Border strips 3 pixels wide are copied from the cache over the system's frame, then the button
  // for non-simple kinds. Only a DC fetched here is released.
  CopyBorderStrips(dc, 0, 0, SkinData->FCacheBmp->Width(), SkinData->FCacheBmp->Height(),
                   SkinData->FCacheBmp->Canvas()->Handle(), 0, 0, 3);
  if (!simple) PaintButton(dc);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacComboBoxWnd::HandlePrint(TMessage& message) {
  SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
  // FUpdating is held during SetSkinParams. If the handler dies during it, the method returns at
  // once.
  SkinData->FUpdating = true;
  SetSkinParams();
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  SkinData->FUpdating = false;
  SkinData->BGChanged = true;
  if (Simple())
    PrepareSimple();
  else
    PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
  auto* combo = dynamic_cast<TComboBox*>(OwnerControl());
  // A selected item is drawn into the cache through DrawItem as the edit part; otherwise PaintText
  // writes the text.
  if (combo != nullptr && combo->ItemIndex() >= 0) {
    const TRect button = ButtonRect();
    // The item fills the box inside a 3 pixel inset, less the button width. A 120 pixel combo with
    // an 18 pixel button gives a right edge of 102.
    DrawItem(combo->ItemIndex(),
             Rect(3, 3, combo->Width() - (button.Right - button.Left), combo->Height() - 3),
             SkinData->FCacheBmp->Canvas()->Handle(), TOwnerDrawState{odComboBoxEdit});
  } else {
    PaintText();
  }
  PaintBorderCorners(SkinData, 0, this);
  // The printed image goes straight to the DC in wParam, with the button painted on top.
  const HDC dc = reinterpret_cast<HDC>(message.WParam);
  ::BitBlt(dc, 0, 0, SkinData->FCacheBmp->Width(), SkinData->FCacheBmp->Height(),
           SkinData->FCacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  PaintButton(dc);
}

void TacComboBoxWnd::acWndProc(TMessage& message) {
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacEditWnd::acWndProc(message);
    return;
  }
  // Only the drop-down kind reacts to CBN_CLOSEUP through WM_COMMAND. CN_COMMAND reacts for every
  // kind.
  const bool dropDown = (ComboStyleOf(CtrlHandle) & ComboKindMask) == ComboDropDown;
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_LBUTTONUP:
      HandleFocusGained(message);
      return;
    case WM_KILLFOCUS:
    case CM_EXIT:
      HandleFocusLost(message);
      return;
    case CM_MOUSEENTER:
      HandleMouseEnter(message);
      return;
    case CM_MOUSELEAVE:
      HandleMouseLeave(message);
      return;
    case WM_PAINT:
      HandlePaint(message);
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    // The base computes the frame first, then the left edge is set to 3.
    case WM_NCCALCSIZE:
      TacEditWnd::acWndProc(message);
      cxLeftEdge = 3;
      return;
    case WM_DRAWITEM:
      PassOn(message);
      Invalidate();
      return;
    case WM_CTLCOLORLISTBOX:
      HandleListColor(message);
      return;
    case WM_PRINT:
      HandlePrint(message);
      return;
    case WM_COMMAND:
      if (dropDown && HIWORD(message.WParam) == CBN_CLOSEUP) {
        SkinData->BGChanged = true;
        RepaintButton();
      }
      break;
    case CN_COMMAND:
      if (HIWORD(message.WParam) == CBN_CLOSEUP) {
        SkinData->BGChanged = true;
        RepaintButton();
      }
      break;
    case CB_SETCURSEL:
    case CM_TEXTCHANGED:
    case CM_CHANGED:
      // Redraw is off while the message passes on, so the change shows in a single repaint with a
      // rebuilt background.
      if (EasyComboBox()) {
        ::SendMessageW(CtrlHandle, WM_SETREDRAW, 0, 0);
        SkinData->BGChanged = true;
        PassOn(message);
        ::SendMessageW(CtrlHandle, WM_SETREDRAW, 1, 0);
        ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      } else {
        PassOn(message);
      }
      return;
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_SKINREMOVED:
          // Only the removal of this handler's own manager is handled; any other is swallowed.
          if (message.LParam != reinterpret_cast<LPARAM>(SkinData->ReadSkinManager())) return;
          TacEditWnd::acWndProc(message);
          if (FListHandle != nullptr) {
            // The list gets the system's plain frame back.
            LONG_PTR style = ::GetWindowLongPtrW(FListHandle, GWL_STYLE);
            // The thick frame is cleared and WS_BORDER set before the list's handler is closed.
            style = (style & ~static_cast<LONG_PTR>(WS_THICKFRAME)) | WS_BORDER;
            ::SetWindowLongPtrW(FListHandle, GWL_STYLE, style);
            CloseListHandler();
          }
          return;
        case SKINCMD_MOUSEENTER:
        case SKINCMD_MOUSELEAVE:
          TacEditWnd::acWndProc(message);
          RepaintButton();
          return;
        default:
          break;
      }
      break;
    case CN_DRAWITEM:
      if (EasyComboBox()) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
        // The low bits of itemState form the state set. The edit and default flags are added
        // separately.
        TOwnerDrawState state = TOwnerDrawState::FromMask(LOWORD(item.itemState) & 0x3FF);
        if (item.itemState & ODS_COMBOBOXEDIT) state.Include(odComboBoxEdit);
        if (item.itemState & ODS_DEFAULT) state.Include(odDefault);
        DrawItem(static_cast<int>(item.itemID), {item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom},
                 item.hDC, state);
      } else {
        PassOn(message);
      }
      return;
    default:
      break;
  }
  TacEditWnd::acWndProc(message);
}

// ---- TacWWComboBoxWnd

TacWWComboBoxWnd::~TacWWComboBoxWnd() {
  // Each list handler still alive is unhooked before the records are dropped.
  for (TChildList& list : FLists)
    if (list.Handler && !list.Handler->Destroyed) UnhookScrollHandler(list.Handler->CtrlHandle, true, false, list.Handler);
  FLists.clear();
}

bool TacWWComboBoxWnd::HasButton(const TControl* control) {
  auto combo = dynamic_cast<const TComboBox*>(control);
  // A control that is not a TComboBox counts as having a button.
  return combo == nullptr || combo->Style() == csDropDown || combo->Style() == csDropDownList;
}

void TacWWComboBoxWnd::AfterCreation() {
  if (TControl* owner = OwnerControl()) FShowButton = HasButton(owner);
  TacComboBoxWnd::AfterCreation();
}

TRect TacWWComboBoxWnd::ButtonRect() const {
  const TSize size = ComboWindowSize(CtrlHandle);
  // Uses the system's scroll-bar width, not the skin's, and no margin from the skin.
  return ChildListComboButtonRect(size.cx, size.cy, ::GetSystemMetrics(SM_CXVSCROLL), FShowButton,
                                  (::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0);
}

// Gives each allocated TCustomListBox child of the owner one record, found by pointer. A new
// record gets scroll data in the EDIT section owned by the list. SyncEditHandler runs for every
// list each time, with its current handle.
void TacWWComboBoxWnd::AdoptListBoxes() {
  auto owner = dynamic_cast<TWinControl*>(OwnerControl());
  if (owner == nullptr) return;
  for (int i = 0; i < owner->ControlCount(); ++i) {
    auto list = dynamic_cast<TCustomListBox*>(owner->Controls(i));
    if (list == nullptr || !list->HandleAllocated()) continue;
    TChildList* known = nullptr;
    for (TChildList& l : FLists)
      if (l.ListBox == list) known = &l;
    if (known == nullptr) {
      FLists.push_back({list, nullptr, nullptr});
      known = &FLists.back();
      known->SkinData = std::make_unique<TsScrollWndData>(list, true);
      known->SkinData->WriteSkinSection(u"EDIT");
      known->SkinData->FOwnerControl = list;
    }
    SyncEditHandler(*known->SkinData, list->Handle(), known->Handler);
  }
}

void TacWWComboBoxWnd::acWndProc(TMessage& message) {
  // The list colour message skips TacComboBoxWnd's handling, so no drop-down list is adopted here.
  if (message.Msg == WM_CTLCOLORLISTBOX) {
    PassOn(message);
    return;
  }
  TacComboBoxWnd::acWndProc(message);
  // After the base handling, the creation of a child window triggers a new search for list boxes,
  // as long as the handler survived.
  if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE && TacHandlerBase::IsLive(this) &&
      !Destroyed)
    AdoptListBoxes();
}
