// Children asking their parents for the background behind them: a see-through panel passes the
// question to its parent and moves the answer by its position, or builds its emptied cache; a
// partly transparent one whose cache cannot be built answers "not ready", the colour a state
// shows mixes in the parent's, an unanswered control takes its own colour, a cache is copied out
// around its children, and a cache's key-colour corners take the parent's background.
#include "skin/engine/backgrounds.h"
#include "skin/engine/outereffects.h"
#include "skin/engine/sectionpainters_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "answering_data.h"
#include "provider_stub.h"
#include "skin_state_fixture.h"
#include "ui/bitmap.h"

namespace {

class Backgrounds : public SkinState {
 protected:
  void SetUp() override {
    SkinState::SetUp();
    for (auto [name, transparency] : {std::pair{u"OPAQUE", 0}, std::pair{u"CLEAR", 100}, std::pair{u"HALF", 50}}) {
      std::int32_t i = manager->AddNewSection(name, -1, 0, 0x405060, transparency, 3);
      TsGeneralData& g = manager->gd[i];
      g.BorderIndex = g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
      for (TsGenState& s : g.Props) s.TextureIndex = -1;
    }
    // A gradient makes the opaque panel answer with its cache rather than a colour.
    manager->gd[manager->GetSkinIndex(u"OPAQUE")].Props[0].GradientPercent = 50;
    outer = new TPanel(form.get());
    outer->SetParent(form.get());
    outer->SetBounds(5, 40, 200, 120);
    clear = new TPanel(form.get());
    clear->SetParent(outer);
    clear->SetBounds(12, 7, 100, 60);
    half = new TPanel(form.get());
    half->SetParent(outer);
    half->SetBounds(120, 10, 60, 40);
    for (TWinControl* c : {outer, clear, half}) c->HandleNeeded();
  }

