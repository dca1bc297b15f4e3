// The alpha image list under Wine: images kept as file bytes, decoded and cached at the size
// asked for, rebuilt at the scaled size, refused files told through the dialog harness, and
// glyphs of a strip drawn by state, with tint and reflection.
#include "skin/graphics/alphaimagelist_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/filer.h"
#include "base/scratch_dir.h"
#include "base/textform.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/linkedimagelist_win.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"

namespace {

// Folder of the Counter skin, built from the VELMORA_TEST_SKINS macro given at build time; every
// test that loads a glyph reads it from here.
const String SkinFolder = String(u"" VELMORA_TEST_SKINS) + u"\\Counter\\";
const String Glow = SkinFolder + u"BICONCLOSEGLOW0.PNG";  // 24 x 24, soft edges
const String Strip = SkinFolder + u"COMBO.PNG";           // 48 x 16, three glyphs

// A scaler whose step the test sets directly: ScaleValue picks a percentage by step from the
// table, so step 2 turns 16 into 16 * 150 / 100 = 24 and 20 into 30. Step indexes the four-entry
// table, so it must stay between 0 and 3.
class TFixedScaler : public TImageListScaler {
 public:
  std::int32_t Step = 0;
  std::int32_t GetScale() const override { return Step; }
  std::int32_t ScaleValue(std::int32_t value) const override {
    static const int percents[] = {100, 125, 150, 200};
    return value * percents[Step] / 100;
  }
  bool CheckEmptyAlpha() const override { return false; }
};

// Installs the scaler as the global DefaultListScaler for one scope and sets it back to nullptr on
// destruction, so later tests see no scaler even when an ASSERT leaves the test early.
class TScalerScope {
 public:
  explicit TScalerScope(const TImageListScaler* scaler) { DefaultListScaler = scaler; }
  ~TScalerScope() { DefaultListScaler = nullptr; }
};

// A dialog service that answers every request at once without showing anything: MessageBox gives
// IDOK, InputQuery and FileDialog report a cancel, and ShellExecute gives 0. MessageDlg records
// each message text, so tests can check what the list reported and how often.
class TRecordingDialogs : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest&) override { return IDOK; }
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    Messages.push_back(request.Message);
    return mrOk;
  }
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
  std::vector<String> Messages;
};

// Counts each call of Changed; hooked to a list's OnChange through TNotifyEvent, it counts the
// change notifications the list sends.
class TChangeCounter : public TObject {
 public:
  void Changed(TObject*) { ++Count; }
  int Count = 0;
};

// A list made at run time, as the class factory makes it.
class TRuntimeList : public TsAlphaImageList {
 public:
  // Runs AfterConstruction straight after the base constructor, so each test starts from a fully
  // set-up list without repeating that step, as the screen test does by hand.
  TRuntimeList() : TsAlphaImageList(nullptr) { AfterConstruction(); }
};

// Reads one 32-bit pixel through PixelViewOf. Values are in 0xAARRGGBB order, so the tests take
// the alpha with >> 24 and the colour with & 0xFFFFFF.
std::uint32_t PixelAt(TBitmap& bmp, int x, int y) { return PixelViewOf(bmp).Pixel(x, y); }

// TryLoadFromFile keeps the file's bytes as they are (the stored size equals the file size), takes
// the name without its extension, and reads the format and the original width from the image.
TEST(AlphaImageList, KeepsFileBytesAndTheirName) {
  TRuntimeList list;
  ASSERT_TRUE(list.TryLoadFromFile(Glow));
  ASSERT_EQ(list.Items()->Count(), 1);
  const TsImgListItem* item = list.Items()->ItemAt(0);
  EXPECT_EQ(item->ImageName, u"BICONCLOSEGLOW0");
  EXPECT_EQ(item->ImageFormat, ifPNG);
  EXPECT_EQ(item->OrigWidth, 24);
  // Size is reached through const_cast because the item is only available as const here.
  EXPECT_EQ(const_cast<TMemoryStream&>(item->ImgData).Size(), FileSizeOf(Glow));
  EXPECT_EQ(list.Count(), 1);
}

