// A skinned system dialog's whole window image (frame, title, caption buttons, client background
// and, with extended borders, the shadow) rendered once into its cache and copied out on
// WM_NCPAINT and WM_ERASEBKGND; a caption button whose state changes is redrawn alone.
#include <algorithm>

#include "skin/dialogs/autoskin_win.h"
#include "skin/dialogs/dialogwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/formhide.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/texturelayout.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/graphics/utils_win.h"
#include "skin/windows/borderpaint_win.h"
#include "skin/windows/captionanim_win.h"
#include "skin/windows/framemetrics_win.h"
#include "skin/windows/glowwindows_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi_handles.h"

// The geometry of one rendering of the dialog's image.
struct TacDialogWnd::TPaintFrame {
  TsSkinManager* Manager = nullptr;
  TBitmap* Cache = nullptr;
  std::int32_t W = 0;
  std::int32_t H = 0;
  std::int32_t CH = 0;   // caption height with the skin
  std::int32_t PB = 0;   // plain border, asking for extended borders
  std::int32_t PB0 = 0;  // plain border, not asking
  std::int32_t BW = 0;   // border width, asking for extended borders
  TRect SH;              // shadow
  std::int32_t HeaderBottom = 0;
  TRect Main;
  bool ExDraw = false;
  bool Iconic = false;
  std::int32_t State = 0;
  TCacheInfo Parent;
};

namespace {

constexpr UINT DialogTitleFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
constexpr UINT DialogTitleRtlFlags = DT_RTLREADING | DT_END_ELLIPSIS | DT_NOPREFIX | DT_TABSTOP |
                                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
constexpr WPARAM KeepsOwnRegion = 0x41A2;  // a window answering this to 0xBC4D keeps its region
constexpr UINT AskKeepsOwnRegion = 0xBC4D;

// Clamps the wanted state to the section's last one: in a section with one state an active dialog
// still draws state 0.
std::int32_t DialogSectionState(const TsSkinManager& manager, std::int32_t index,
                                std::int32_t state) {
  return std::min(state, manager.gd[static_cast<std::size_t>(index)].States - 1);
}

bool IsRightToLeftApp() {
  DWORD layout = 0;
  // True only when the process default layout is right to left; painting then skips the child
  // exclusions and resets each DC's layout to left to right.
  return ::GetProcessDefaultLayout(&layout) != FALSE && (layout & LAYOUT_RTL) != 0;
}

// Child windows are painted by themselves: the dialog's background leaves them out. A tab stop
// static is drawn over, and group boxes keep their inside visible.
void ExcludeDialogChildren(HDC dc, HWND wnd, TPoint offset) {
  if (IsRightToLeftApp()) return;
  for (HWND child = ::GetTopWindow(wnd); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Windows whose parent is not wnd, and hidden ones, keep their area in the clip.
    if (::GetParent(child) != wnd || ::IsWindowVisible(child) == FALSE) continue;
    const auto style = static_cast<std::uint32_t>(::GetWindowLongPtrW(child, GWL_STYLE));
    if ((style & WS_TABSTOP) != 0 && WindowClassName(child) == u"Static") continue;
    if ((style & 7) == 7) continue;
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
    ::ExcludeClipRect(dc, r.left + offset.X, r.top + offset.Y, r.right + offset.X,
                      r.bottom + offset.Y);
  }
}

}  // namespace

