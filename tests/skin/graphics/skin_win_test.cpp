// The Windows side of the skin drawing routines: bitmaps turned on device contexts, text,
// regions and DC routines, system services and the library's start-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/exceptions.h"
#include "base/registry_win.h"
#include "base/stringlist.h"
#include "base/streams.h"
#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/gradient.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/textdraw_win.h"
#include "base/drawingtools.h"
#include "ui/picture.h"

namespace {

// Makes a 32-bit DIB and fills it row by row through Row(y), so only the w pixels of each row are
// written whatever the row stride.
std::unique_ptr<TBitmap> Filled(int w, int h, std::uint32_t pixel) {
  std::unique_ptr<TBitmap> bmp = NewDibBitmap32(w, h);
  TPixelView v = PixelViewOf(*bmp);
  for (int y = 0; y < h; ++y) std::fill(v.Row(y), v.Row(y) + w, pixel);
  return bmp;
}

// Reads one pixel straight from the DIB memory; drawing done through the canvas handle only shows
// there after GdiFlush, which the tests call first.
std::uint32_t At(TBitmap& bmp, int x, int y) { return PixelViewOf(bmp).Pixel(x, y); }

// The colours (alpha left out) of a few pixels, as a table.
struct TPixelCheck {
  int X, Y;
  std::uint32_t Rgb;
};
// Masks off the alpha byte before comparing and reports the coordinates of any mismatch.
void ExpectColours(TBitmap& bmp, std::initializer_list<TPixelCheck> checks) {
  for (const TPixelCheck& c : checks) EXPECT_EQ(At(bmp, c.X, c.Y) & 0xFFFFFF, c.Rgb) << c.X << "," << c.Y;
}

// A negative height asks GDI for the character height in pixels. The text tests rely on this font
// advancing 8 pixels per character, which FittingMeasuringAndTheCap asserts first.
void UseMonoFont(TCanvas& canvas) {
  canvas.Font()->SetName(u"Liberation Mono");
  canvas.Font()->SetHeight(-13);
}

}  // namespace

// Runs after the global environment in skinlibrary_win_support.cpp has called StartSkinLibrary, so
// these checks see the state that start-up leaves.
TEST(SkinLibrary, StartUpFindsTheSystemEntriesAndRegistersPictures) {
  EXPECT_TRUE(LayeredWindowsAvailable());
  EXPECT_NE(UpdateLayeredWindowEntry(), nullptr);
  EXPECT_FALSE(NoDialogTitleGlow);  // a 64-bit process
  EXPECT_FALSE(RunsUnderWow64());
  EXPECT_FALSE(CompositionEnabled());
  EXPECT_NE(TPicture::FindClassName(u"TPNGGraphic"), nullptr);
  EXPECT_TRUE(IsWinXPOrLater());
}

