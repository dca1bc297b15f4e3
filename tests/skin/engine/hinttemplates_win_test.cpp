// Hint templates as objects: the default template from the program's picture, a new picture
// resetting the cut, stored values against read ones, and the template file with pictures.
#include "skin/engine/hinttemplates_win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/filer.h"
#include "base/streams.h"
#include "base/textform.h"
#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/skinconstants.h"
#include "manager_fixture.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/pnggraphic_win.h"

namespace {

// Copies the four bytes in the machine's order, little-endian on Windows, which is the order the
// template file uses.
std::int32_t HintFileInt(const std::string& s, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, s.data() + at, 4);
  return value;
}

// The 32-bit pixels of a picture, top row first.
std::vector<std::uint32_t> HintPixels(TBitmap& bmp) {
  // Pixels go row by row, so column x of row y sits at index y * Width + x.
  const TPixelView view = PixelViewOf(bmp);
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < view.Height; ++y)
    for (std::int32_t x = 0; x < view.Width; ++x) pixels.push_back(view.Pixel(x, y));
  return pixels;
}

// A 32-bit picture of the size, every pixel `pixel`.
std::unique_ptr<TBitmap> HintPicture(std::int32_t w, std::int32_t h, std::uint32_t pixel) {
  auto bmp = NewDibBitmap32(w, h);
  const TPixelView view = PixelViewOf(*bmp);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) view.Pixel(x, y) = pixel;
  return bmp;
}

TEST(HintTemplates, TheDefaultTemplateIsTheProgramsPictureWithItsCutShadowAndMargins) {
  // The default template's picture is 27 by 27 and has no file data, so ImageData stays empty.
  TacHintTemplate* t = DefaultHintTemplate();
  ASSERT_NE(t, nullptr);
  TacHintImage* image = t->ImageDefault();
  EXPECT_EQ(image->ImageWidth(), 27);
  EXPECT_EQ(image->ImageHeight(), 27);
  EXPECT_EQ(image->BordersWidths()->Stored(), (TacHintSides{10, 11, 14, 15}));
  EXPECT_EQ(image->ShadowSizes()->Stored(), (TacHintSides{5, 6, 7, 8}));
  EXPECT_EQ(image->ClientMargins()->Stored(), (TacHintSides{8, 11, 16, 15}));
  EXPECT_TRUE(image->ImageData().empty());
  EXPECT_TRUE(t->SingleImageUsed());
  EXPECT_EQ(t->HintAlign, haHorzCenter);
  // The body is opaque, the picture's border clear.
  const std::vector<std::uint32_t> pixels = HintPixels(*image->Image());
  // Row 10, column 11 lies inside the body. The top byte of each pixel is its alpha: 255 there and
  // 0 at the top-left corner.
  EXPECT_EQ(pixels[10 * 27 + 11] >> 24, 255u);
  EXPECT_EQ(pixels[0] >> 24, 0u);
}

TEST(HintTemplates, SavingTheDefaultTemplateWritesOneBitmapRecordThatLoadsBackTheSame) {
  TacHintTemplate* def = DefaultHintTemplate();
  // The name length n sits at 14, so the record starts at 18 + n. The picture is a bitmap ('0'
  // flag, "BM" start), and the data ends right after its m bytes, so there is one record only.
  const std::string data = SaveHintTemplate(*def);
  EXPECT_EQ(data.substr(0, 5), "AShh1");
  EXPECT_EQ(HintFileInt(data, 5), 0);  // the default font's system colour
  EXPECT_EQ(HintFileInt(data, 9), def->Font()->Size());
  const std::int32_t n = HintFileInt(data, 14);
  EXPECT_EQ(data.substr(18, static_cast<std::size_t>(n)), "Tahoma");
  const std::size_t record = 18 + static_cast<std::size_t>(n);
  EXPECT_EQ(data[record + 53], '0');
  const std::int32_t m = HintFileInt(data, record + 54);
  EXPECT_EQ(data.substr(record + 58, 2), "BM");
  EXPECT_EQ(data.size(), record + 58 + static_cast<std::size_t>(m));  // a single record

  int changes = 0;
  // A collection with no owner. OwnerChanged counts notifications, and loading must raise at least
  // one.
  TacHintTemplates templates(nullptr);
  templates.OwnerChanged = [&changes] { ++changes; };
  // LoadHintTemplate adds a template to the collection and fills it from the data. Pixels, margins
  // and borders must match the default, the corner images stay empty and the name stays empty.
  TacHintTemplate* loaded = LoadHintTemplate(templates, data);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(templates.Count(), 1);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(HintPixels(*loaded->ImageDefault()->Image()), HintPixels(*def->ImageDefault()->Image()));
  EXPECT_EQ(loaded->ImageDefault()->ClientMargins()->Stored(), def->ImageDefault()->ClientMargins()->Stored());
  EXPECT_EQ(loaded->ImageDefault()->BordersWidths()->Stored(), def->ImageDefault()->BordersWidths()->Stored());
  EXPECT_TRUE(loaded->SingleImageUsed());
  EXPECT_TRUE(loaded->Img_RightTop()->Image()->Empty());
  EXPECT_TRUE(loaded->Name.empty());
}

