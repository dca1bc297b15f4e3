// Skinned labels: colours from the skin or mixed toward the background, and the HTML label's
// rendering, link tracking and clicks.
#include "skin/engine/skinlabels_win.h"

#include <algorithm>

#include "base/colors.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/minihtml_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/graphics/utils_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

// How far a disabled label's text goes toward its background.
constexpr std::uint8_t DisabledTextWeight = 100;

// A skin counts as active only through a manager whose common skin data is active.
bool SkinActive(const TsSkinManager* manager) {
  return manager != nullptr && manager->CommonSkinData.Active;
}

// Set while a label handles a font change, so that the change it makes meanwhile is not handled
// again.
bool LabelFontChanging = false;

}  // namespace

// Labels are transparent by default, so the parent's background or the skin section shows behind
// the text.
TsCustomLabel::TsCustomLabel(TComponent* owner) : TCustomLabel(owner) { SetTransparent(true); }

TsSkinManager* TsCustomLabel::SkinManager() const {
  // With no manager set, the default manager is used.
  return FSkinManager != nullptr ? FSkinManager : TsSkinManager::DefaultManager();
}

void TsCustomLabel::SetSkinManager(TsSkinManager* value) {
  if (FSkinManager == value) return;
  FSkinManager = value;
  Invalidate();
}

void TsCustomLabel::SetSkinSection(const String& value) {
  if (FSkinSection == value) return;
  FSkinSection = value;
  // The cached index is dropped, so the next ResolveSkinIndex looks the new section up.
  FSkinIndex = -1;
  Invalidate();
}

// The index is looked up only for a non-empty section while it is unresolved and the skin is
// active. Otherwise the cached value, possibly -1, is returned.
std::int32_t TsCustomLabel::ResolveSkinIndex() {
  TsSkinManager* manager = SkinManager();
  if (!FSkinSection.empty() && FSkinIndex < 0 && SkinActive(manager)) FSkinIndex = manager->GetSkinIndex(FSkinSection);
  return FSkinIndex;
}

void TsCustomLabel::Paint() {
  if (BeingDestroyed(this)) return;
  // The section is rendered over the parent's background first. The base Paint then draws the text
  // over it.
  if (ResolveSkinIndex() >= 0) {
    TacBackgroundQuery query;
    QueryControlBackground(query, Parent(), false);
    TCacheInfo ci;
    BackgroundToCacheInfo(query, ci);
    RenderSectionToDC(FSkinIndex, ci, 0, Rect(0, 0, Width(), Height()), Point(Left(), Top()), Canvas()->Handle(),
                      TsSkinManager::DefaultManager());
  }
  TCustomLabel::Paint();
  // The index is dropped after each paint, so each paint resolves it afresh and follows skin
  // changes.
  FSkinIndex = -1;
}

TColor TsCustomLabel::LabelFontColor() {
  TsSkinManager* manager = SkinManager();
  // An active skin supplies the label-text palette colour; otherwise the font colour is used.
  const TColor color = SkinActive(manager) ? manager->Palette[pcLabelText] : Font()->Color();
  if (Enabled()) return color;
  // Without any manager the parent's background stands in for the skin's main colour.
  const TColor behind = manager != nullptr ? manager->GetGlobalColor() : ControlBackgroundColor(Parent());
  return MixColorsByWeight(ColorToRGB(color), ColorToRGB(behind), DisabledTextWeight);
}