TEST(SkinGradients, FourCornersMatchThePlatformsTriangleFill) {
  // The same five vertices and four triangles through msimg32's GradientFill: every pixel within
  // one unit of each channel.
  HMODULE msimg32 = ::LoadLibraryW(L"msimg32.dll");
  ASSERT_NE(msimg32, nullptr);
  auto gradientFill = reinterpret_cast<BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG)>(
      reinterpret_cast<void*>(::GetProcAddress(msimg32, "GradientFill")));
  ASSERT_NE(gradientFill, nullptr);
  const TsGradArray data =
      ParseGradientData(u"255;0;2;8421504;0;0;65280;0;0;16711680;0;0;16777215;100;0;E");
  const TRect r{3, 2, 40, 27};
  std::unique_ptr<TBitmap> ours = Filled(44, 30, 0xFF000000);
  std::unique_ptr<TBitmap> platform = Filled(44, 30, 0xFF000000);
  PaintGradientArray(PixelViewOf(*ours), r, data, 0);
  const TGradientTriangles t = GradientTriangles(r, data);
  TRIVERTEX vertices[5];
  for (int i = 0; i < 5; ++i) {
    const TGradientVertex& v = t.Vertices[static_cast<std::size_t>(i)];
    // TRIVERTEX channels are 16 bits wide, so each 8-bit channel goes into the high byte. The low
    // byte of Color feeds Red, and alpha is set fully opaque.
    vertices[i] = {v.X, v.Y, static_cast<COLOR16>((v.Color & 0xFF) << 8),
                   static_cast<COLOR16>((v.Color >> 8 & 0xFF) << 8),
                   static_cast<COLOR16>((v.Color >> 16 & 0xFF) << 8), 0xFF00};
  }
  GRADIENT_TRIANGLE triangles[4];
  for (int i = 0; i < 4; ++i) {
    const auto& tri = t.Triangles[static_cast<std::size_t>(i)];
    triangles[i] = {tri[0], tri[1], tri[2]};
  }
  // Draws the same vertices and triangles on the second bitmap through its DC; GdiFlush then makes
  // the result visible in its memory before the comparison.
  ASSERT_TRUE(gradientFill(platform->Canvas()->Handle(), vertices, 5, triangles, 4, GRADIENT_FILL_TRIANGLE));
  ::GdiFlush();
  ::FreeLibrary(msimg32);
  // Only pixels inside r are compared, over the three colour channels at shifts 0, 8 and 16; alpha
  // is not checked.
  int worst = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      for (int shift : {0, 8, 16}) {
        const int a = int(At(*ours, x, y) >> shift & 0xFF), b = int(At(*platform, x, y) >> shift & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
  EXPECT_LE(worst, 1);
}

TEST(SkinLibrary, IconOfFileNeedsTheShellEntry) {
  const String exe = ExecutableFolder();
  // With the library stopped, IconOfFile gives nullptr even for a file that exists. The library is
  // started again at once so the later tests run as the environment set them up.
  StopSkinLibrary();
  EXPECT_EQ(IconOfFile(u"C:\\windows\\notepad.exe", 0), nullptr);
  StartSkinLibrary();
  EXPECT_EQ(IconOfFile(u"C:\\no\\such\\file.txt", 0), nullptr);
  // The folder was read before the stop and is expected to end in a backslash.
  EXPECT_FALSE(exe.empty());
  EXPECT_EQ(exe.back(), u'\\');
}

TEST(BitmapTurns, QuarterTurnOfClassLibraryBitmaps) {
  auto bmp = Filled(3, 2, 0);
  PixelViewOf(*bmp).Pixel(0, 0) = 0xFF112233;
  // With false the source stays with the caller, as the check at the end shows. Pixel (0, 0) moves
  // to (1, 0) of the 2 x 3 result, the top-right, where a clockwise turn puts it.
  auto turned = RotateBitmapQuarterTurn(bmp, 90, false);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->Width(), 2);
  EXPECT_EQ(turned->Height(), 3);
  EXPECT_EQ(At(*turned, 1, 0), 0xFF112233u);
  ASSERT_TRUE(bmp);

  auto notThirtyTwo = std::make_unique<TBitmap>();
  notThirtyTwo->SetPixelFormat(pf24bit);
  notThirtyTwo->SetSize(3, 2);
  // With true the caller's pointer is emptied even when the turn fails, as it does for a 24-bit
  // bitmap.
  EXPECT_EQ(RotateBitmapQuarterTurn(notThirtyTwo, 90, true), nullptr);
  EXPECT_EQ(notThirtyTwo, nullptr);
}

