// The skinned form's window image under the "Counter" skin: what its cache holds, the region cut
// from the skin's corners, the caption buttons and their hit codes, and what the paint messages
// put on the screen and into a printed device context.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/numbers.h"
#include "base/scratch_dir.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/extctrls.h"
#include "ui/gdi_handles.h"
#include "ui/harness.h"
#include "ui/hintwindow.h"
#include "ui/menus.h"
#include "ui/windowcapture.h"
#include "counterskin_win.h"

namespace {

// Creates skinned forms under the Counter skin and compares the provider's cache with screen
// captures, printed device contexts and expected pixels. Provided builds each form with a provider
// that has its icon option off, and keeps it in forms, which TearDown clears before freeing the
// manager. Show makes the form topmost, and Settle repaints it and pumps messages. Another window
// can spoil a capture for a moment, so screen comparisons retry up to five times, settling between
// tries, and skip the corner rectangles that the window region removes. BeforeProvider lets a test
// hook a form's window procedure before its provider is made.
constexpr TColor MenuLineColor = 0x207020;
constexpr TColor MenuItemColor = 0xD0D0F0;

String PaintSkins() { return ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS))); }

// A 32-bit copy of any bitmap, so that its pixels can be read.
std::unique_ptr<TBitmap> PaintPixels(TBitmap& source) {
  // BitBlt into a DIB followed by GdiFlush, so the DIB's memory holds the finished pixels before a
  // TPixelView reads them.
  auto copy = NewDibBitmap32(source.Width(), source.Height());
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, source.Width(), source.Height(),
           source.Canvas()->Handle(), 0, 0, SRCCOPY);
  ::GdiFlush();
  return copy;
}

// Pixels of A and B (colours only) that differ inside Area, without the rectangles of Skip.
std::int64_t PaintDifference(TBitmap& a, TBitmap& b, const TRect& area,
                             const std::vector<TRect>& skip = {}) {
  auto pa = PaintPixels(a), pb = PaintPixels(b);
  const TPixelView va = PixelViewOf(*pa), vb = PixelViewOf(*pb);
  std::int64_t differing = 0;
  // The area is clipped to both bitmaps, so bitmaps of different sizes compare only their common
  // part, and an empty overlap gives 0.
  for (std::int32_t y = std::max(0, area.Top); y < std::min({area.Bottom, va.Height, vb.Height});
       ++y)
    for (std::int32_t x = std::max(0, area.Left); x < std::min({area.Right, va.Width, vb.Width});
         ++x) {
      bool skipped = false;
      // Skip rectangles are half-open like TRect: Right and Bottom are excluded.
      for (const TRect& r : skip)
        skipped = skipped || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
      // XOR masked to 0xFFFFFF counts colour differences and ignores alpha.
      if (!skipped && ((va.Pixel(x, y) ^ vb.Pixel(x, y)) & 0xFFFFFFu) != 0) ++differing;
    }
  return differing;
}

class ProviderPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    // The images are checked as they stand, without a skin change fading in.
    manager->AnimEffects()->SkinChanging->FActive = false;
    manager->SetSkinDirectory(PaintSkins());
    manager->SetSkinName(u"Counter");
    ASSERT_TRUE(manager->CommonSkinData.Active);
  }
  void TearDown() override {
    forms.clear();
    manager.reset();
  }
  // A shown form with a provider: TForm14's look (sizeable, 568 wide) unless told otherwise.
  TsSkinProvider* Provided(TFormBorderStyle style = bsSizeable,
                           TBorderIcons icons = {biSystemMenu, biMinimize, biMaximize},
                           std::int32_t width = 568) {
    // Stored in forms, so the form outlives the test body and is freed in TearDown before the
    // manager.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(style);
    form->SetBorderIcons(icons);
    form->SetBounds(30, 30, width, 300);
    form->SetCaption(u"Register of checkbook requests");
    // The handle exists before BeforeProvider runs, so a hook made there subclasses the window
    // ahead of the provider.
    form->HandleNeeded();
    if (BeforeProvider) BeforeProvider(*form);
    auto* provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    provider->SetBoolOption(2, false);  // no icon: the test draws no system icons
    forms.push_back(std::move(form));
    return provider;
  }
  // A shown-to-be form with a main menu of these items, the menu sections made flat.
  TsSkinProvider* ProvidedWithMenu(std::initializer_list<const char16_t*> captions,
                                   std::int32_t width) {
    // Flattened before the form is built, so the line and items paint in the two constant colours
    // that the tests read.
    FlattenSkinSection(*manager, ssMenuLine, MenuLineColor);
    FlattenSkinSection(*manager, ssMenuItem, MenuItemColor);
    TsSkinProvider* provider = Provided(bsSizeable, {biSystemMenu, biMinimize, biMaximize}, width);
    auto* menu = new TMainMenu(provider->Form);
    for (const char16_t* caption : captions) {
      auto item = std::make_unique<TMenuItem>(nullptr);
      item->SetCaption(caption);
      menu->Items()->Add(std::move(item));
    }
    provider->Form->SetMenu(menu);
    return provider;
  }
  void Show(TsSkinProvider* provider) {
    TCustomForm& form = *provider->Form;
    form.Show();
    ::SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Settle(form);
  }
  // RDW_UPDATENOW with RDW_FRAME and RDW_ALLCHILDREN repaints the frame, client and children at
  // once. Ten rounds of message processing with 10 ms sleeps, about 100 ms in all, then let posted
  // work finish.
  void Settle(TCustomForm& form) {
    ::RedrawWindow(form.Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int i = 0; i < 10; ++i) {
      harness.ProcessMessages();
      ::Sleep(10);
    }
  }
  // The form's whole window as the display shows it; nil when it cannot be read.
  std::unique_ptr<TBitmap> Capture(TCustomForm& form) {
    // What was drawn reaches the display when the window's surface is flushed.
    for (int i = 0; i < 5; ++i) {
      harness.ProcessMessages();
      ::Sleep(20);
    }
    // The capture goes through a scratch PNG that is deleted once loaded; a failed capture returns
    // nullptr.
    const String file = ProgramScratchFile(u"provider_paint.png");
    if (!CaptureWindowImage(form.Handle(), file)) return nullptr;
    TPNGGraphic png;
    png.LoadFromFile(file);
    ::DeleteFileW(reinterpret_cast<LPCWSTR>(file.c_str()));
    return PaintPixels(png);
  }
  // Differing pixels between the screen and the cache; another window may cover ours for a
  // moment, so the screen is read again before it counts.
  std::int64_t ScreenAgainstCache(TsSkinProvider* provider) {
    // Returns -1 when no capture can be made and -2 when the capture's size differs from the
    // cache's, so a size mismatch is never counted as pixels. The provider's Rects, the corners
    // outside the region, are skipped.
    TBitmap& cache = *provider->FCommonData->FCacheBmp;
    std::int64_t differing = -1;
    for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
      auto shot = Capture(*provider->Form);
      if (shot == nullptr) return -1;
      if (shot->Width() != cache.Width() || shot->Height() != cache.Height()) return -2;
      differing =
          PaintDifference(*shot, cache, {0, 0, cache.Width(), cache.Height()}, provider->Rects);
      if (differing != 0) Settle(*provider->Form);
    }
    return differing;
  }

  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::vector<std::unique_ptr<TForm>> forms;
  // Runs on each new form before its provider comes (a hook made here lies behind it).
  std::function<void(TForm&)> BeforeProvider;
};

}  // namespace

