// What a handler renders into its skin data's cache: a disabled password edit shows circles, a
// borderless edit only the section's fill, a dialog-mode handler the window colour in a frame.
#include "skin/controls/handlercache_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/controls/mainwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

class HandlerCache : public testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    // The section's index is kept for the hover test, and its fill 0xE0F0FF is the colour the
    // borderless test reads back.
    edit = manager->AddNewSection(u"EDIT", -1, 0x000000, 0xE0F0FF, 0, 1);
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 200);
    form->Show();
  }
  void TearDown() override {
    handlers.clear();
    form.reset();
    manager.reset();
    // DialogControlsMode is global, so it is cleared here after the dialog test sets it.
    DialogControlsMode = false;
  }

  // Each edit is 100 x 24 at y 10. Distinct left positions keep the three edits of one test from
  // overlapping.
  TEdit* AddEdit(int left, const String& text, Char passwordChar) {
    auto* e = new TEdit(form.get());
    e->SetParent(form.get());
    e->SetBounds(left, 10, 100, 24);
    e->SetText(text);
    e->SetPasswordChar(passwordChar);
    return e;
  }
  // The cache of a new handler on the control, rendered through the library command.
  TBitmap& Rendered(TWinControl* control) {
    TacSkinParams params;
    params.Control = control;
    params.SkinSection = u"EDIT";
    handlers.push_back(TacMainWnd::Create<TacMainWnd>(control->Handle(), nullptr, manager.get(),
                                                      params, false));
    TsCommonData* data = handlers.back()->SkinData;
    data->BGChanged = true;
    ::SendMessageW(control->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_PREPARECACHE), 0);
    return *data->FCacheBmp;
  }
  // Sizes are compared first, so the pixel loops never index past the smaller bitmap.
  static bool SamePixels(TBitmap& a, TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const TPixelView va = PixelViewOf(a), vb = PixelViewOf(b);
    for (int y = 0; y < va.Height; ++y)
      for (int x = 0; x < va.Width; ++x)
        if (va.Pixel(x, y) != vb.Pixel(x, y)) return false;
    return true;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
  std::int32_t edit = -1;
};

// Three disabled edits: a password edit with "abc", plain text of three circles, and plain text of
// three stars. The password edit must match the circles pixel for pixel, and not the stars.
TEST_F(HandlerCache, ADisabledPasswordEditShowsACircleForEachCharacter) {
  TEdit* password = AddEdit(10, u"abc", u'*');
  TEdit* circles = AddEdit(120, u"\u25CF\u25CF\u25CF", 0);
  TEdit* stars = AddEdit(230, u"***", 0);
  for (TEdit* e : {password, circles, stars}) e->SetEnabled(false);
  TBitmap& shown = Rendered(password);
  // The cache has the edit's width of 100.
  ASSERT_EQ(shown.Width(), 100);
  EXPECT_TRUE(SamePixels(shown, Rendered(circles)));
  EXPECT_FALSE(SamePixels(shown, Rendered(stars)));
}

TEST_F(HandlerCache, ABorderlessEditGetsTheSectionFillOnly) {
  TEdit* borderless = AddEdit(10, u"", 0);
  borderless->SetBorderStyle(bsNone);
  TBitmap& cache = Rendered(borderless);
  HDC dc = cache.Canvas()->Handle();
  // Both the corner and the centre show the section fill, so no border is drawn.
  EXPECT_EQ(::GetPixel(dc, 0, 0), 0xE0F0FF);
  EXPECT_EQ(::GetPixel(dc, 50, 12), 0xE0F0FF);
}

TEST_F(HandlerCache, ADialogModeHandlerShowsTheWindowColourInTheBorderColour) {
  // The border colour is the value expected at the cache's corners.
  manager->Palette[pcBorder] = 0x123456;
  DialogControlsMode = true;
  TEdit* e = AddEdit(10, u"", 0);
  TacSkinParams params;
  params.Control = e;
  handlers.push_back(
      TacMainWnd::Create<TacMainWnd>(e->Handle(), nullptr, manager.get(), params, false));
  TsCommonData* data = handlers.back()->SkinData;
  data->BGChanged = true;
  // Calls PrepareHandlerCache directly with the handler's dialog mode instead of sending the
  // command.
  PrepareHandlerCache(data, e->Handle(), handlers.back()->DlgMode);
  HDC dc = data->FCacheBmp->Canvas()->Handle();
  EXPECT_EQ(::GetPixel(dc, 0, 0), 0x123456);
  // (99, 23) is the last pixel of the 100 x 24 edit, so both opposite corners carry the border
  // colour.
  EXPECT_EQ(::GetPixel(dc, 99, 23), 0x123456);
  EXPECT_EQ(static_cast<TColor>(::GetPixel(dc, 50, 12)), ColorToRGB(clWindow));
}

TEST_F(HandlerCache, AFocusedEditOfASectionWithoutHoverLooksAsWhenUnfocused) {
  TEdit* e = AddEdit(10, u"", 0);
  manager->gd[edit].Props[1].Color = 0x0000FF;  // a hot colour the single state never shows
  TBitmap& normal = Rendered(e);
  // Copies the normal rendering, because the same cache bitmap is rebuilt in place below.
  auto copy = NewDibBitmap32(normal.Width(), normal.Height());
  ::BitBlt(copy->Canvas()->Handle(), 0, 0, normal.Width(), normal.Height(),
           normal.Canvas()->Handle(), 0, 0, SRCCOPY);
  TsCommonData* data = handlers.back()->SkinData;
  data->FFocused = true;
  data->BGChanged = true;
  PrepareHandlerCache(data, e->Handle(), false);
  // The section has a single state, so the hot state cannot be shown and the focused rendering
  // must match the copy.
  EXPECT_FALSE(CanShowHotState(data, true));
  EXPECT_TRUE(SamePixels(*copy, *data->FCacheBmp));
}

}  // namespace