TEST(BitmapTurns, AngleZeroOntoADeviceContextIsAQuarterTurnClockwise) {
  // A 4 x 4 picture whose top-left quarter is red lands with the red quarter top-right.
  auto picture = Filled(4, 4, 0xFF0000FF);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) PixelViewOf(*picture).Pixel(x, y) = 0xFFFF0000;
  auto canvas = Filled(8, 8, 0xFF000000);
  // The point {4, 4} is the middle of where the picture lands, so the 4 x 4 picture spans 2..5
  // both ways.
  RotateBitmapOntoDC(canvas->Canvas()->Handle(), *picture, {4, 4}, 0);
  ::GdiFlush();
  // The picture covers columns 2..5 and rows 2..5: red on the top right, blue elsewhere.
  ExpectColours(*canvas, {{5, 2, 0xFF0000}, {4, 3, 0xFF0000}, {2, 2, 0x0000FF}, {5, 5, 0x0000FF},
                          {6, 2, 0}, {1, 2, 0}});
  // Turned, not mirrored: the bottom-left quarter goes to the top-left.
  auto marked = Filled(4, 4, 0xFF0000FF);
  PixelViewOf(*marked).Pixel(0, 3) = 0xFF00FF00;
  auto target = Filled(8, 8, 0xFF000000);
  RotateBitmapOntoDC(target->Canvas()->Handle(), *marked, {4, 4}, 0);
  ::GdiFlush();
  // Turned clockwise, picture pixel (0, 3) goes to (4 - 1 - 3, 0) = (0, 0), which is canvas (2,
  // 2).
  EXPECT_EQ(At(*target, 2, 2) & 0xFFFFFF, 0x00FF00u);
}

TEST(SkinText, FittingMeasuringAndTheCap) {
  auto bmp = Filled(10, 10, 0);
  TCanvas& canvas = *bmp->Canvas();
  UseMonoFont(canvas);
  // The whole test depends on 8 pixels per character, so it stops here if the font measures
  // differently.
  ASSERT_EQ(canvas.TextWidth(u"ABCDEFGHIJ"), 80);
  EXPECT_EQ(FitTextWithEllipsis(canvas, u"ABCDEFGHIJ", 0), u"");
  EXPECT_EQ(FitTextWithEllipsis(canvas, u"ABCDEFGHIJ", 80), u"ABCDEFGHIJ");
  // 60 pixels hold four letters and the three dots, 7 × 8 = 56; one more letter would need 64.
  EXPECT_EQ(FitTextWithEllipsis(canvas, u"ABCDEFGHIJ", 60), u"ABCD...");
  // At 20 pixels even the 24-pixel ellipsis does not fit, and the result is empty rather than a
  // cut ellipsis.
  EXPECT_EQ(FitTextWithEllipsis(canvas, u"ABCDEFGHIJ", 20), u"");

  // 750 lines of 8 characters; the first 5460 characters hold 682 lines and half of the next.
  String longText;
  for (int i = 0; i < 750; ++i) longText += u"abcdefg\n";
  TRect r{0, 0, 200, 0};
  DrawTextCapped(canvas.Handle(), longText, r, DT_CALCRECT | DT_NOPREFIX);
  // Only the capped text is measured: 5460 / 8 = 682.5 lines, and the half line counts as a whole
  // one, so the height is 683 line heights instead of 750.
  EXPECT_EQ(r.Bottom, 683 * canvas.TextHeight(u"a"));

  TSize size;
  MeasureTextBlock(canvas.Font()->Handle(), u"one two three four five six seven eight", DT_WORDBREAK,
                   true, 100, size);
  // Word breaking at 100 pixels keeps the block within that width, which pushes the eight words
  // onto several lines.
  EXPECT_LE(size.cx, 100);
  TSize line;
  MeasureTextBlock(canvas.Font()->Handle(), u"one", 0, false, 0, line);
  EXPECT_EQ(line.cx, 24);
  EXPECT_GE(size.cy, 3 * line.cy);
  // The block height is a whole number of single-line heights, at least three of them.
  EXPECT_EQ(size.cy % line.cy, 0);
  TSize extent;
  // A null DC is accepted when a font handle is given, and the text is measured with that font:
  // three characters are 24 pixels.
  EXPECT_TRUE(GetTextExtentOnDC(nullptr, u"abc", extent, canvas.Font()->Handle()));
  EXPECT_EQ(extent.cx, 24);
}

TEST(SkinText, SameFontAttributesIgnoresTheCharacterSet) {
  TFont a, b;
  b.SetCharset(178);
  // Only the character set differs here, and it is ignored.
  EXPECT_TRUE(SameFontAttributes(a, b));
  b.SetName(u"arial");
  a.SetName(u"Arial");
  // Names are compared with case, so "arial" and "Arial" count as different fonts.
  EXPECT_FALSE(SameFontAttributes(a, b));
}