TEST_F(ProviderPaint, TheCacheIsTheWholeWindowAndTheScreenShowsIt) {
  TsSkinProvider* provider = Provided();
  // The grip mode is set before showing. The first paint must leave a cache of caption width by
  // form height, clear BGChanged, set FirstInitialized and match the screen.
  provider->SetGripMode(gmRightBottom);
  Show(provider);
  TBitmap* cache = provider->FCommonData->FCacheBmp.get();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->Width(), provider->CaptionWidth());
  EXPECT_EQ(cache->Height(), provider->Form->Height());
  EXPECT_FALSE(provider->FCommonData->BGChanged);
  EXPECT_TRUE(provider->FirstInitialized);
  EXPECT_EQ(ScreenAgainstCache(provider), 0);
}

TEST_F(ProviderPaint, GlyphsFollowTheBorderStyleAndButtonsLieRightToLeft) {
  // Only the form whose sole icon is the system menu gets the lone close glyph; with a minimize
  // button the ordinary close glyph is used.
  TsSkinProvider* alone = Provided(bsSingle, {biSystemMenu}, 400);
  TsSkinProvider* single = Provided(bsSingle, {biSystemMenu, biMinimize}, 987);
  TsSkinProvider* sizeable = Provided();
  for (TsSkinProvider* p : {alone, single, sizeable}) Show(p);
  EXPECT_EQ(alone->ButtonClose.cpGlyphType, tgCloseAlone);
  EXPECT_EQ(single->ButtonClose.cpGlyphType, tgClose);
  EXPECT_EQ(sizeable->ButtonClose.cpGlyphType, tgClose);
  // Counter's glyphs are 16 wide, 3 from the right margin, 2 apart.
  const TRect close = sizeable->ButtonClose.cpRect;
  // On the 568-wide form the close button spans x 545 to 561, maximize ends at 543, and minimize
  // ends two pixels left of maximize.
  EXPECT_EQ(close.Right, 568 - 3 - 4);
  EXPECT_EQ(close.Right - close.Left, 16);
  EXPECT_EQ(sizeable->ButtonMax.cpRect.Right, close.Left - 2);
  EXPECT_EQ(sizeable->ButtonMin.cpRect.Right, sizeable->ButtonMax.cpRect.Left - 2);
  // A button that is not shown has an empty rectangle, with Right equal to Left, so minimize
  // follows close directly.
  EXPECT_EQ(single->ButtonMax.cpRect.Right, single->ButtonMax.cpRect.Left) << "no maximize";
  EXPECT_EQ(single->ButtonMin.cpRect.Right, single->ButtonClose.cpRect.Left - 2);

  // Hit codes on the real window, in screen coordinates.
  RECT w{};
  ::GetWindowRect(sizeable->Form->Handle(), &w);
  // Centre of a window-relative rectangle, in screen coordinates as HitTest takes them.
  const auto at = [&](const TRect& r) {
    return TPoint{w.left + (r.Left + r.Right) / 2, w.top + (r.Top + r.Bottom) / 2};
  };
  EXPECT_EQ(sizeable->HitTest(at(close)), HTCLOSE);
  EXPECT_EQ(sizeable->HitTest(at(sizeable->ButtonMax.cpRect)), HTMAXBUTTON);
  EXPECT_EQ(sizeable->HitTest(at(sizeable->ButtonMin.cpRect)), HTMINBUTTON);
  // One pixel in from the left edge is the sizing border, (200, 10) is in the title, and (200,
  // 100) is in the client.
  EXPECT_EQ(sizeable->HitTest({w.left + 1, w.top + 100}), HTLEFT);
  EXPECT_EQ(sizeable->HitTest({w.left + 200, w.top + 10}), HTCAPTION);
  EXPECT_EQ(sizeable->HitTest({w.left + 200, w.top + 100}), HTCLIENT);
}