  TPanel* outer = nullptr;
  TPanel* clear = nullptr;
  TPanel* half = nullptr;
};

// The clear panel has transparency 100 and no cache, so the question goes to outer, whose gradient
// cache is current; the answer is outer's bitmap (BgType 2), moved by clear's place (12, 7) in
// outer.
TEST_F(Backgrounds, ASeeThroughPanelPassesTheQuestionToItsParent) {
  TAnsweringData outerData(outer, u"OPAQUE");
  TAnsweringData clearData(clear, u"CLEAR");
  // Dropping the clear panel's cache leaves it no picture of its own, so the answer has to come
  // from outer.
  clearData.Data.FCacheBmp.reset();
  outerData.Data.PrepareCacheBitmap();
  // Clearing BGChanged marks outer's cache as current, so it is handed out as it is rather than
  // rebuilt.
  outerData.Data.BGChanged = false;
  ASSERT_EQ(outerData.Data.FCacheBmp->Width(), 200);

  TacBackgroundQuery query;
  EXPECT_TRUE(QueryControlBackground(query, clear, false));
  EXPECT_EQ(query.BgType, 2);
  EXPECT_EQ(query.Bmp, outerData.Data.FCacheBmp.get());
  EXPECT_EQ(query.OffsetX, 12);
  EXPECT_EQ(query.OffsetY, 7);
  EXPECT_EQ(query.FillRect, (TRect{-12, -7, 0, 0}));

  TCacheInfo info;
  // Converting the answer keeps the picture and the x offset, and marks the result ready.
  BackgroundToCacheInfo(query, info);
  EXPECT_TRUE(info.Ready);
  EXPECT_EQ(info.X, 12);
  EXPECT_EQ(info.Bmp, outerData.Data.FCacheBmp.get());
}

// A cache that is emptied rather than dropped is rebuilt by the panel itself before it answers.
// This must happen whether or not BGChanged was set.
TEST_F(Backgrounds, ASeeThroughPanelWithAnEmptiedCacheBuildsItBeforeAnswering) {
  TAnsweringData outerData(outer, u"OPAQUE");
  outerData.Data.PrepareCacheBitmap();
  TPixelView parent = PixelViewOf(*outerData.Data.FCacheBmp);
  // Each outer pixel holds its own coordinates: x in bits 8 and up, y in the low byte. A copied
  // pixel therefore shows where it came from.
  for (std::int32_t y = 0; y < 120; ++y)
    for (std::int32_t x = 0; x < 200; ++x) parent.Pixel(x, y) = 0xFF000000u | (x << 8) | y;
  outerData.Data.BGChanged = false;
  // An emptied cache is unusable either way, so both values of BGChanged must lead to the same
  // rebuild.
  for (bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    TAnsweringData clearData(clear, u"CLEAR");
    // With PaintsItsCache set, the prepare-cache command makes the panel paint itself in state 0
    // over outer's picture.
    clearData.PaintsItsCache = true;
    clearData.Data.EmptyCache();
    clearData.Data.BGChanged = changed;
    TacBackgroundQuery query;
    QueryControlBackground(query, clear, false);
    EXPECT_EQ(query.BgType, 2);
    ASSERT_EQ(query.Bmp, clearData.Data.FCacheBmp.get()) << "its own cache, not its parent's";
    EXPECT_EQ(query.OffsetX, 0);
    ASSERT_EQ(query.Bmp->Width(), 100);
    // The panel lies at (12, 7): its picture shows its parent's there.
    EXPECT_EQ(PixelViewOf(*query.Bmp).Pixel(30, 20), parent.Pixel(42, 27));
  }
  // A cache that stays empty is no picture to hand out: the state's colour is.
  TAnsweringData clearData(clear, u"CLEAR");
  // PaintsItsCache is not set here, so nothing fills the emptied cache and the answer falls back
  // to a colour.
  clearData.Data.EmptyCache();
  TacBackgroundQuery query;
  QueryControlBackground(query, clear, false);
  EXPECT_EQ(query.BgType, 1);
  EXPECT_EQ(query.Bmp, nullptr);
  // The expected colour is whatever the data computes for state 0, the mix that the transparency
  // test traces.
  EXPECT_EQ(query.Color, clearData.Data.GetStateColor(0, nullptr));
}

// The HALF data is fresh and has painted no cache. Instead of a picture, the query answers BgType
// 3 and leaves the data marked as updating.
TEST_F(Backgrounds, APartlyTransparentPanelWithoutACacheAnswersNotReady) {
  TAnsweringData halfData(half, u"HALF");
  TacBackgroundQuery query;
  QueryControlBackground(query, half, false);
  EXPECT_EQ(query.BgType, 3);
  EXPECT_TRUE(halfData.Data.FUpdating);
}

// Transparency is written straight into state 0's properties. At 0 the result is the section
// colour 0x405060, at 100 it is outer's background colour, and at 50 it is a mix with weight 127.
TEST_F(Backgrounds, TheStateColourMixesInTheParentsByTransparency) {
  TAnsweringData clearData(clear, u"CLEAR");
  TsGenState& props = manager->gd[clearData.Data.SkinIndex].Props[0];
  // Outer's colour is read once, before any transparency changes.
  const TColor parent = ControlBackgroundColor(outer);
  props.Transparency = 0;
  EXPECT_EQ(clearData.Data.GetStateColor(0, nullptr), 0x405060);
  props.Transparency = 100;
  EXPECT_EQ(clearData.Data.GetStateColor(0, nullptr), parent);
  props.Transparency = 50;
  EXPECT_EQ(clearData.Data.GetStateColor(0, nullptr), MixColorsByWeight(ColorToRGB(parent), 0x405060, 127));
}

// Outer has no skin data here, so nothing answers the library command. The query still succeeds
// and falls back to the control's own Color as BgType 1.
TEST_F(Backgrounds, AnUnansweredControlTakesItsOwnColour) {
  outer->SetColor(0x00123456);
  TacBackgroundQuery query;
  EXPECT_TRUE(QueryControlBackground(query, outer, false));
  EXPECT_EQ(query.BgType, 1);
  EXPECT_EQ(query.Color, 0x00123456);
}

// The cache is filled red (COLORREF 0x0000FF) and the target green, so each pixel read back shows
// whether it was copied.
TEST_F(Backgrounds, TheCacheIsCopiedOutAroundOpaqueChildren) {
  TAnsweringData outerData(outer, u"OPAQUE");
  outerData.Data.PrepareCacheBitmap();
  TBitmap& cache = *outerData.Data.FCacheBmp;
  cache.Canvas()->Brush()->SetColor(0x0000FF);
  cache.Canvas()->FillRect(TRect{0, 0, 200, 120});
  auto target = NewDibBitmap32(200, 120);
  target->Canvas()->Brush()->SetColor(0x00FF00);
  target->Canvas()->FillRect(TRect{0, 0, 200, 120});
  // Marking clear as opaque makes the copy skip its rectangle (12, 7, 112, 67). Point (20, 20)
  // lies inside it and keeps green, while (2, 2) lies outside it and shows red.
  clear->SetControlStyle(clear->ControlStyle().Include(csOpaque));
  CopyControlCache(outer, outerData.Data, TPoint{0, 0}, 0, 0, false, target->Canvas()->Handle(),
                   TRect{0, 0, 200, 120});
  EXPECT_EQ(::GetPixel(target->Canvas()->Handle(), 2, 2), 0x0000FF);
  EXPECT_EQ(::GetPixel(target->Canvas()->Handle(), 20, 20), 0x00FF00) << "an opaque child is left out";
}

}  // namespace