// Measures, sizes the cache and, only when BGChanged is set, renders: body, title, extended
// border, a copy of the title rows, then the caption buttons. Without BGChanged the cache is just
// resized and keeps its pixels.
void TacDialogWnd::PaintAll() {
  if ((FormState & 0x80) != 0) return;
  TsSkinManager* manager = Manager();
  if (manager == nullptr) return;
  RefreshRects();
  const TacFrameInputs in = FrameInputs();
  TPaintFrame f;
  f.Manager = manager;
  f.SH = ShadowSize();
  f.Iconic = ::IsIconic(CtrlHandle) != FALSE;
  f.CH = CaptionHeight(true);
  f.PB = PlainBorderWidth(in, true);
  f.PB0 = PlainBorderWidth(in, false);
  f.BW = BorderWidth(true);
  f.W = WndSize.X;
  f.H = WndSize.Y;
  // A border form grows the image by the extra borders and the shadow. Example: width 400, extra
  // border 4 and a 10-pixel shadow on each side give 400 + 8 + 20 = 428; an iconic window keeps
  // its width.
  if (BorderForm != nullptr) {
    const std::int32_t eb = ExtraBorderWidth(in);
    if (!f.Iconic) f.W += 2 * eb + f.SH.Left + f.SH.Right;
    f.H += ExtraCaptionHeight(in) + eb + f.SH.Top + f.SH.Bottom;
  }
  if (f.W <= 0 || f.H <= 0) return;
  // HeaderBottom is the title's last row inside the image; Main is the image without its shadow,
  // cut down to the header rows for an iconic window.
  f.HeaderBottom = f.PB0 + f.CH + f.SH.Top;
  f.Main = {f.SH.Left, f.SH.Top, f.W - f.SH.Right, f.H - f.SH.Bottom};
  if (f.Iconic) f.Main.Bottom = f.HeaderBottom + 1 - f.SH.Bottom;
  // The cache bitmap is made once and reused; SetSize on every call follows changes of the
  // window's size.
  if (SkinData->FCacheBmp == nullptr) SkinData->FCacheBmp = NewDibBitmap32(f.W, f.H);
  f.Cache = SkinData->FCacheBmp.get();
  f.Cache->SetPixelFormat(pf32bit);
  f.Cache->SetSize(f.W, f.H);
  if (!SkinData->BGChanged) return;
  RgnChanged = true;
  const std::int32_t index = SkinData->SkinIndex;
  if (manager->IsValidSkinIndex(index)) {
    // ExDraw needs a border form and ExDrawMode 1; the body is then filled straight into the
    // cache's pixels by RenderSectionFill instead of RenderControlSkin.
    f.ExDraw = BorderForm != nullptr && manager->CommonSkinData.ExDrawMode == 1;
    f.State = DialogSectionState(*manager, index, FFormActive ? 1 : 0);
    if (f.ExDraw) {
      const TPixelView pixels = PixelViewOf(*f.Cache);
      RenderSectionFill(index, CacheViewOf(EmptyCacheInfo), f.State, f.Main, {0, 0}, pixels,
                        manager, -1, -1, clFuchsia);
    } else {
      RenderControlSkin(*SkinData, EmptyCacheInfo, f.State, f.Main, {0, 0}, f.Cache, true);
    }
    f.Parent = CacheInfoFor(f.Cache, OffsetX(), OffsetY());
    // The title is drawn before the extended border normally, and after it with ExDraw, so there
    // it lies over the border.
    if (!f.ExDraw) PaintDialogTitle(f);
    if (BorderForm != nullptr) {
      const std::int32_t titleBorder = manager->IsValidSkinIndex(TitleIndex)
                                           ? manager->GetMaskIndex(TitleIndex, u"BORDERSMASK")
                                           : -1;
      const TacExBorderPaint p{.Active = FFormActive, .DrawEx = f.ExDraw, .CaptionHeight = f.CH,
                               .TitleHeight = CaptionHeight(true), .BorderWidth = f.BW,
                               .Shadow = f.SH, .TitleBorderIndex = titleBorder,
                               .FormBorderIndex = SkinData->BorderIndex};
      PaintExtendedBorder(*f.Cache, *manager, p);
      if (f.ExDraw) PaintDialogTitle(f);
    }
    // Taken at every full render: a title repainted for another activity state would otherwise
    // come back under the buttons in its old look.
    MakeTitleBG();
    if (f.CH > 0) PaintBorderIcons();
  }
  // Cleared even when the skin index is invalid, so the cache is not rendered again until
  // BGChanged is set once more.
  SkinData->BGChanged = false;
}