TEST_F(ProviderPaint, TheRegionCutsTheCornerRunsRowByRow) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  const std::int32_t w = provider->CaptionWidth(), h = provider->Form->Height();
  // Counter's form border: 3, 2 and 1 fuchsia pixels in the outer rows of each corner.
  const std::vector<TRect> expected = {{0, 0, 3, 1},
                                       {0, 1, 2, 2},
                                       {0, 2, 1, 3},
                                       {w - 3, 0, w, 1},
                                       {w - 2, 1, w, 2},
                                       {w - 1, 2, w, 3},
                                       {0, h - 3, 1, h - 2},
                                       {0, h - 2, 2, h - 1},
                                       {0, h - 1, 3, h},
                                       {w - 1, h - 3, w, h - 2},
                                       {w - 2, h - 2, w, h - 1},
                                       {w - 3, h - 1, w, h}};
  EXPECT_EQ(provider->Rects, expected);
  // The region on the window, one freshly made by MakeProviderRegion, and one made through the
  // routine table must all be equal.
  TRegionHandle applied(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(provider->Form->Handle(), applied.Get()), ERROR);
  TRegionHandle made(provider->MakeProviderRegion(0, 0));
  EXPECT_TRUE(::EqualRgn(applied.Get(), made.Get()));
  // The skin change and the move blending cut their pictures through the routine table.
  TRegionHandle routed(SkinLayerRoutines().MakeProviderRegion(provider, 0, 0));
  EXPECT_TRUE(::EqualRgn(routed.Get(), made.Get()));

  // Maximized, the form keeps what lies inside the system frame.
  ::ShowWindow(provider->Form->Handle(), SW_MAXIMIZE);
  // Applied directly after maximizing. The region's box is inset 4 on each side: a 1000-wide
  // window keeps x 4 to 996.
  provider->ApplyWindowRegion(false, true);
  RECT box{};
  ASSERT_NE(::GetWindowRgn(provider->Form->Handle(), applied.Get()), ERROR);
  ::GetRgnBox(applied.Get(), &box);
  RECT window{};
  ::GetWindowRect(provider->Form->Handle(), &window);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.top, 4);
  EXPECT_EQ(box.right, window.right - window.left - 4);
  EXPECT_EQ(box.bottom, window.bottom - window.top - 4);
  ::ShowWindow(provider->Form->Handle(), SW_RESTORE);

  // Docked into another window, a form has no region.
  TsSkinProvider* docked = Provided();
  TForm host(nullptr);
  host.SetBounds(0, 0, 700, 500);
  host.HandleNeeded();
  // With dkDock set and a parent window, ApplyWindowRegion sets no region, which GetWindowRgn
  // reports as ERROR. The form is detached before host, a local, is destroyed.
  docked->Form->SetDragKind(dkDock);
  docked->Form->SetParent(&host);
  docked->ApplyWindowRegion(false, true);
  EXPECT_EQ(::GetWindowRgn(docked->Form->Handle(), applied.Get()), ERROR);
  docked->Form->SetParent(nullptr);

  // A skin without fuchsia corners leaves the whole rectangle.
  manager->SetSkinName(u"Flat");
  TsSkinProvider* flat = Provided();
  flat->BuildRegionRects();
  EXPECT_TRUE(flat->Rects.empty());
}

TEST_F(ProviderPaint,
       TheFormsOnPaintLandsAtTheClientOffsetAndARaisingOneLeavesTheNextPaintWorking) {
  TsSkinProvider* provider = Provided();
  struct TSquare : TObject {
    TForm* Form = nullptr;
    bool Raise = false;
    // Fills client (0, 0) to (10, 10) on the form canvas and, when Raise is set, throws after
    // drawing.
    void Paint(TObject*) {
      Form->Canvas()->Brush()->SetColor(0x0000FF);
      Form->Canvas()->FillRect(Rect(0, 0, 10, 10));
      if (Raise) throw std::runtime_error("handler failed");
    }
  } square;
  square.Form = static_cast<TForm*>(provider->Form);
  provider->Form->OnPaint = TNotifyEvent(&square, &TSquare::Paint);
  square.Raise = true;
  // BGChanged forces a full paint. The exception must come out of PaintAll, leaving the form
  // canvas unlocked and without a handle so that the next paint can run.
  provider->FCommonData->BGChanged = true;
  EXPECT_THROW(provider->PaintAll(), std::runtime_error);
  EXPECT_EQ(provider->Form->Canvas()->LockCount(), 0);
  EXPECT_FALSE(provider->Form->Canvas()->HandleAllocated());

  square.Raise = false;
  provider->FCommonData->BGChanged = true;
  EXPECT_TRUE(provider->PaintAll());
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  // OffsetX and OffsetY give the client origin in the cache. With offsets (8, 30), for example,
  // the square covers cache pixels (8, 30) to (17, 39), but not (18, 40) or (7, 29).
  const std::int32_t x = provider->OffsetX(), y = provider->OffsetY();
  HDC dc = cache.Canvas()->Handle();
  EXPECT_EQ(::GetPixel(dc, x, y), 0x0000FFu);
  EXPECT_EQ(::GetPixel(dc, x + 9, y + 9), 0x0000FFu);
  EXPECT_NE(::GetPixel(dc, x + 10, y + 10), 0x0000FFu);
  EXPECT_NE(::GetPixel(dc, x - 1, y - 1), 0x0000FFu);
}

TEST_F(ProviderPaint, APrintedFormLooksAsItsCacheAndErasingOnlyCopiesTheClient) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  TForm& form = static_cast<TForm&>(*provider->Form);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  auto printed = NewDibBitmap32(form.Width(), form.Height());
  // With all three flags the printed window must equal the cache pixel for pixel.
  form.Perform(WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(PaintDifference(*printed, cache, {0, 0, form.Width(), form.Height()}), 0);

  // Erasing alone: the client part of the cache at the DC's origin, nothing else touched.
  auto erased = NewDibBitmap32(form.Width(), form.Height());
  HDC dc = erased->Canvas()->Handle();
  RECT all{0, 0, form.Width(), form.Height()};
  // The green fill marks whatever the erase leaves untouched.
  TBrushHandle green(::CreateSolidBrush(0x00FF00));
  ::FillRect(dc, &all, green.Get());
  form.Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_ERASEBKGND);
  // Client pixel (5, 5) lands at the DC origin plus (5, 5), taken from the cache at the client
  // offset. Pixels just right of and below the client size stay green.
  EXPECT_EQ(::GetPixel(dc, 5, 5),
            ::GetPixel(cache.Canvas()->Handle(), provider->OffsetX() + 5, provider->OffsetY() + 5));
  EXPECT_EQ(::GetPixel(dc, form.ClientWidth() + 1, 5), 0x00FF00u);
  EXPECT_EQ(::GetPixel(dc, 5, form.ClientHeight() + 1), 0x00FF00u);
}

