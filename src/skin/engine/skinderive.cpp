// What is derived from a skin once its arrays are read: frame sizes and default margins, the
// sections' element indexes, corner types, elements resampled for the display scale, the
// precomputed indexes of the sections and elements painted most, and the form shadows.
#include <algorithm>
#include <cstring>

#include "skin/engine/skinconstants.h"
#include "skin/engine/skindata.h"
#include "skin/engine/skinoptionsfile.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/resample.h"

namespace {

// Width and height are plain differences, so a rect whose Right lies before its Left gives a
// negative width.
std::int32_t RectWidth(const TRect& r) { return r.Right - r.Left; }
std::int32_t RectHeight(const TRect& r) { return r.Bottom - r.Top; }

// Every divisor taken from a frame count or a mask type counts as at least 1: the value forms
// of a skin allow 0 frames, and a missing part of a value reads 0.
std::int32_t FrameDivisor(const TsMaskData& e) { return std::max<std::int32_t>(1, e.ImageCount); }
// MaskType n means n + 1 rows of frames. For example, MaskType 1 holds a picture row above a mask
// row, so the divisor is 2.
std::int32_t RowDivisor(const TsMaskData& e) { return std::max<std::int32_t>(1, e.MaskType + 1); }

// The pixels of r (cut to the source) as a buffer of their own.
TPixelBuffer CopyArea(TPixelBuffer& source, const TRect& r) {
  TPixelView src = source.View();
  // The copy is limited to the part of r inside the source. Pixels of the result that fall outside
  // the source are not written here.
  const std::int32_t left = std::max(0, r.Left), top = std::max(0, r.Top);
  const std::int32_t right = std::min(src.Width, r.Right), bottom = std::min(src.Height, r.Bottom);
  // The result keeps the full size of r, so offsets inside it stay those of r even when r reaches
  // past the source.
  TPixelBuffer out = NewBitmap32(RectWidth(r), RectHeight(r));
  // An empty buffer, for example from r with zero width, is returned without copying.
  if (out.Empty()) return out;
  for (std::int32_t y = top; y < bottom; ++y)
    for (std::int32_t x = left; x < right; ++x) out.Pixel(x - r.Left, y - r.Top) = src.Pixel(x, y);
  return out;
}

TPixelBuffer FrameCopy(TPixelBuffer& source, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) {
  // One frame of an element, given by its corner and size, copied out of a bitmap.
  return CopyArea(source, Bounds(x, y, width, height));
}

}  // namespace