void TacDialogWnd::PaintDialogTitle(const TPaintFrame& f) {
  if (f.CH <= 0) return;
  TsSkinManager& m = *f.Manager;
  TBitmap& cache = *f.Cache;
  // The title background is painted only without ExDraw; the icon and caption text are drawn in
  // both modes.
  if (!f.ExDraw && m.IsValidSkinIndex(TitleIndex)) {
    TRect r = f.Main;
    if (!f.Iconic) r.Bottom = f.HeaderBottom;
    RenderSection(TitleIndex, f.Parent, DialogSectionState(m, TitleIndex, FFormActive ? 1 : 0), r,
                  {r.Left - f.Parent.X, r.Top - f.Parent.Y}, &cache, &m);
  }
  DrawTitleIcon(f);
  TCanvas& canvas = *cache.Canvas();
  {
    // Only the caption font's name, height, boldness and a default charset reach the canvas; the
    // font handle is freed at the end of the block.
    TFontHandle caption(CreateCaptionFont());
    LOGFONTW lf{};
    if (caption.Get() != nullptr && ::GetObjectW(caption.Get(), sizeof(lf), &lf) != 0) {
      canvas.Font()->SetName(String(reinterpret_cast<const Char*>(lf.lfFaceName)));
      canvas.Font()->SetHeight(lf.lfHeight);
      TFontStyles style;
      if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
      canvas.Font()->SetStyle(style);
      canvas.Font()->SetCharset(DEFAULT_CHARSET);
    }
  }
  const TRect icon = IconRect();
  // The text box starts after the border, the icon's width if there is one, the left margin, the
  // left shadow and 4 pixels, and ends 6 pixels before the caption buttons and right shadow.
  TRect r{f.BW + (TitleIcon != nullptr ? icon.Right - icon.Left : 0) +
              m.CommonSkinData.BILeftMargin + f.SH.Left + 4,
          f.SH.Top + 2, f.Main.Right - TitleBtnsWidth() - f.SH.Right - 6, f.HeaderBottom};
  if (f.ExDraw) {
    r.Top += m.CommonSkinData.ExCenterOffs;
    r.Bottom += m.CommonSkinData.ExCenterOffs;
  }
  // When the buttons leave no room nothing is drawn, not even the caption section.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  SIZE extent{};
  ::GetTextExtentPoint32W(canvas.Handle(), reinterpret_cast<LPCWSTR>(Caption.c_str()),
                          static_cast<int>(Caption.size()), &extent);
  // Centres on the text's height: a 30-row box with 16-row text moves down 7 rows and becomes 16
  // rows high.
  r.Top += (r.Bottom - r.Top - extent.cy) / 2;
  r.Bottom = r.Top + extent.cy;
  const auto exStyle = static_cast<std::uint32_t>(::GetWindowLongPtrW(CtrlHandle, GWL_EXSTYLE));
  const UINT flags =
      (exStyle & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0 ? DialogTitleRtlFlags : DialogTitleFlags;
  const std::int32_t state = FFormActive ? 1 : 0;
  std::int32_t textSection = TitleIndex;
  // A separate caption section draws a plate 4 pixels wider on each side and 2 taller than the
  // measured text, using a copy of the title rows as its background; the text then takes that
  // section's colours.
  if (FCaptionSkinIndex >= 0 && m.IsValidSkinIndex(FCaptionSkinIndex)) {
    TRect measured = r;
    DrawTextCapped(canvas.Handle(), Caption, measured, flags | DT_CALCRECT);
    measured = {measured.Left - 4, measured.Top - 2, measured.Right + 4, measured.Bottom + 2};
    auto top = NewDibBitmap32(f.W, f.HeaderBottom);
    ::BitBlt(top->Canvas()->Handle(), 0, 0, f.W, f.HeaderBottom, canvas.Handle(), 0, 0, SRCCOPY);
    RenderSection(FCaptionSkinIndex, CacheInfoFor(top.get(), measured.Left, measured.Top),
                  DialogSectionState(m, FCaptionSkinIndex, state), measured, {0, 0}, &cache, &m);
    textSection = FCaptionSkinIndex;
  }
  if (!m.IsValidSkinIndex(textSection)) return;
  if (!NoDialogTitleGlow) {
    // The section's own glow, not its states': the title has one for active and one for not.
    const TsGeneralData& section = m.gd[static_cast<std::size_t>(textSection)];
    const std::int32_t glowSize = FFormActive ? section.HotGlowSize : section.GlowSize;
    if (glowSize != 0) {
      std::unique_ptr<TBitmap> mask;
      PaintTextGlow(cache, Caption, r, flags, 15, glowSize,
                    FFormActive ? section.HotGlowColor : section.GlowColor, mask);
    }
  }
  canvas.Brush()->SetStyle(bsClear);
  // With a border form the text is drawn through DrawSectionText on the bitmap, otherwise through
  // the canvas with DrawTextBySection.
  if (BorderForm != nullptr)
    DrawSectionText(cache, Caption, true, r, flags, textSection, state, &m);
  else
    DrawTextBySection(canvas, Caption, true, r, flags, textSection, state, &m);
}

void TacDialogWnd::DrawTitleIcon(const TPaintFrame& f) {
  if (TitleIcon == nullptr) return;
  const std::int32_t w = ::GetSystemMetrics(SM_CXSMICON);
  const std::int32_t h = ::GetSystemMetrics(SM_CYSMICON);
  std::int32_t x = f.BW + f.Manager->CommonSkinData.BILeftMargin;
  std::int32_t y = (f.PB + f.CH - h) / 2;
  if (BorderForm != nullptr) {
    x += f.SH.Left;
    y += f.SH.Top;
  }
  const HDC dc = f.Cache->Canvas()->Handle();
  // The icon is copied at small-icon size on every draw; when the copy fails the system
  // application icon is drawn instead.
  TIconHandle copy(static_cast<HICON>(::CopyImage(TitleIcon, IMAGE_ICON, w, h, LR_COPYFROMRESOURCE)));
  HICON icon = copy.Get() != nullptr ? copy.Get() : ::LoadIconW(nullptr, IDI_APPLICATION);
  ::DrawIconEx(dc, x, y, icon, w, h, 0, nullptr, DI_NORMAL);
}

// Needs WS_SYSMENU and a cache. Buttons are placed from the right, each call moving x left: close,
// maximize and minimize when visible, then help. A zoomed window's maximize and an iconic window's
// minimize show the restore glyph.
void TacDialogWnd::PaintBorderIcons() {
  if ((dwStyle & WS_SYSMENU) == 0 || SkinData->FCacheBmp == nullptr) return;
  TsSkinManager* manager = Manager();
  if (manager == nullptr) return;
  TPaintFrame f;
  f.Manager = manager;
  f.Cache = SkinData->FCacheBmp.get();
  f.W = f.Cache->Width();
  f.SH = ShadowSize();
  f.CH = CaptionHeight(true);
  f.PB = BorderHeight();
  f.ExDraw = BorderForm != nullptr && manager->CommonSkinData.ExDrawMode == 1;
  const TacDialogState s = DialogState();
  const bool big = s.BigGlyphs() || ButtonClose.cpGlyphType == tgClose;
  const TacFrameInputs in = FrameInputs();
  std::int32_t x =
      f.W - manager->CommonSkinData.BIRightMargin - f.SH.Right - std::max(4, BorderWidth(true));
  // For small glyphs, an extra border under 2 moves the row left: with 0 the buttons start 2
  // pixels further left.
  if (!big) x += std::min(0, ExtraBorderWidth(in) - 2);
  PlaceCaptionButton(ButtonClose, x, big, s.EnabledClose(), ButtonClose.cpGlyphType, f);
  if (s.VisibleMax())
    PlaceCaptionButton(ButtonMax, x, big, s.EnabledMax(), s.Zoomed ? tgNormal : tgMax, f);
  if (s.VisibleMin())
    PlaceCaptionButton(ButtonMin, x, big, s.EnabledMin(), s.Iconic ? tgNormal : tgMin, f);
  if (s.VisibleHelp()) PlaceCaptionButton(ButtonHelp, x, big, true, ButtonHelp.cpGlyphType, f);
}

void TacDialogWnd::PlaceCaptionButton(TsCaptionButton& button, std::int32_t& x, bool big,
                                      bool enabled, TacTitleGlyph glyph, const TPaintFrame& f) {
  TsSkinManager& m = *f.Manager;
  const std::int32_t e = m.ConstData.TitleGlyphs[glyph];
  // A glyph the skin lacks is skipped and x stays where it is, so the next button takes its place.
  if (!m.IsValidImgIndex(e)) return;
  const bool zoomed = ::IsZoomed(CtrlHandle) != FALSE;
  button.cpRect.Right = x;
  button.cpRect.Left = x - SysButtonWidth(button);
  std::int32_t top = 0;
  // Aligned buttons sit at a fixed top margin; all others are centred on caption plus border
  // height, with extra offsets for zoomed border forms and ExDraw.
  if (button.cpHaveAlignment && m.CommonSkinData.BIVAlign == 1) {
    top = f.SH.Top + (BorderForm != nullptr ? m.CommonSkinData.BITopMargin : 0);
    if (BorderForm != nullptr && zoomed) top += 3;
  } else {
    top = (f.CH - ButtonHeight(button) + f.PB) / 2 + f.SH.Top;
    if (BorderForm != nullptr && zoomed) top += BorderWidth(false) / 2;
    if (f.ExDraw) top += m.CommonSkinData.ExCenterOffs;
  }
  button.cpRect.Top = top;
  button.cpRect.Bottom = top + ButtonHeight(button);
  const TPixelView pixels = PixelViewOf(*f.Cache);
  ::GdiFlush();
  PaintMaskGlyph(pixels, {button.cpRect.Left, button.cpRect.Top}, std::max(0, button.cpState),
                 FFormActive && enabled ? 1 : 2, m.ma[static_cast<std::size_t>(e)],
                 CacheViewFor(pixels, 0, 0), &m);
  // Big glyphs leave BISpacing between buttons; small ones sit edge to edge.
  x = big ? button.cpRect.Left - m.CommonSkinData.BISpacing : button.cpRect.Left;
}

void TacDialogWnd::MakeTitleBG() {
  TBitmap* cache = SkinData->FCacheBmp.get();
  if (cache == nullptr) return;
  // Keeps the border and caption rows, capped by the cache's height and never fewer than one, for
  // RepaintButton to restore under a button.
  const std::int32_t rows = std::min(cache->Height(), BorderHeight() + CaptionHeight(true));
  TitleBG = NewDibBitmap32(cache->Width(), std::max(rows, 1));
  ::BitBlt(TitleBG->Canvas()->Handle(), 0, 0, cache->Width(), rows, cache->Canvas()->Handle(), 0,
           0, SRCCOPY);
}

void TacDialogWnd::PrepareTitleGlyph() {
  // The small icon is asked for first and the big one only if there is none; TitleGlyph is made
  // once at small-icon size and redrawn on every call.
  TitleIcon = reinterpret_cast<HICON>(::SendMessageW(CtrlHandle, WM_GETICON, ICON_SMALL, 0));
  if (TitleIcon == nullptr)
    TitleIcon = reinterpret_cast<HICON>(::SendMessageW(CtrlHandle, WM_GETICON, ICON_BIG, 0));
  if (TitleIcon == nullptr) return;
  const std::int32_t w = ::GetSystemMetrics(SM_CXSMICON);
  const std::int32_t h = ::GetSystemMetrics(SM_CYSMICON);
  if (TitleGlyph == nullptr) TitleGlyph = NewDibBitmap32(w, h);
  ::DrawIconEx(TitleGlyph->Canvas()->Handle(), 0, 0, TitleIcon, w, h, 0, nullptr, DI_NORMAL);
}

void TacDialogWnd::RepaintButton(std::int32_t code) {
  TsCaptionButton* button = ButtonOf(code);
  TsSkinManager* manager = Manager();
  if (button == nullptr || manager == nullptr) return;
  // With glowing effects, states 1, 2 and 0 each start an animation with their own arguments and
  // nothing is painted here; any other state does nothing.
  if (manager->Effects()->AllowGlowing) {
    if (button->cpState == 1) AnimateCaptionButton(*button, 10, true, nullptr, this);
    else if (button->cpState == 2) AnimateCaptionButton(*button, 1, true, nullptr, this);
    else if (button->cpState == 0) AnimateCaptionButton(*button, 10, false, nullptr, this);
    return;
  }
  TBitmap* cache = SkinData->FCacheBmp.get();
  // A hidden button (state -1), a missing cache, or a button whose left edge falls within the
  // border and icon width only hides its glow.
  if (button->cpState == -1 || cache == nullptr ||
      button->cpRect.Left <= BorderWidth(true) + ::GetSystemMetrics(SM_CXSMICON)) {
    if (button->cpGlowID >= 0) HideGlowWindow(button->cpGlowID, false);
    return;
  }
  const TRect r = button->cpRect;
  // The clean title under the button: TitleBG holds the title rows as wide as the cache.
  if (TitleBG != nullptr && r.Bottom <= TitleBG->Height())
    ::BitBlt(cache->Canvas()->Handle(), r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
             TitleBG->Canvas()->Handle(), TitleBG->Width() - (cache->Width() - r.Left), r.Top,
             SRCCOPY);
  const TacDialogState s = DialogState();
  TacTitleGlyph glyph = button->cpGlyphType;
  bool enabled = true;
  // Maximize is enabled when maximizing or restoring is possible and shows restore when zoomed;
  // when iconic it shows maximize and follows only the maximize rule.
  if (code == DlgHitMax) {
    enabled = s.EnabledMax() || s.EnabledRestore();
    if (s.Zoomed) glyph = tgNormal;
    if (s.Iconic) {
      glyph = tgMax;
      enabled = s.EnabledMax();
    }
  } else if (code == DlgHitMin) {
    enabled = s.EnabledMin() || s.Iconic;
    if (s.Iconic) glyph = tgNormal;
  } else if (code == DlgHitClose) {
    enabled = s.EnabledClose();
  }
  const std::int32_t e = manager->ConstData.TitleGlyphs[glyph];
  if (manager->IsValidImgIndex(e)) {
    const TPixelView pixels = PixelViewOf(*cache);
    ::GdiFlush();
    // The faded look is used for a disabled button, or for any button at state 0 or below while
    // the dialog is inactive.
    const bool faded = !enabled || (!FFormActive && button->cpState <= 0);
    PaintMaskGlyph(pixels, {r.Left, r.Top}, button->cpState, faded ? 2 : 1,
                   manager->ma[static_cast<std::size_t>(e)], CacheViewFor(pixels, 0, 0), manager);
  }
  // A border form gets its whole cache as a layered frame at full opacity; otherwise only the
  // button's rectangle is copied to the window DC.
  if (BorderForm != nullptr && BorderForm->AForm != nullptr) {
    PutLayeredFrame(BorderForm->AForm->Handle(), *cache, 255);
  } else {
    HDC dc = ::GetWindowDC(CtrlHandle);
    if (IsRightToLeftApp()) ::SetLayout(dc, 0);
    ::BitBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, cache->Canvas()->Handle(),
             r.Left, r.Top, SRCCOPY);
    ::ReleaseDC(CtrlHandle, dc);
  }
  // The glow is kept only for a button other than help in state 1.
  if ((button->cpState != 1 || code == DlgHitHelp) && button->cpGlowID >= 0)
    HideGlowWindow(button->cpGlowID, false);
}