TEST(SkinText, GlowMaskIsReusedAndMixedByItsFormula) {
  auto bmp = Filled(40, 30, 0x40102030);
  UseMonoFont(*bmp->Canvas());
  std::unique_ptr<TBitmap> mask;
  const TRect r{10, 10, 30, 20};
  PaintTextGlow(*bmp, u"Ab", r, DT_SINGLELINE, 15, 3, 0x00FF8040, mask);
  ASSERT_TRUE(mask);
  // The mask is the 20 x 10 text rectangle grown by 7 on every side.
  EXPECT_EQ(mask->Width(), 20 + 2 * 7);
  EXPECT_EQ(mask->Height(), 10 + 2 * 7);

  // A mask of the right size is used as it is: one fully inked pixel, the rest blank.
  TPlaneView plane = PlaneViewOf(*mask);
  for (int y = 0; y < plane.Height; ++y) std::fill(plane.Row(y), plane.Row(y) + plane.Width, 255);
  plane.Row(7)[7] = 0;  // lands on (10 + 1 + 7 - 7, ...) = (11, 11)
  auto target = Filled(40, 30, 0x40102030);
  PaintTextGlow(*target, u"Ab", r, DT_SINGLELINE, 15, 3, 0x00FF8040, mask);
  // Worked: alpha is 0x40 + (191 × 255 >> 8) = 64 + 190 = 254, and each colour channel is the
  // colour times 255 >> 8, so red 0x40 gives 63. The bitmap's old 0x102030 does not show through,
  // and the colour's low byte ends up in bits 16 to 23.
  const std::uint32_t a = 0x40, expectedAlpha = a + ((255 - a) * 255 >> 8);
  EXPECT_EQ(At(*target, 11, 11), expectedAlpha << 24 | (0x40u * 255 >> 8) << 16 |
                                     (0x80u * 255 >> 8) << 8 | (0xFFu * 255 >> 8));
  // The neighbouring blank mask pixel leaves its target pixel exactly as filled, so the supplied
  // mask is drawn as given and not blurred again.
  EXPECT_EQ(At(*target, 12, 11), 0x40102030u);

  // Glow sizes past what the blur can reach are limited instead of overflowing.
  std::unique_ptr<TBitmap> huge;
  // The margin stops at 259 per side, so the mask is 518 pixels wider than the rectangle.
  PaintTextGlow(*target, u"A", r, 0, 0, 0x7FFFFFFF, clWhite, huge);
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->Width(), 20 + 2 * 259);
}

TEST(SkinText, MaskedTextTakesTheColourWhereInked) {
  for (bool alphaMode : {false, true}) {
    auto bmp = Filled(60, 20, 0x00000000);
    UseMonoFont(*bmp->Canvas());
    // The colour 0x00FF8040 has 0x40 in its low byte, which becomes bits 16 to 23 of the pixel, so
    // drawn opaque it reads 0xFF4080FF.
    DrawTextMasked32(*bmp, u"HHHH", alphaMode, {2, 2, 50, 18}, DT_SINGLELINE, 0x00FF8040);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) {
        std::uint32_t p = At(*bmp, x, y);
        // Untouched pixels stay 0, and every pixel that changed must carry the full colour, so no
        // partly inked edge pixel is allowed. In alpha mode the alpha is 254 and each channel is c
        // × 255 × 254 >> 16; for example, 0xFF gives 252.
        if (p == 0) continue;
        ++inked;
        // Fully inked over black: the colour's channels (times alpha in alpha mode).
        if (alphaMode)
          EXPECT_EQ(p, 254u << 24 | (0x40u * 255 * 254 >> 16) << 16 | (0x80u * 255 * 254 >> 16) << 8 |
                           (0xFFu * 255 * 254 >> 16));
        else
          EXPECT_EQ(p, 0xFF4080FFu);
      }
    EXPECT_GT(inked, 20);
    // The rectangle starts at x = 2, so column 0 must stay clear in both modes.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(At(*bmp, 0, y), 0u);
  }
}