// Runs in two passes. The first derives each element's frame size and default margins. The second
// stores each section's element and texture indexes. InitConstantIndexes calls it after the scaled
// lookups, so elements resampled there get their sizes from their new R.
void TacSkinContent::InitMaskIndexes() {
  for (TsMaskData& e : ma) {
    const std::int32_t height = RectHeight(e.R);
    // Width is the width of one frame. For example, R is 120 wide with ImageCount 3, giving 40. A
    // frame count of 0 or less gives 0.
    e.Width = e.ImageCount <= 0 ? 0 : RectWidth(e.R) / e.ImageCount;
    // A MaskType of -1 or less has no frame height. MaskType 0 uses the whole height. Otherwise
    // the height is split into rows: 60 high with MaskType 1 gives 30.
    if (e.MaskType <= -1) e.Height = 0;
    else if (e.MaskType == 0) e.Height = height;
    else e.Height = height / RowDivisor(e);
    // An element without frames gets margins only where its own margins are 0 or less. BorderWidth
    // is used if positive, otherwise the frame size. Width is still 0 at this point, so the left
    // and right margins stay 0 unless BorderWidth is set. It then counts as a single frame.
    if (e.ImageCount <= 0) {
      const auto vertical = static_cast<std::int16_t>(e.BorderWidth > 0 ? e.BorderWidth : e.Height);
      const auto horizontal = static_cast<std::int16_t>(e.BorderWidth > 0 ? e.BorderWidth : e.Width);
      if (e.WT <= 0) e.WT = vertical;
      if (e.WB <= 0) e.WB = vertical;
      if (e.WL <= 0) e.WL = horizontal;
      if (e.WR <= 0) e.WR = horizontal;
      e.ImageCount = 1;
    }
  }
  for (std::size_t n = 0; n < gd.size(); ++n) {
    TsGeneralData& s = gd[n];
    // The global info section carries no section elements of its own.
    if (s.ClassName == GlobalInfoSection) continue;
    const auto i = static_cast<std::int32_t>(n);
    s.BorderIndex = GetMaskIndex(i, u"BORDERSMASK");
    s.OuterMask = GetMaskIndex(i, u"OUTERMASK");
    s.ImgTL = GetMaskIndex(i, u"IMGTOPLEFT");
    s.ImgTR = GetMaskIndex(i, u"IMGTOPRIGHT");
    s.ImgBL = GetMaskIndex(i, u"IMGBTMLEFT");
    s.ImgBR = GetMaskIndex(i, u"IMGBTMRIGHT");
    s.Props[0].TextureIndex = GetTextureIndex(i, s.ClassName, u"PATTERN");
    // The hot pattern is looked up only for sections with more than one state.
    if (s.States > 1) s.Props[1].TextureIndex = GetTextureIndex(i, s.ClassName, u"HOTPATTERN");
    // State 2 gets its own pattern only when the section has three states and uses state 2.
    // Otherwise it copies whatever index state 1 holds.
    if (s.States > 2 && s.UseState2)
      s.Props[2].TextureIndex = GetTextureIndex(i, s.ClassName, u"PATTERN2");
    else
      s.Props[2].TextureIndex = s.Props[1].TextureIndex;
    // The offset is -2 without a border. It is -1 for an edit section whose border margins are all
    // exactly 1 pixel. Every other border gives 0.
    if (s.BorderIndex < 0) {
      s.ScrollBorderOffset = -2;
    } else {
      const TsMaskData& b = ma[s.BorderIndex];
      const bool edit = s.ClassName == u"EDIT" || s.ClassName == u"ALPHAEDIT";
      s.ScrollBorderOffset = edit && b.WL == 1 && b.WT == 1 && b.WR == 1 && b.WB == 1 ? -1 : 0;
    }
  }
}

// Returns 2 for the border of the huge-button section. It returns 0 for an element with no height
// or with no key pixel in any corner area of any frame, and 1 as soon as one corner of one frame
// holds a key pixel.
std::int32_t TacSkinContent::ComputeCornerType(const TsMaskData& e) const {
  if (e.PropertyName == u"BORDERSMASK" && e.SkinIndex >= 0 &&
      e.SkinIndex == GetSkinIndex(SectionNames[ssButtonHuge]))
    return 2;
  if (RectHeight(e.R) <= 0) return 0;
  const TPixelBuffer& source = e.Bmp ? *e.Bmp : MasterBitmap;
  // The scan stops one column and one row before the bitmap's edge.
  const std::int32_t lastX = source.Width() - 2, lastY = source.Height() - 2;
  // A corner area from (x, y), w by h, cut so that it ends at the bitmap's last column and row
  // but one and never starts before the bitmap.
  auto hasKey = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // For example, x 10 with w 4 scans columns 10 to 13 unless lastX is smaller. An area with no
    // width or height scans nothing.
    const std::int32_t x1 = std::min(x + w - 1, lastX), y1 = std::min(y + h - 1, lastY);
    for (std::int32_t row = std::max(0, y); row <= y1; ++row)
      for (std::int32_t col = std::max(0, x); col <= x1; ++col)
        if ((source.Pixels()[static_cast<std::size_t>(row) * source.Width() + col] & 0xFFFFFF) ==
            KeyPixel)
          return true;
    return false;
  };
  // This is the bottom of the first row of frames. Top 0, height 60 and MaskType 1 give 30, so the
  // mask row is not scanned.
  const std::int32_t bottomEdge = e.R.Top + RectHeight(e.R) / RowDivisor(e);
  for (std::int32_t f = 0; f < e.ImageCount; ++f) {
    const std::int32_t left = e.R.Left + f * e.Width;
    // This is the right edge of frame f. Left 0, width 120 and 3 frames give 40 + 40 = 80 for f =
    // 1.
    const std::int32_t rightEdge = e.R.Left + RectWidth(e.R) / FrameDivisor(e) + f * e.Width;
    // Each frame's four corner areas are sized by the element's margins.
    if (hasKey(left, e.R.Top, e.WL, e.WT) || hasKey(rightEdge - e.WR, e.R.Top, e.WR, e.WT) ||
        hasKey(left, bottomEdge - e.WB, e.WL, e.WB) ||
        hasKey(rightEdge - e.WR, bottomEdge - e.WB, e.WR, e.WB))
      return 1;
  }
  return 0;
}