void TacDialogWnd::PaintCaption(HDC dc) {
  // Does nothing for border-form dialogs; otherwise renders if needed and copies only the frame
  // from the cache: header, left side, bottom and right side, leaving the client area to WM_PAINT.
  if (BorderForm != nullptr) return;
  if (SkinData->BGChanged) {
    PaintAll();
    SkinData->BGChanged = false;
    SkinData->FUpdating = false;
  }
  TBitmap* cache = SkinData->FCacheBmp.get();
  if (cache == nullptr) return;
  const HDC src = cache->Canvas()->Handle();
  const std::int32_t w = cache->Width();
  const std::int32_t h = cache->Height();
  const std::int32_t header = HeaderHeight();
  const std::int32_t bw = BorderWidth(true);
  const std::int32_t pb = BorderHeight();
  // The side strips start one row lower for an iconic window.
  const std::int32_t sideTop = pb + CaptionHeight(true) + (::IsIconic(CtrlHandle) != FALSE ? 1 : 0);
  ::BitBlt(dc, 0, 0, w, header, src, 0, 0, SRCCOPY);
  ::BitBlt(dc, 0, sideTop, bw, h - sideTop, src, 0, sideTop, SRCCOPY);
  ::BitBlt(dc, bw, h - pb, w - bw, pb, src, bw, h - pb, SRCCOPY);
  ::BitBlt(dc, w - bw, sideTop, bw, h - sideTop, src, w - bw, sideTop, SRCCOPY);
}