TEST_F(ProviderPaint, TheFormsPictureIsWhatTheScreenShowsFrameAndControlsOpaque) {
  TsSkinProvider* provider = Provided();
  TForm& form = static_cast<TForm&>(*provider->Form);
  // Two nested coloured panels are child windows whose pixels the form's picture must contain.
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(20, 20, 200, 80);
  panel->SetColor(0x3060C0);
  auto* inner = new TPanel(&form);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 60, 40);
  inner->SetColor(0xC06030);
  Show(provider);
  // Each pixel's top byte is alpha, and any value other than 255 is counted as see-through.
  std::unique_ptr<TBitmap> image = MakeFormImage(*provider, false);
  ASSERT_NE(image, nullptr);
  const TPixelView pixels = PixelViewOf(*image);
  std::int64_t seeThrough = 0;
  for (std::int32_t y = 0; y < pixels.Height; ++y)
    for (std::int32_t x = 0; x < pixels.Width; ++x) seeThrough += (pixels.Pixel(x, y) >> 24) != 255;
  EXPECT_EQ(seeThrough, 0) << "opaque everywhere without extended borders";
  std::int64_t differing = -1;
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    auto shot = Capture(form);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), image->Width());
    // The corners cut by the window's region show what lies behind.
    differing = PaintDifference(*shot, *image, {0, 0, image->Width(), image->Height()}, provider->Rects);
    if (differing != 0) Settle(form);
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ProviderPaint, PaintEntries) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  TForm& form = static_cast<TForm&>(*provider->Form);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;

  // A cache emptied to no width is painted again before the frame is copied.
  cache.SetSize(0, 0);
  // With BGChanged false, the zero width alone must make WM_NCPAINT repaint the cache.
  provider->FCommonData->BGChanged = false;
  form.Perform(WM_NCPAINT, 1, 0);
  EXPECT_EQ(cache.Width(), provider->CaptionWidth());

  // Erasing into a DC passed twice copies the client part and answers 1, children unasked.
  // The library's commands reach the child's window procedure.
  struct TChildCommands : TObject {
    void See(TMessage& m) {
      // Counts only the parent-updated command, identified by the high word of WParam, and
      // forwards every message.
      if (m.Msg == SM_SKINCMD && HIWORD(m.WParam) == SKINCMD_PARENTUPDATED) ++Updates;
      Previous(m);
    }
    TWndMethod Previous;
    int Updates = 0;
  } commands;
  auto child = std::make_unique<TPanel>(&form);
  child->SetParent(&form);
  child->SetBounds(300, 150, 50, 50);
  child->HandleNeeded();
  // The panel's previous procedure is kept so it can be put back before the panel is destroyed.
  commands.Previous = child->WindowProc();
  child->SetWindowProc(TWndMethod(&commands, &TChildCommands::See));
  auto target = NewDibBitmap32(form.ClientWidth(), form.ClientHeight());
  HDC dc = target->Canvas()->Handle();
  // With LParam equal to the DC, the erase must copy the client part, so DC pixel (20, 20) equals
  // the cache at the client offset plus 20, and no child is told.
  EXPECT_EQ(form.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc)),
            1);
  EXPECT_EQ(::GetPixel(dc, 20, 20), ::GetPixel(cache.Canvas()->Handle(), provider->OffsetX() + 20,
                                               provider->OffsetY() + 20));
  EXPECT_EQ(commands.Updates, 0);
  EXPECT_EQ(form.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_GT(commands.Updates, 0) << "a plain erase tells the children";
  child->SetWindowProc(commands.Previous);
  child.reset();

  // An icon-less WM_SETICON only passes; a style change of GWL_STYLE never reaches the
  // extended border.
  provider->FCommonData->BGChanged = false;
  // A WM_SETICON with no icon must not mark the background changed.
  form.Perform(WM_SETICON, ICON_SMALL, 0);
  EXPECT_FALSE(provider->FCommonData->BGChanged);

  // Disabling with DisabledBlendValue 255 repaints the frame, the form state untouched.
  ::SetPixel(cache.Canvas()->Handle(), 10, 10, 0x00FF00);
  form.SetEnabled(false);
  // The marked pixel is painted over, so the frame was repainted. FS_DISABLED is set only once the
  // blend value is 128, and it is cleared on enabling.
  EXPECT_NE(::GetPixel(cache.Canvas()->Handle(), 10, 10), 0x00FF00u);
  EXPECT_EQ(provider->FFormState & FS_DISABLED, 0u);
  form.SetEnabled(true);
  provider->WriteDisabledBlendValue(128);
  form.SetEnabled(false);
  EXPECT_NE(provider->FFormState & FS_DISABLED, 0u);
  form.SetEnabled(true);
  EXPECT_EQ(provider->FFormState & FS_DISABLED, 0u);
}

TEST_F(ProviderPaint, ANewCaptionReachesTheScreenWithoutACoverLeft) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  // A caption change on a plain form must leave no cover and a screen equal to the cache.
  provider->Form->SetCaption(u"Gold cards");
  Settle(*provider->Form);
  EXPECT_EQ(provider->CaptForm, nullptr);
  EXPECT_EQ(ScreenAgainstCache(provider), 0);
}

TEST_F(ProviderPaint, AMainMenuShowsTheSkinsMenuLineWithItsItems) {
  TsSkinProvider* provider = ProvidedWithMenu({u"File", u"Edit", u"Help"}, 568);
  TCustomForm& form = *provider->Form;
  Show(provider);
  EXPECT_TRUE(provider->MenusInitialized);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  RECT window{}, item{};
  ::GetWindowRect(form.Handle(), &window);
  const TRect shadow = provider->ShadowSize();
  // The line starts below the border, the caption and the shadow's top. The check reads 12 pixels
  // in from the right shadow edge and 2 rows down, past the last item.
  const std::int32_t lineTop =
      provider->BorderWidth(true) + provider->CaptionHeight(true) + shadow.Top;
  // The line spans the frame between the borders under the title; the items lie where the
  // system puts them.
  EXPECT_EQ(cache.Canvas()->Pixels(cache.Width() - shadow.Right - 12, lineTop + 2), MenuLineColor);
  for (UINT i = 0; i < 3; ++i) {
    ASSERT_TRUE(::GetMenuItemRect(form.Handle(), ::GetMenu(form.Handle()), i, &item));
    // Two pixels in from each item's bottom-right corner, in window coordinates, must be
    // item-coloured.
    EXPECT_EQ(cache.Canvas()->Pixels(item.right - window.left - 2, item.bottom - window.top - 2),
              MenuItemColor)
        << i;
  }
  EXPECT_EQ(ScreenAgainstCache(provider), 0);
}