// Replaces the element's picture with a resampled bitmap of its own. Afterwards MaskType is 1 and
// R starts at the origin. The element is changed in place, so every holder of its index sees the
// new picture.
void TacSkinContent::ResampleElement(TsMaskData& e, bool resampleCopy) {
  const std::int32_t frames = FrameDivisor(e);
  // The frame width is scaled and then multiplied back by the frame count, so frames stay equal. A
  // width of 61 with 3 frames scales from 20 per frame, dropping one column.
  const std::int32_t newWidth = ScaleInt(RectWidth(e.R) / frames, 0) * frames;
  TPixelBuffer source;
  std::int32_t newHeight;
  if (resampleCopy || e.MaskType != 0) {
    // The element's own picture stays as it is for a copy; one in the master bitmap is copied.
    TPixelBuffer& from = e.Bmp ? *e.Bmp : MasterBitmap;
    source = CopyArea(from, e.R);
    // A copy scales its height directly. Otherwise half the height is scaled and doubled, keeping
    // the picture and mask rows the same height.
    newHeight = resampleCopy ? ScaleInt(RectHeight(e.R), 0)
                             : 2 * ScaleInt(RectHeight(e.R) / 2, 0);
  } else {
    // Turned into picture-and-mask form first: key pixels become transparent main colour above
    // a white mask pixel.
    const std::int32_t w = RectWidth(e.R), h = RectHeight(e.R);
    // Twice the element's height: the picture goes in the top half and the mask in the bottom
    // half.
    source = NewBitmap32(w, 2 * h);
    TPixelBuffer upper = CopyArea(e.Bmp ? *e.Bmp : MasterBitmap, e.R);
    // If either buffer is empty, the source keeps whatever NewBitmap32 put in it.
    if (!source.Empty() && !upper.Empty()) {
      const std::uint32_t main = ColorToArgbOrder(Palette[pcMainColor]) & 0xFFFFFF;
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
          std::uint32_t p = upper.Pixel(x, y);
          if ((p & 0xFFFFFF) == KeyPixel) {
            p = main;
            // Only key pixels get a white mask pixel; the rest of the mask half is not written
            // here.
            source.Pixel(x, y + h) = 0xFFFFFF;
          }
          source.Pixel(x, y) = p;
        }
    }
    newHeight = 2 * ScaleInt(h, 0);
  }
  // e.Bmp takes the new buffer, so the element no longer reads from the master bitmap.
  auto resampled = std::make_shared<TPixelBuffer>(NewBitmap32(newWidth, newHeight));
  StretchBitmapFiltered(source.View(), *resampled, newWidth, newHeight, ResampleMitchell);
  e.Bmp = std::move(resampled);
  e.MaskType = 1;
  e.R = Rect(0, 0, newWidth, newHeight);
}

// The name with the scale's suffix is tried first and used as it is. Only when it is missing at a
// scale step above 0 is the bare element found and resampled in place. A miss at step 0 gives -1.
std::int32_t TacSkinContent::GetScaledMaskIndex(StringView name, std::int32_t skinIndex,
                                                bool resampleCopy) {
  // The scale is clamped to 0..3 before indexing ScaleSuffixes.
  const std::int32_t step = std::clamp(GetScale(), 0, 3);
  auto lookUp = [&](StringView n) {
    // A negative skinIndex searches the global info section.
    return skinIndex < 0 ? GetMaskIndex(ConstData.IndexGLobalInfo, GlobalInfoSection, n)
                         : GetMaskIndex(skinIndex, n);
  };
  String suffixed(name);
  suffixed += ScaleSuffixes[step];
  std::int32_t found = lookUp(suffixed);
  if (found >= 0) return found;
  if (step == 0) return -1;
  found = lookUp(name);
  if (found < 0) return -1;
  ResampleElement(ma[found], resampleCopy);
  return found;
}

