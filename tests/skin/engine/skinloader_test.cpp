// Loading skins over the data: the maker's skins from their folders, packed files and stored
// data against their manifests at every display scale, the element value forms, the maker's
// damaged options, a failed load leaving the previous skin whole, and seeded mutations.
#include "skin/engine/skinloader.h"

#include <gtest/gtest.h>

#include <random>

#include "base/codepages.h"
#include "base/exceptions.h"
#include "base/zlib_errors.h"
#include "skin/engine/skinconvertor.h"
#include "skin/graphics/pixelops.h"
#include "skin_fixture.h"
#include "skin_manifest.h"

namespace {

std::string SkinsDir() { return std::string(VELMORA_TEST_SKINS) + "/"; }
// Reads a file's bytes and decodes them as ANSI text.
String FileText(const std::string& path) {
  const Bytes data = ReadFileBytes(path);
  return AnsiToString(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Loaded once and kept for the process. Each load is given its address.
const TPixelBuffer& BlurTemplate() {
  static const TPixelBuffer blur = LoadBmp24(LibraryPictureFile("BLUR5.bmp"));
  return blur;
}

// One skin loaded the way the manager does: options from the folder's file, or from the
// container's member, with the folder or the container as picture source.
struct TLoad {
  // Container owns the parsed packed file and Options the text. Both must outlive the load,
  // because Input refers to them.
  std::unique_ptr<TacSkinConvertor> Container;
  std::unique_ptr<TacSkinOptionsText> Options;
  TacSkinBuildInput Input;
  std::vector<double> VersionsChecked;

  // Folder source: Options.dat is read as text, and pictures are taken from the folder path with a
  // trailing slash.
  static TLoad Folder(const std::string& folder) {
    TLoad l;
    l.Options = std::make_unique<TacSkinOptionsText>(FileText(folder + "/Options.dat"));
    l.Input.Pictures.SkinPath = Native(folder + "/");
    return l;
  }
  // Packed source: the container is parsed and the options come from its member. If there is no
  // member, Options stays null.
  static TLoad Packed(const Bytes& data, const std::string& folder) {
    TLoad l;
    l.Container = std::make_unique<TacSkinConvertor>();
    l.Container->PackedData = std::make_unique<TBytesStream>(data);
    ParsePackedSkin(*l.Container);
    if (l.Container->Options) {
      TMemoryStream& o = *l.Container->Options;
      l.Options = std::make_unique<TacSkinOptionsText>(
          AnsiToString(std::string_view(reinterpret_cast<const char*>(o.Memory()), static_cast<std::size_t>(o.Size()))));
    }
    l.Input.Pictures.SkinPath = Native(folder);
    l.Input.Pictures.Container = l.Container.get();
    return l;
  }
  // Sets the options, the blur template and the version recorder just before loading. The pointers
  // and the captured this then refer to this object, not to the one Folder or Packed built and
  // returned.
  void Into(TacSkinContent& skin) {
    Input.Options = Options.get();
    Input.BlurTemplate = &BlurTemplate();
    Input.CheckVersion = [this](double v) { VersionsChecked.push_back(v); };
    LoadSkinInto(skin, Input);
  }
};

// For two skins, four scales and two sources, each of the 16 loads is compared with the skin's
// manifest.
TEST(SkinLoader, TheMakersSkinsEqualTheirManifestsFromEverySource) {
  for (const std::string skinName : {"Flat", "Counter"}) {
    const TJson manifest = ReadManifest(skinName);
    const Bytes packed = ReadFileBytes(SkinsDir() + skinName + ".asz");
    for (int step = 0; step < 4; ++step) {
      static constexpr int Percents[] = {100, 125, 150, 200};
      for (int source = 0; source < 2; ++source) {
        SCOPED_TRACE(skinName + (source == 0 ? " folder at " : " packed at ") + std::to_string(Percents[step]));
        TTestSkin skin;
        // Scale is the step index: 0 to 3 for 100, 125, 150 and 200 %.
        skin.Scale = step;
        TLoad load = source == 0 ? TLoad::Folder(SkinsDir() + skinName) : TLoad::Packed(packed, SkinsDir());
        load.Input.Settings.FrameWidth = 4;
        load.Into(skin);
        const std::vector<std::string> diff = ManifestDifferences(skin, manifest, Percents[step]);
        EXPECT_TRUE(diff.empty()) << diff.size() << " differences:\n" << Joined(diff);
        // The version check must run exactly once, with the loaded skin's version.
        EXPECT_EQ(load.VersionsChecked, std::vector<double>{skin.CommonSkinData.Version});
      }
    }
  }
}

TEST(SkinLoader, PicturesAreTheFilesPixels) {
  TTestSkin skin;
  TLoad::Packed(ReadFileBytes(SkinsDir() + "Counter.asz"), SkinsDir()).Into(skin);
  // The master bitmap: opaque but for the key colour.
  TPixelBuffer master = LoadBmp24(TestSkinFile("Counter", "MASTER.BMP"));
  // The file's pixels of the key colour 0xFF00FF get their top byte cleared. All other pixels keep
  // the file's value.
  for (std::int32_t y = 0; y < master.Height(); ++y)
    for (std::int32_t x = 0; x < master.Width(); ++x)
      if ((master.Pixel(x, y) & 0xFFFFFF) == 0xFF00FF) master.Pixel(x, y) &= 0xFFFFFF;
  EXPECT_TRUE(skin.MasterBitmap.Pixels() == master.Pixels());
  // A PNG picture, premultiplied; a BMP texture, opaque.
  for (const TacExtFileData& f : skin.ExtArray) {
    if (f.FileName == u"COMBO.PNG") {
      TPixelBuffer png = LoadPng(TestSkinFile("Counter", "COMBO.PNG"));
      // The loaded PNG must equal the file's pixels after premultiplying, while the BMP texture is
      // compared as it is.
      PremultiplyBitmap(png.View());
      EXPECT_TRUE(f.Bmp->Pixels() == png.Pixels());
    }
    if (f.FileName == u"PAPER.BMP") {
      EXPECT_TRUE(f.Bmp->Pixels() == LoadBmp24(TestSkinFile("Counter", "PAPER.BMP")).Pixels());
    }
  }
  std::vector<String> names;
  for (const TacExtFileData& f : skin.ExtArray) names.push_back(f.FileName);
  EXPECT_NE(std::find(names.begin(), names.end(), u"LINEN.JPG"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), u"PAPER.BMP"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), u"COMBO.PNG"), names.end());
}

TEST(SkinLoader, ElementValueForms) {
  TTestSkin skin;
  // The value forms are "@" glyphs, "^" frames with image and row counts, "!" suffix parts and "~"
  // textures. A plain file name or number makes no element.
  TacSkinOptionsText options(
      u"[GLOBALINFO]\n"
      u"GLYPH=@0010,0020,0110,0060,3,1\n"
      u"FRAME=^0000,0000,0090,0060,0000,0000,0000,0000,3,1,0,0\n"
      u"WIDE=^0000,0000,0090,0060,0000,0000,0000,0000,3,1,0,5!x!y!2\n"
      u"TILE=~0001,0002,0003,0004,07\n"
      u"NOFRAMES=^0000,0000,0090,0060,0000,0000,0000,0000,0,0,0,0\n"
      u"PICTURE=grip.png\n"
      u"COLOUR=12345\n");
  TacSkinBuildInput input;
  input.Options = &options;
  BuildSkin(skin, input);
  auto element = [&](StringView name) -> const TsMaskData& {
    const std::int32_t i = skin.GetMaskIndex(u"GLOBALINFO", name);
    EXPECT_GE(i, 0) << StringToUtf8(name);
    return skin.ma.at(static_cast<std::size_t>(std::max(i, 0)));
  };
  const TsMaskData& glyph = element(u"GLYPH");
  EXPECT_EQ(glyph.R, Rect(10, 20, 110, 60));
  EXPECT_EQ(glyph.ImgType, itisaGlyph);
  EXPECT_EQ(glyph.ImageCount, 3);
  // Worked example: 100 pixels over 3 images gives 100 div 3 = 33. The 40-pixel height split in
  // two rows gives 20.
  EXPECT_EQ(glyph.Width, 33);
  EXPECT_EQ(glyph.Height, 20);  // two rows
  const TsMaskData& frame = element(u"FRAME");
  EXPECT_EQ(frame.WL, 10);  // a third of a 30-pixel frame
  EXPECT_EQ(frame.WR, 10);
  EXPECT_EQ(frame.WT, 10);  // a third of a 30-pixel row
  EXPECT_EQ(frame.WB, 10);
  const TsMaskData& wide = element(u"WIDE");
  EXPECT_EQ(wide.WL, 5);  // the border width on every side
  EXPECT_EQ(wide.ImgType, itisaGlyph);  // part 4 of the value
  const TsMaskData& tile = element(u"TILE");
  EXPECT_EQ(tile.ImgType, itisaTexture);
  // The last part of the "~" value, 07, is the draw mode.
  EXPECT_EQ(tile.DrawMode, 7);
  EXPECT_EQ(tile.MaskType, 0);  // the value is shorter than 25 characters
  EXPECT_EQ(tile.R, Rect(1, 2, 3, 4));
  const TsMaskData& none = element(u"NOFRAMES");
  EXPECT_EQ(none.ImageCount, 1);  // no frames: one, never a division by zero
  EXPECT_EQ(none.WL, 90);  // 90 div max(1, 0 * 3)
  EXPECT_EQ(none.WT, 20);
  EXPECT_EQ(skin.GetMaskIndex(u"GLOBALINFO", u"PICTURE"), -1);  // PNG files need the "!" form
  EXPECT_EQ(skin.GetMaskIndex(u"GLOBALINFO", u"COLOUR"), -1);
}

TEST(SkinLoader, ScaledVariantsOfPicturesAndLowerCaseMasterBitmaps) {
  // A packed skin whose master bitmap is named in lower case finds none; "PATTERN*150" replaces
  // "PATTERN" at 150 % under its own name.
  const Bytes packed = ReadFileBytes(SkinsDir() + "Counter.asz");
  // Parsed once and shared by both steps, as the container the pictures are looked up in.
  TacSkinConvertor probe;
  probe.PackedData = std::make_unique<TBytesStream>(packed);
  ParsePackedSkin(probe);
  ASSERT_NE(probe.FindFile(u"GRIP.PNG"), nullptr);
  // Step 0 is 100 % and step 2 is 150 %.
  for (int step : {0, 2}) {
    TTestSkin skin;
    skin.Scale = step;
    TacSkinOptionsText options(
        u"[GLOBALINFO]\nVERSION=10\nMASTERBITMAP=master.bmp\n[PANEL]\nPATTERN=!GRIP.PNG!1!0!1\n"
        u"PATTERN*150=!GRIP200.PNG!1!0!1\n");
    TacSkinBuildInput input;
    input.Options = &options;
    input.Pictures.Container = &probe;
    BuildSkin(skin, input);
    EXPECT_TRUE(skin.MasterBitmap.Empty());
    std::vector<String> names;
    for (const TsMaskData& e : skin.ma)
      if (e.ClassName == u"PANEL") names.push_back(e.PropertyName);
    // Only one of the two pattern names is kept at each scale.
    EXPECT_EQ(names, std::vector<String>{step == 0 ? u"PATTERN" : u"PATTERN*150"});
    ASSERT_EQ(skin.ExtArray.size(), 1u);
    EXPECT_EQ(skin.ExtArray[0].FileName, step == 0 ? u"GRIP.PNG" : u"GRIP200.PNG");
  }
}

TEST(SkinLoader, TheMakersDamagedOptions) {
  struct TCase {
    const char* Folder;
    bool Fails;
  };
  // The first five cases are expected to throw; the other four load despite their damage.
  static constexpr TCase Cases[] = {
      {"at_number", true},       {"at_number_missing", true}, {"caret_number", true},
      {"tilde_number", true},    {"gradient_last_character", true}, {"parent_self", false},
      {"parent_mutual", false},  {"huge_values", false},      {"missing_master", false},
  };
  const TJson manifest = ReadManifest("Flat");
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Folder);
    TTestSkin skin;
    // Flat is loaded into the same skin first, so a failure can be checked against Flat's
    // manifest.
    TLoad::Folder(SkinsDir() + "Flat").Into(skin);
    TLoad load = TLoad::Folder(SkinsDir() + "damaged/options/" + c.Folder);
    if (c.Fails) {
      EXPECT_THROW(load.Into(skin), Exception);
      // The skin in use is the previous one, whole.
      const std::vector<std::string> diff = ManifestDifferences(skin, manifest, 100);
      EXPECT_TRUE(diff.empty()) << Joined(diff);
    } else {
      EXPECT_NO_THROW(load.Into(skin));
      EXPECT_EQ(skin.GetSkinIndex(u"FORMTITLE"), -1);  // the damaged skin replaced Flat
    }
  }
}