namespace {

// HALF is rendered into the DC rectangle (3, 4)-(13, 10) and directly into a 10 x 6 buffer. The
// two must match pixel for pixel at the shifted place, and pixel (2, 4) just left of the rectangle
// must stay untouched.
TEST_F(Backgrounds, ASectionPaintedIntoADCMatchesItsBitmapPaint) {
  const std::int32_t half = manager->GetSkinIndex(u"HALF");
  TCacheInfo ci;
  // Both renders take this same cache info, so whatever background it supplies is identical in
  // each.
  ci.FillColor = 0x00FF00;
  auto target = NewDibBitmap32(20, 20);
  // This pixel is captured before rendering, to show that the DC render stays inside its
  // rectangle.
  const std::uint32_t before = PixelViewOf(*target).Pixel(2, 4);
  RenderSectionToDC(half, ci, 0, TRect{3, 4, 13, 10}, TPoint{}, target->Canvas()->Handle(), manager.get());
  TPixelBuffer expected(10, 6);
  RenderSection(half, CacheViewOf(ci), 0, TRect{0, 0, 10, 6}, TPoint{}, expected.View(), manager.get());
  TPixelView got = PixelViewOf(*target);
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 10; ++x) ASSERT_EQ(got.Pixel(3 + x, 4 + y), expected.Pixel(x, y));
  EXPECT_EQ(got.Pixel(2, 4), before);
}

// With the gradient off and FCustomColor set, outer's own Color fills the cache. COLORREF
// 0x00336699 (blue 0x33, green 0x66, red 0x99) reads back as the opaque 32-bit pixel 0xFF996633.
TEST_F(Backgrounds, AControlAskingForItsOwnColourIsPaintedInIt) {
  TAnsweringData outerData(outer, u"OPAQUE");
  manager->gd[outerData.Data.SkinIndex].Props[0].GradientPercent = 0;
  outer->SetColor(0x00336699);
  outerData.Data.FCustomColor = true;
  outerData.Data.PrepareCacheBitmap();
  // EmptyCacheInfo supplies no parent background, so only the control's colour can show.
  RenderControlSkin(outerData.Data, EmptyCacheInfo, 0, TRect{0, 0, 200, 120}, TPoint{},
                    outerData.Data.FCacheBmp.get(), true);
  EXPECT_EQ(PixelViewOf(*outerData.Data.FCacheBmp).Pixel(50, 50), 0xFF996633u);
}

}  // namespace