TEST_F(ProviderPaint, AMenuBarWrappingToThreeRowsIsPaintedOnThreeRowsUntilItIsCountedAgain) {
  TsSkinProvider* provider = ProvidedWithMenu(
      {u"Requests", u"Gold cards", u"Lists", u"Export", u"Window", u"Help"}, 140);
  TCustomForm& form = *provider->Form;
  Show(provider);
  // Items in one row share a top, so the set of distinct tops counts the rows the system made.
  const auto rowTops = [&] {
    std::set<LONG> tops;
    RECT r{};
    for (UINT i = 0; i < 6; ++i)
      if (::GetMenuItemRect(form.Handle(), ::GetMenu(form.Handle()), i, &r)) tops.insert(r.top);
    return tops;
  };
  const std::set<LONG> tops = rowTops();
  ASSERT_EQ(tops.size(), 3u) << "the bar wraps to three rows at this width";
  // The provider's row count must match the system's three rows.
  EXPECT_EQ(provider->FLinesCount, 3);
  RECT window{};
  ::GetWindowRect(form.Handle(), &window);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  // The third row's right end, past its items, is the line's.
  EXPECT_EQ(cache.Canvas()->Pixels(cache.Width() - provider->BorderWidth(true) - 3,
                                   *tops.rbegin() - window.top + 3),
            MenuLineColor);
  EXPECT_EQ(ScreenAgainstCache(provider), 0);

  // Wide enough for one row, the bar is counted again when the menu line is repainted.
  form.SetBounds(form.Left(), form.Top(), 568, form.Height());
  // After RepaintMenu and Settle, both the system's rows and FLinesCount must be read back as 1.
  provider->RepaintMenu();
  Settle(form);
  ASSERT_EQ(rowTops().size(), 1u);
  EXPECT_EQ(provider->FLinesCount, 1);
  EXPECT_EQ(ScreenAgainstCache(provider), 0);
}

namespace {

// What reaches the form's own procedure around an activation: the redraw switches and the
// activation itself, in order.
class TActivationSeen : public TObject {
 public:
  // Made before the provider, so it records what reaches the form's own procedure after the
  // provider has handled each message.
  explicit TActivationSeen(TControl* c) : Hook(c, TWndMethod(this, &TActivationSeen::See)) {}
  void See(TMessage& m) {
    // A non-zero WParam of WM_SETREDRAW turns redraw on.
    if (m.Msg == WM_SETREDRAW) Seen.push_back(m.WParam != 0 ? "redraw on" : "redraw off");
    if (m.Msg == WM_NCACTIVATE) Seen.push_back("activate");
    Hook.CallPrevious(m);
  }
  std::vector<std::string> Seen;
  TWindowProcHook Hook;
};

}  // namespace

TEST_F(ProviderPaint, EachActivationChangeReachesTheScreenWithoutACoverLeft) {
  struct TCase {
    bool Composition;
    std::vector<std::string> Seen;  // per activation, at the form's own procedure
  };
  // With composition the frame is held while the system activates it; without, a cover hides
  // the system's caption drawing instead.
  const TCase cases[] = {{false, {"activate"}},
                         {true, {"redraw off", "activate", "redraw on"}}};
  // Each case makes a fresh form and hook; composition is reset and the forms are cleared at the
  // end of each case, so the next case starts clean.
  for (const TCase& c : cases) {
    std::unique_ptr<TActivationSeen> seen;
    BeforeProvider = [&](TForm& f) { seen = std::make_unique<TActivationSeen>(&f); };
    TsSkinProvider* provider = Provided();
    Show(provider);
    HWND wnd = provider->Form->Handle();
    // Composition is forced after Show, so only the activation messages run under it.
    SetCompositionEnabledForTesting(c.Composition);
    for (BOOL active : {FALSE, TRUE}) {
      seen->Seen.clear();
      ::SendMessageW(wnd, WM_NCACTIVATE, active, 0);
      EXPECT_EQ(seen->Seen, c.Seen) << "composition " << c.Composition;
      Settle(*provider->Form);
      // After each activation FormActive follows the flag, no cover remains, LockCount is back to
      // 0, and the screen matches the cache.
      EXPECT_EQ(provider->FormActive, active != FALSE);
      EXPECT_EQ(provider->CaptForm, nullptr);
      EXPECT_EQ(provider->LockCount, 0);
      EXPECT_EQ(ScreenAgainstCache(provider), 0)
          << "active " << active << ", composition " << c.Composition;
    }
    SetCompositionEnabledForTesting(std::nullopt);
    seen.reset();
    forms.clear();
  }
}

TEST_F(ProviderPaint, AnOpenPopupKeepsTheActiveLookAndTheRestoreAnimationOwnsActivation) {
  std::unique_ptr<TActivationSeen> seen;
  BeforeProvider = [&](TForm& f) { seen = std::make_unique<TActivationSeen>(&f); };
  TsSkinProvider* provider = Provided();
  auto* owner = new TButton(provider->Form);
  owner->SetParent(provider->Form);
  owner->SetBounds(10, 10, 100, 24);
  Show(provider);
  HWND wnd = provider->Form->Handle();
  ::SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0);
  TForm popup(nullptr);
  popup.SetBorderStyle(bsNone);
  popup.SetBounds(0, 0, 120, 80);
  ::PopupController = std::make_unique<TsPopupController>(nullptr);
  ::PopupController->ShowForm(&popup, owner);
  ::SendMessageW(wnd, WM_NCACTIVATE, FALSE, 0);
  Settle(*provider->Form);
  EXPECT_TRUE(provider->FormActive) << "its pop-up is open";
  popup.Close();
  ::PopupController.reset();
  ::SendMessageW(wnd, WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(provider->FormActive);

  seen->Seen.clear();
  // While FS_ANIMRESTORING is set, WM_NCACTIVATE returns 0, reaches nothing behind the provider
  // and leaves FormActive alone. The state is then cleared.
  provider->SetFormState(FS_ANIMRESTORING);
  EXPECT_EQ(::SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0), 0);
  EXPECT_TRUE(seen->Seen.empty()) << "nothing reaches the form's own procedure";
  EXPECT_FALSE(provider->FormActive);
  provider->SetFormState(0);
  seen.reset();
}