TEST(SkinLoader, AFailedLoadLeavesThePreviousSkinWhole) {
  const TJson manifest = ReadManifest("Flat");
  TTestSkin skin;
  TLoad::Folder(SkinsDir() + "Flat").Into(skin);
  // The last element's picture address. Each failed load below must leave the same pointer there.
  const TPixelBuffer* lastPicture = skin.ma.empty() ? nullptr : skin.ma.back().Bmp.get();
  // A non-digit in an "@" value, a gradient list ending in "!", and a "~" value with only three
  // numbers: each is expected to throw.
  static const StringView Broken[] = {
      u"[GLOBALINFO]\n[A]\nX=@00x1,0002,0003,0004,1,0\n",
      u"[GLOBALINFO]\n[A]\nGRADIENTDATA=1;2;3;4;5;6;!\n",
      u"[GLOBALINFO]\n[A]\nX=~0001,0002,0003\n",
  };
  for (StringView text : Broken) {
    TacSkinOptionsText options(text);
    TacSkinBuildInput input;
    input.Options = &options;
    EXPECT_THROW(LoadSkinInto(skin, input), Exception) << StringToUtf8(text);
    const std::vector<std::string> diff = ManifestDifferences(skin, manifest, 100);
    EXPECT_TRUE(diff.empty()) << Joined(diff);
  }
  EXPECT_EQ(skin.ma.empty() ? nullptr : skin.ma.back().Bmp.get(), lastPicture);
}