namespace {

// A group box's handler double: it answers command 27 with its caption height.
LRESULT CALLBACK CaptionAnswer(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  // Only this command is answered. Every other message, other library commands included, goes to
  // the default procedure.
  if (msg == SM_SKINCMD && HIWORD(w) == 27) return 15;
  return ::DefWindowProcW(wnd, msg, w, l);
}

// The group box section's border element has widths of left 3, right 5 and bottom 4. The window
// answers a caption height of 15, and the copy must leave the frame and the caption strip showing
// the target's green.
TEST_F(Backgrounds, AWindowCacheIsCopiedInsideAGroupBoxButNotOverItsFrame) {
  const std::int32_t groupSection = manager->AddNewSection(u"GROUPBOX", -1, 0, 0xFFFFFF, 0, 3);
  const std::int32_t border = manager->MakeNewItem(groupSection, u"BORDERS", u"GROUPBOX", itisaBorder,
                                                   TRect{0, 0, 30, 10}, 3, 0, 0);
  manager->ma[border].WL = 3;
  manager->ma[border].WR = 5;
  manager->ma[border].WB = 4;
  manager->gd[groupSection].BorderIndex = border;
  // This group-box slot is where the copy finds the section, and through it these border widths.
  manager->ConstData.Sections[ssGroupBox] = groupSection;
  form->Show();
  // Only the group box and one plain child lie on the panel here.
  clear->SetVisible(false);
  half->SetVisible(false);
  // These children of outer are raw Win32 windows, not library controls: a group-style button at
  // (20, 20) sized 100 x 60, and a static at (150, 20) sized 30 x 30.
  HWND group = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 20, 20, 100, 60,
                                 outer->Handle(), nullptr, nullptr, nullptr);
  HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 150, 20, 30, 30,
                                 outer->Handle(), nullptr, nullptr, nullptr);
  ::SetWindowLongPtrW(group, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptionAnswer));
  // This data has no hook; only its red-filled cache is used.
  TsCommonData data(outer, true);
  data.PrepareCacheBitmap();
  data.FCacheBmp->Canvas()->Brush()->SetColor(0x0000FF);
  data.FCacheBmp->Canvas()->FillRect(TRect{0, 0, 200, 120});
  auto target = NewDibBitmap32(200, 120);
  target->Canvas()->Brush()->SetColor(0x00FF00);
  target->Canvas()->FillRect(TRect{0, 0, 200, 120});
  RECT own{}, box{};
  ::GetWindowRect(outer->Handle(), &own);
  ::GetWindowRect(group, &box);
  // The offsets are measured from window rectangle to window rectangle, so they match the target,
  // which covers outer's whole window.
  const std::int32_t x = box.left - own.left, y = box.top - own.top;
  CopyWindowCache(outer->Handle(), data, TPoint{0, 0}, 0, 0, false, target->Canvas()->Handle(), TRect{0, 0, 200, 120});
  HDC dc = target->Canvas()->Handle();
  EXPECT_EQ(::GetPixel(dc, x + 50, y + 30), 0x0000FF) << "the inside shows the cache";
  // The caption height is 15, so rows 0 to 14 keep green and row 16 shows the cache.
  EXPECT_EQ(::GetPixel(dc, x + 50, y + 14), 0x00FF00) << "caption strip";
  EXPECT_EQ(::GetPixel(dc, x + 50, y + 16), 0x0000FF);
  // With WL 3, columns 0 to 2 are frame, so column 2 keeps green and column 3 is copied.
  EXPECT_EQ(::GetPixel(dc, x + 2, y + 30), 0x00FF00) << "left frame";
  EXPECT_EQ(::GetPixel(dc, x + 3, y + 30), 0x0000FF);
  // Width 100 minus WR 5 leaves columns 95 to 99 out of the copy.
  EXPECT_EQ(::GetPixel(dc, x + 95, y + 30), 0x00FF00) << "right frame";
  // Height 60 minus WB 4 leaves rows 56 to 59 out of the copy.
  EXPECT_EQ(::GetPixel(dc, x + 50, y + 56), 0x00FF00) << "bottom frame";
  // This point falls inside the static window, which has no frame rule and is skipped entirely.
  EXPECT_EQ(::GetPixel(dc, x + 145, y + 10), 0x00FF00) << "another child is left out whole";
  EXPECT_EQ(::GetPixel(dc, 2, 2), 0x0000FF);
  ::DestroyWindow(group);
  ::DestroyWindow(plain);
  form->Hide();
}

}  // namespace