// The automatic skinning's closed dialogs are purged at every activation the form goes through,
// drawn or not, but not while the restore animation owns the window.
TEST_F(ProviderPaint, ActivationPurgesClosedAutomaticProvidersUnlessTheRestoreAnimationRuns) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  HWND wnd = provider->Form->Handle();
  int purges = 0;
  TSkinLayerRoutines& routines = SkinLayerRoutines();
  // The routine table is global, so the real purge is kept and put back after the cases.
  const std::function<void()> before = routines.PurgeClosedProviders;
  routines.PurgeClosedProviders = [&] { ++purges; };
  struct TCase {
    const char* What;
    bool DrawNonClientArea;
    std::uint32_t FormState;
    int Purges;
  };
  // Whether or not the frame is drawn, an activation purges once; under the restore animation it
  // purges nothing.
  const TCase cases[] = {{"skinned frame", true, 0, 1},
                         {"frame not drawn", false, 0, 1},
                         {"restore animation", true, FS_ANIMRESTORING, 0}};
  for (const TCase& c : cases) {
    purges = 0;
    // Both fields are set directly for each case. The form state is reset after each case and the
    // frame flag after the loop.
    provider->FDrawNonClientArea = c.DrawNonClientArea;
    provider->SetFormState(c.FormState);
    ::SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(purges, c.Purges) << c.What;
    provider->SetFormState(0);
  }
  provider->FDrawNonClientArea = true;
  routines.PurgeClosedProviders = before;
}

TEST_F(ProviderPaint, AHotButtonRepaintsOnlyItsRectangleAndAPressNeedsAnEnabledButton) {
  // Without glowing the hot look is drawn into the frame at once instead of fading over it.
  manager->Effects()->AllowGlowing = false;
  TsSkinProvider* provider = Provided();
  Show(provider);
  auto before = Capture(*provider->Form);
  ASSERT_NE(before, nullptr);
  // Hot on HTCLOSE gives cpState 1. Captures before and after must differ only inside the close
  // rectangle, and there the screen must equal the cache.
  provider->SetHotHT(HTCLOSE, true);
  EXPECT_EQ(provider->ButtonClose.cpState, 1);
  auto after = Capture(*provider->Form);
  ASSERT_NE(after, nullptr);
  const TRect close = provider->ButtonClose.cpRect;
  const TRect whole{0, 0, after->Width(), after->Height()};
  EXPECT_EQ(PaintDifference(*before, *after, whole, {close}), 0);
  EXPECT_GT(PaintDifference(*before, *after, close), 0);
  EXPECT_EQ(PaintDifference(*after, *provider->FCommonData->FCacheBmp, close), 0);
  provider->SetHotHT(0, true);
  EXPECT_EQ(provider->ButtonClose.cpState, 0);

  // This form has no maximize icon, so pressing HTMAXBUTTON must change nothing: CurrentHT and the
  // button state stay 0, and no click is pending.
  TsSkinProvider* single = Provided(bsSingle, {biSystemMenu, biMinimize}, 500);
  Show(single);
  single->SetPressedHT(HTMAXBUTTON);
  EXPECT_EQ(single->CurrentHT, 0);
  EXPECT_EQ(single->ButtonMax.cpState, 0);
  EXPECT_FALSE(single->biClicked);
}

TEST_F(ProviderPaint, AUserButtonShowsItsHintBelowTheCursorWhileHot) {
  TsSkinProvider* provider = Provided();
  auto* button = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  button->SetHint(u"Pin the register");
  Show(provider);
  ::SetCursorPos(200, 150);
  provider->SetHotHT(1000, true);
  ASSERT_NE(button->HintWnd, nullptr);
  RECT r{};
  ::GetWindowRect(button->HintWnd->Handle(), &r);
  EXPECT_EQ(r.left, 200 + 8);
  EXPECT_EQ(r.top, 150 + 16);
  provider->SetHotHT(0, true);
  EXPECT_EQ(button->HintWnd, nullptr);
}

TEST_F(ProviderPaint, AFormInAParentNotReadyStaysDirtyAndUpdating) {
  // The parent cannot give its background yet.
  class TUnreadyParent : public TForm {
   public:
    using TForm::TForm;
    void WndProc(TMessage& m) override {
      // Answers the get-background command by setting BgType to 3 and returning, without passing
      // it on; every other message goes to TForm.
      if (m.Msg == SM_SKINCMD && HIWORD(m.WParam) == SKINCMD_GETBACKGROUND) {
        reinterpret_cast<TacBackgroundQuery*>(m.LParam)->BgType = 3;
        return;
      }
      TForm::WndProc(m);
    }
  } parent(nullptr);
  parent.SetBounds(0, 0, 700, 500);
  parent.HandleNeeded();
  TsSkinProvider* provider = Provided();
  provider->Form->SetParent(&parent);
  provider->Form->HandleNeeded();
  provider->FCommonData->BGChanged = true;
  // PaintAll fails and leaves BGChanged and FUpdating set, so the form stays marked as needing its
  // paint.
  EXPECT_FALSE(provider->PaintAll());
  EXPECT_TRUE(provider->FCommonData->BGChanged);
  EXPECT_TRUE(provider->FCommonData->FUpdating);
  // Detached before the local parent is destroyed.
  provider->Form->SetParent(nullptr);
}

TEST_F(ProviderPaint, ABorderlessSizeableFormShowsSkinnedBands) {
  TsSkinProvider* provider = Provided(bsNone, {});
  HWND wnd = provider->Form->Handle();
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_THICKFRAME);
  ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  Show(provider);
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  auto shot = Capture(*provider->Form);
  ASSERT_NE(shot, nullptr);
  // The frame width is the client's x offset. Each band of that width along the four edges must
  // match the cache on screen, with the corner cuts excluded.
  const std::int32_t w = cache.Width(), h = cache.Height(), frame = provider->OffsetX();
  ASSERT_GT(frame, 0);
  for (const TRect& band : {TRect{0, 0, w, frame}, TRect{0, 0, frame, h},
                            TRect{w - frame, 0, w, h}, TRect{0, h - frame, w, h}})
    EXPECT_EQ(PaintDifference(*shot, cache, band, provider->Rects), 0)
        << band.Left << "," << band.Top << "," << band.Right << "," << band.Bottom;
}