TEST(Regions, CutFromTheKeyColour) {
  auto allKey = Filled(5, 4, 0x00FFFFFF);
  TRegionHandle empty = CreateRegionFromBitmap(*allKey, 0x00FFFFFF);
  RECT box;
  // Every pixel equals the key, so the region is empty.
  EXPECT_EQ(::GetRgnBox(empty.Get(), &box), NULLREGION);

  auto opaqueWhite = Filled(5, 4, 0xFFFFFFFF);
  // The key is compared with its alpha byte. 0xFFFFFFFF differs from 0x00FFFFFF only there, yet no
  // pixel is cut and the region is the whole 5 x 4 rectangle.
  TRegionHandle whole = CreateRegionFromBitmap(*opaqueWhite, 0x00FFFFFF);
  EXPECT_EQ(::GetRgnBox(whole.Get(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 4);
}

TEST(DCRoutines, BorderStripsLeaveTheInsideAlone) {
  auto src = Filled(10, 10, 0xFF0000FF);
  for (int width : {0, 2}) {
    auto dst = Filled(10, 10, 0xFF00FF00);
    // Width 0 copies nothing. Width 2 copies a 2-pixel frame from src, so (0, 0) and (9, 5) turn
    // blue while (2, 2), just inside the frame, and the middle stay green.
    CopyBorderStrips(dst->Canvas()->Handle(), 0, 0, 10, 10, src->Canvas()->Handle(), 0, 0, width);
    ::GdiFlush();
    EXPECT_EQ(At(*dst, 5, 5), 0xFF00FF00u);
    EXPECT_EQ(At(*dst, 2, 2), 0xFF00FF00u);
    EXPECT_EQ(At(*dst, 0, 0) & 0xFFFFFF, width == 0 ? 0x00FF00u : 0x0000FFu);
    EXPECT_EQ(At(*dst, 9, 5) & 0xFFFFFF, width == 0 ? 0x00FF00u : 0x0000FFu);
  }
  auto solid = Filled(4, 4, 0);
  // The right and bottom edges are exclusive: (1, 1) is filled and (3, 3) is not.
  FillRectSolid(solid->Canvas()->Handle(), {1, 1, 3, 3}, clRed);
  ::GdiFlush();
  EXPECT_EQ(At(*solid, 1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(At(*solid, 3, 3), 0u);
  // A plain memory DC is expected to report layout 0.
  EXPECT_EQ(GetDCLayout(solid->Canvas()->Handle()), 0u);
}

TEST(DCRoutines, BevelFramesShrinkTheRectangle) {
  auto bmp = Filled(12, 12, 0);
  TRect r{0, 0, 10, 10};
  std::int32_t count = 2;
  // count is taken by reference and used up: two frames move each side of r in by 2 and leave
  // count at 0. The first colour draws the top-left edges and the second the bottom-right ones.
  DrawBevelFrames(bmp->Canvas()->Handle(), r, clWhite, clRed, count);
  ::GdiFlush();
  EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(count, 0);
  // Outer frame (0, 0)-(9, 9), inner (1, 1)-(8, 8); nothing inside them or past them.
  ExpectColours(*bmp, {{0, 0, 0xFFFFFF}, {9, 9, 0xFF0000}, {1, 1, 0xFFFFFF}, {8, 8, 0xFF0000},
                       {2, 2, 0}, {10, 10, 0}});
}

TEST(SkinSystem, RegistryIntegers) {
  const String key = u"Software\\VelmoraSkinTest";
  {
    // Declared in an inner scope so this TRegistry is destroyed before ReadRegistryInteger reads
    // the key.
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteInteger(u"Number", 42);
    reg.WriteString(u"X", u"text");
  }
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, u"Number"), 42);
  // A missing value and a missing key both read as 0 without an error.
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, u"Missing"), 0);
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key + u"\\Nope", u"Number"), 0);
  try {
    // A string value is not read as 0; it raises ERegistryException naming the value.
    ReadRegistryInteger(HKEY_CURRENT_USER, key, u"X");
    ADD_FAILURE() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), u"Invalid data type for 'X'");
  }
  // Deletes the test key so the next run starts without it.
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.DeleteKey(key);
}

