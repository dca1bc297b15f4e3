// Extended-border geometry and hit test.
#include "skin/windows/bordergeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Windows hit codes.
constexpr std::int32_t HitNowhere = 0;
constexpr std::int32_t HitCaption = 2;
constexpr std::int32_t HitSysMenu = 3;
constexpr std::int32_t HitMenu = 5;
constexpr std::int32_t HitMinButton = 8;
constexpr std::int32_t HitMaxButton = 9;
constexpr std::int32_t HitLeft = 10;
constexpr std::int32_t HitRight = 11;
constexpr std::int32_t HitTop = 12;
constexpr std::int32_t HitTopLeft = 13;
constexpr std::int32_t HitTopRight = 14;
constexpr std::int32_t HitBottom = 15;
constexpr std::int32_t HitBottomLeft = 16;
constexpr std::int32_t HitBottomRight = 17;
constexpr std::int32_t HitClose = 20;
constexpr std::int32_t HitHelp = 21;

constexpr std::uint32_t StateChanging = 0x1000;
constexpr std::uint32_t StateHideMinimizeOrBlend = 0x200 | 0x100 | 0x80;

// Half-open test: Right and Bottom lie outside, so a rect with Left 0 and Right 10 holds X 0 to 9.
bool InRect(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Closed range, unlike InRect: both ends count, so a band that ends at an edge includes that
// edge's pixel.
bool Within(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

// The number of the entry under p, counting from 1 in the order close, maximize, minimize, help
// (those that take part), title buttons, items (every one takes a number); 0 when none.
std::int32_t EntryUnder(const TacCaptionButtons& b, TPoint p) {
  // n counts every entry that takes a number, whether it is hit or not. This keeps the value
  // returned at a hit in step with the positions CaptionButtonHit decodes; skipping a counted
  // entry would shift every later code.
  std::int32_t n = 0;
  // Max, Min and Help count only alongside a system menu, so with no system menu none of the four
  // takes a number.
  const bool system[] = {b.HasSystemMenu, b.HasSystemMenu && b.MaxShown,
                         b.HasSystemMenu && b.MinShown, b.HasSystemMenu && b.HelpShown};
  const TRect* rects[] = {&b.Close, &b.Max, &b.Min, &b.Help};
  for (int i = 0; i < 4; ++i) {
    if (!system[i]) continue;
    ++n;
    if (InRect(*rects[i], p)) return n;
  }
  // A dialog's numbering stops after the system buttons; its title buttons and items are never
  // looked at.
  if (b.Dialog) return 0;
  for (const auto* list : {&b.TitleButtons, &b.Items})
    for (const TacCaptionEntry& e : *list) {
      ++n;
      if (e.TakesPart && InRect(e.Rect, p)) return n;
    }
  return 0;
}

// Entries numbered above this count are title buttons or items. Example: system menu, max shown,
// min hidden but iconic, context help gives 1+1+1+1 = 4.
std::int32_t SystemButtonCount(const TacCaptionButtons& b) {
  if (!b.HasSystemMenu) return 0;
  return 1 + (b.MaxShown ? 1 : 0) + (b.MinShown || b.Iconic ? 1 : 0) + (b.ContextHelp ? 1 : 0);
}

// Gives one of the eight edge or corner codes, or BorderHitNothing, for the resize reach around
// the frame.
std::int32_t ResizeBandHit(const TacBorderHitInputs& in, TPoint p) {
  const TRect& s = in.Shadow;
  const std::int32_t w = in.Size.cx;
  const std::int32_t h = in.Size.cy;
  bool top, bottom, left, right;
  // In draw mode 1 the reach is the shadow inset pulled outward by the skin's per-side offsets,
  // and o holds coordinates, not widths. Example: width 400, s.Right 20, ShadowOffsR 8 gives
  // o.Right 388.
  if (in.Skin.DrawMode == 1) {
    const TRect o{s.Left - in.Skin.ShadowOffs, s.Top - in.Skin.ShadowOffsT,
                  w - s.Right + in.Skin.ShadowOffsR, h - s.Bottom + in.Skin.ShadowOffsB};
    if (!Within(p.X, o.Left, o.Right) || !Within(p.Y, o.Top, o.Bottom)) return BorderHitNothing;
    const std::int32_t b = in.WindowBorderWidth;
    // The top band keeps its depth whatever the border width.
    top = Within(p.Y, o.Top, o.Top + 4);
    // The bottom, left and right bands are WindowBorderWidth deep, measured inward from o's edges.
    bottom = Within(p.Y, o.Bottom - b, o.Bottom);
    left = Within(p.X, o.Left, o.Left + b);
    right = Within(p.X, o.Right - b, o.Right);
  } else {
    // In other modes each band is at least 6 deep and lies outside the shadow inset. Example:
    // BorderWidth 4 and s.Top 10 give a top band at Y 4 to 10.
    const std::int32_t d = std::max(in.Skin.BorderWidth, 6);
    top = Within(p.Y, s.Top - d, s.Top);
    bottom = Within(p.Y, h - s.Bottom, h - s.Bottom + d);
    left = Within(p.X, s.Left - d, s.Left);
    right = Within(p.X, w - s.Right, w - s.Right + d);
  }
  std::int32_t code = BorderHitNothing;
  if (top) code = HitTop;
  if (bottom) code = HitBottom;
  // A left hit turns a top or bottom hit into the matching left corner.
  if (left) code = code == HitTop ? HitTopLeft : code == HitBottom ? HitBottomLeft : HitLeft;
  // The right band decides where both reach.
  if (right) {
    if (code == HitTop || code == HitTopLeft)
      code = HitTopRight;
    else if (code == HitBottom || code == HitBottomLeft)
      code = HitBottomRight;
    else
      code = HitRight;
  }
  return code;
}

}  // namespace

std::int32_t BorderOffsetX(std::int32_t extBorderWidth, std::int32_t windowBorderWidth,
                           const TRect& shadow) {
  // Example: extBorderWidth 10, windowBorderWidth 4 and shadow.Left 12 give 18.
  return extBorderWidth - windowBorderWidth + shadow.Left;
}

std::int32_t BorderOffsetY(bool sysExHeight, std::int32_t extraCaptionHeight, const TRect& shadow,
                           std::int32_t titleHeight, std::int32_t windowBorderWidth,
                           std::int32_t captionHeight) {
  if (sysExHeight) return shadow.Top + extraCaptionHeight + 4;
  // A captionless owner adds no title height. Example: shadow.Top 12, titleHeight 30,
  // windowBorderWidth 4 and captionHeight 23 give 12+30-4-23 = 15.
  const std::int32_t title = captionHeight != 0 ? titleHeight : 0;
  return shadow.Top + title - windowBorderWidth - captionHeight;
}

std::int32_t CaptionButtonHit(const TacCaptionButtons& b, TPoint p) {
  const std::int32_t entry = EntryUnder(b, p);
  if (entry == 0) return BorderHitNothing;
  const std::int32_t n = SystemButtonCount(b);
  // Past the system buttons, k indexes the title buttons first and then the items, in EntryUnder's
  // order. Example: with 3 system buttons and 1 title button, entry 5 gives k 1 and i 0, so the
  // code is 2000.
  if (entry > n) {
    if (b.Dialog) return BorderHitNothing;
    const std::int32_t k = entry - n - 1;
    const auto buttons = static_cast<std::int32_t>(b.TitleButtons.size());
    if (k < buttons)
      return b.TitleButtons[static_cast<std::size_t>(k)].Enabled ? BorderHitTitleButton + k
                                                                  : BorderHitNothing;
    const std::int32_t i = k - buttons;
    if (i >= static_cast<std::int32_t>(b.Items.size())) return BorderHitNothing;
    const TacCaptionEntry& item = b.Items[static_cast<std::size_t>(i)];
    return item.Enabled && !item.TabDown ? BorderHitTitleItem + i : BorderHitNothing;
  }
  const bool minOrIconic = b.MinShown || b.Iconic;
  // The entry number is a position among the counted system buttons, so its meaning shifts with
  // what is shown; with max hidden, entry 2 is minimize. Disabled buttons mostly answer HitCaption
  // instead of their button code.
  switch (entry) {
    case 1:
      if (b.Dialog) return b.CloseEnabled ? HitClose : HitNowhere;
      if (!b.HasSystemMenu) return HitNowhere;
      return b.CloseEnabled ? HitClose : HitCaption;
    case 2:
      if (b.MaxShown)
        return b.MaxEnabled || (b.RestoreEnabled && !b.Iconic) ? HitMaxButton : HitCaption;
      if (minOrIconic) return b.MinEnabled ? HitMinButton : HitCaption;
      return b.ContextHelp ? HitHelp : BorderHitNothing;
    case 3:
      if (minOrIconic) return b.Iconic || b.MinEnabled ? HitMinButton : HitCaption;
      return b.ContextHelp ? HitHelp : BorderHitNothing;
    case 4:
      return b.ContextHelp && b.MaxShown ? HitHelp : BorderHitNothing;
    default:
      return BorderHitNothing;
  }
}

// The order of the tests sets priority: caption buttons first, then the resize bands (only for a
// thick-framed, non-maximized owner), then the caption, menu line and grip. A disabled owner
// answers nothing.
std::int32_t BorderHitTest(const TacBorderHitInputs& in, TPoint p) {
  if (in.OwnerDisabled) return BorderHitNothing;
  if (const std::int32_t code = CaptionButtonHit(in.Buttons, p); code != BorderHitNothing)
    return code;
  if (!in.Maximized && in.ThickFrame)
    if (const std::int32_t code = ResizeBandHit(in, p); code != BorderHitNothing) return code;
  const TRect& s = in.Shadow;
  const std::int32_t captionBottom = s.Top + in.PlainBorderWidth + in.CaptionHeight;
  // The caption runs from the window's top through the shadow and plain border. Example: s.Top 12,
  // PlainBorderWidth 4 and CaptionHeight 23 give caption rows 0 to 39, and the menu line follows
  // from row 40.
  if (p.Y >= 0 && p.Y <= captionBottom) return InRect(in.IconRect, p) ? HitSysMenu : HitCaption;
  if (p.Y <= captionBottom + in.MenuHeight) return HitMenu;
  // Below the menu line, only points inside the frame (the window less the shadow) can reach the
  // grip.
  if (!InRect({s.Left, s.Top, in.Size.cx - s.Right, in.Size.cy - s.Bottom}, p))
    return BorderHitNothing;
  if (in.GripShown && in.GripElement && p.X >= in.GripTopLeft.X && p.Y >= in.GripTopLeft.Y)
    return HitBottomRight;
  return BorderHitNothing;
}

bool PointAboveTheShadow(TSize size, const TRect& s, const TacExBorderSkin& skin, bool maximized,
                         TPoint p) {
  // A maximized form never treats a point as lying on the shadow.
  if (maximized) return false;
  // The reach here matches the one ResizeBandHit uses in each mode; a point outside it lies on the
  // shadow.
  if (skin.DrawMode == 1)
    return !(Within(p.X, s.Left - skin.ShadowOffs, size.cx + skin.ShadowOffsR - s.Right) &&
             Within(p.Y, s.Top - skin.ShadowOffsT, size.cy + skin.ShadowOffsB - s.Bottom));
  // Example: BorderWidth 4 gives a reach of 6, so with width 400, s.Left 20 and s.Right 20, X from
  // 14 to 386 counts as inside.
  const std::int32_t a = std::max(6, skin.BorderWidth);
  return !(Within(p.X, s.Left - a, size.cx + a - s.Right) &&
           Within(p.Y, s.Top - a, size.cy + a - s.Bottom));
}

TacBorderRegion BorderRegion(const TacBorderRegionInputs& in) {
  TacBorderRegion r;
  const TRect whole{0, 0, in.Size.cx, in.Size.cy};
  std::optional<TRect> start;
  // A maximized window's base is cut in by the frame widths and the shadow on each side, but its
  // top only by the shadow plus 4.
  if (in.Maximized) {
    const std::int32_t we = in.WindowBorderWidth + in.ExtraBorderWidth;
    start = TRect{in.Shadow.Left + we, in.Shadow.Top + 4, in.Size.cx - we - in.Shadow.Right,
                  in.Size.cy - we - in.Shadow.Bottom};
  }
  // While StateChanging is set, the base shows whole, with no hole.
  if ((in.FormState & StateChanging) != 0) {
    r.Empty = false;
    r.Base = start.value_or(whole);
    return r;
  }
  if ((in.FormState & StateHideMinimizeOrBlend) == 0) {
    r.Empty = false;
    r.Base = start.value_or(whole);
    r.Cut = in.ClientHole;
    return r;
  }
  // A hide, a minimize or a blend-move: nothing shows above the work area.
  if (in.Top < in.MinTop) {
    r.Empty = false;
    r.Base = start.value_or(whole);
    r.Cut = TRect{0, 0, in.Size.cx, in.MinTop - in.Top};
    r.MovRgnChanged = true;
    return r;
  }
  // Otherwise only a maximized window keeps a region, its cut-in base; any other window gets none.
  r.Empty = !start.has_value();
  if (start) r.Base = *start;
  return r;
}

TRect ProviderClientHole(const TacClientHoleInputs& in) {
  // Left and top come straight from the offsets; only the right and bottom depend on sizing.
  TRect r{in.OffsetX, in.OffsetY, 0, 0};
  if (in.Sizing && !in.FirstShowing) {
    // While the form is resized the hole follows the size it is going to, not the one it had.
    auto side = [](std::int32_t start, std::int32_t client, std::int32_t last,
                   std::int32_t newSize, std::int32_t minSize, std::int32_t form) {
      // A client already past the last client edge stops at that edge. Example: start 8, client
      // 300, last 320, newSize 380, min 100 and form 400 give 8+300-20 = 288.
      if (client > last) return start + last;
      if (newSize != 0 && newSize > minSize) return start + client - (form - newSize);
      return start + client;
    };
    r.Right = side(r.Left, in.Client.cx, in.LastClient.X, in.NewSize.cx, in.MinSize.cx,
                   in.Form.cx);
    r.Bottom = side(r.Top, in.Client.cy, in.LastClient.Y, in.NewSize.cy, in.MinSize.cy,
                    in.Form.cy);
  } else {
    // Outside sizing, the hole also takes in the skinned scroll bars.
    r.Right = r.Left + in.Client.cx + in.VertBarWidth;
    r.Bottom = r.Top + in.Client.cy + in.HorzBarHeight;
  }
  return r;
}

std::optional<TPoint> DraggedRestorePosition(TPoint pressed, TPoint mouse, std::int32_t formWidth) {
  // Example: a press at 100,5 and the mouse at 104,3 stay within 5, so none. A mouse at 300,10
  // with width 600 gives 0,-8.
  if (std::abs(mouse.X - pressed.X) <= 5 && std::abs(mouse.Y - pressed.Y) <= 5) return std::nullopt;
  // A mouse in the top 25 rows puts the form's top at -8; elsewhere the top sits 8 rows above the
  // mouse.
  const std::int32_t y = mouse.Y >= 0 && mouse.Y <= 24 ? -8 : mouse.Y - 8;
  return TPoint{mouse.X - formWidth / 2, y};
}

TacStretch ToggleStretch(const TacStretch& now, std::int32_t workStart, std::int32_t workSize,
                         std::int32_t before, std::int32_t after) {
  TacStretch next = now;
  // The second double click gives back the stored placement and leaves the stored values as they
  // are.
  if (now.Stretched) {
    next.Pos = now.StoredPos;
    next.Size = now.StoredSize;
    next.Stretched = false;
    return next;
  }
  // The first double click stores the current placement, then fills the work area less before and
  // after. Example: workStart 0, workSize 1040, before 10 and after 30 give Pos 10 and Size 1000.
  next.StoredPos = now.Pos;
  next.StoredSize = now.Size;
  next.Pos = workStart + before;
  next.Size = workSize - before - after;
  next.Stretched = true;
  return next;
}