namespace {

// The cache of a provider painted afresh, copied.
std::unique_ptr<TBitmap> PaintedCache(TsSkinProvider* provider) {
  // BGChanged forces a full repaint, so the copy reflects the current skin data and FormActive.
  provider->FCommonData->BGChanged = true;
  EXPECT_TRUE(provider->PaintAll());
  return PaintPixels(*provider->FCommonData->FCacheBmp);
}

// The pixels where two pictures of one size differ.
std::vector<TPoint> PaintDifferingPoints(TBitmap& a, TBitmap& b) {
  // Both pictures must have the size of a, since b is read over a's width and height.
  const TPixelView va = PixelViewOf(a), vb = PixelViewOf(b);
  std::vector<TPoint> points;
  for (std::int32_t y = 0; y < va.Height; ++y)
    for (std::int32_t x = 0; x < va.Width; ++x)
      if (((va.Pixel(x, y) ^ vb.Pixel(x, y)) & 0xFFFFFFu) != 0) points.push_back({x, y});
  return points;
}

bool PaintInside(const TPoint& p, const TRect& r) {
  // Half-open test: Right and Bottom are outside.
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

}  // namespace

TEST_F(ProviderPaint, ActiveAndInactiveCachesDifferOnlyWhereTheSkinsStatesDiffer) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  // The form section given one look for both states (Counter's active state has no pattern);
  // the title, the title bar and the border element keep two.
  TsGeneralData& form = manager->gd[static_cast<std::size_t>(provider->FCommonData->SkinIndex)];
  // Copying state 0 over state 1 gives the form section one look, so any difference must come from
  // elements that still have two states.
  form.Props[1] = form.Props[0];
  provider->FormActive = false;
  auto inactive = PaintedCache(provider);
  provider->FormActive = true;
  auto active = PaintedCache(provider);
  const std::int32_t w = active->Width();
  const std::int32_t left = provider->OffsetX(), top = provider->OffsetY();
  const TRect client{left, top, left + provider->Form->ClientWidth(),
                     top + provider->Form->ClientHeight()};
  // The title is every row above the client offset; differing pixels outside both the title and
  // the client belong to the border band.
  const TRect title{0, 0, w, top};
  bool titleDiffers = false, bandDiffers = false;
  for (const TPoint& p : PaintDifferingPoints(*inactive, *active)) {
    EXPECT_FALSE(PaintInside(p, client)) << "client pixel " << p.X << "," << p.Y;
    titleDiffers = titleDiffers || PaintInside(p, title);
    bandDiffers = bandDiffers || (!PaintInside(p, title) && !PaintInside(p, client));
  }
  EXPECT_TRUE(titleDiffers);
  EXPECT_TRUE(bandDiffers);
}

TEST_F(ProviderPaint, ABorderlessFormShowsTheFillAndTheFourCornerImagesAtTheCorners) {
  TsSkinProvider* provider = Provided(bsNone, {}, 200);
  Show(provider);
  auto with = PaintedCache(provider);
  TsGeneralData& section = manager->gd[static_cast<std::size_t>(provider->FCommonData->SkinIndex)];
  const std::int32_t corners[] = {section.ImgTL, section.ImgTR, section.ImgBL, section.ImgBR};
  for (std::int32_t c : corners) ASSERT_TRUE(manager->IsValidImgIndex(c));
  // Setting -1 removes all four corner images; they are put back before the comparison because the
  // section is shared skin data.
  section.ImgTL = section.ImgTR = section.ImgBL = section.ImgBR = -1;
  auto without = PaintedCache(provider);
  section.ImgTL = corners[0];
  section.ImgTR = corners[1];
  section.ImgBL = corners[2];
  section.ImgBR = corners[3];
  const std::int32_t w = with->Width(), h = with->Height();
  ASSERT_EQ(w, 200);
  // Counter's corner images are 6 x 6.
  const TRect squares[] = {{0, 0, 6, 6}, {w - 6, 0, w, 6}, {0, h - 6, 6, h}, {w - 6, h - 6, w, h}};
  int inSquare[4] = {};
  // Every differing pixel must lie in a 6 x 6 corner square, and each square must hold at least
  // one.
  for (const TPoint& p : PaintDifferingPoints(*with, *without)) {
    bool placed = false;
    for (int i = 0; i < 4; ++i)
      if (PaintInside(p, squares[i])) {
        ++inSquare[i];
        placed = true;
      }
    EXPECT_TRUE(placed) << "outside the corners: " << p.X << "," << p.Y;
  }
  for (int i = 0; i < 4; ++i) EXPECT_GT(inSquare[i], 0) << "corner " << i;
}

TEST_F(ProviderPaint, AnIconicApplicationWindowWithAPendingRegionIsNotPainted) {
  // The form is made twice, once with WS_EX_APPWINDOW and once without; only the app window keeps
  // RgnChanged set through WM_NCPAINT while minimized.
  for (bool appWindow : {true, false}) {
    TsSkinProvider* provider = Provided();
    HWND wnd = provider->Form->Handle();
    if (appWindow)
      ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    Show(provider);
    ::ShowWindow(wnd, SW_MINIMIZE);
    Settle(*provider->Form);
    ASSERT_TRUE(::IsIconic(wnd));
    // Set after minimizing, so the region is pending when the paint arrives.
    provider->RgnChanged = true;
    ::SendMessageW(wnd, WM_NCPAINT, 1, 0);
    // The region stays pending, and the frame unpainted, until the window is restored.
    EXPECT_EQ(provider->RgnChanged, appWindow) << "app window " << appWindow;
    forms.clear();
  }
}

TEST_F(ProviderPaint, OnlyAnExtendedStyleChangeTakesTheSystemMenuStyleAway) {
  TsSkinProvider* provider = Provided();
  Show(provider);
  HWND wnd = provider->Form->Handle();
  // The provider has already taken WS_SYSMENU off the shown form.
  ASSERT_EQ(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
  // A change of the plain style passes by the caption and border-window logic.
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) | WS_SYSMENU);
  EXPECT_NE(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
  provider->FCommonData->BGChanged = false;
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_TRUE(provider->FCommonData->BGChanged);
}

