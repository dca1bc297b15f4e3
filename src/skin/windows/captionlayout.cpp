// The caption's layout, text box and hit test, from the frame inputs.
#include "skin/windows/captionlayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Room kept between the system buttons and the help button or the user buttons.
constexpr std::int32_t CaptionGroupGap = 6;

// Half-open test: the right and bottom edges lie outside, so a collapsed zero-width rectangle
// never contains a point.
bool LayoutContains(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Walks leftwards from X. Each Place returns a rectangle ending at X and moves X to its left edge,
// less BISpacing for big buttons. For example, X 500, width 30 and spacing 2 give 470..500, and X
// becomes 468.
class TacButtonPlacer {
 public:
  TacButtonPlacer(const TacFrameInputs& in, const TacCaptionLayout& layout, std::int32_t x)
      : In(in), Layout(layout), X(x) {}
  TRect Place(std::int32_t width, bool aligned) {
    const std::int32_t height = CaptionButtonHeight(In);
    // A button sits at Top0 only when it asks for alignment and BIVAlign is 1. Otherwise it is
    // centred on VCenter.
    const std::int32_t top =
        aligned && In.BIVAlign == 1 ? Layout.Top0 : Layout.VCenter - height / 2;
    const TRect r{X - width, top, X, top + height};
    X = In.BigButtons ? r.Left - In.BISpacing : r.Left;
    return r;
  }
  const TacFrameInputs& In;
  const TacCaptionLayout& Layout;
  std::int32_t X;
};

// Keeps the left edge and drops the width, which is why the previous layout is passed in.
TRect Collapsed(TRect r) {
  r.Right = r.Left;
  return r;
}

}  // namespace

TacCaptionLayout LayoutCaption(const TacFrameInputs& in, const TacCaptionLayout& previous,
                               const std::vector<bool>& userVisible, std::int32_t titleButtonsTop) {
  TacCaptionLayout l = previous;
  const std::int32_t capH = FrameCaptionHeight(in, true);
  const TRect shadow = FrameShadowSize(in);
  if (in.HasBorderForm) {
    l.Top0 = titleButtonsTop;
    l.HeaderHeight = capH + shadow.Top;
    l.VCenter = l.HeaderHeight - ExtBorderTitleHeight(in, false) / 2;
    // The centre offset is left out only on a maximized form whose maximized title height differs
    // from the normal one.
    if (!(in.Maximized && in.ExTitleHeight != in.ExMaxHeight)) l.VCenter += in.ExCenterOffs;
  } else {
    l.Top0 = in.Zoomed ? in.CxFrame - 1 : 0;
    l.HeaderHeight = PlainBorderWidth(in, true) + capH + shadow.Top;
    l.VCenter = capH / 2 + WindowBorderWidth(in, false, true) / 2;
  }
  if (in.Zoomed) l.VCenter += 2;

  const std::int32_t border = WindowBorderWidth(in, true, true);
  l.Icon = TRect{};
  // With no icon shown the icon rectangle has zero width but still marks the left margin.
  l.Icon.Left = l.Icon.Right = border + in.BILeftMargin + shadow.Left;
  if (TitleIconShown(in)) {
    const std::int32_t h = FrameTitleIconHeight(in);
    l.Icon.Right = l.Icon.Left + FrameTitleIconWidth(in);
    l.Icon.Top = l.VCenter - h / 2;
    l.Icon.Bottom = l.Icon.Top + h;
  }

  l.RightEdge = FrameCaptionWidth(in) - in.BIRightMargin - shadow.Right - std::max(4, border);
  // For small buttons the edge moves left by how far the extra border falls short of 2. An extra
  // border of 0 moves it 2 left.
  if (!in.BigButtons) l.RightEdge += std::min(0, ExtraBorderWidth(in) - 2);
  TacButtonPlacer placer(in, l, l.RightEdge);
  // Buttons are placed right to left: close, maximize, minimize, then help after a gap.
  if (in.SystemMenuMade && in.SystemMenuIcon) {
    l.Close = placer.Place(CaptionButtonWidth(in, in.CloseGlyph), in.BigButtons);
    if (in.VisibleMax) {
      l.MaxGlyph = in.Maximized ? tgNormal : tgMax;
      l.Max = placer.Place(CaptionButtonWidth(in, l.MaxGlyph), in.BigButtons);
    } else {
      l.Max = Collapsed(l.Max);
    }
    if (in.VisibleMin) {
      // The minimize button shows the restore glyph only for a minimized, iconic form that is not
      // the main form.
      l.MinGlyph = in.Minimized && in.Iconic && !in.IsMainForm ? tgNormal : tgMin;
      l.Min = placer.Place(CaptionButtonWidth(in, l.MinGlyph), in.BigButtons);
    } else {
      l.Min = Collapsed(l.Min);
    }
    if (in.HelpIcon) {
      placer.X -= CaptionGroupGap;
      l.Help = placer.Place(CaptionButtonWidth(in, in.HelpGlyph), in.BigButtons);
    } else {
      l.Help = Collapsed(l.Help);
    }
  } else {
    l.Close = Collapsed(l.Close);
  }
  l.User.assign(userVisible.size(), std::nullopt);
  // The gap before the user buttons is kept whenever any user button exists, even if none is
  // visible.
  if (!userVisible.empty()) placer.X -= CaptionGroupGap;
  for (std::size_t i = 0; i < userVisible.size(); ++i)
    if (userVisible[i]) l.User[i] = placer.Place(UserButtonWidth(in, i), false);
  // NextX is the free edge left of the last button placed.
  l.NextX = placer.X;
  return l;
}

