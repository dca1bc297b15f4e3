// List views and tree views under a skin: colours through their own messages, the report
// view's header painted from the skin, and thumb tracking in whole items.
#include "skin/controls/listviewwnd_win.h"

#include <commctrl.h>

#include <vector>

#include "base/colors.h"
#include "base/typinfo.h"
#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/headergeometry.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/glyphs.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/imagelist.h"
#include "ui/objinstance.h"

namespace {

// LVIR_BOUNDS goes in the left field as LVM_GETITEMRECT expects; a failed query, such as a list
// without item 0, gives an empty rect, so ThumbTrack scales the move to 0 pixels.
TRect ListItemBounds(HWND list, int item) {
  RECT r{LVIR_BOUNDS, 0, 0, 0};
  if (::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)) == 0) return {};
  return {r.left, r.top, r.right, r.bottom};
}

TSize HeaderWindowSize(HWND header) {
  RECT r{};
  ::GetWindowRect(header, &r);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

// ---- TacListViewWnd: the header hook

TacListViewWnd::~TacListViewWnd() { UnhookHeader(); }

// COC is set before the base's AfterCreation runs so that call already sees it. A header that
// exists at creation is hooked here; one made later arrives through WM_PARENTNOTIFY.
void TacListViewWnd::AfterCreation() {
  SkinData->COC = 10;
  TacEditWnd::AfterCreation();
  HoverColIndex = -1;
  FPressedColumn = -1;
  if (HWND header = ::FindWindowExW(CtrlHandle, nullptr, L"SysHeader32", nullptr);
      header != nullptr && FhWndHeader == nullptr)
    HookHeader(header);
}

// One instance is made per handler and reused on later hooks; the header's current procedure is
// saved as the target for every message this hook passes on.
void TacListViewWnd::HookHeader(HWND header) {
  if (FhHeaderProc == nullptr)
    FhHeaderProc = MakeObjectInstance(TWndMethod(this, &TacListViewWnd::HeaderWndProc));
  FhWndHeader = header;
  FhDefHeaderProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(header, GWLP_WNDPROC));
  ::SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FhHeaderProc));
}

// When something subclassed the header after this hook, putting back the saved procedure would cut
// that subclass off, so the instance stays, forwarding to the saved procedure; otherwise the old
// procedure returns and the instance is freed. All three fields clear either way, so a second call
// returns at once.
void TacListViewWnd::UnhookHeader() {
  if (FhHeaderProc == nullptr) return;
  if (FhWndHeader != nullptr && ::IsWindow(FhWndHeader) &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(FhWndHeader, GWLP_WNDPROC)) != FhHeaderProc) {
    // A later subclass calls our stub: it stays, passing the header's messages on.
    PassObjectInstanceThrough(FhHeaderProc, FhWndHeader, FhDefHeaderProc);
  } else {
    if (FhWndHeader != nullptr && ::IsWindow(FhWndHeader))
      ::SetWindowLongPtrW(FhWndHeader, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FhDefHeaderProc));
    FreeObjectInstance(FhHeaderProc);
  }
  FhHeaderProc = nullptr;
  FhWndHeader = nullptr;
  FhDefHeaderProc = nullptr;
}

// Without a saved procedure the message gets result 0 and message.Result is left as it was.
LRESULT TacListViewWnd::CallHeaderProc(TMessage& message) {
  if (FhDefHeaderProc == nullptr) return 0;
  message.Result = ::CallWindowProcW(FhDefHeaderProc, FhWndHeader, message.Msg, message.WParam, message.LParam);
  return message.Result;
}