TEST_F(ProviderPaint, AFormScrolledBeyondItsClientShowsSkinnedBarsInsideItsSkinnedFrame) {
  TsSkinProvider* provider = Provided(bsSizeable, {biSystemMenu, biMinimize, biMaximize}, 400);
  TForm& form = static_cast<TForm&>(*provider->Form);
  auto* beyond = new TPanel(&form);
  beyond->SetParent(&form);
  // A panel at (600, 500) lies beyond the 400 x 300 form, so both scroll bars appear.
  beyond->SetBounds(600, 500, 40, 40);
  Show(provider);
  TacScrollWnd* bars = provider->FormScrolls();
  ASSERT_NE(bars, nullptr);
  ASSERT_TRUE(bars->sBarVert->fScrollVisible);
  ASSERT_TRUE(bars->sBarHorz->fScrollVisible);
  HWND wnd = form.Handle();
  // The form answers the get-handler command with its scroll handler.
  EXPECT_EQ(reinterpret_cast<TacHandlerBase*>(SendSkinCommand(wnd, SKINCMD_GETHANDLER, 0)),
            static_cast<TacHandlerBase*>(bars));

  // The bars lie between the client area and the frame's bands, in window coordinates.
  RECT w{};
  ::GetWindowRect(wnd, &w);
  auto inWindow = [&](const TRect& r) {
    return TRect{r.Left - w.left, r.Top - w.top, r.Right - w.left, r.Bottom - w.top};
  };
  const TRect vert = inWindow(VertScrollBarRect(*bars, wnd));
  const TRect horz = inWindow(HorzScrollBarRect(*bars, wnd));
  const TRect corner{vert.Left, horz.Top, vert.Right, horz.Bottom};
  // The vertical bar starts where the client ends in window coordinates, the horizontal bar where
  // the client's bottom is, and the vertical bar is as wide as the handler's metric.
  EXPECT_EQ(vert.Left, provider->OffsetX() + form.ClientWidth());
  EXPECT_EQ(horz.Top, provider->OffsetY() + form.ClientHeight());
  EXPECT_EQ(vert.Right - vert.Left, bars->ScrollBarMetric(false));

  // On screen: the bars as the handler paints them, everything else as the cache holds it.
  auto expected = NewDibBitmap32(form.Width(), form.Height());
  // DrawNCScrollBars paints the bars into a window-sized bitmap, the reference for the bar
  // rectangles.
  DrawNCScrollBars(bars, wnd, -1, expected->Canvas()->Handle());
  TBitmap& cache = *provider->FCommonData->FCacheBmp;
  std::vector<TRect> besideBars = provider->Rects;
  // The bars and their corner are compared with that bitmap, and everything else with the cache.
  besideBars.insert(besideBars.end(), {vert, horz, corner});
  std::int64_t onBars = -1, elsewhere = -1;
  for (int attempt = 0; attempt < 5 && (onBars != 0 || elsewhere != 0); ++attempt) {
    auto shot = Capture(form);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), cache.Width());
    onBars = PaintDifference(*shot, *expected, vert) + PaintDifference(*shot, *expected, horz) +
             PaintDifference(*shot, *expected, corner);
    elsewhere = PaintDifference(*shot, cache, {0, 0, cache.Width(), cache.Height()}, besideBars);
    if (onBars != 0 || elsewhere != 0) Settle(form);
  }
  EXPECT_EQ(onBars, 0);
  EXPECT_EQ(elsewhere, 0);

  // The corner between the bars sizes the form as the skin's grip does.
  ASSERT_TRUE(manager->IsValidImgIndex(manager->ConstData.GripRightBottom));
  // Two pixels inside the corner's bottom-right gives HTBOTTOMRIGHT; the same offset left of the
  // corner lies on the horizontal bar and must not.
  EXPECT_EQ(provider->HitTest({w.left + corner.Right - 2, w.top + corner.Bottom - 2}),
            HTBOTTOMRIGHT);
  EXPECT_NE(provider->HitTest({w.left + corner.Left - 2, w.top + corner.Bottom - 2}),
            HTBOTTOMRIGHT)
      << "the horizontal bar beside the corner";

  // Without the skin the form computes its frame as a form without a provider does.
  manager->SetActive(false);
  Settle(form);
  auto plain = std::make_unique<TForm>(nullptr);
  plain->SetBounds(30, 30, 400, 300);
  auto* plainBeyond = new TPanel(plain.get());
  plainBeyond->SetParent(plain.get());
  plainBeyond->SetBounds(600, 500, 40, 40);
  plain->Show();
  EXPECT_EQ(provider->FormScrolls(), nullptr);
  EXPECT_EQ(form.ClientWidth(), plain->ClientWidth());
  EXPECT_EQ(form.ClientHeight(), plain->ClientHeight());
}

TEST_F(ProviderPaint, TheFormsBarsLeaveTheLibrarysCommandsToTheProvider) {
  manager->Effects()->AllowGlowing = false;
  TsSkinProvider* provider = Provided();
  Show(provider);
  ASSERT_NE(provider->FormScrolls(), nullptr);
  HWND wnd = provider->Form->Handle();
  // The form answers as its provider alone answers.
  const std::uint32_t asked[] = {SKINCMD_ISSKINNED, SKINCMD_ISBGVARYING, SKINCMD_ISBGPENDING,
                                 SKINCMD_GETBGCOLOR, SKINCMD_GETSKINDATA, SKINCMD_GETPROVIDER};
  std::vector<LRESULT> alone;
  // The bars are dropped so the answers come from the provider alone. They are rebuilt, asked
  // again, and every answer must be the same.
  provider->DropFormScrolls();
  for (std::uint32_t command : asked) alone.push_back(SendSkinCommand(wnd, command, 0));
  provider->UpdateFormScrolls();
  ASSERT_NE(provider->FormScrolls(), nullptr);
  for (std::size_t i = 0; i < std::size(asked); ++i)
    EXPECT_EQ(SendSkinCommand(wnd, asked[i], 0), alone[i]) << "command " << asked[i];

  // The mouse leaving the form ends its hot caption button.
  provider->SetHotHT(HTCLOSE, true);
  ASSERT_EQ(provider->ButtonClose.cpState, 1);
  // Mouse-leave sent to the form clears the hot close button.
  SendSkinCommand(wnd, SKINCMD_MOUSELEAVE, 0);
  EXPECT_EQ(provider->ButtonClose.cpState, 0);
  // A refresh reaches the provider: the form's background is no longer pending.
  provider->FCommonData->FUpdating = true;
  SendSkinCommand(wnd, SKINCMD_SKINREFRESH, reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_FALSE(provider->FCommonData->FUpdating);
}