// A two-byte file of zeros is no readable image. LoadFromFile reports the refusal through the
// dialog service, naming the file, and adds nothing; loading from a stream reports the same reason
// with "from stream" in place of a path.
TEST(AlphaImageList, RefusedFileToldWithItsName) {
  TScratchDir dir;
  const String cursor = dir / u"arrow.cur";
  {
    TFileStream file(cursor, fmCreate);
    const Byte zeros[2] = {0, 0};
    file.WriteBuffer(zeros, 2);
  }
  TRecordingDialogs dialogs;
  // While the guard lives, the list's messages reach the recorder, which lets the counts below be
  // checked.
  TDialogServiceOverride guard(dialogs);
  TRuntimeList list;
  list.LoadFromFile(cursor);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0], u"Cannot load " + cursor + u"\r\nInvalid or unexpected image format.");
  EXPECT_EQ(list.Items()->Count(), 0);

  TMemoryStream garbage;
  garbage.WriteBuffer("not a png", 9);
  list.LoadFromPngStream(garbage);
  ASSERT_EQ(dialogs.Messages.size(), 2u);
  EXPECT_EQ(dialogs.Messages[1], u"Cannot load from stream\r\nInvalid or unexpected image format.");
}

// DecodeCount counts decodes across every list. A second request for the same image at the same
// size is served from the item's cache without decoding again, while any other size decodes once
// more.
TEST(AlphaImageList, CacheServesTheSameSizeWithoutDecoding) {
  TRuntimeList list;
  ASSERT_TRUE(list.TryLoadFromFile(Glow));
  // Only the difference from this start is checked, because the counter is static and other tests
  // have already added to it.
  const std::int64_t start = TsAlphaImageList::DecodeCount;
  auto first = list.CreateBitmap32(0, 20, 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TsAlphaImageList::DecodeCount, start + 1);
  auto second = list.CreateBitmap32(0, 20, 20);
  EXPECT_EQ(TsAlphaImageList::DecodeCount, start + 1) << "served from the cache";
  // One centre pixel shows that the cached copy holds the same picture as the first decode.
  EXPECT_EQ(PixelAt(*first, 10, 10), PixelAt(*second, 10, 10));
  list.CreateBitmap32(0, 12, 12);
  EXPECT_EQ(TsAlphaImageList::DecodeCount, start + 2) << "another size decodes again";

  // GetBitmap32 keeps only the list's own size (16 x 16).
  list.SetUseCache(true);  // frees every cache
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(20, 20);
  // At 20 x 20, which is not the list's own size, GetBitmap32 fills the bitmap but leaves CacheBmp
  // empty.
  ASSERT_TRUE(list.GetBitmap32(0, &image));
  EXPECT_EQ(list.Items()->ItemAt(0)->CacheBmp, nullptr);
  image.SetSize(16, 16);
  ASSERT_TRUE(list.GetBitmap32(0, &image));
  ASSERT_NE(list.Items()->ItemAt(0)->CacheBmp, nullptr);
  EXPECT_EQ(list.Items()->ItemAt(0)->CacheBmp->Width(), 16);
}

// With DoubleData off, GenerateStdList moves the item's image into the system list and drops the
// item itself, leaving Items empty. CreateBitmap32 is then served from the system list: index 0
// gives a 24 x 24 bitmap, and index 1, one past the only image, gives nullptr.
TEST(AlphaImageList, WithoutDoubleDataTheSystemListServes) {
  TRuntimeList list;
  list.DoubleData = false;
  list.SetWidth(24);
  list.SetHeight(24);
  TsImgListItem* item = list.Items()->AddItem();
  item->ImgData.LoadFromFile(Glow);
  item->ImageFormat = ifPNG;
  list.GenerateStdList();
  EXPECT_EQ(list.Items()->Count(), 0);
  ASSERT_EQ(list.Count(), 1);
  auto bmp = list.CreateBitmap32(0, 24, 24);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->Width(), 24);
  EXPECT_EQ(list.CreateBitmap32(1, 24, 24), nullptr);
}