void TsCustomLabel::WndProc(TMessage& message) {
  if (message.Msg == CM_FONTCHANGED) {
    // The font change is handled fully here and never reaches the base class. Adjusting bounds may
    // change the font again, and the flag stops that change from being handled twice.
    if (ComponentState().Contains(csLoading) || BeingDestroyed(this) || LabelFontChanging) return;
    LabelFontChanging = true;
    if (AutoSize()) AdjustBounds();
    Invalidate();
    LabelFontChanging = false;
    return;
  }
  // OnMouseEnter fires before the base class handles the message, and OnMouseLeave after it.
  if (message.Msg == CM_MOUSEENTER) OnMouseEnter(this);
  TCustomLabel::WndProc(message);
  if (message.Msg == CM_MOUSELEAVE) OnMouseLeave(this);
  const bool live = !BeingDestroyed(this) && !ComponentState().Contains(csDesigning);
  if (message.Msg == SM_SKINCMD && live && HIWORD(message.WParam) == SKINCMD_SKINREMOVED) {
    // ParentFont is given back only when it was on at the last skin refresh.
    if (FSavedParentFont) SetParentFont(true);
    FSkinIndex = -1;
    Invalidate();
  }
  if (message.Msg == SM_SKINCMD && live && HIWORD(message.WParam) == SKINCMD_SKINREFRESH) {
    // ParentFont is remembered at each refresh, so removing the skin can turn it back on.
    if (ParentFont()) FSavedParentFont = true;
    FSkinIndex = -1;
    Invalidate();
  }
  // A label has no section of its own for its text: the state query goes to what lies behind.
  if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETSTATESECTION) {
    // The forwarded query's answer becomes this message's result.
    TsSkinManager* manager = SkinManager();
    if (manager != nullptr && manager->Active() && Parent() != nullptr)
      message.Result = ForwardStateSectionQuery(Parent(), *reinterpret_cast<TacStateSectionQuery*>(message.LParam));
  }
}

void TsCustomLabel::DoDrawText(HDC dc, RECT& rect, UINT flags) {
  String text = Text();
  // When measuring, empty text or a lone "&" is measured as one more space, so the label keeps a
  // height.
  if ((flags & DT_CALCRECT) != 0 && (text.empty() || (ShowAccelChar() && text == u"&"))) text += u' ';
  if (!ShowAccelChar()) flags |= DT_NOPREFIX;
  // A right-to-left label reads from the right and aligns to the other side.
  flags = DrawTextBiDiModeFlags(flags);
  HGDIOBJ oldFont = ::SelectObject(dc, LabelFont()->Handle());
  // EllipsisText measures through this callback, converting between RECT and TRect around
  // DrawTextCapped.
  text = EllipsisText(dc, text, rect, flags, LabelFont()->Height(), [](HDC d, const String& t, RECT& r, UINT f) {
    TRect measured{r.left, r.top, r.right, r.bottom};
    const int height = DrawTextCapped(d, t, measured, f);
    r = {measured.Left, measured.Top, measured.Right, measured.Bottom};
    return height;
  });
  ::SetBkMode(dc, TRANSPARENT);
  // A disabled label is drawn in its mixed colour, not embossed.
  ::SetTextColor(dc, ColorToRGB(LabelFontColor()));
  ::DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &rect, flags);
  ::SelectObject(dc, oldFont);
}

// With UseSkinColor and an active manager, the colour comes from the skin for this label's
// section. A disabled label is otherwise mixed toward its parent's background.
TColor TsLabel::LabelFontColor() {
  TsSkinManager* manager = SkinManager();
  if (UseSkinColor && manager != nullptr && manager->Active())
    return ResolveControlFontColor(this, ResolveSkinIndex(), manager, 0);
  const TColor color = Font()->Color();
  if (Enabled()) return color;
  return MixColorsByWeight(ColorToRGB(color), ColorToRGB(ControlBackgroundColor(Parent())), DisabledTextWeight);
}

void TsHTMLLabel::SetUseHTML(bool value) {
  if (FUseHTML == value) return;
  FUseHTML = value;
  Invalidate();
}