TEST(HintTemplates, ANewPictureResetsTheCutAndAStoredNegativeSizeReadsAsZero) {
  int changes = 0;
  TacHintTemplates templates(nullptr);
  templates.OwnerChanged = [&changes] { ++changes; };
  // Add creates a template in the collection; SetImage on its default image then raises exactly
  // one notification.
  TacHintTemplate* t = templates.Add();
  TacHintImage* image = t->ImageDefault();
  image->SetImage(HintPicture(40, 30, 0xFF102030).get());
  EXPECT_EQ(changes, 1);
  // The 40 by 30 picture resets both the borders and the client margins to 19 left and right and
  // 14 top and bottom, which is (40 - 1) / 2 and (30 - 1) / 2 in whole numbers.
  for (TacBordersSizes* sizes : {image->BordersWidths(), image->ClientMargins()}) {
    EXPECT_EQ(sizes->Left(), 19);
    EXPECT_EQ(sizes->Right(), 19);
    EXPECT_EQ(sizes->Top(), 14);
    EXPECT_EQ(sizes->Bottom(), 14);
  }
  // SetValues takes left, top, right, bottom and notifies once per side: 1 + 4 = 5. The stored -4
  // reads as 0 through Left() but is saved as -4.
  image->BordersWidths()->SetValues(-4, 3, 2, 1);
  EXPECT_EQ(changes, 5);  // one notification a side
  EXPECT_EQ(image->BordersWidths()->Left(), 0);
  const std::string data = SaveHintTemplate(*t);
  // The record starts after the 18-byte header and the font name whose length is stored at 14; its
  // borders are written top, left, right.
  const std::size_t record = 18 + static_cast<std::size_t>(HintFileInt(data, 14));
  EXPECT_EQ(HintFileInt(data, record + 5), 3);    // Top
  EXPECT_EQ(HintFileInt(data, record + 9), -4);   // Left, as stored
  EXPECT_EQ(HintFileInt(data, record + 13), 2);   // Right
}

TEST(HintTemplates, CornerPicturesTravelInTheFileAndAPngKeepsItsData) {
  TacHintTemplates templates(nullptr);
  TacHintTemplate* t = templates.Add();
  // Four pictures of different sizes and colours, one of them half transparent, keep each image's
  // pixels apart. Any corner picture makes SingleImageUsed false.
  t->ImageDefault()->SetImage(HintPicture(9, 9, 0xFF0000FF).get());
  t->Img_LeftBottom()->SetImage(HintPicture(9, 7, 0x80808080).get());
  t->Img_RightTop()->SetImage(HintPicture(5, 9, 0xFFFFFFFF).get());
  t->Img_RightBottom()->SetImage(HintPicture(5, 5, 0xFF00FF00).get());
  t->Img_RightTop()->SetOffsetHorz(3);
  EXPECT_FALSE(t->SingleImageUsed());

  // Saving and loading in the same collection adds a second template, and all four images must
  // come back pixel for pixel.
  TacHintTemplate* loaded = LoadHintTemplate(templates, SaveHintTemplate(*t));
  ASSERT_NE(loaded, nullptr);
  for (std::int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(HintPixels(*loaded->Images(i)->Image()), HintPixels(*t->Images(i)->Image())) << i;

  // A picture read as a PNG file keeps the file and reloads from it.
  TacHintImageRecord record = t->ImageDefault()->SaveToRecord();
  // The PNG comes from the test executable's resource ACHINT #10. The record copied from the
  // default image keeps its other values and swaps only the picture.
  TResourceStream png(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)), u"ACHINT", u"#10");
  record.IsPng = true;
  record.Picture.assign(reinterpret_cast<const char*>(png.Memory()), static_cast<std::size_t>(png.Size()));
  TacHintImage* image = loaded->Img_RightTop();
  image->LoadFromRecord(record);
  EXPECT_EQ(image->ImageWidth(), 27);
  EXPECT_EQ(image->ImageData(), record.Picture);
  // Clearing the picture and calling StreamChanged rebuilds it from the kept PNG data, still 27
  // wide, and saving still marks it as a PNG.
  image->Image()->Assign(nullptr);
  image->StreamChanged();
  EXPECT_EQ(image->ImageWidth(), 27);
  EXPECT_EQ(image->SaveToRecord().IsPng, true);
}