namespace {

// The shadow element uses a 12 x 12 coordinate-coded master bitmap with 3-pixel borders, and the
// offsets grow the area by 3 on each side. Clear at (12, 7, 112, 67) thus gets an effect over (9,
// 4)-(115, 70), which is 106 x 66.
TEST_F(Backgrounds, AnOuterEffectIsPaintedIntoTheParentsCacheAroundTheControl) {
  const std::int32_t section = manager->AddNewSection(u"SHADOWED", -1, 0, 0xFFFFFF, 0, 3);
  manager->MasterBitmap = TPixelBuffer(12, 12);
  for (std::int32_t y = 0; y < 12; ++y)
    for (std::int32_t x = 0; x < 12; ++x) manager->MasterBitmap.Pixel(x, y) = 0xFF000000u | (x << 8) | y;
  const std::int32_t shadow = manager->MakeNewItem(section, u"SHADOW", u"SHADOWED", itisaBorder,
                                                   TRect{0, 0, 12, 12}, 1, 0, 0);
  TsMaskData& m = manager->ma[shadow];
  m.Width = m.Height = 12;
  m.WL = m.WT = m.WR = m.WB = 3;
  TsGeneralData& g = manager->gd[section];
  g.OuterMode = 1;
  g.OuterMask = shadow;
  g.OuterOffset = TRect{3, 3, 3, 3};
  // At full opacity the mask's pixels land unchanged, which the exact comparisons below need.
  g.OuterOpacity = 255;
  TAnsweringData clearData(clear, u"SHADOWED");
  clearData.Data.OuterEffects()->WriteVisibility(ovAlways);
  auto parentCache = NewDibBitmap32(200, 120);
  TPixelView parent = PixelViewOf(*parentCache);
  for (std::int32_t y = 0; y < 120; ++y)
    for (std::int32_t x = 0; x < 200; ++x) parent.Pixel(x, y) = 0xFF00FF00u;
  TacBackgroundQuery request;
  request.Bmp = parentCache.get();
  // The request hands over the parent's cache as a picture (BgType 2) for the effect to paint
  // into.
  request.BgType = 2;
  SendSkinCommandToControl(clear, SKINCMD_PAINTOUTEREFFECT, reinterpret_cast<LPARAM>(&request));
  // The panel lies at (12, 7, 112, 67): the effect from (9, 4) to (115, 70).
  EXPECT_EQ(parent.Pixel(9, 4), manager->MasterBitmap.Pixel(0, 0));
  // Pixel (114, 69) is the last pixel of the 106 x 66 area and maps to the mask's bottom-right
  // pixel (11, 11).
  EXPECT_EQ(parent.Pixel(114, 69), manager->MasterBitmap.Pixel(11, 11));
  EXPECT_EQ(parent.Pixel(8, 4), 0xFF00FF00u);
  ASSERT_NE(clearData.Data.FOuterCache, nullptr);
  // The width is 100 + 3 + 3 = 106.
  EXPECT_EQ(clearData.Data.FOuterCache->Width(), 106);
  // The outer cache keeps what lay under the effect before it was painted, here the uniform green.
  EXPECT_EQ(PixelViewOf(*clearData.Data.FOuterCache).Pixel(0, 0), 0xFF00FF00u) << "the background under it";
}

}  // namespace

namespace {

// A form's provider whose cache is the form painted in its colour; the form asks it to paint
// when told to prepare its cache, as the skinned windows' provider does.
class TFormProvider : public TObject, public TProviderStub {
 public:
  // The provider owns Data and registers it as FCommonData, so the background query on Data
  // reaches this PaintAll.
  explicit TFormProvider(TCustomForm* form) : Data(this, true) {
    Form = form;
    FCommonData = &Data;
    Data.Loaded(false);
    Data.WriteSkinSection(u"OPAQUE");
  }
  // PaintAll counts its calls, so tests can tell a rebuild from a cache handed out as it is. It
  // fills the cache with the form's colour and clears BGChanged.
  bool PaintAll() override {
    ++Paints;
    Data.FCacheBmp->SetSize(Form->Width(), Form->Height());
    Data.FCacheBmp->Canvas()->Brush()->SetColor(Form->Color());
    Data.FCacheBmp->Canvas()->FillRect(TRect{0, 0, Form->Width(), Form->Height()});
    Data.BGChanged = false;
    return true;
  }
  // The cache as a picture from before: red.
  void PaintStale() {
    Data.FCacheBmp->SetSize(Form->Width(), Form->Height());
    Data.FCacheBmp->Canvas()->Brush()->SetColor(0x0000FF);
    Data.FCacheBmp->Canvas()->FillRect(TRect{0, 0, Form->Width(), Form->Height()});
    // Setting BGChanged marks the red picture as out of date.
    Data.BGChanged = true;
  }
  // The pixel is read through GDI, so the result is a COLORREF rather than a 32-bit pixel.
  COLORREF CacheAt(int x, int y) { return ::GetPixel(Data.FCacheBmp->Canvas()->Handle(), x, y); }

  TsCommonData Data;
  int Paints = 0;
};

// This form answers the prepare-cache command by calling its provider's PaintAll, so a rebuild
// through the form shows up in Paints. Without a provider it handles the command as a plain form.
class TPreparingForm : public TForm {
 public:
  using TForm::TForm;
  TacProviderBase* Provider = nullptr;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_SKINCMD && HIWORD(m.WParam) == SKINCMD_PREPARECACHE && Provider != nullptr) {
      Provider->PaintAll();
      return;
    }
    TForm::WndProc(m);
  }
};