void TacSkinContent::FillElementData(TacConstElementData& data, StringView section,
                                     StringView fallback1, bool scaledGlyph,
                                     StringView fallback2) {
  // An empty section keeps the name already in data.
  if (!section.empty()) data.SkinSection = String(section);
  data.SkinIndex = GetSkinIndex(data.SkinSection);
  // Fallbacks are tried in order, only while no section has been found. Empty fallbacks are
  // skipped.
  for (StringView fallback : {fallback1, fallback2}) {
    if (data.SkinIndex >= 0 || fallback.empty()) continue;
    data.SkinSection = String(fallback);
    data.SkinIndex = GetSkinIndex(data.SkinSection);
  }
  data.MaskIndex = GetMaskIndex(data.SkinIndex, data.SkinSection, u"BORDERSMASK");
  // A scaled glyph lookup may resample the element in place.
  data.GlyphIndex = scaledGlyph ? GetScaledMaskIndex(u"GLYPHMASK", data.SkinIndex, false)
                                : GetMaskIndex(data.SkinIndex, u"GLYPHMASK");
  data.BGIndex[0] = GetMaskIndex(data.SkinIndex, data.SkinSection, u"PATTERN");
  data.BGIndex[1] = GetMaskIndex(data.SkinIndex, data.SkinSection, u"HOTPATTERN");
}

// The slots hold: 0 the section, 1 the border, 2 the slider, 3 and 4 the normal and hot patterns,
// 5 always -1, 6 the ticks, 7 the progress element, 8 the channel.
void TacSkinContent::FillTrackBarData(TacTrackBarData& data, bool horizontal) {
  const std::int32_t si = GetSkinIndex(u"TRACKBAR");
  data[0] = si;
  data[1] = GetMaskIndex(si, u"BORDERSMASK");
  data[7] = GetMaskIndex(si, horizontal ? u"PROGHORZ" : u"PROGVERT");
  data[6] = GetScaledMaskIndex(horizontal ? u"TICKHORZ" : u"TICKVERT", si, false);
  data[8] = GetMaskIndex(si, u"SLIDERCHANNEL");
  // Horizontal bars never look up the vertical slider. A missing vertical slider also falls back
  // to SLIDERMASK.
  data[2] = horizontal ? -1 : GetScaledMaskIndex(u"SLIDERVMASK", si, false);
  if (data[2] < 0) data[2] = GetScaledMaskIndex(u"SLIDERMASK", si, false);
  data[3] = GetMaskIndex(si, u"PATTERN");
  data[4] = GetMaskIndex(si, u"HOTPATTERN");
  data[5] = -1;
}