// Builds an icon whose colour bitmap is 32-bit with every alpha byte at 0. After AddIcon, the
// list's copy is opaque on the blue half and transparent on the fuchsia half.
TEST(AlphaImageList, ChangeMakesAZeroAlphaImageOpaqueButFuchsia) {
  TRuntimeList list;
  list.DoubleData = false;
  list.StdListIsGenerated = true;
  // A 32-bit image without alpha: fuchsia on the left half, blue on the right.
  auto bmp = NewDibBitmap32(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) PixelViewOf(*bmp).Pixel(x, y) = x < 8 ? 0x00FF00FF : 0x000000FF;
  TBitmapHandle mask(::CreateBitmap(16, 16, 1, 1, nullptr));
  // ICONINFO in field order: an icon rather than a cursor, hotspot 0,0, the monochrome mask, then
  // the colour bitmap.
  ICONINFO info{TRUE, 0, 0, mask.Get(), bmp->Handle()};
  HICON icon = ::CreateIconIndirect(&info);
  ASSERT_GE(list.AddIcon(icon), 0);
  ::DestroyIcon(icon);
  auto drawn = list.CreateBitmap32(0, 16, 16);
  ASSERT_NE(drawn, nullptr);
  // x = 12 lies in the blue half (x >= 8) and gets alpha 255; x = 2 lies in the fuchsia half and
  // gets 0.
  EXPECT_EQ(PixelAt(*drawn, 12, 5) >> 24, 255u);
  EXPECT_EQ(PixelAt(*drawn, 2, 5) >> 24, 0u);
}

// A picture without alpha: green at the top-left and in a block, red elsewhere.
std::unique_ptr<TBitmap> KeyedPicture() {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(16, 16);
  TCanvas* canvas = bmp->Canvas();
  canvas->Brush()->SetColor(clRed);
  canvas->FillRect(Rect(0, 0, 16, 16));
  canvas->Brush()->SetColor(clLime);
  canvas->FillRect(Rect(8, 8, 12, 12));
  canvas->SetPixels(0, 0, clLime);
  canvas->SetPixels(3, 3, clFuchsia);
  return bmp;
}

// Whether loaded from a file or added as a bitmap, a list without DoubleData draws the picture
// over white with every lime pixel left out, keeping red and fuchsia. (11,11) is the last pixel
// inside the lime block, and (12,9) is the first red one to its right.
TEST(AlphaImageList, PictureWithoutAlphaLeavesOutItsTopLeftColour) {
  TScratchDir dir;
  const String file = dir / u"keyed.bmp";
  KeyedPicture()->SaveToFile(file);
  for (bool fromFile : {true, false}) {
    TRuntimeList list;
    list.DoubleData = false;  // drawn from the system list's icon
    if (fromFile) {
      ASSERT_TRUE(list.TryLoadFromFile(file));
    } else {
      std::unique_ptr<TBitmap> picture = KeyedPicture();
      // Add with no mask returns the new image's index, 0 in an empty list.
      ASSERT_EQ(list.Add(picture.get(), nullptr), 0);
    }
    auto target = NewDibBitmap32(16, 16);
    target->Canvas()->Brush()->SetColor(clWhite);
    target->Canvas()->FillRect(Rect(0, 0, 16, 16));
    TPoint size;
    DrawListImageToBitmap(&list, *target, 0, 0, 0, 0, clNone, 0, 1, false, size);
    for (TPoint p : {Point(0, 0), Point(8, 8), Point(11, 11)})
      EXPECT_EQ(PixelAt(*target, p.X, p.Y) & 0xFFFFFF, 0xFFFFFFu) << fromFile << " key at " << p.X;
    for (TPoint p : {Point(1, 0), Point(15, 15), Point(12, 9)})
      EXPECT_EQ(PixelAt(*target, p.X, p.Y) & 0xFFFFFF, 0xFF0000u) << fromFile << " red at " << p.X;
    EXPECT_EQ(PixelAt(*target, 3, 3) & 0xFFFFFF, 0xFF00FFu) << fromFile << " fuchsia is no key";
  }
}

// Loaded from a file with DoubleData at its default, the system list's copy turns every red pixel
// (red fills the bottom-left) transparent. The lime at the top-left stays opaque, unlike the draw
// in the test above.
TEST(AlphaImageList, KeptBmpWithoutAlphaLeavesOutOnlyItsBottomLeftColour) {
  TScratchDir dir;
  const String file = dir / u"keyed.bmp";
  KeyedPicture()->SaveToFile(file);  // red at the bottom-left
  TRuntimeList list;
  ASSERT_TRUE(list.TryLoadFromFile(file));
  // The system list's copy, which lists handed the handle draw from.
  TIconHandle icon(::ImageList_GetIcon(list.Handle(), 0, ILD_NORMAL));
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(icon.Get(), &info));
  // GetIconInfo hands back new mask and colour bitmaps. The mask is owned by TBitmapHandle; the
  // colour bitmap goes to a TBitmap, which is switched to pf32bit because PixelViewOf gives an
  // empty view for other formats.
  TBitmapHandle mask(info.hbmMask);
  TBitmap color;
  color.SetHandle(info.hbmColor);
  color.SetPixelFormat(pf32bit);
  // 0x00FF0000 is red with alpha 0, so the bottom-left pixel is left out while its colour stays.
  EXPECT_EQ(PixelAt(color, 0, 15), 0x00FF0000u);
  EXPECT_EQ(PixelAt(color, 15, 0) >> 24, 0u);
  EXPECT_EQ(PixelAt(color, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(color, 3, 3), 0xFFFF00FFu) << "fuchsia is no key";
}