class ProviderBackgrounds : public Backgrounds {
 protected:
  // The form is 90 x 70 and coloured 0x00FF8000. Its handle exists before the provider is made,
  // because Ask passes that handle.
  void SetUp() override {
    Backgrounds::SetUp();
    owned = std::make_unique<TPreparingForm>(nullptr);
    owned->SetBounds(0, 0, 90, 70);
    owned->SetColor(0x00FF8000);
    owned->HandleNeeded();
    provider = std::make_unique<TFormProvider>(owned.get());
    owned->Provider = provider.get();
  }
  void TearDown() override {
    // The provider goes first because it holds a raw pointer to the form.
    provider.reset();
    owned.reset();
    Backgrounds::TearDown();
  }
  TacBackgroundQuery Ask() {
    TacBackgroundQuery query;
    provider->Data.ProvideBackground(query, 0, owned->Handle());
    return query;
  }

  std::unique_ptr<TPreparingForm> owned;
  std::unique_ptr<TFormProvider> provider;
};

// The cache is stale red with BGChanged set. The answer is still the same bitmap, but it is
// rebuilt exactly once through the form and now holds the form's colour.
TEST_F(ProviderBackgrounds, AChangedFormCacheIsRebuiltThroughTheForm) {
  provider->PaintStale();
  const TacBackgroundQuery query = Ask();
  EXPECT_EQ(query.BgType, 2);
  EXPECT_EQ(query.Bmp, provider->Data.FCacheBmp.get());
  EXPECT_EQ(provider->Paints, 1);
  EXPECT_EQ(provider->CacheAt(40, 30), 0xFF8000u) << "the form's colour, not the picture from before";
}

TEST_F(ProviderBackgrounds, AFormMovedBlendedHandsOutItsCacheUnchanged) {
  provider->PaintStale();
  // In this form state the stale cache is handed out as it is: no paint happens and the cache
  // stays red.
  provider->FFormState = 0x80;
  TacBackgroundQuery query = Ask();
  EXPECT_EQ(query.BgType, 2);
  EXPECT_EQ(query.Bmp, provider->Data.FCacheBmp.get());
  EXPECT_EQ(provider->Paints, 0);
  EXPECT_EQ(provider->CacheAt(40, 30), 0x0000FFu);
  // Nothing to hand out: not ready rather than an empty picture.
  provider->Data.EmptyCache();
  query = Ask();
  EXPECT_EQ(query.BgType, 3);
  EXPECT_EQ(provider->Paints, 0);
}

TEST_F(ProviderBackgrounds, AnUnskinnedFormAnswersItsColour) {
  // With FCustomColor set, the answer is the form's own colour as BgType 1.
  provider->Data.FCustomColor = true;
  const TacBackgroundQuery query = Ask();
  EXPECT_EQ(query.BgType, 1);
  EXPECT_EQ(query.Color, 0x00FF8000);
}

}  // namespace

namespace {

// The see-through panel (100 x 60 at (12, 7) in the outer panel) with a border element of three
// 10 x 10 frames and borders of 3: the middle frame has the key colour at its four outermost
// pixels, the last one at its top-left only, the first none. Masked elements hold the mask below
// the frames; the cache is painted flat.
class CacheCorners : public Backgrounds {
 protected:
  // Flat fills the cache before the corners are filled, so any changed pixel is one that
  // FillCorners wrote. Grey fills every frame pixel that is not a key pixel.
  static constexpr std::uint32_t Flat = 0xFF112233u;
  static constexpr std::uint32_t Grey = 0xFF808080u;