// Order matters here. The global info index comes first because the scaled lookups search it.
// Those lookups, which may resample, run before InitMaskIndexes derives frame sizes. Fallback
// sections are filled after the section indexes are read. Shadows come last because they need
// ExBorder's frame size.
void TacSkinContent::InitConstantIndexes() {
  TConstantSkinData& c = ConstData;
  const std::int32_t step = std::clamp(GetScale(), 0, 3);
  c.IndexGLobalInfo = GetSkinIndex(GlobalInfoSection);

  auto scaledGlobal = [&](StringView name) { return GetScaledMaskIndex(name, -1, false); };
  c.CheckBox = {scaledGlobal(u"BOXUNCHECKED"), scaledGlobal(u"BOXCHECKED"),
                scaledGlobal(u"BOXGRAYED")};
  c.SmallCheckBox = {scaledGlobal(u"SMALLUNCHECKED"), scaledGlobal(u"SMALLCHECKED"),
                     scaledGlobal(u"SMALLGRAYED")};
  c.RadioButton = {scaledGlobal(u"RADIOUNCHECKED"), scaledGlobal(u"RADIOCHECKED")};

  String exBorder = String(u"EXBORDER") + String(ScaleSuffixes[step]);
  // The suffixed border is tried first, then the bare one. This border is never resampled.
  c.ExBorder = GetMaskIndex(c.IndexGLobalInfo, GlobalInfoSection, exBorder);
  if (c.ExBorder < 0) c.ExBorder = GetMaskIndex(c.IndexGLobalInfo, GlobalInfoSection, u"EXBORDER");
  c.GripRightBottom = scaledGlobal(u"GRIPIMAGE");
  c.GripHorizontal = GetMaskIndex(c.IndexGLobalInfo, GlobalInfoSection, u"GRIPHORZ");
  c.GripVertical = GetMaskIndex(c.IndexGLobalInfo, GlobalInfoSection, u"GRIPVERT");

  FillElementData(c.MenuItem, u"MENUITEM", u"", true, u"");
  FillElementData(c.ComboBtn, u"COMBOBTN", u"", true, u"");
  // The combo button's glyph is replaced by the combo box section's glyph.
  c.ComboBtn.GlyphIndex = GetMaskIndex(u"COMBOBOX", u"GLYPHMASK");

  static constexpr StringView Layouts[] = {u"FIRST", u"LAST", u"MIDDLE", u""};
  static constexpr StringView Sides[] = {u"LEFT", u"TOP", u"RIGHT", u"BOTTOM"};
  for (int layout = 0; layout < 4; ++layout)
    for (int side = 0; side < 4; ++side) {
      // The name is TAB + side + layout, for example TABTOPFIRST for layout 0, side 1.
      String name = String(u"TAB") + String(Sides[side]) + String(Layouts[layout]);
      FillElementData(c.Tabs[layout][side], name, u"", true, u"");
    }

  static constexpr StringView Sliders[] = {u"SCROLLSLIDERH", u"SCROLLSLIDERV"};
  for (int b = 0; b < 2; ++b) {
    FillElementData(c.Sliders[b], Sliders[b], u"", true, u"");
    // TrackBar[1] is the horizontal one and TrackBar[0] the vertical one.
    FillTrackBarData(c.TrackBar[b], b == 1);
  }

  static constexpr StringView ScrollBtns[] = {u"SCROLLBTNLEFT", u"SCROLLBTNTOP",
                                              u"SCROLLBTNRIGHT", u"SCROLLBTNBOTTOM"};
  static constexpr StringView Scrolls[] = {u"SCROLLBAR1H", u"SCROLLBAR1V", u"SCROLLBAR2H",
                                           u"SCROLLBAR2V"};
  static constexpr StringView UpDowns[] = {u"UPDOWNBTN_LEFT", u"UPDOWNBTN_TOP", u"UPDOWNBTNRIGHT",
                                           u"UPDOWNBTN_BOTTOM"};
  for (int side = 0; side < 4; ++side) {
    FillElementData(c.ScrollBtns[side], ScrollBtns[side], u"", false, u"");
    FillElementData(c.Scrolls[side], Scrolls[side], u"", false, u"");
    // Up-down buttons fall back first to UPDOWNBTN, then to BUTTON.
    FillElementData(c.UpDownBtns[side], UpDowns[side], u"UPDOWNBTN", false, u"BUTTON");
  }

  for (int g = 0; g < TitleGlyphCount; ++g)
    c.TitleGlyphs[g] = TitleGlyphNames[g].empty() ? -1 : scaledGlobal(TitleGlyphNames[g]);
  // The lone close glyph borrows the close glyph. Each missing small glyph borrows the large glyph
  // at the same offset, so tgSmallClose + 1 takes tgClose + 1.
  if (c.TitleGlyphs[tgCloseAlone] < 0) c.TitleGlyphs[tgCloseAlone] = c.TitleGlyphs[tgClose];
  for (int g = tgSmallClose; g <= tgSmallHelp; ++g)
    if (c.TitleGlyphs[g] < 0) c.TitleGlyphs[g] = c.TitleGlyphs[g - tgSmallClose + tgClose];

  for (int g = 0; g < 5; ++g)
    for (std::size_t j = 0; j < c.TitleGlows[g].size(); ++j) {
      // Glow names add GLOW and the frame number, for example GLOW0 for j 0. They are resampled as
      // plain copies.
      String name = String(TitleGlyphNames[g]) + u"GLOW" + AsciiToString(std::to_string(j));
      c.TitleGlows[g][j] = GetScaledMaskIndex(name, -1, true);
    }
  // When the lone close glyph is the close glyph itself, entry 0 also takes entry 1's glows and
  // glow margins.
  if (c.TitleGlyphs[tgCloseAlone] == c.TitleGlyphs[tgClose]) {
    c.GlowMargins[0] = c.GlowMargins[1];
    c.TitleGlows[0] = c.TitleGlows[1];
  }

  for (int t = 0; t < SectionCount; ++t) c.Sections[t] = GetSkinIndex(SectionNames[t]);
  InitMaskIndexes();

  // Sections a skin may leave out, and the section each then borrows; one naming itself has
  // no stand-in.
  static constexpr std::pair<TacSection, TacSection> Fallbacks[] = {
      {ssMenuCaption, ssToolBar},   {ssDialogTitle, ssFormTitle}, {ssMenuButton, ssSpeedButton},
      {ssMenuLine, ssMenuLine},     {ssFormHeader, ssFormHeader}, {ssTBBtn, ssToolButton},
      {ssTBMenuBtn, ssTBMenuBtn},   {ssTBTab, ssTabTop},          {ssColHeader, ssButton},
      {ssColHeaderA, ssColHeader},  {ssColHeaderL, ssColHeader},  {ssColHeaderR, ssColHeader},
      {ssSlider_Off, ssPanelLow},   {ssSlider_On, ssPanelLow}};
  // A section is filled only when it is missing, names another section and that section exists.
  // The list order matters: ColHeader, filled from Button, can then serve ColHeaderA, ColHeaderL
  // and ColHeaderR.
  for (const auto& [t, fallback] : Fallbacks) {
    if (c.Sections[t] >= 0 || fallback == t || c.Sections[fallback] < 0) continue;
    c.Sections[t] = c.Sections[fallback];
    AddNewSection(String(SectionNames[t]), c.Sections[fallback], TColor(-1), TColor(-1), -1, -1);
  }
  // Called last, after InitMaskIndexes has set ExBorder's frame size.
  CheckShadows();
}