void TacDialogWnd::PaintForm(HDC dc) {
  if (SkinData->BGChanged) PaintAll();
  TBitmap* cache = SkinData->FCacheBmp.get();
  if (cache == nullptr) return;
  RECT c{};
  ::GetClientRect(CtrlHandle, &c);
  ::BitBlt(dc, 0, 0, c.right, c.bottom, cache->Canvas()->Handle(), OffsetX(), OffsetY(), SRCCOPY);
  NotifyChildWindowsParentUpdated(CtrlHandle);
}

void TacDialogWnd::Ac_WMPaint(TMessage& message) {
  HDC given = reinterpret_cast<HDC>(message.WParam);
  // The DC given in WParam is used when present; only a DC taken here is released.
  HDC dc = given != nullptr ? given : ::GetDC(CtrlHandle);
  {
    // Restoring the saved state at the block's end drops the child exclusions and the layout
    // change before the DC is released.
    TSaveDCGuard saved(dc);
    SkinData->FUpdating = false;
    ExcludeDialogChildren(dc, CtrlHandle, {0, 0});
    if (IsRightToLeftApp()) ::SetLayout(dc, 0);
    PaintForm(dc);
  }
  if (given == nullptr) ::ReleaseDC(CtrlHandle, dc);
}

void TacDialogWnd::Ac_WMNCPaint(TMessage&) {
  // UpdateDialogRegion raises RegionUpdateGuard, so the next non-client paint skips the region
  // work; the guard is cleared at the end of this handler.
  if (!RegionUpdateGuard) {
    RgnChanged = true;
    if (BorderStyle != acbsNone || (dwStyle & WS_THICKFRAME) != 0) {
      UpdateTransparentRects();
      RgnChanged = false;
      UpdateDialogRegion(true);
    }
  }
  HDC dc = ::GetWindowDC(CtrlHandle);
  if (IsRightToLeftApp()) ::SetLayout(dc, 0);
  PaintCaption(dc);
  ::ReleaseDC(CtrlHandle, dc);
  SkinData->FUpdating = false;
  RegionUpdateGuard = false;
}