// Adding a 24-bit bitmap stores it as 32-bit BMP data: the stored bytes begin with the "BM" file
// signature. The image comes back opaque: 0xFFFF0000 is red with alpha 255.
TEST(AlphaImageList, AddStoresBmpData) {
  TRuntimeList list;
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(16, 16);
  image.Canvas()->Brush()->SetColor(clRed);
  image.Canvas()->FillRect(Rect(0, 0, 16, 16));
  ASSERT_EQ(list.Add(&image, nullptr), 0);
  ASSERT_EQ(list.Items()->Count(), 1);
  const TsImgListItem* item = list.Items()->ItemAt(0);
  EXPECT_EQ(item->ImageFormat, ifBMP32);
  EXPECT_EQ(item->PixelFormat, pf32bit);
  const Byte* data = static_cast<const Byte*>(const_cast<TMemoryStream&>(item->ImgData).Memory());
  EXPECT_EQ(data[0], 'B');
  EXPECT_EQ(data[1], 'M');
  auto bmp = list.CreateBitmap32(0, 16, 16);
  EXPECT_EQ(PixelAt(*bmp, 3, 3), 0xFFFF0000u);
}

// With two items, index 2 is one past the end and -1 is before the start; both throw EListError
// and leave the order as it was. The valid move from 0 to 1 puts COMBO first.
TEST(AlphaImageList, MoveItemOutsideTheItemsMovesNothing) {
  TRuntimeList list;
  ASSERT_TRUE(list.TryLoadFromFile(Glow));
  ASSERT_TRUE(list.TryLoadFromFile(Strip));
  EXPECT_THROW(list.MoveItem(0, 2), EListError);
  EXPECT_THROW(list.MoveItem(-1, 0), EListError);
  EXPECT_EQ(list.Items()->ItemAt(0)->ImageName, u"BICONCLOSEGLOW0");
  list.MoveItem(0, 1);
  EXPECT_EQ(list.Items()->ItemAt(0)->ImageName, u"COMBO");
}

// The list is set to 16 x 16 at step 0. Changing only the scaler's step is enough for the next
// Width to read 24 (16 * 150 / 100), since reading the size brings the list to the current step.
// The counter is attached after setup, so it counts only that rebuild.
TEST(AlphaImageList, RebuiltAtTheScaledSizeOnce) {
  TFixedScaler scaler;
  TScalerScope scope(&scaler);
  TRuntimeList list;
  ASSERT_TRUE(list.TryLoadFromFile(Glow));
  list.SetWidth(16);
  list.SetHeight(16);
  TChangeCounter counter;
  list.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
  scaler.Step = 2;
  EXPECT_EQ(list.Width(), 24) << "read at the new step";
  EXPECT_EQ(list.Height(), 24);
  EXPECT_EQ(list.Count(), 1);
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(list.Handle(), &cx, &cy);
  EXPECT_EQ(cx, 24);
  const int changes = counter.Count;
  EXPECT_GT(changes, 0);
  list.ApplyScale(2);
  // Applying the step the list already has must not send another change.
  EXPECT_EQ(counter.Count, changes) << "the step already applied sends nothing";
}