// Without HTML the plain label drawing is used. Empty captions draw nothing.
void TsHTMLLabel::DoDrawText(HDC dc, RECT& rect, UINT flags) {
  if (!FUseHTML) {
    TsLabel::DoDrawText(dc, rect, flags);
    return;
  }
  const String caption = Caption();
  if (caption.empty()) return;
  // A label not yet sized still needs a canvas to measure in.
  const std::int32_t w = std::max(Width(), 1), h = std::max(Height(), 1);
  // Rendering goes into a 32-bit bitmap the label's size, at least 1 by 1, with the label's font
  // and colour and a clear brush.
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(w, h);
  if (!bmp) return;
  TCanvas* canvas = bmp->Canvas();
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(LabelFontColor());
  canvas->Brush()->SetStyle(bsClear);
  TacBitmapHtmlCanvas target(*bmp);
  TsHtml html;
  TsSkinManager* manager = SkinManager();
  if (manager != nullptr && manager->Active()) html.SkinManager = manager;
  // For DT_CALCRECT the text is laid out in an empty area without drawing, and its extent is
  // returned in rect.
  if ((flags & DT_CALCRECT) != 0) {
    html.Init(&target, caption, TRect{}, HotLink, PressedLink);
    const TRect r = html.HTMLText(Links, true);
    rect = RECT{r.Left, r.Top, r.Right, r.Bottom};
    return;
  }
  TRect area{rect.left, rect.top, rect.right, rect.bottom};
  html.Init(&target, caption, area, HotLink, PressedLink);
  if (Alignment() != taLeftJustify) {
    // The extent runs from 0: the text's own width starts at the area's left edge.
    const std::int32_t textWidth = html.HTMLText(Links, true).Right - area.Left;
    // For example, with an area from 0 to 200 and text 80 wide, right alignment gives 120 to 200
    // and centring gives 60 to 140. The layout is then set up again in the new area.
    area.Left = Alignment() == taRightJustify ? area.Right - textWidth : (area.Right - area.Left - textWidth) / 2;
    area.Right = area.Left + textWidth;
    html.Init(&target, caption, area, HotLink, PressedLink);
  }
  ::BitBlt(canvas->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  // What is already on dc is copied into the bitmap first. The text is drawn over it and the
  // result copied back, so the background shows through.
  html.HTMLText(Links, false);
  ::BitBlt(dc, 0, 0, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

// Link bounds are half-open; the first link containing the point wins, and -1 means no link.
std::int32_t TsHTMLLabel::LinkAt(TPoint p) const {
  for (std::size_t i = 0; i < Links.size(); ++i) {
    const TRect& r = Links[i].Bounds;
    if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Each change of hot or pressed link repaints the label at once.
void TsHTMLLabel::SetLinks(std::int32_t hot, std::int32_t pressed) {
  HotLink = hot;
  PressedLink = pressed;
  Repaint();
}

void TsHTMLLabel::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      // The message's point is where the cursor was when the mouse moved.
      const std::int32_t i = LinkAt(TPoint{LParamX(message.LParam), LParamY(message.LParam)});
      if (i < 0 && HotLink >= 0) {
        SetCursor(crDefault);
        SetLinks(-1, PressedLink);
      } else if (i >= 0 && i != HotLink) {
        SetCursor(crHandPoint);
        SetLinks(i, PressedLink);
      }
      break;
    }
    case WM_LBUTTONDOWN:
      // A press over a hot link marks it pressed as well; a press away from links changes nothing.
      if (HotLink >= 0) SetLinks(HotLink, HotLink);
      break;
    case WM_LBUTTONUP:
      // LinkClicking keeps a nested button-up, from a click handler, from clicking again. The
      // pressed mark is always cleared afterwards.
      if (!LinkClicking && PressedLink >= 0) {
        LinkClicking = true;
        // Released away from every link, the press only clears its look.
        if (HotLink >= 0) DoClick(PressedLink);
        LinkClicking = false;
        SetLinks(HotLink, -1);
      }
      break;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      // Leaving the label resets the cursor and clears both hot and pressed links.
      if (HotLink >= 0 || PressedLink >= 0) {
        SetCursor(crDefault);
        SetLinks(-1, -1);
      }
      break;
    default:
      break;
  }
  TsCustomLabel::WndProc(message);
}

void TsHTMLLabel::DoClick(std::int32_t linkIndex) {
  // An index outside Links is ignored. OnLinkClick may change the link or cancel the default
  // action.
  if (linkIndex < 0 || static_cast<std::size_t>(linkIndex) >= Links.size()) return;
  String link = Links[static_cast<std::size_t>(linkIndex)].URL;
  bool defaultAction = true;
  OnLinkClick(this, link, defaultAction);
  // An empty link or a cancelled action stops here; otherwise the link is opened through the shell
  // with ShowMode.
  if (link.empty() || !defaultAction) return;
  ShellExecute(Application != nullptr ? Application->Handle() : nullptr, u"open", link, String(), String(),
               static_cast<int>(ShowMode));
}

namespace {

// TsEditLabel is registered as a class while the library runs and unregistered when it stops.
void StartLabels() { RegisterClasses({TsEditLabel::StaticClass()}); }
void StopLabels() { UnRegisterClass(TsEditLabel::StaticClass()); }

}  // namespace

void RegisterSkinLabelsStartup() {
  // The labels start with the skin library units placed before the system routines.
  AddSkinLibraryUnit(TSkinLibraryPlace::BeforeSystemRoutines, StartLabels, StopLabels);
}