TEST(SkinSystem, PublishedPropertiesByName) {
  TFont font;
  // Property names are matched without case, so "style" finds Style.
  EXPECT_TRUE(HasPublishedProp(&font, u"style"));
  EXPECT_FALSE(HasPublishedProp(&font, u"Nothing"));
  // A property that does not exist reads as -1 or nullptr, and setting it does nothing and raises
  // nothing.
  EXPECT_EQ(GetOrdPropByName(&font, u"Nothing"), -1);
  EXPECT_EQ(GetObjectPropByName(&font, u"Nothing"), nullptr);
  SetOrdPropByName(&font, u"Nothing", 3);
  ChangeSetPropElement(&font, u"Style", u"fsBold", true);
  EXPECT_EQ(font.Style(), TFontStyles{fsBold});
  // Adding an element already in the set changes nothing and raises nothing.
  ChangeSetPropElement(&font, u"Style", u"fsBold", true);
  ChangeSetPropElement(&font, u"Style", u"fsItalic", true);
  EXPECT_TRUE(SetPropHasElement(&font, u"Style", u"fsItalic"));
  // Element names, unlike property names, are matched with case.
  EXPECT_FALSE(SetPropHasElement(&font, u"Style", u"fsitalic"));
  ChangeSetPropElement(&font, u"Style", u"fsBold", false);
  EXPECT_EQ(font.Style(), TFontStyles{fsItalic});
  try {
    // An element name that the set type lacks raises EPropertyError naming it.
    ChangeSetPropElement(&font, u"Style", u"fsNoSuch", true);
    ADD_FAILURE() << "no error";
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), u"Invalid property element: fsNoSuch");
  }
}

namespace {
// FakeTickCount advances FakeTicks by 7 on every read and counts the reads in TickReads, so the
// count shows how often a wait polled.
std::uint32_t FakeTicks = 0;
int TickReads = 0;
std::uint32_t FakeTickCount() {
  ++TickReads;
  return FakeTicks += 7;
}
}  // namespace

TEST(SkinSystem, WaitsAcrossTheTickCounterWrap) {
  SetTickSourceForTesting(FakeTickCount);
  FakeTicks = 0xFFFFFFF0u;
  TickReads = 0;
  // Elapsed time is the unsigned difference from the start, so it keeps growing across the wrap.
  // The reads give 7, 14, 21 (the counter now at 0x5), 28 and 35, and the fifth read, the first at
  // 30 or more, ends the wait.
  WaitUntilTick(0xFFFFFFF0u, 30);  // ends after the counter wrapped past 0
  EXPECT_EQ(TickReads, 5);
  FakeTicks = 0xFFFFFFF0u;
  TickReads = 0;
  // One read takes the start, 0xFFFFFFF7, and the next three give 7, 14 and 21 elapsed, so there
  // are 4 reads.
  WaitWithMessages(20);
  EXPECT_EQ(TickReads, 4);
  TickReads = 0;
  // A zero wait still reads the counter once and returns.
  WaitUntilTick(FakeTicks, 0);
  EXPECT_EQ(TickReads, 1);
  SetTickSourceForTesting(nullptr);
}

TEST(SkinSystem, CaptionFontAndAnimationSetting) {
  EXPECT_NE(GetCaptionFontHeight(), 0);
  HFONT font = CreateCaptionFont();
  EXPECT_NE(font, nullptr);
  ::DeleteObject(font);
  // Wine keeps no minimize animation; asking and setting must still be harmless.
  bool was = GetMinimizeAnimation();
  // Flips the setting and puts it back, so the machine is left as it was.
  SetMinimizeAnimation(!was);
  SetMinimizeAnimation(was);
}