// Five PNG items alternate the glow (items 0, 2 and 4) and the strip. Drawing item 0 over white
// must give soft edges, which are only blended pixels.
TEST(AlphaImageList, StandardListOfFivePngItemsHasSoftEdges) {
  TRuntimeList list;
  list.SetWidth(32);
  list.SetHeight(16);
  for (int i = 0; i < 5; ++i) {
    TsImgListItem* item = list.Items()->AddItem();
    item->ImgData.LoadFromFile(i % 2 == 0 ? Glow : Strip);
    item->ImageFormat = ifPNG;
  }
  list.GenerateStdList();
  ASSERT_EQ(list.Count(), 5);
  auto bmp = NewDibBitmap32(32, 16);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(Rect(0, 0, 32, 16));
  TPoint size;
  DrawListImageToBitmap(&list, *bmp, 0, 0, 0, 0, clNone, 0, 1, false, size);
  // Somewhere the glow lies half over the white: neither white nor the glow's own colour.
  int partial = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      // The low byte is blue. A pixel counts as blended when it is not white and its blue lies
      // strictly between 0x20 and 0xF0.
      const std::uint32_t p = PixelAt(*bmp, x, y) & 0xFFFFFF;
      if (p != 0xFFFFFF && (p & 0xFF) > 0x20 && (p & 0xFF) < 0xF0) ++partial;
    }
  EXPECT_GT(partial, 0);
}

// The 48-pixel strip holds three glyphs of 48 / 3 = 16 pixels. With NumGlyphs 0 the whole strip is
// drawn. State 1 draws the glyph at 16. State 7, past the last glyph, draws the third one at 32,
// and -1 draws the first at 0.
TEST(AlphaImageList, GlyphOfAStripByState) {
  TRuntimeList list;
  list.SetWidth(48);
  list.SetHeight(16);
  ASSERT_TRUE(list.TryLoadFromFile(Strip));
  auto whole = list.CreateBitmap32(0, 48, 16);
  ASSERT_NE(whole, nullptr);
  struct Case {
    std::int32_t NumGlyphs, State, SourceLeft, Width;
  };
  for (const Case c : {Case{0, 0, 0, 48}, Case{3, 7, 32, 16}, Case{3, -1, 0, 16}, Case{3, 1, 16, 16}}) {
    auto bmp = NewDibBitmap32(48, 16);
    list.IgnoreTransparency = false;
    TPoint size;
    DrawListImageToBitmap(&list, *bmp, 0, 0, 0, 0, clNone, c.State, c.NumGlyphs, false, size);
    EXPECT_EQ(size, Point(c.Width, 16));
    // Over transparent black, opaque pixels of the glyph come through unchanged.
    for (int x = 0; x < c.Width; ++x) {
      const std::uint32_t source = PixelAt(*whole, c.SourceLeft + x, 8);
      if (source >> 24 == 255) {
        EXPECT_EQ(PixelAt(*bmp, x, 8) & 0xFFFFFF, source & 0xFFFFFF)
            << c.NumGlyphs << " " << c.State << " x " << x;
      }
    }
  }
}

