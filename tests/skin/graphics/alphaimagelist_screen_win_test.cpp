// What reaches the screen: the skin maker's glyphs drawn on a form from an alpha image list, at
// 100 % and rebuilt at 150 %, read back from the display equal the bitmap DrawListImageToBitmap
// fills with the same glyphs.
#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/windowcapture.h"

namespace {

const String Counter = String(u"" VELMORA_TEST_SKINS) + u"\\Counter\\";
const char16_t* const Glyphs[] = {u"BICONCLOSEGLOW0.PNG", u"BICONMAXGLOW0.PNG",
                                  u"BICONMINGLOW0.PNG", u"GRIP.PNG"};

class TStep150 : public TImageListScaler {
 public:
  std::int32_t GetScale() const override { return 2; }
  std::int32_t ScaleValue(std::int32_t value) const override { return value * 3 / 2; }
  bool CheckEmptyAlpha() const override { return false; }
};

// A borderless white form that draws every glyph of its list in a row through the list's Draw.
class TGlyphForm : public TForm {
 public:
  TGlyphForm(TsAlphaImageList& list) : TForm(nullptr), FList(list) {
    SetBorderStyle(bsNone);
    SetColor(clWhite);
  }

 protected:
  void Paint() override {
    for (int i = 0; i < FList.Count(); ++i) FList.Draw(*Canvas(), 4 + i * (FList.Width() + 4), 4, i);
  }

 private:
  TsAlphaImageList& FList;
};

// The number of pixels in which the form on the screen differs from the reference bitmap.
std::int64_t ScreenAgainstReference(TsAlphaImageList& list) {
  const int width = 4 + list.Count() * (list.Width() + 4), height = list.Height() + 8;
  auto reference = NewDibBitmap32(width, height);
  reference->Canvas()->Brush()->SetColor(clWhite);
  reference->Canvas()->FillRect(Rect(0, 0, width, height));
  TPoint size;
  for (int i = 0; i < list.Count(); ++i)
    DrawListImageToBitmap(&list, *reference, 4 + i * (list.Width() + 4), 4, i, 0, clNone, 0, 1,
                          false, size);
  const String expected = ProgramScratchFile(u"alpha_list_reference.bmp"), shot = ProgramScratchFile(u"alpha_list_shown.png");
  TBitmap saved;
  saved.Assign(reference.get());
  saved.SetPixelFormat(pf24bit);
  saved.SaveToFile(expected);

  TGlyphForm form(list);
  // In the screen's bottom-right corner, away from where other tests' windows appear.
  form.SetBounds(::GetSystemMetrics(SM_CXSCREEN) - width - 8,
                 ::GetSystemMetrics(SM_CYSCREEN) - height - 8, width, height);
  form.Show();
  std::int64_t differing = -1;
  for (int attempt = 0; attempt < 5 && differing != 0; ++attempt) {
    ::SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    MSG msg;
    for (int i = 0; i < 10; ++i) {
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
      ::Sleep(10);
    }
    if (!CaptureWindowImage(form.Handle(), shot)) return -2;
    differing = CountDifferentPixels(shot, expected);
  }
  for (const String& file : {shot, expected}) ::DeleteFileW(reinterpret_cast<LPCWSTR>(file.c_str()));
  return differing;
}

TEST(AlphaImageListScreen, GlyphsOnAFormEqualTheFilledBitmapAt100And150) {
  TsAlphaImageList list(nullptr);
  list.AfterConstruction();
  list.SetWidth(24);
  list.SetHeight(24);
  for (const char16_t* name : Glyphs) ASSERT_TRUE(list.TryLoadFromFile(Counter + name));
  EXPECT_EQ(ScreenAgainstReference(list), 0) << "100 %";

  TStep150 scaler;
  DefaultListScaler = &scaler;
  ASSERT_EQ(list.Width(), 36) << "rebuilt at 150 %";
  EXPECT_EQ(ScreenAgainstReference(list), 0) << "150 %";
  DefaultListScaler = nullptr;
}

}  // namespace