  void SetUp() override {
    Backgrounds::SetUp();
    // The picture has twenty rows. Only the top ten carry key pixels; the lower ten are plain
    // grey.
    TPixelBuffer frames(30, 20);
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 30; ++x) frames.Pixel(x, y) = Grey;
    // The frames sit side by side, each 10 wide: the middle one spans x 10 to 19 and the last
    // starts at x 20.
    for (auto [x, y] : {std::pair{10, 0}, std::pair{10, 9}, std::pair{19, 9}, std::pair{19, 0}, std::pair{20, 0}})
      frames.Pixel(x, y) = KeyPixel;
    manager->MasterBitmap = frames;
    // A separate copy serves as the element's own picture in the own-picture case.
    ownFrames = std::make_shared<TPixelBuffer>(frames);
    const std::int32_t section = manager->AddNewSection(u"CORNERED", -1, 0, 0x405060, 100, 3);
    border = manager->MakeNewItem(section, u"BORDERS", u"CORNERED", itisaBorder, TRect{0, 0, 30, 10}, 3, 0, 0);
    TsMaskData& m = manager->ma[border];
    m.Width = m.Height = 10;
    m.WL = m.WT = m.WR = m.WB = 3;
    // CornerType 0 turns the filling off, as the last test shows.
    m.CornerType = 1;
    manager->gd[section].BorderIndex = border;
    clearData = std::make_unique<TAnsweringData>(clear, u"CORNERED");
    // The section must resolve to the element just made, or the tests would read another border.
    ASSERT_EQ(clearData->Data.BorderIndex, border);
  }
  void TearDown() override {
    clearData.reset();
    Backgrounds::TearDown();
  }
  // The cache painted flat, then its corners filled.
  TPixelView Fill(std::int32_t state, std::int32_t corners) {
    // The cache is prepared and then overwritten with Flat, so only the corners that FillCorners
    // fills differ. The returned view reads the data's own cache.
    clearData->Data.PrepareCacheBitmap();
    TPixelView cache = PixelViewOf(*clearData->Data.FCacheBmp);
    for (std::int32_t y = 0; y < cache.Height; ++y)
      for (std::int32_t x = 0; x < cache.Width; ++x) cache.Pixel(x, y) = Flat;
    clearData->Data.FillCorners(state, corners);
    return cache;
  }
  // The outer panel answers with its cache, pixel (x, y) holding x and y.
  std::unique_ptr<TAnsweringData> PictureAnswer() {
    // The caller must keep the returned object alive, because its hook answers only while it
    // exists.
    auto outerData = std::make_unique<TAnsweringData>(outer, u"OPAQUE");
    outerData->Data.PrepareCacheBitmap();
    TPixelView picture = PixelViewOf(*outerData->Data.FCacheBmp);
    for (std::int32_t y = 0; y < 120; ++y)
      for (std::int32_t x = 0; x < 200; ++x) picture.Pixel(x, y) = 0xFF000000u | (x << 8) | y;
    outerData->Data.BGChanged = false;
    return outerData;
  }
  // This gives outer's picture pixel behind clear's cache pixel (x, y), shifted by clear's place
  // (12, 7). For example, Behind(99, 59) codes x 111 and y 66.
  static std::uint32_t Behind(std::int32_t x, std::int32_t y) { return 0xFF000000u | ((x + 12) << 8) | (y + 7); }

  std::int32_t border = -1;
  std::shared_ptr<TPixelBuffer> ownFrames;
  std::unique_ptr<TAnsweringData> clearData;
};

// State 1 picks the middle frame, which has all four key pixels. Corner bits 1, 2, 4 and 8 fill
// the top-left, bottom-left, top-right and bottom-right corners, and 15 fills all four. Pixels (1,
// 0) and (2, 57) are never key pixels.
TEST_F(CacheCorners, EachCornerBitFillsItsCornersKeyPixelsFromTheParentsPicture) {
  auto outerData = PictureAnswer();
  struct Case {
    std::int32_t corners;
    bool topLeft, bottomLeft, topRight, bottomRight;
  };
  for (const Case& c : {Case{0, false, false, false, false}, Case{1, true, false, false, false},
                        Case{2, false, true, false, false}, Case{4, false, false, true, false},
                        Case{8, false, false, false, true}, Case{15, true, true, true, true}}) {
    SCOPED_TRACE(c.corners);
    const TPixelView cache = Fill(1, c.corners);
    EXPECT_EQ(cache.Pixel(0, 0), c.topLeft ? Behind(0, 0) : Flat);
    EXPECT_EQ(cache.Pixel(0, 59), c.bottomLeft ? Behind(0, 59) : Flat);
    EXPECT_EQ(cache.Pixel(99, 0), c.topRight ? Behind(99, 0) : Flat);
    EXPECT_EQ(cache.Pixel(99, 59), c.bottomRight ? Behind(99, 59) : Flat);
    EXPECT_EQ(cache.Pixel(1, 0), Flat) << "not a key pixel";
    EXPECT_EQ(cache.Pixel(2, 57), Flat);
  }
}

// State 0 picks the first frame, which has no key pixels. State 1 picks the middle frame with all
// four corners. State 2 picks the last frame, top-left only, and state 7, past the end, still uses
// the last frame.
TEST_F(CacheCorners, TheStateChoosesTheFrameUpToTheLast) {
  auto outerData = PictureAnswer();
  for (auto [state, topLeft, topRight] : {std::tuple{0, false, false}, std::tuple{1, true, true},
                                          std::tuple{2, true, false}, std::tuple{7, true, false}}) {
    SCOPED_TRACE(state);
    const TPixelView cache = Fill(state, 15);
    EXPECT_EQ(cache.Pixel(0, 0), topLeft ? Behind(0, 0) : Flat);
    EXPECT_EQ(cache.Pixel(99, 0), topRight ? Behind(99, 0) : Flat);
  }
}