void TacDialogWnd::UpdateTransparentRects() {
  // Gathers the transparent pieces of the top and bottom border masks and of the title's border
  // mask, as ArOR, for UpdateDialogRegion to cut out.
  ArOR.clear();
  TsSkinManager* manager = Manager();
  if (manager == nullptr) return;
  const std::int32_t width = WndSize.X;
  const std::int32_t border = SkinData->BorderIndex;
  if (manager->IsValidImgIndex(border)) {
    const TsMaskData& mask = manager->ma[static_cast<std::size_t>(border)];
    CollectTransparentRects(ArOR, width, mask, 0, false, manager);
    CollectTransparentRects(ArOR, width, mask, WndSize.Y - mask.WB, true, manager);
  }
  if (manager->IsValidSkinIndex(TitleIndex)) {
    const std::int32_t titleBorder = manager->GetMaskIndex(TitleIndex, u"BORDERSMASK");
    if (manager->IsValidImgIndex(titleBorder))
      CollectTransparentRects(ArOR, width, manager->ma[static_cast<std::size_t>(titleBorder)], 0,
                              false, manager);
  }
}

void TacDialogWnd::UpdateDialogRegion(bool repaint) {
  const bool iconic = ::IsIconic(CtrlHandle) != FALSE;
  // Only bordered or iconic windows get a region, and a window answering AskKeepsOwnRegion with
  // KeepsOwnRegion keeps its own.
  if (!iconic && BorderStyle == acbsNone) return;
  if (::SendMessageW(CtrlHandle, AskKeepsOwnRegion, KeepsOwnRegion, 0) ==
      static_cast<LRESULT>(KeepsOwnRegion))
    return;
  RegionUpdateGuard = true;
  RECT w{};
  ::GetWindowRect(CtrlHandle, &w);
  const std::int32_t width = w.right - w.left;
  const std::int32_t height = w.bottom - w.top;
  HRGN region = nullptr;
  // With a border form the region is the inner rectangle without borders and caption. Example:
  // border 4, plain border 4, caption 20 put the top at 28, or 27 with SysFontScale set.
  if (BorderForm != nullptr) {
    const std::int32_t bw0 = BorderWidth(false);
    const std::int32_t pb0 = PlainBorderWidth(FrameInputs(), false);
    TsSkinManager* manager = Manager();
    const std::int32_t more = manager != nullptr && manager->SysFontScale > 0 ? 1 : 0;
    region = ::CreateRectRgn(bw0, pb0 + CaptionHeight(false) + bw0 - more, width - bw0,
                             height - bw0 + more);
  } else {
    // Without a border form the whole window is kept minus each transparent rectangle in ArOR.
    region = ::CreateRectRgn(0, 0, width, height);
    for (const TRect& r : ArOR) {
      TRegionHandle cut(::CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
      ::CombineRgn(region, region, cut.Get(), RGN_DIFF);
    }
  }
  ::SetWindowRgn(CtrlHandle, region, repaint ? TRUE : FALSE);
}

void TacDialogWnd::PrintHwndControls(HDC dc) {
  // Nothing is printed when the dialog has no provider.
  if (Provider != nullptr) Provider->PrintHwndControls(CtrlHandle, dc);
}