void TacSkinContent::CheckShadows() {
  // With shadows off, only the size is cleared; the templates keep their contents.
  if (!ShadowsInEffect()) {
    FormShadowSize = TRect{};
    return;
  }
  const std::int32_t index = ConstData.ExBorder;
  if (IsValidImgIndex(index)) {
    TsMaskData& e = ma[index];
    const std::int32_t offs = CommonSkinData.ExContentOffs;
    // With a draw mode, each side is the content offset. Otherwise each side is the margin less
    // the offset: WL 12 and offset 3 give 9.
    FormShadowSize = CommonSkinData.ExDrawMode != 0
                         ? Rect(offs, offs, offs, offs)
                         : Rect(e.WL - offs, e.WT - offs, e.WR - offs, e.WB - offs);
    TPixelBuffer& source = e.Bmp ? *e.Bmp : MasterBitmap;
    // Frames are read from the origin of the element's own bitmap, or from R's corner in the
    // master bitmap.
    const std::int32_t x = e.Bmp ? 0 : e.R.Left, y = e.Bmp ? 0 : e.R.Top;
    // The first frame is the inactive shadow. The second is the active one unless the element has
    // a single frame.
    ShdiTemplate = FrameCopy(source, x, y, e.Width, e.Height);
    ShdaTemplate = e.ImageCount == 1 ? ShdiTemplate : FrameCopy(source, x + e.Width, y, e.Width, e.Height);
  } else {
    ShdaTemplate = BuiltInActiveShadow;
    ShdiTemplate = BuiltInInactiveShadow;
    // Without a border element, the built-in shadows are used with 9 pixels on each side.
    FormShadowSize = Rect(9, 9, 9, 9);
  }
}
