// The static handlers: each renders the parent's background and its section into the cache,
// then its content, and copies the cache to the window.
#include "skin/controls/statics_win.h"

#include "base/strutils.h"
#include "base/typinfo.h"
#include "skin/controls/handlercache_win.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/controls/panellayout.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

namespace {

// Used after a move, enable or text change: the window is invalidated and erased, and
// RDW_UPDATENOW makes the paint run before RedrawWindow returns, so the cache is rebuilt at once.
constexpr UINT StaticRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
// The link variant also reaches child windows and the frame, which the plain static redraw leaves
// out.
constexpr UINT LinkRedrawFlags =
    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
// Word break, expanded tabs of 10 characters, no clipping and no prefix.
constexpr UINT StaticTextFlags = 0xBD0;

bool StaticIsVisible(HWND wnd) { return ::IsWindowVisible(wnd) != FALSE; }

// A window DC taken for a paint that came without one, released at the end.
class TStaticPaintDC {
 public:
  // With no DC given, the window DC is taken, so drawing starts at the window's top-left and the
  // cache, sized WndSize, lines up with it. FTaken records that this DC must be released. The DC
  // state is saved so any layout or clip change made during the paint is undone.
  TStaticPaintDC(HWND wnd, HDC given)
      : FWnd(wnd), FDC(given != nullptr ? given : ::GetWindowDC(wnd)), FTaken(given == nullptr) {
    FSaved = ::SaveDC(FDC);
  }
  // The DC is restored before it is released, so a DC that came with the message goes back to its
  // sender as it came.
  ~TStaticPaintDC() {
    ::RestoreDC(FDC, FSaved);
    if (FTaken) ::ReleaseDC(FWnd, FDC);
  }
  // Copying is deleted because two copies would restore and release the same DC twice.
  TStaticPaintDC(const TStaticPaintDC&) = delete;
  TStaticPaintDC& operator=(const TStaticPaintDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HWND FWnd;
  HDC FDC;
  bool FTaken;
  int FSaved = 0;
};

// A copy of the bitmap the static shows now, never the control's own handle: the control may
// replace and delete its bitmap at any time (STM_SETIMAGE).
std::unique_ptr<TBitmap> CopyOfStaticBitmap(HBITMAP shown) {
  // A null handle, a handle GetObjectW cannot read, and a bitmap with zero width or height all
  // give nullptr.
  BITMAP info{};
  if (shown == nullptr || ::GetObjectW(shown, sizeof(info), &info) == 0 || info.bmWidth == 0 ||
      info.bmHeight == 0)
    return nullptr;
  auto copy = std::make_unique<TBitmap>();
  // Zero sizes keep the bitmap's own size, and LR_CREATEDIBSECTION makes the copy a DIB section;
  // the TBitmap takes the new handle.
  copy->SetHandle(static_cast<HBITMAP>(
      ::CopyImage(shown, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  // A failed CopyImage leaves the bitmap empty, which is reported as no bitmap.
  if (copy->Empty()) return nullptr;
  return copy;
}

// The conversion goes by value alone, so each TBevelCut becomes the TacBevel with the same
// ordinal.
TacBevel StaticBevelOf(TBevelCut cut) { return static_cast<TacBevel>(cut); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TacStaticWnd

void TacStaticWnd::AfterCreation() {
  // A static given no section gets TRANSPARENT, so its cache shows the parent's background.
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(u"TRANSPARENT");
  TacMainWnd::AfterCreation();
}

void TacStaticWnd::acWndProc(TMessage& message) {
  // Statics with WS_TABSTOP or WS_EX_STATICEDGE get every message from the base handler; only the
  // other statics are painted here.
  if ((::GetWindowLongW(CtrlHandle, GWL_STYLE) & WS_TABSTOP) != 0 ||
      (::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0) {
    TacMainWnd::acWndProc(message);
    return;
  }
  // Visibility is read once per message; a hidden static passes moves, enables, text and erase
  // messages on to the base handler.
  const bool visible = StaticIsVisible(CtrlHandle);
  switch (message.Msg) {
    case WM_MOVE:
    case WM_ENABLE:
      if (!visible) break;
      // The static's place over the parent changed, so the cache must be rendered again from the
      // parent's background.
      SkinData->BGChanged = true;
      PassOn(message);
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, StaticRedrawFlags);
      return;
    case WM_SETTEXT:
      if (!visible) break;
      // The intermediate text never shows: one repaint with the new one.
      ProcessMessage(WM_SETREDRAW, 0, 0);
      PassOn(message);
      // Caption is read back from the window after the control stored it; PaintText draws from
      // this copy.
      Caption = GetWindowTextString(CtrlHandle);
      SkinData->BGChanged = true;
      ProcessMessage(WM_SETREDRAW, 1, 0);
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, StaticRedrawFlags);
      return;
    case WM_PAINT: {
      // BeginPaint and EndPaint run even when hidden, so the update region is validated either
      // way. The paint uses a message with WParam 0, so TStaticPaintDC takes the window DC instead
      // of BeginPaint's DC.
      PAINTSTRUCT ps;
      ::BeginPaint(CtrlHandle, &ps);
      if (visible) {
        TMessage paint{WM_PAINT, 0, 0, 0};
        AC_WMPaint(paint);
      }
      ::EndPaint(CtrlHandle, &ps);
      return;
    }
    // The erase is reported as done and nothing is drawn: the paint covers the whole window from
    // the cache.
    case WM_ERASEBKGND:
      if (!visible) break;
      message.Result = 1;
      return;
    // The non-client area is never painted for these statics.
    case WM_NCPAINT:
      return;
    // WM_PRINT carries its target DC in WParam, so the cache is copied straight into that DC, even
    // when hidden.
    case WM_PRINT:
      AC_WMPaint(message);
      return;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
}

// Rectangles come first so WndSize is current; BGChanged forces the background to be rendered
// again; the cache is set to 32 bits and the window size before PrepareHandlerCache fills it.
void TacStaticWnd::PrepareStaticCache() {
  RefreshHandlerRects(*this);
  SkinData->BGChanged = true;
  SkinData->PrepareCacheBitmap();
  SkinData->FCacheBmp->SetPixelFormat(pf32bit);
  SkinData->FCacheBmp->SetSize(WndSize.X, WndSize.Y);
  PrepareHandlerCache(SkinData, CtrlHandle, false);
}

void TacStaticWnd::AC_WMPaint(TMessage& message) {
  TStaticPaintDC dc(CtrlHandle, reinterpret_cast<HDC>(message.WParam));
  // With a right-to-left application the DC gets layout 0 before the copy; the saved state brings
  // the old layout back when the DC wrapper ends.
  if (Application->BiDiMode() == bdRightToLeft) SetDCLayout(dc.Get(), 0);
  PrepareStaticCache();
  // The cache reaches the window only when PaintText returns true; an icon static with no icon or
  // bitmap returns false and the window is left as it was.
  if (SkinData->FCacheBmp != nullptr && PaintText()) ShowHandlerCache(dc.Get(), *SkinData->FCacheBmp);
}

bool TacStaticWnd::PaintText() {
  // An empty caption still returns true, so the background alone is shown.
  if (Caption.empty()) return true;
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  canvas.Brush()->SetStyle(bsClear);
  TRect r{0, 0, WndSize.X, WndSize.Y};
  SelectWindowFont(canvas, *this);
  UINT flags = StaticTextFlags;
  // WS_EX_RIGHT adds right alignment and a right-to-left application adds right-to-left reading to
  // the fixed flags.
  if ((::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_RIGHT) != 0) flags |= DT_RIGHT;
  if (Application->BiDiMode() == bdRightToLeft) flags |= DT_RTLREADING;
  TsSkinManager* manager = HandlerSkinManager(*this);
  // The font colour is resolved from the window and the skin section, with state 0.
  canvas.Font()->SetColor(ResolveWindowFontColor(CtrlHandle, SkinData->SkinIndex, manager, 0));
  DrawTextBySection(canvas, Caption, true, r, flags, SkinData->SkinIndex, 0, manager);
  return true;
}

// ---------------------------------------------------------------------------------------------
// TacIconWnd

void TacIconWnd::AfterCreation() {
  // Every static type other than SS_ICON is handled as a bitmap static.
  IsBmp = (::GetWindowLongW(CtrlHandle, GWL_STYLE) & SS_TYPEMASK) != SS_ICON;
  TacStaticWnd::AfterCreation();
}

bool TacIconWnd::PaintText() {
  TBitmap& cache = *SkinData->FCacheBmp;
  if (!IsBmp) {
    // The shown icon is drawn at 0,0 in its own size, since both sizes are zero without
    // DI_DEFAULTSIZE.
    auto icon = reinterpret_cast<HICON>(ProcessMessage(STM_GETICON, 0, 0));
    if (icon == nullptr) return false;
    ::DrawIconEx(cache.Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return true;
  }
  // Asked at every paint: the control's bitmap may have been replaced since the last one.
  std::unique_ptr<TBitmap> shown = CopyOfStaticBitmap(
      reinterpret_cast<HBITMAP>(ProcessMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)));
  // No readable bitmap returns false, so the cache is not shown.
  if (shown == nullptr) return false;
  // A 32-bit bitmap is blended by its alpha over the skin background already in the cache. Any
  // other format is copied opaquely at the top-left, cut to the smaller size in each direction: a
  // 100x40 window showing a 64x64 bitmap copies 64x40.
  if (shown->PixelFormat() == pf32bit) {
    BlendBitmapByAlpha({0, 0, WndSize.X, WndSize.Y}, {0, 0, shown->Width(), shown->Height()},
                       PixelViewOf(cache), PixelViewOf(*shown), EmptyCacheView, false, clNone, 0,
                       false);
  } else {
    ::BitBlt(cache.Canvas()->Handle(), 0, 0, std::min(WndSize.X, shown->Width()),
             std::min(WndSize.Y, shown->Height()), shown->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TacEdgeWnd

void TacEdgeWnd::acWndProc(TMessage& message) {
  // The control paints its picture first through PassOn; AC_WMPaint then draws only the border
  // strips over it.
  switch (message.Msg) {
    case WM_PAINT:
      PassOn(message);
      AC_WMPaint(message);
      return;
    // Erase and non-client paints are dropped, since the WM_PAINT path draws the edge.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return;
    default:
      TacStaticWnd::acWndProc(message);
  }
}

// PaintText's result is not checked; only a 2-pixel band along each side is copied from the cache
// onto the window.
void TacEdgeWnd::AC_WMPaint(TMessage& message) {
  TStaticPaintDC dc(CtrlHandle, reinterpret_cast<HDC>(message.WParam));
  PrepareStaticCache();
  if (SkinData->FCacheBmp == nullptr) return;
  PaintText();
  CopyBorderStrips(dc.Get(), 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(),
                   0, 0, 2);
}

// ---------------------------------------------------------------------------------------------
// TacLinkWnd

void TacLinkWnd::acWndProc(TMessage& message) {
  // A link with a static edge is treated as a plain static, which in turn hands it to the base
  // handler because of that edge.
  if ((::GetWindowLongW(CtrlHandle, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0) {
    TacStaticWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    // Unlike the plain static, moves and text changes are handled here whether or not the link is
    // visible.
    case WM_MOVE:
      SkinData->BGChanged = true;
      PassOn(message);
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, LinkRedrawFlags);
      return;
    case WM_SETTEXT:
      PassOn(message);
      Caption = GetWindowTextString(CtrlHandle);
      SkinData->BGChanged = true;
      ::RedrawWindow(CtrlHandle, nullptr, nullptr, LinkRedrawFlags);
      return;
    case WM_PAINT: {
      // Painted at the erase step.
      PAINTSTRUCT ps;
      ::BeginPaint(CtrlHandle, &ps);
      ::EndPaint(CtrlHandle, &ps);
      return;
    }
    // The link is painted into the erase DC from WParam, or into the window DC when WParam is
    // zero.
    case WM_ERASEBKGND:
      if (!StaticIsVisible(CtrlHandle)) break;
      AC_WMPaint(message);
      message.Result = 1;
      return;
    case WM_NCPAINT:
      return;
    // UI-state changes of a hidden link are swallowed; a visible link passes them on.
    case WM_UPDATEUISTATE:
      if (!StaticIsVisible(CtrlHandle)) return;
      break;
    default:
      break;
  }
  TacStaticWnd::acWndProc(message);
}

bool TacLinkWnd::PaintText() {
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  canvas.Brush()->SetStyle(bsClear);
  // The text rectangle is 4 pixels wider than the window, so word breaks come 4 pixels later than
  // the window width.
  TRect r{0, 0, WndSize.X + 4, WndSize.Y};
  SelectWindowFont(canvas, *this);
  TFontStyles style = canvas.Font()->Style();
  style.Include(fsUnderline);
  canvas.Font()->SetStyle(style);
  // Anchor tags are removed and the whole caption is drawn underlined: "Go <A>home</A>" is drawn
  // as "Go home".
  String text = StringReplace(Caption, u"<A>", u"", rfReplaceAll);
  text = StringReplace(text, u"</A>", u"", rfReplaceAll);
  DrawControlCaptionText(canvas, text, true, r, DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP,
                         *SkinData, 0);
  return true;
}

// ---------------------------------------------------------------------------------------------
// TacStaticTextWnd

void TacStaticTextWnd::AfterCreation() {
  // Only a windowed owner is painted here; otherwise Control stays nullptr and acWndProc hands
  // every message to the base handler.
  if (auto* owner = dynamic_cast<TWinControl*>(OwnerControl())) {
    // FUpdating is held true while the section is written and then set back to its earlier value,
    // not to false.
    const bool updating = SkinData->FUpdating;
    SkinData->FUpdating = true;
    Control = owner;
    if (SkinData->SkinSection().empty()) {
      // A TStaticText gets a section chosen by its bevel kind and its outer and inner cuts; any
      // other owner gets TRANSPARENT.
      StringView section = u"TRANSPARENT";
      if (auto* text = dynamic_cast<TStaticText*>(owner))
        section = StaticTextSectionForBevels(text->BevelKind() != bkNone,
                                             StaticBevelOf(text->BevelOuter()),
                                             StaticBevelOf(text->BevelInner()));
      SkinData->WriteSkinSection(String(section));
    }
    SkinData->FUpdating = updating;
  } else {
    Control = nullptr;
  }
  TacMainWnd::AfterCreation();
}

void TacStaticTextWnd::acWndProc(TMessage& message) {
  if (Control == nullptr) {
    TacMainWnd::acWndProc(message);
    return;
  }
  // The container handler gets skin commands first; when it does not take one, a prepare-cache
  // command rebuilds the cache before the base handler sees it.
  if (message.Msg == SM_SKINCMD) {
    if (HandleContainerSkinCommand(*this, Control, message, [this](TMessage& m) { TacMainWnd::acWndProc(m); }))
      return;
    if (HIWORD(message.WParam) == SKINCMD_PREPARECACHE) PrepareCache();
    TacMainWnd::acWndProc(message);
    return;
  }
  if (!SkinData->Skinned(false)) {
    TacMainWnd::acWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_SETTEXT:
      if (!StaticIsVisible(CtrlHandle)) break;
      // The text is stored with redraw off, then WM_PAINT is sent directly, so the new text is
      // painted once.
      ProcessMessage(WM_SETREDRAW, 0, 0);
      TacMainWnd::acWndProc(message);
      ProcessMessage(WM_SETREDRAW, 1, 0);
      SkinData->BGChanged = true;
      ::SendMessageW(CtrlHandle, WM_PAINT, 0, 0);
      return;
    case WM_PAINT:
      PaintOnEraseStep(CtrlHandle);
      return;
    case WM_ERASEBKGND:
      // The erase DC from WParam is used; when it is null the DC wrapper takes the window DC.
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      // A move or resize marks the cache stale only when the section shows the parent; after
      // WM_WINDOWPOSCHANGING the border is painted again once the base handler has run.
      if (SectionShowsParent(*this)) SkinData->BGChanged = true;
      TacMainWnd::acWndProc(message);
      if (message.Msg == WM_WINDOWPOSCHANGING) ::SendMessageW(CtrlHandle, WM_NCPAINT, 0, 0);
      return;
    case WM_NCPAINT:
      // The region in WParam is not used; nullptr makes AC_WMNCPaint take the window DC.
      AC_WMNCPaint(nullptr);
      message.Result = 0;
      return;
    case WM_UPDATEUISTATE:
      // UI-state changes are answered with 1 and never reach the base handler.
      message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      TacMainWnd::acWndProc(message);
      // After a child window reports WM_CREATE, the owner is passed to RequestControlAdoption.
      if (LOWORD(message.WParam) == WM_CREATE) RequestControlAdoption(Control);
      return;
    case WM_PRINT:
      // Printing draws the client from the cache and then the border band, both into the DC the
      // message carries.
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      AC_WMNCPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    case CM_ENABLEDCHANGED:
      // The control handles the enable change with redraw off; the whole window is then
      // invalidated with erase so it is repainted once.
      ProcessMessage(WM_SETREDRAW, 0, 0);
      TacMainWnd::acWndProc(message);
      ProcessMessage(WM_SETREDRAW, 1, 0);
      ::InvalidateRect(CtrlHandle, nullptr, TRUE);
      return;
    case CM_TEXTCHANGED:
      SkinData->BGChanged = true;
      break;
    case CM_SHOWINGCHANGED:
      if (Control->Visible()) {
        RequestControlAdoption(Control);
        BroadcastSkinChangeAndRefresh(Control, CtrlHandle, HandlerSkinManager(*this));
      }
      break;
    default:
      break;
  }
  TacMainWnd::acWndProc(message);
}

// A parent with no bitmap and a clFuchsia fill colour counts as not ready: FUpdating is set and
// false returned, and AC_WMPaint and AC_WMNCPaint then skip their painting while ReadUpdating
// reports it.
bool TacStaticTextWnd::PrepareCache() {
  SkinData->PrepareCacheBitmap();
  TCacheInfo ci;
  SkinData->GetParentCacheInfo(ci);
  if (ci.Bmp == nullptr && ColorToRGB(ci.FillColor) == clFuchsia) {
    SkinData->FUpdating = true;
    return false;
  }
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  // The cache covers the control's whole bounds, border band included.
  cache.SetSize(Control->Width(), Control->Height());
  const TRect whole{0, 0, Control->Width(), Control->Height()};
  // A custom colour fills the cache with the control's Color instead of the skin.
  if (SkinData->FCustomColor) {
    cache.Canvas()->Brush()->SetStyle(bsSolid);
    cache.Canvas()->Brush()->SetColor(ColorToRGB(Control->Color()));
    cache.Canvas()->FillRect(whole);
  } else {
    // The control's Left and Top are passed as its place, so the parent's background under the
    // control shows in the cache.
    RenderControlSkin(*SkinData, ci, 0, whole, {Control->Left(), Control->Top()}, &cache, true);
  }
  cache.Canvas()->Brush()->SetStyle(bsClear);
  WriteText(Control->ClientRect(), *cache.Canvas());
  // After this, AC_WMPaint rebuilds the cache only when BGChanged is set again or the last paint
  // was half visible.
  SkinData->BGChanged = false;
  return true;
}

void TacStaticTextWnd::WriteText(TRect r, TCanvas& canvas) {
  // Without a control the canvas keeps its own font.
  canvas.SetFont(Control != nullptr ? Control->Font() : canvas.Font());
  canvas.Brush()->SetStyle(bsClear);
  UINT flags = DT_CENTER | DT_VCENTER;
  // A published Alignment property, read by name, chooses the horizontal flags and adds word
  // breaks; without it the text is centred.
  if (Control != nullptr && IsPublishedProp(Control, u"Alignment"))
    flags = AlignmentDrawTextFlags(Control, static_cast<int>(GetOrdProp(Control, u"Alignment"))) |
            DT_WORDBREAK;
  DrawControlCaptionText(canvas, Caption, Control == nullptr || Control->Enabled(), r, flags,
                         *SkinData, 0);
}

void TacStaticTextWnd::AC_WMPaint(HDC given) {
  // Nothing is painted while the control is being destroyed, while the skin data waits, or while
  // the parent is still being created.
  if (BeingDestroyed(Control) || SkinData->ReadUpdating()) return;
  if (Control->Parent() != nullptr && Control->Parent()->ControlState().Contains(csCreating))
    return;
  RefreshHandlerRects(*this);
  TStaticPaintDC dc(CtrlHandle, given);
  // The cache is rebuilt when the background changed or the previous paint was half visible.
  // FHalfVisible is then computed for the next paint: it is set when the skin data asks for
  // repaints on moves and the DC's clip differs from the control.
  const bool repaint = FHalfVisible || SkinData->BGChanged;
  FHalfVisible = SkinData->RepaintIfMoved() && ClipDiffersFromControl(dc.Get(), *Control);
  if (repaint && !PrepareCache()) return;
  // The last argument is the border width on one side: Width 104 and ClientWidth 100 give 2.
  ShowContainerCache(*Control, *SkinData, dc.Get(), (Control->Width() - Control->ClientWidth()) / 2);
}

void TacStaticTextWnd::AC_WMNCPaint(HDC given) {
  if (SkinData->ReadUpdating()) return;
  RECT wr{};
  ::GetWindowRect(CtrlHandle, &wr);
  // WndRect and WndSize come from GetWindowRect here, so the border strips match the window as it
  // is now.
  WndRect = {wr.left, wr.top, wr.right, wr.bottom};
  WndSize = {wr.right - wr.left, wr.bottom - wr.top};
  HDC dc = given != nullptr ? given : ::GetWindowDC(CtrlHandle);
  if (PrepareCache()) {
    // A control without a border band has b of 0 and nothing is copied.
    const std::int32_t b = (Control->Width() - Control->ClientWidth()) / 2;
    if (b > 0)
      CopyBorderStrips(dc, 0, 0, WndSize.X, WndSize.Y, SkinData->FCacheBmp->Canvas()->Handle(), 0,
                       0, b);
  } else {
    // A failed cache leaves FUpdating set, so later paints wait for the parent.
    SkinData->FUpdating = true;
  }
  // Only a DC taken here is released; a DC passed in belongs to the caller.
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}