std::int32_t CustomTitleGlyphWidth(std::int32_t glyphWidth, std::int32_t headerHeight,
                                   std::int32_t topMargin) {
  // Example: glyph 32, header 26, margin 0 gives 24 rows. If that snaps to 16, the width is
  // 32·16/24 = 21.3, rounded to 21.
  const std::int32_t rows = headerHeight - 2 - topMargin;
  const std::int32_t s = SnapIconSize(rows);
  // No rows to scale by: return the snapped size rather than divide by zero or a negative count.
  if (rows <= 0) return s;
  return static_cast<std::int32_t>(
      std::nearbyint(static_cast<double>(glyphWidth) * s / static_cast<double>(rows)));
}

TRect CaptionTextBox(const TacFrameInputs& in, const TacCaptionTextInputs& t) {
  const std::int32_t border = WindowBorderWidth(in, true, true);
  const TRect& s = t.Shadow;
  TRect r;
  if (t.Centered) {
    r.Left = border + s.Left;
    r.Right = t.CacheWidth - s.Right;
  } else {
    // The text starts after the border, the icon, 4 px, the left margin and the shadow, plus 2
    // with a caption section. It stops 12 px before the buttons.
    r.Left = border + t.IconWidth + 4 + in.BILeftMargin + s.Left + (t.HasCaptionSection ? 2 : 0);
    r.Right = t.CacheWidth - CaptionButtonsWidth(in) - 12 - s.Right;
  }
  r.Bottom = t.TitleBottom;
  r.Top = in.Zoomed ? (in.HasBorderForm ? s.Top + 1 : 3) : s.Top + 2;
  if (in.HasBorderForm) {
    r.Top += in.ExCenterOffs;
    r.Bottom += in.ExCenterOffs;
    // The box shifts by half the height difference. For example, title 30 and maximized 24 move it
    // down 3.
    if (in.Maximized && in.ExMaxHeight != 0 && in.ExMaxHeight != in.ExTitleHeight) {
      const std::int32_t d = (in.ExTitleHeight - in.ExMaxHeight) / 2;
      r.Top += d;
      r.Bottom += d;
    }
  }
  return r;
}

TRect AlignCaptionText(TRect r, const TacCaptionTextInputs& t) {
  r.Top = t.VCenter - t.TextHeight / 2;
  r.Bottom = r.Top + t.TextHeight;
  const std::int32_t texts = t.CaptionTextWidth + t.AddedTextWidth + 4;
  if (t.RightAligned) {
    // A right-aligned text moves Left only when it is narrower than the box. A wider text keeps
    // the whole box.
    if (texts < r.Right - r.Left) r.Left = r.Right - texts;
  } else if (t.Centered) {
    const std::int32_t d = (r.Right - r.Left - texts) / 2;
    // Example: box 0..200, caption 100, added 0, so texts is 104 and d is 52. The text spans
    // 52..152. A negative d keeps Left where it is.
    r.Left = std::max(r.Left, r.Left + d);
    r.Right = std::min(r.Left + t.CaptionTextWidth, r.Right);
  }
  return r;
}

std::int32_t CaptionHitTest(const TacHitInputs& in) {
  const TPoint p = in.P;
  std::int32_t code = 1;
  const TacHitElement* hit = nullptr;
  const TacHitElement* close = nullptr;
  bool spacer = false;
  // Elements are tested in order. A spacer ends the search and also hides any close hit found
  // before it. A close hit is held back so that any later element over the point wins.
  for (const TacHitElement& e : in.Elements) {
    if (!LayoutContains(e.Rect, p)) continue;
    if (e.Kind == TacHitKind::Spacer) {
      spacer = true;
      break;
    }
    if (e.Kind == TacHitKind::Close) {
      close = &e;
      continue;
    }
    hit = &e;
    break;
  }
  if (hit == nullptr && !spacer) hit = close;
  if (hit != nullptr) code = hit->Code;
  // Code 1 means nothing on the caption answered, so the border and caption tests follow.
  if (code != 1) return code;

  // Sizing borders use the system's HT codes for top, bottom, left and right, combined into
  // corners. The top band uses the system's plain width, the other sides the skinned width.
  if (!in.Maximized && in.Sizeable && !in.HasBorderForm) {
    const std::int32_t b = in.BorderWidth;
    if (p.Y < in.PlainWidthSystem)
      code = 12;
    else if (p.Y > in.FormSize.cy - b)
      code = 15;
    if (p.X < b)
      code = code == 12 ? 13 : code == 15 ? 16 : 10;
    else if (p.X > in.FormSize.cx - b)
      code = code == 12 ? 14 : code == 15 ? 17 : 11;
    if (code != 1) return code;
  }

  // The row just under the caption is the menu line's first, or the client's without one.
  const std::int32_t s = in.StdCaption + in.PlainWidthSkin;
  const bool menuLine = in.MenuLines * in.MenuHeight > 0;
  // Within the caption rows a point in the system menu's band answers HTMENU. Otherwise it answers
  // HTSYSMENU over the icon and HTCAPTION elsewhere.
  if (p.Y >= 0 && (p.Y < s || (p.Y == s && menuLine))) {
    const std::int32_t menuTop = in.PlainWidthSystem + in.StdCaption;
    if (p.Y >= menuTop && p.Y <= in.PlainWidthSystem + in.CaptionPlain + in.MenuHeight) return 5;
    return LayoutContains(in.IconRect, p) ? 3 : 2;
  }
  // Menu-line buttons win over the menu itself.
  if (p.Y > s && p.Y <= s + in.MenuLines * in.MenuHeight) {
    for (const TacHitElement& e : in.MenuLineButtons)
      if (LayoutContains(e.Rect, p)) return e.Code;
    return 5;
  }
  // Anything right of and below the grip's top-left answers as the bottom-right corner.
  if (in.Grip && p.X > in.Grip->X && p.Y > in.Grip->Y) return 17;
  return 1;
}