TEST(SmoothArrowTurned, NinetyDegreesTurnsADownArrowToPointLeft) {
  // The point of a left arrow is its leftmost column: the ink there spans fewer rows than in
  // its rightmost column, where the two arms end.
  auto bmp = Filled(21, 21, 0xFFFFFFFF);
  DrawSmoothArrow(*bmp, clBlack, clNone, {0, 0, 21, 21}, 3, 0, 90, 6);
  ::GdiFlush();
  auto inked = [&](int x, int y) { return (At(*bmp, x, y) & 0xFFFFFF) != 0xFFFFFF; };
  // 99 and -1 start beyond any column of the 21-pixel bitmap, so the first inked pixel replaces
  // them.
  int left = 99, right = -1;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (inked(x, y)) left = std::min(left, x), right = std::max(right, x);
  // Returns the distance between the highest and lowest inked rows in column x.
  auto span = [&](int x) {
    int top = 99, bottom = -1;
    for (int y = 0; y < 21; ++y)
      if (inked(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom - top;
  };
  ASSERT_GT(right, left);
  EXPECT_LT(span(left), span(right));
}

TEST(PngBitmaps, StreamsAndFilesBecome32BitBitmapsWithAlpha) {
  const String file = AsciiToString(VELMORA_TEST_DATA "/png/valid/large_rgba8_400x300.png");
  TBitmap fromFile;
  LoadBitmapFromPngFile(fromFile, file);
  // Loading from a file gives a 32-bit bitmap of the PNG's size.
  EXPECT_EQ(fromFile.PixelFormat(), pf32bit);
  EXPECT_EQ(fromFile.Width(), 400);

  TFileStream stream(file, fmOpenRead);
  TBitmap fromStream;
  // Transparent is set before loading from the stream and is expected to still be set afterwards.
  fromStream.SetTransparent(true);
  LoadBitmapFromPngStream(fromStream, stream);
  EXPECT_TRUE(fromStream.Transparent());
  EXPECT_EQ(fromStream.Height(), 300);
}

TEST(PngBitmaps, LoadersGiveWhatAssigningTheirPictureGives) {
  // The picture is assigned, then made 32 bits: the copy keys on the picture's transparency.
  for (const char* name : {"c6d8n_7x5",     // RGBA: the loader takes the picture's section
                           "c0d8n_7x5",     // a tRNS colour: its pixels left out
                           "c3d8n_13x11",   // indexed with tRNS alphas
                           "c2d8n_13x11"})  // RGB: opaque
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (transparent ? " transparent" : ""));
      const String file = AsciiToString(VELMORA_TEST_DATA "/png/valid/") + AsciiToString(name) + u".png";
      TPNGGraphic png;
      png.LoadFromFile(file);
      TBitmap expected;
      expected.SetTransparent(transparent);
      // Assign first, then AssignPngToBitmap32: this builds the bitmap the loaders must match
      // exactly.
      expected.Assign(&png);
      AssignPngToBitmap32(expected, png);

      TBitmap fromFile, fromStream;
      fromFile.SetTransparent(transparent);
      fromStream.SetTransparent(transparent);
      LoadBitmapFromPngFile(fromFile, file);
      TFileStream stream(file, fmOpenRead);
      LoadBitmapFromPngStream(fromStream, stream);
      // From a file, the Transparent flag follows whatever Assign left on expected; from a stream,
      // the flag set before loading is kept.
      EXPECT_EQ(fromFile.Transparent(), expected.Transparent());
      EXPECT_EQ(fromStream.Transparent(), transparent);
      for (TBitmap* loaded : {&fromFile, &fromStream}) {
        ASSERT_EQ(loaded->PixelFormat(), pf32bit);
        EXPECT_EQ(loaded->TransparentColor(), expected.TransparentColor());
        const TPixelView a = PixelViewOf(*loaded), b = PixelViewOf(expected);
        ASSERT_EQ(a.Width, b.Width);
        ASSERT_EQ(a.Height, b.Height);
        for (int y = 0; y < a.Height; ++y)
          for (int x = 0; x < a.Width; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << ", " << y;
      }
    }
}