TEST(SkinLoader, MutatedContainersAndOptionsNeverCrash) {
  const Bytes original = ReadFileBytes(SkinsDir() + "Flat.asz");
  const std::string text = [] {
    const Bytes b = ReadFileBytes(SkinsDir() + "Flat/Options.dat");
    return std::string(b.begin(), b.end());
  }();
  // Silences error reports during the mutated loads. It is reset to null at the end.
  SkinErrorRoutine() = [](const String&) {};
  // A fixed seed, so every run makes the same 4000 mutations.
  std::mt19937 random(4646);
  int loaded = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    TTestSkin skin;
    // Cycles the scale through 0 to 3.
    skin.Scale = round % 4;
    try {
      // Even rounds mutate the packed bytes, and odd rounds the options text.
      if (round % 2 == 0) {
        Bytes data = original;
        // Rounds where round % 6 == 0 edit anywhere in the file; other even rounds edit only the
        // first 96 bytes. Each round makes 1 to 4 edits. One edit in five cuts the data at that
        // point, and the rest overwrite a byte.
        const std::size_t span = round % 6 == 0 ? data.size() : std::min<std::size_t>(data.size(), 96);
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !data.empty(); --edits) {
          const std::size_t at = random() % std::min(span, data.size());
          if (random() % 5 == 0) data.resize(at);
          else data[at] = static_cast<Byte>(random());
        }
        TLoad::Packed(data, SkinsDir()).Into(skin);
      } else {
        std::string mutated = text;
        // sizeof minus 1 leaves out the string's terminating null.
        static constexpr char Alphabet[] = "0123456789-!@^~*[]=;,.\n\r ABCPZ";
        // Each round makes 1 to 8 edits: replace a character, insert one, or erase 1 to 8
        // characters.
        for (int edits = 1 + static_cast<int>(random() % 8); edits > 0; --edits) {
          const std::size_t at = random() % mutated.size();
          switch (random() % 3) {
            case 0: mutated[at] = Alphabet[random() % (sizeof(Alphabet) - 1)]; break;
            case 1: mutated.insert(at, 1, Alphabet[random() % (sizeof(Alphabet) - 1)]); break;
            default: mutated.erase(at, 1 + random() % 8); break;
          }
        }
        TacSkinOptionsText options(AsciiToString(mutated));
        TacSkinBuildInput input;
        input.Options = &options;
        input.BlurTemplate = &BlurTemplate();
        LoadSkinInto(skin, input);
      }
      // A load counts as loaded when it throws no Exception.
      ++loaded;
    } catch (const Exception&) {
      ++refused;
    }
  }
  SkinErrorRoutine() = nullptr;
  // Both outcomes must occur, so the mutations are neither all harmless nor all refused.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