// Even when the element holds mask rows or its own picture, the bottom corners and top-right are
// still filled from the frame's own key pixels.
TEST_F(CacheCorners, MaskedAndOwnPictureElementsTakeTheirBottomRowsFromTheFrame) {
  auto outerData = PictureAnswer();
  struct Case {
    const char* name;
    std::int32_t maskType, imageCount;
    TRect r;
    bool own;
  };
  // A masked element's rectangle holds its mask below the frames; an element with a picture of
  // its own and no frame count is read as three masked frames over the whole picture.
  for (const Case& c : {Case{"masked", 1, 3, TRect{0, 0, 30, 20}, false},
                        Case{"own picture", 0, 0, TRect{}, true}}) {
    SCOPED_TRACE(c.name);
    TsMaskData& m = manager->ma[border];
    m.MaskType = static_cast<std::int16_t>(c.maskType);
    m.ImageCount = static_cast<std::int16_t>(c.imageCount);
    m.R = c.r;
    // Only the own-picture case sets Bmp.
    if (c.own) m.Bmp = ownFrames;
    const TPixelView cache = Fill(1, 15);
    EXPECT_EQ(cache.Pixel(0, 59), Behind(0, 59));
    EXPECT_EQ(cache.Pixel(99, 59), Behind(99, 59));
    EXPECT_EQ(cache.Pixel(99, 0), Behind(99, 0));
  }
}

// A control's answer to the background question, set by the test, without a picture.
class TSetAnswer : public TObject {
 public:
  TSetAnswer(TControl* control, std::int32_t bgType, TColor color)
      : FBgType(bgType), FColor(color), FHook(control, TWndMethod(this, &TSetAnswer::See)) {}

 private:
  void See(TMessage& message) {
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETBACKGROUND) {
      auto& query = *reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      query.BgType = FBgType;
      query.Color = FColor;
      query.Bmp = nullptr;
      message.Result = 1;
      return;
    }
    FHook.CallPrevious(message);
  }
  // FHook is declared after the answer fields, so they are initialised before the hook is
  // installed.
  std::int32_t FBgType;
  TColor FColor;
  TWindowProcHook FHook;
};

// A plain element takes the answered colour, 0x00336699 stored as 0x00996633 with no alpha, and
// also takes it for a picture answer without a picture. A plain element leaves a fuchsia answer as
// Flat. A masked element takes fuchsia but leaves a picture answer without a picture as Flat.
TEST_F(CacheCorners, AnAnswerWithoutAPictureFillsTheKeyPixelsWithItsColour) {
  struct Case {
    const char* name;
    std::int32_t bgType;
    TColor color;
    std::int32_t maskType;
    std::uint32_t expected;
  };
  for (const Case& c : {Case{"plain", 1, 0x00336699, 0, 0x00996633u},
                        Case{"plain, key colour", 1, clFuchsia, 0, Flat},
                        Case{"plain, picture answer without its picture", 2, 0x00336699, 0, 0x00996633u},
                        Case{"masked, key colour", 1, clFuchsia, 1, 0x00FF00FFu},
                        Case{"masked, picture answer without its picture", 2, 0x00336699, 1, Flat}}) {
    SCOPED_TRACE(c.name);
    TSetAnswer answer(outer, c.bgType, c.color);
    manager->ma[border].MaskType = static_cast<std::int16_t>(c.maskType);
    // Masked elements get a 20-row rectangle so that the mask rows exist; plain elements get 10
    // rows.
    manager->ma[border].R = TRect{0, 0, 30, c.maskType > 0 ? 20 : 10};
    const TPixelView cache = Fill(1, 15);
    EXPECT_EQ(cache.Pixel(0, 0), c.expected);
    EXPECT_EQ(cache.Pixel(99, 59), c.expected);
    EXPECT_EQ(cache.Pixel(1, 0), Flat);
  }
}

TEST_F(CacheCorners, AnElementWithoutCornerTypeChangesNothing) {
  auto outerData = PictureAnswer();
  manager->ma[border].CornerType = 0;
  const TPixelView cache = Fill(1, 15);
  EXPECT_EQ(cache.Pixel(0, 0), Flat);
  EXPECT_EQ(cache.Pixel(99, 59), Flat);
}

}  // namespace