// Tile view and any other unlisted view count as list.
TacListViewStyle TacListViewWnd::ViewStyle() const {
  switch (::SendMessageW(CtrlHandle, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON: return lvsIcon;
    case LV_VIEW_DETAILS: return lvsReport;
    case LV_VIEW_SMALLICON: return lvsSmallIcon;
    default: return lvsList;
  }
}

// With drag-drop columns a display position maps through the order array to an item index: order
// {2, 0, 1} makes position 0 read item 2's rectangle. Without drag-drop, or when the order query
// fails, position and index are the same.
TRect TacListViewWnd::GetHeaderColumnRect(std::int32_t index) const {
  std::int32_t item = index;
  if ((::GetWindowLongPtrW(FhWndHeader, GWL_STYLE) & HDS_DRAGDROP) != 0) {
    const int count = static_cast<int>(::SendMessageW(FhWndHeader, HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && index < count &&
        ::SendMessageW(FhWndHeader, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data())))
      item = order[static_cast<std::size_t>(index)];
  }
  RECT r{};
  ::SendMessageW(FhWndHeader, HDM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
  return {r.left, r.top, r.right, r.bottom};
}

void TacListViewWnd::ResetHeaderHover() {
  if (HoverColIndex < 0 && FPressedColumn < 0) return;
  HoverColIndex = -1;
  FPressedColumn = -1;
  if (FhWndHeader != nullptr) PaintHeader(nullptr);
}

void TacListViewWnd::HeaderWndProc(TMessage& message) {
  try {
    // Outside report view the hook only forwards, but still clears the header handle on
    // WM_NCDESTROY so later paints skip it.
    if (Destroyed || ViewStyle() != lvsReport) {
      CallHeaderProc(message);
      if (message.Msg == WM_NCDESTROY) FhWndHeader = nullptr;
      return;
    }
    switch (message.Msg) {
      case WM_PAINT:
        PaintHeader(nullptr);
        message.Result = 0;
        return;
      case WM_ERASEBKGND:
        message.Result = 1;
        return;
      case WM_WINDOWPOSCHANGING:
        // The list's frame is repainted before the header moves.
        if (::IsWindowVisible(CtrlHandle)) ProcessMessage(WM_NCPAINT, 0, 0);
        CallHeaderProc(message);
        return;
      case WM_NCHITTEST: {
        if (TsSkinManager* manager = SkinData->ReadSkinManager()) manager->SetActiveControl(CtrlHandle);
        // The default procedure runs first so its hit-test answer stays in message.Result; the
        // hover search below changes only the painting.
        CallHeaderProc(message);
        // Hit-test points are signed screen coordinates, hence the short casts before converting
        // to header client space.
        POINT p{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
        ::ScreenToClient(FhWndHeader, &p);
        // -2 means over no column; it differs from the -1 that ResetHeaderHover stores, so the
        // first hit test outside every column after a reset repaints once more.
        std::int32_t position = -2;
        const int count = static_cast<int>(::SendMessageW(FhWndHeader, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          const TRect r = GetHeaderColumnRect(i);
          if (p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom) {
            position = i;
            break;
          }
        }
        if (position != HoverColIndex) {
          HoverColIndex = position >= 0
                              ? static_cast<std::int32_t>(::SendMessageW(FhWndHeader, HDM_ORDERTOINDEX, position, 0))
                              : position;
          PaintHeader(nullptr);
        }
        return;
      }
      case WM_LBUTTONUP:
        FPressedColumn = -1;
        CallHeaderProc(message);
        return;
      case WM_NCDESTROY:
        CallHeaderProc(message);
        FhWndHeader = nullptr;
        FhDefHeaderProc = nullptr;
        return;
      default:
        CallHeaderProc(message);
        // A press on a divider is a column resize and marks no pressed column; otherwise the hit
        // item shows pressed until WM_LBUTTONUP, and the invalidation without erase brings a
        // WM_PAINT that repaints it.
        if (message.Msg == WM_LBUTTONDOWN) {
          HDHITTESTINFO hit{};
          hit.pt = {static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
          const int item = static_cast<int>(::SendMessageW(FhWndHeader, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
          FPressedColumn = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0 ? -1 : item;
          ::InvalidateRect(FhWndHeader, nullptr, FALSE);
        }
        return;
    }
  } catch (...) {
    // The header's window procedure must not let exceptions out.
    Application->HandleException(this);
  }
}

// With dc null, BeginPaint and EndPaint only validate a pending update region; the drawing itself
// goes through the header's own DC in ColumnSkinPaint. Columns go in display order and zero-sized
// ones are skipped.
void TacListViewWnd::PaintHeader(HDC dc) {
  if (FhWndHeader == nullptr || ViewStyle() != lvsReport) return;
  PAINTSTRUCT ps{};
  const bool painting = dc == nullptr && ::GetUpdateRect(FhWndHeader, nullptr, FALSE);
  if (painting) ::BeginPaint(FhWndHeader, &ps);
  const int count = static_cast<int>(::SendMessageW(FhWndHeader, HDM_GETITEMCOUNT, 0, 0));
  std::int32_t right = 0;
  for (int i = 0; i < count; ++i) {
    const TRect r = GetHeaderColumnRect(i);
    if (r.Right > r.Left && r.Bottom > r.Top)
      ColumnSkinPaint(r, static_cast<std::int32_t>(::SendMessageW(FhWndHeader, HDM_ORDERTOINDEX, i, 0)), dc);
    // right tracks the furthest column edge: columns ending at 150 and 300 on a 400-wide header
    // leave 300 to 400 painted as index -2, an empty item.
    right = std::max(right, r.Right);
  }
  const TSize size = HeaderWindowSize(FhWndHeader);
  if (right < size.cx && size.cy > 0) ColumnSkinPaint(Rect(right, 0, size.cx, size.cy), -2, dc);
  if (painting) ::EndPaint(FhWndHeader, &ps);
}

namespace {

// The owner control's small images, which its header items show: its published "SmallImages".
TCustomImageList* HeaderImagesOf(TControl* owner) {
  // Both the property's existence and its object type are checked, so an owner without
  // SmallImages, or with another kind of value there, gives nullptr.
  if (owner == nullptr || !IsPublishedProp(owner, u"SmallImages")) return nullptr;
  return dynamic_cast<TCustomImageList*>(GetObjectProp(owner, u"SmallImages"));
}

}  // namespace

// Each column is drawn into its own 32-bit bitmap and copied out in one BitBlt. While any column
// is pressed, every other column is drawn normal, even the hovered one.
void TacListViewWnd::ColumnSkinPaint(const TRect& r, std::int32_t index, HDC dc) {
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr) return;
  const std::int32_t width = r.Right - r.Left, height = r.Bottom - r.Top;
  auto bmp = NewDibBitmap32(width, height);
  std::int32_t state = 0;
  if (FPressedColumn >= 0) state = index == FPressedColumn ? 2 : 0;
  else state = index == HoverColIndex && index >= 0 ? 1 : 0;
  const TColor back = ColorToRGB(OwnerControl() != nullptr ? OwnerControl()->Color() : clWindow);
  // The column-header section is passed with the button section beside it; the returned section
  // index picks the text and solid-arrow colours below.
  const std::int32_t section = RenderSectionOverDC(bmp.get(), manager->ConstData.Sections[ssColHeader],
                                                   manager->ConstData.Sections[ssButton], state, manager,
                                                   Rect(0, 0, width, height), back, nullptr);
  TCanvas& canvas = *bmp->Canvas();
  if (HFONT font = reinterpret_cast<HFONT>(::SendMessageW(CtrlHandle, WM_GETFONT, 0, 0)))
    TakeFontHandle(*canvas.Font(), font);
  canvas.Brush()->SetStyle(bsClear);
  if (index >= 0) {
    wchar_t text[1024] = {};
    HDITEMW item{};
    item.mask = 0xB6;
    item.pszText = text;
    item.cchTextMax = 1024;
    if (::SendMessageW(FhWndHeader, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0) {
      const String caption(reinterpret_cast<const Char*>(text));
      TacHeaderItemInput input;
      input.ItemSize = {width, height};
      input.Format = static_cast<std::uint32_t>(item.fmt);
      input.TextWidth = canvas.TextWidth(caption);
      TCustomImageList* images = HeaderImagesOf(OwnerControl());
      if (images != nullptr && item.iImage >= 0 && item.iImage < images->Count())
        input.ImageSize = {images->Width(), images->Height()};
      input.Pressed = state == 2;
      // The same rule as ButtonContentShifts, read from the list's own skin data.
      input.ShiftContent = !SkinData->Skinned(false) || manager->ButtonsOptions()->ShiftContentOnClick;
      // The side is 3 for down and 1 for up, the same codes LayoutHeaderItem sets, and indexes
      // ScrollBtns for the arrow glyph; -1 or an invalid image index leaves the solid 6x3 arrow in
      // the section's font colour.
      const std::int32_t side = (item.fmt & HDF_SORTDOWN) != 0 ? 3 : (item.fmt & HDF_SORTUP) != 0 ? 1 : 0;
      const std::int32_t glyph = side != 0 ? manager->ConstData.ScrollBtns[static_cast<std::size_t>(side)].GlyphIndex : -1;
      if (manager->IsValidImgIndex(glyph)) {
        const TsMaskData& mask = manager->ma[static_cast<std::size_t>(glyph)];
        input.ArrowGlyph = {mask.Width, mask.Height};
      }
      const TacHeaderItemLayout layout = LayoutHeaderItem(input);
      if (layout.ArrowSide != 0) {
        if (manager->IsValidImgIndex(glyph)) {
          PaintGlyphOver(PixelViewOf(*bmp), layout.Arrow, state, manager->ma[static_cast<std::size_t>(glyph)], manager);
        } else {
          const TColor arrow = manager->IsValidSkinIndex(section)
                                   ? manager->gd[static_cast<std::size_t>(section)].Props[std::min(state, 2)].FontColor.Color
                                   : clBlack;
          DrawArrowGlyph(PixelViewOf(*bmp), arrow, Bounds(layout.Arrow.X, layout.Arrow.Y, 6, 3),
                         static_cast<Byte>(layout.ArrowSide));
        }
      }
      // A disabled list view shows its header images disabled too.
      if (layout.HasImage)
        images->Draw(canvas, layout.Image.X, layout.Image.Y, item.iImage, OwnerControl()->Enabled());
      TRect text = layout.Text;
      DrawTextBySection(canvas, caption, true, text, DT_END_ELLIPSIS | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER,
                        section, state > 0 ? 1 : 0, manager);
    }
  }
  // A given DC, as on the WM_PRINT path, is drawn into directly; otherwise the header's DC is
  // fetched and released here.
  const HDC target = dc != nullptr ? dc : ::GetDC(FhWndHeader);
  if (target != nullptr) {
    ::BitBlt(target, r.Left, r.Top, width, height, canvas.Handle(), 0, 0, SRCCOPY);
    if (dc == nullptr) ::ReleaseDC(FhWndHeader, target);
  }
}

// ---- TacListViewWnd: colours and messages

void TacListViewWnd::SaveStdParams() {
  TacEditWnd::SaveStdParams();
  // With an owner control, StdColor and StdFontColor keep whatever the base call stored.
  if (OwnerControl() == nullptr) {
    StdColor = static_cast<TColor>(::SendMessageW(CtrlHandle, LVM_GETBKCOLOR, 0, 0));
    StdFontColor = static_cast<TColor>(::SendMessageW(CtrlHandle, LVM_GETTEXTCOLOR, 0, 0));
  }
}

// Dialog mode sets the system window colours. Otherwise state 1 applies only when the control is
// hot and the section has more than one state, and a custom colour or font leaves the list's own
// value alone.
void TacListViewWnd::SetSkinParams() {
  TacEditWnd::SetSkinParams();
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  if (DlgMode) {
    ::SendMessageW(CtrlHandle, LVM_SETBKCOLOR, 0, ColorToRGB(clWindow));
    ::SendMessageW(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, ColorToRGB(clWindow));
    ::SendMessageW(CtrlHandle, LVM_SETTEXTCOLOR, 0, ColorToRGB(clWindowText));
    return;
  }
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr || !manager->IsValidSkinIndex(SkinData->SkinIndex)) return;
  const TsGeneralData& section = manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)];
  const int state = IsControlHot(SkinData) != 0 && section.States > 1 ? 1 : 0;
  if (!SkinData->FCustomColor) {
    ::SendMessageW(CtrlHandle, LVM_SETBKCOLOR, 0, ColorToRGB(section.Props[state].Color));
    ::SendMessageW(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, ColorToRGB(section.Props[state].Color));
  }
  if (!SkinData->FCustomFont)
    ::SendMessageW(CtrlHandle, LVM_SETTEXTCOLOR, 0, ColorToRGB(section.Props[state].FontColor.Color));
}

void TacListViewWnd::RestoreStdParams() {
  // The header is unhooked first, so it stops painting skinned before the colours go back.
  UnhookHeader();
  TacEditWnd::RestoreStdParams();
  ::SendMessageW(CtrlHandle, LVM_SETTEXTCOLOR, 0, ColorToRGB(StdFontColor));
  ::SendMessageW(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, ColorToRGB(StdColor));
  ::SendMessageW(CtrlHandle, LVM_SETBKCOLOR, 0, ColorToRGB(StdColor));
  if (TControl* owner = OwnerControl()) owner->SetColor(StdColor);
  ::RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE);
}

void TacListViewWnd::ThumbTrack(TMessage& message, bool vertical) {
  // The position comes from LParam when it is non-zero, else from WParam's high word, which holds
  // only 16 bits.
  const std::int32_t p = message.LParam != 0 ? static_cast<std::int32_t>(message.LParam)
                                             : static_cast<std::int32_t>(HIWORD(message.WParam));
  const std::int32_t last = ScrollTracking.LastThumbPos;
  // Only vertical tracking skips a repeated position.
  if (vertical && p == last) return;
  std::int32_t d = p - last;
  // In list view the list scrolls by whole columns already: its horizontal amount is a count of
  // columns, and one in pixels would run many columns too far.
  if (vertical && ViewStyle() == lvsReport && ::SendMessageW(CtrlHandle, LVM_ISGROUPVIEWENABLED, 0, 0) == 0) {
    const TRect item = ListItemBounds(CtrlHandle, 0);
    // Report rows count whole items, scaled here to pixels by item 0's height: the thumb moving
    // from 5 to 8 with 18-pixel rows scrolls 54 pixels.
    d *= item.Bottom - item.Top;
  }
  ::SendMessageW(CtrlHandle, LVM_SCROLL, vertical ? 0 : d, vertical ? d : 0);
}

void TacListViewWnd::acWndProc(TMessage& message) {
  // Unskinned or destroyed handlers take the base path only. Cases that break run the base handler
  // and then the second switch; cases that return skip both.
  if (Destroyed || SkinData == nullptr || !SkinData->Skinned(false)) {
    TacEditWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_PAINT:
      SetSkinParams();
      break;
    case WM_NCHITTEST:
      ResetHeaderHover();
      break;
    case WM_NCPAINT:
      message.Result = 0;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (LOWORD(message.WParam) == SB_THUMBTRACK) {
        ThumbTrack(message, message.Msg == WM_VSCROLL);
      } else {
        // Other vertical scroll codes lose LParam before reaching the list.
        if (message.Msg == WM_VSCROLL) message.LParam = 0;
        PassOn(message);
      }
      return;
    case WM_PRINT:
      // Before the base prints, the rectangles are refreshed and the whole window area in the
      // print DC is filled with Color.
      SkinLayerRoutines().GetWindowAndParentRects(CtrlHandle, ParentWnd, WndRect, WndPos, WndSize, ParentRect);
      if (!ParamsChanged) SetSkinParams();
      FillRectSolid(reinterpret_cast<HDC>(message.WParam), Rect(0, 0, WndSize.X, WndSize.Y), Color);
      break;
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_SKINREFRESH:
          TacEditWnd::acWndProc(message);
          // The header repaints only when the refresh carries this list's own manager.
          if (message.LParam == reinterpret_cast<LPARAM>(SkinData->ReadSkinManager()) && FhWndHeader != nullptr)
            PaintHeader(nullptr);
          return;
        case SKINCMD_GETSKININDEX:
          // The answer goes in the second int of the caller's array; a null LParam receives
          // nothing.
          if (message.LParam != 0) reinterpret_cast<std::int32_t*>(message.LParam)[1] = SkinData->SkinIndex;
          return;
        case SKINCMD_MOUSELEAVE:
          DispatchSkinCommand(message, SkinData);
          ResetHeaderHover();
          break;
        case SKINCMD_SUSPENDREDRAW:
          // The bars then pass the whole thumb position with their scroll messages.
          message.Result = 1;
          return;
        case SKINCMD_RESUMEREDRAW:
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  TacEditWnd::acWndProc(message);
  // The base handler can end this handler's life, so liveness is checked before any member is
  // touched.
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  switch (message.Msg) {
    case WM_SIZE:
      // A resize marks the background changed and rebuilds the cache before invalidating with
      // erase, so the next paint uses the new size.
      SkinData->BGChanged = true;
      PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
      ::InvalidateRect(CtrlHandle, nullptr, TRUE);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SetSkinParams();
      break;
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
    case LVM_INSERTITEMA:
      // These messages can change the scroll range; the skin's bars are refreshed unless an update
      // is under way.
      if (!SkinData->ReadUpdating()) RefreshScrollInfo(this, true);
      break;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(message.WParam) == WM_CREATE) {
        wchar_t name[96] = {};
        HWND child = reinterpret_cast<HWND>(message.LParam);
        ::GetClassNameW(child, name, 96);
        if (std::wstring_view(name) == L"SysHeader32") {
          if (FhWndHeader != nullptr) UnhookHeader();
          else HookHeader(child);
        }
      }
      break;
    case WM_PRINT:
      // The header is drawn over the printed list: the origin moves past the frame and the clip
      // leaves out the frame and the shown bars, so a 300x200 cache with frame 2 and bar
      // thicknesses 17 (false) and 0 (true) clips to 279x196.
      if (ViewStyle() == lvsReport && FhWndHeader != nullptr) {
        const HDC dc = reinterpret_cast<HDC>(message.WParam);
        const int saved = ::SaveDC(dc);
        ::OffsetViewportOrgEx(dc, FrameWidth(), FrameWidth(), nullptr);
        ::IntersectClipRect(dc, 0, 0, SkinData->FCacheBmp->Width() - 2 * FrameWidth() - ShownBarThickness(false),
                            SkinData->FCacheBmp->Height() - 2 * FrameWidth() - ShownBarThickness(true));
        PaintHeader(dc);
        ::RestoreDC(dc, saved);
      }
      break;
    default:
      break;
  }
}

// ---- TacTreeViewWnd

void TacTreeViewWnd::SetSkinParams() {
  // A custom colour or font takes the owner's value, or 0 without an owner; otherwise the
  // section's state colours apply. With an owner its font colour is synced and the background
  // message is skipped when the owner already shows that colour.
  TacEditWnd::SetSkinParams();
  if (!TacHandlerBase::IsLive(this) || Destroyed) return;
  if (DlgMode) {
    ::SendMessageW(CtrlHandle, TVM_SETBKCOLOR, 0, ColorToRGB(clWindow));
    ::SendMessageW(CtrlHandle, TVM_SETTEXTCOLOR, 0, ColorToRGB(clWindowText));
    return;
  }
  TsSkinManager* manager = SkinData->ReadSkinManager();
  if (manager == nullptr || !manager->IsValidSkinIndex(SkinData->SkinIndex)) return;
  const TsGeneralData& section = manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)];
  const int state = IsControlHot(SkinData) != 0 && section.States > 1 ? 1 : 0;
  TControl* owner = OwnerControl();
  const TColor back = SkinData->FCustomColor ? (owner != nullptr ? owner->Color() : 0) : section.Props[state].Color;
  const TColor font = SkinData->FCustomFont ? (owner != nullptr ? owner->Font()->Color() : 0)
                                            : section.Props[state].FontColor.Color;
  if (owner != nullptr) {
    if (owner->Font()->Color() != font) owner->Font()->SetColor(font);
    if (back == owner->Color()) return;
  }
  // A tree without an owner control keeps its own text colour.
  ::SendMessageW(CtrlHandle, TVM_SETBKCOLOR, 0, ColorToRGB(back));
}

void TacTreeViewWnd::RestoreStdParams() {
  TacEditWnd::RestoreStdParams();
  // Only a visible tree gets its standard colours back.
  if (!::IsWindowVisible(CtrlHandle)) return;
  ::SendMessageW(CtrlHandle, TVM_SETBKCOLOR, 0, ColorToRGB(StdColor));
  ::SendMessageW(CtrlHandle, TVM_SETTEXTCOLOR, 0, ColorToRGB(StdFontColor));
}

void TacTreeViewWnd::acWndProc(TMessage& message) {
  // Only WM_ERASEBKGND gets skinned handling, and not while SkipBG is set; every other message
  // takes the base path, with the mouse capture released after a left button release.
  if (SkinData == nullptr || message.Msg != WM_ERASEBKGND || SkipBG) {
    TacEditWnd::acWndProc(message);
    if (SkinData != nullptr && message.Msg == WM_LBUTTONUP) ::ReleaseCapture();
    return;
  }
  if (!SkinData->Skinned(false)) {
    PassOn(message);
    return;
  }
  // The tree paints its own background colour unless the skin is still settling.
  if (!SkinData->RefreshUpdating(false)) {
    message.Result = 1;
    return;
  }
  // A pending background change rebuilds the cache before the fill.
  if (SkinData->BGChanged) PrepareHandlerCache(SkinData, CtrlHandle, DlgMode);
  const HDC given = reinterpret_cast<HDC>(message.WParam);
  // Without a DC in WParam the window DC is used, so the fill starts at the window's top-left and
  // covers the frame too; that DC is released at the end.
  const HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  TsSkinManager* manager = SkinData->ReadSkinManager();
  TColor color = ColorToRGB(clWindow);
  if (!DlgMode) {
    if (SkinData->FCustomColor) {
      color = OwnerControl() != nullptr ? OwnerControl()->Color() : clWindow;
    } else if (manager != nullptr && manager->IsValidSkinIndex(SkinData->SkinIndex)) {
      // Focus alone makes the colour hot; hovering does only when the hot look may show.
      const bool hot = SkinData->FFocused || (SkinData->FMouseAbove && CanShowHotState(SkinData, true));
      color = manager->gd[static_cast<std::size_t>(SkinData->SkinIndex)].Props[hot ? 1 : 0].Color;
    }
  }
  RECT r{};
  ::GetWindowRect(CtrlHandle, &r);
  FillRectSolid(dc, Rect(0, 0, r.right - r.left, r.bottom - r.top), color);
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
  message.Result = 1;
}