// The list is 15 x 15. With the last argument true, the reflection reaches 15 / 2 = 7 rows below
// the image, so rows 15 to 21 change and rows 22 to 29 stay white.
TEST(AlphaImageList, ReflectionWorksOnHalfAsManyRowsMore) {
  TRuntimeList list;
  list.SetWidth(15);
  list.SetHeight(15);
  ASSERT_TRUE(list.TryLoadFromFile(Glow));
  auto target = NewDibBitmap32(15, 30);
  target->Canvas()->Brush()->SetColor(clWhite);
  target->Canvas()->FillRect(Rect(0, 0, 15, 30));
  DrawListImageToDC(&list, target->Canvas()->Handle(), 0, 0, 0, 0, clNone, 0, 1, true);
  bool reflected = false;
  for (int y = 15; y < 22; ++y)
    for (int x = 0; x < 15; ++x) reflected |= (PixelAt(*target, x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(reflected);
  for (int y = 22; y < 30; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(PixelAt(*target, x, y) & 0xFFFFFF, 0xFFFFFFu) << y;
}

// GetImageCount and GetImageWidth give 0 for a null list. A plain TImageList still draws through
// DrawListImageToBitmap: the red image placed at 2,2 covers 5,5 and leaves 0,0 untouched.
TEST(AlphaImageList, OtherListsDrawPlainAndCountsOfNil) {
  EXPECT_EQ(GetImageCount(nullptr), 0);
  EXPECT_EQ(GetImageWidth(nullptr), 0);
  TImageList plain(nullptr, 16, 16);
  auto red = NewDibBitmap32(16, 16);
  red->Canvas()->Brush()->SetColor(clRed);
  red->Canvas()->FillRect(Rect(0, 0, 16, 16));
  ASSERT_EQ(plain.Add(red.get(), nullptr), 0);
  auto bmp = NewDibBitmap32(20, 20);
  TPoint size;
  DrawListImageToBitmap(&plain, *bmp, 2, 2, 0, 0, clNone, 0, 1, false, size);
  EXPECT_EQ(PixelAt(*bmp, 5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PixelAt(*bmp, 0, 0) & 0xFFFFFF, 0xFFFFFFu) << "a new bitmap is white";
}

}  // namespace

namespace {

TEST(AlphaImageList, StoredWithItsImagesAsTheirFileBytes) {
  // The class is registered so that the reader can find TsAlphaImageList by name when it reads the
  // stream back; it is unregistered once reading is done.
  RegisterClass(TsAlphaImageList::StaticClass());
  TMemoryStream written;
  {
    TRuntimeList list;
    list.SetWidth(24);
    list.SetHeight(24);
    ASSERT_TRUE(list.TryLoadFromFile(Glow));
    list.Items()->ItemAt(0)->Text = u"close";
    TWriter(written).WriteRootComponent(&list);
  }
  // Writing leaves the position at the end, so the stream is rewound before it is converted to
  // text and again before it is read.
  written.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(written, text);
  const std::string form(reinterpret_cast<const char*>(text.Memory()),
                         static_cast<std::size_t>(text.Size()));
  // ImgData is written as binary data ({), and no "Bitmap" property appears, so only the file
  // bytes are stored and never the system list.
  EXPECT_NE(form.find("ImgData = {"), std::string::npos) << form;
  EXPECT_EQ(form.find("Bitmap"), std::string::npos) << "no system list data";

  written.SetPosition(0);
  TsAlphaImageList again(nullptr);
  TReader(written).ReadRootComponent(&again);
  UnRegisterClass(TsAlphaImageList::StaticClass());
  ASSERT_EQ(again.Items()->Count(), 1);
  const TsImgListItem* item = again.Items()->ItemAt(0);
  EXPECT_EQ(item->Text, u"close");
  EXPECT_EQ(item->ImageName, u"BICONCLOSEGLOW0");
  EXPECT_EQ(const_cast<TMemoryStream&>(item->ImgData).Size(), FileSizeOf(Glow));
  EXPECT_EQ(again.Width(), 24);
  EXPECT_EQ(again.Count(), 1) << "the system list is built once read";
}

}  // namespace

namespace {

// For each KeepBitmaps setting, a list linked to a two-image source shows the source's images at
// its own 20 x 20 size and keeps bitmaps only when KeepBitmaps is set. Scaling to step 2 gives 20
// * 150 / 100 = 30, and step 0 returns it to 20.
TEST(LinkedImageList, ShowsTheSourcesImagesAtItsSizeAndRescales) {
  TRuntimeList source;
  ASSERT_TRUE(source.TryLoadFromFile(Glow));
  ASSERT_TRUE(source.TryLoadFromFile(Strip));
  for (bool keep : {false, true}) {
    TsLinkedImageList linked(nullptr);
    linked.KeepBitmaps = keep;
    linked.Source = &source;
    linked.SetWidth(20);
    linked.SetHeight(20);
    EXPECT_EQ(linked.Count(), 2) << keep;
    EXPECT_EQ(linked.LinkedListImageCount(), 2);

    // Drawn as the source draws the same image at the linked list's size.
    auto expected = NewDibBitmap32(20, 20);
    auto drawn = NewDibBitmap32(20, 20);
    auto glyph = source.CreateBitmap32(0, 20, 20);
    BlendBitmapByAlpha(Rect(0, 0, 20, 20), Rect(0, 0, 20, 20), PixelViewOf(*expected),
                       PixelViewOf(*glyph), EmptyCacheView, false, clNone, 0, false);
    TPoint size;
    DrawListImageToBitmap(&linked, *drawn, 0, 0, 0, 0, clNone, 0, 1, false, size);
    EXPECT_EQ(size, Point(20, 20));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(PixelAt(*drawn, x, y), PixelAt(*expected, x, y)) << keep << " " << x << "," << y;
    EXPECT_EQ(linked.Bitmaps.empty(), !keep);

    ScaleImageList(linked, 2);  // 150 % from 100 %
    EXPECT_EQ(linked.Width(), 30);
    EXPECT_EQ(linked.Height(), 30);
    EXPECT_EQ(linked.StoredScale, 2);
    EXPECT_EQ(linked.Count(), 2) << "rebuilt at the new size";
    ScaleImageList(linked, 0);
    EXPECT_EQ(linked.Width(), 20);
  }
}

}  // namespace