TEST(HintTemplates, DamagedDataShowsUnknownFileFormatAndAddsNothing) {
  // While `guard` lives, message dialogs go to the recorder and none is shown.
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  TacHintTemplates templates(nullptr);
  TacHintTemplateFile file;
  file.FontName = "Arial";
  TacHintImageRecord image;
  image.IsPng = true;
  image.Picture = "\x89PNG but nothing after";
  file.Images.push_back(image);
  // A too-short start, a wrong magic, and a whole file whose PNG picture cannot be decoded each
  // fail and add no template.
  for (const std::string& data : {std::string("ASh"), std::string("BShh1"), WriteHintTemplateFile(file)}) {
    EXPECT_EQ(LoadHintTemplate(templates, data), nullptr);
    EXPECT_EQ(templates.Count(), 0);
  }
  // One "Unknown file format" dialog per failed load, three in all.
  ASSERT_EQ(dialogs.Requests.size(), 3u);
  for (const TMessageDlgRequest& request : dialogs.Requests) EXPECT_EQ(request.Message, u"Unknown file format");
}

}  // namespace

namespace {

// Counts the places where `what` occurs, searching again one character past each hit, so
// overlapping matches count too.
std::size_t HintTextCount(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(HintTemplates, TemplatesTravelInStoredDescriptionsWithTheirPictureFileAsImgData) {
  // Hints with no owner. MaxWidth 200 and the two templates below are what the stream must carry.
  TsAlphaHints hints(nullptr);
  hints.SetTag(SkinExclusionTag);  // read back, it must not take over the program's hints
  hints.MaxWidth = 200;
  TacHintTemplate* withFile = hints.Templates()->Add();
  withFile->Name = u"Blue";
  withFile->HintAlign = haVertCenter;
  TacHintImageRecord record = withFile->ImageDefault()->SaveToRecord();
  TResourceStream png(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)), u"ACHINT", u"#10");
  record.IsPng = true;
  record.Picture.assign(reinterpret_cast<const char*>(png.Memory()), static_cast<std::size_t>(png.Size()));
  withFile->ImageDefault()->LoadFromRecord(record);
  // The vertical offset, the shadow sizes and the draw mode at index 4 (read back through
  // Center()) differ from the defaults, so their round trip is checked.
  withFile->ImageDefault()->SetOffsetVert(-2);
  withFile->ImageDefault()->ShadowSizes()->SetValues(1, 2, 3, 4);
  withFile->ImageDefault()->BorderDrawModes()->SetByIndex(4, dmRepeat);
  TacHintTemplate* drawn = hints.Templates()->Add();
  drawn->ImageDefault()->SetImage(HintPicture(9, 7, 0x80402010).get());

  // Writing leaves the stream at its end, so its position goes back to 0 before the text
  // conversion and again before reading.
  TMemoryStream binary;
  TWriter(binary).WriteRootComponent(&hints);
  binary.SetPosition(0);
  TMemoryStream textStream;
  ObjectBinaryToText(binary, textStream);
  // Two templates of four images each give the 8 ImgData entries counted below.
  const std::string text(reinterpret_cast<const char*>(textStream.Memory()), static_cast<std::size_t>(textStream.Size()));
  // Every image writes its data, empty or not; only the drawn picture goes as a picture.
  EXPECT_EQ(HintTextCount(text, "ImgData = {"), 8u) << text;
  EXPECT_EQ(HintTextCount(text, ".Image.Data = {"), 1u) << text;
  EXPECT_EQ(HintTextCount(text, "MaxWidth = 200"), 1u);

  // A fresh TsAlphaHints reads the binary form. MaxWidth, both templates, the name, alignment, PNG
  // data, offset, sizes and draw mode must come back.
  TsAlphaHints read(nullptr);
  binary.SetPosition(0);
  TReader(binary).ReadRootComponent(&read);
  EXPECT_EQ(read.MaxWidth, 200);
  ASSERT_EQ(read.Templates()->Count(), 2);
  const TacHintTemplate* back = read.Templates()->Items(0);
  EXPECT_EQ(back->Name, u"Blue");
  EXPECT_EQ(back->HintAlign, haVertCenter);
  const TacHintImage* image = back->ImageDefault();
  EXPECT_EQ(image->ImageData(), record.Picture);
  EXPECT_EQ(image->OffsetVert(), -2);
  EXPECT_EQ(image->ShadowSizes()->Stored(), withFile->ImageDefault()->ShadowSizes()->Stored());
  EXPECT_EQ(image->ClientMargins()->Stored(), withFile->ImageDefault()->ClientMargins()->Stored());
  EXPECT_EQ(image->BorderDrawModes()->Center(), dmRepeat);
  // The picture comes back from the data when it is asked for.
  back->ImageDefault()->StreamChanged();
  // `image` is that same default image, so its width 27 now comes from the PNG data.
  EXPECT_EQ(image->ImageWidth(), 27);
  // The drawn template has no file data, so its 9 by 7 picture comes back from the stored picture
  // with the same pixels and borders.
  const TacHintImage* drawnBack = read.Templates()->Items(1)->ImageDefault();
  ASSERT_EQ(drawnBack->ImageWidth(), 9);
  EXPECT_EQ(HintPixels(*drawnBack->Image()), HintPixels(*drawn->ImageDefault()->Image()));
  EXPECT_EQ(drawnBack->BordersWidths()->Stored(), drawn->ImageDefault()->BordersWidths()->Stored());
}

}  // namespace
