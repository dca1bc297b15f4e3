// Reading the image elements of a skin's options. A value's first character says what it
// declares and fixed character positions carry its numbers; the pictures it names are decoded
// once per load and shared through ExtArray.
#include "skin/engine/skinmasks.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/bmpformat.h"
#include "base/exceptions.h"
#include "base/files.h"
#include "base/jpeg_codec.h"
#include "base/numbers.h"
#include "base/pngdecoder.h"
#include "base/streams.h"
#include "base/strutils.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinconvertor.h"
#include "skin/engine/skinoptionsfile.h"
#include "skin/graphics/pixelops.h"

namespace {

// The number at the 1-based character positions first..last; a missing or short field is as
// invalid as one that is not a number.
std::int32_t NumberAt(const String& value, std::size_t first, std::size_t last) {
  // Positions are 1-based and inclusive: NumberAt(v, 2, 5) reads characters 2 to 5, so "^0012,..."
  // gives 12. A start past the end yields an empty text and a value that ends early yields a
  // shorter one; both raise EConvertError before StrToInt, which raises on non-digits.
  const std::size_t length = last - first + 1;
  const String text = first - 1 < value.size() ? value.substr(first - 1, length) : String();
  if (text.size() != length) throw EConvertError(u"'" + text + u"' is not a valid integer value");
  return StrToInt(text);
}

// Four four-character fields at 2-5, 7-10, 12-15 and 17-20, with one separator between them,
// become Rect's four arguments in order: "^0000,0000,0120,0040" gives Rect(0, 0, 120, 40).
TRect RectAt(const String& value) {
  return Rect(NumberAt(value, 2, 5), NumberAt(value, 7, 10), NumberAt(value, 12, 15),
              NumberAt(value, 17, 20));
}

// The pieces between separators, runs of separators counting as one.
std::vector<StringView> Parts(StringView value, Char separator) {
  // The last piece ends at the text's end, and empty pieces are dropped: "A!!B!" split on '!'
  // gives A and B, and an empty value gives no parts. For a value starting with the separator,
  // part 1 is the text after that character.
  std::vector<StringView> parts;
  std::size_t at = 0;
  while (at <= value.size()) {
    std::size_t end = value.find(separator, at);
    if (end == StringView::npos) end = value.size();
    if (end > at) parts.push_back(value.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// Part n (from 1) as a number; missing or not a number reads 0.
std::int32_t PartNumber(const std::vector<StringView>& parts, std::size_t n) {
  // Parts are numbered from 1, as the skin's fields are counted.
  int value = 0;
  return n <= parts.size() && TryStrToInt(parts[n - 1], value) ? value : 0;
}
String PartText(const std::vector<StringView>& parts, std::size_t n) {
  return n <= parts.size() ? String(parts[n - 1]) : String();
}

// Out-of-range types are pulled to the nearest end: 7 becomes 4 and -2 becomes 0.
TacImgType ImgTypeOf(std::int32_t value) { return static_cast<TacImgType>(std::clamp(value, 0, 4)); }

// Margins and widths come from the skin: kept where a 16-bit field and the painters' loops can
// take them.
std::int16_t Small(std::int32_t value) { return static_cast<std::int16_t>(std::clamp(value, 0, 0x7FFF)); }

// The width is divided by three times ImageCount and the height by three times MaskType plus
// three. For example, width 90 with ImageCount 3 gives 10, and height 40 with MaskType 1 gives 40
// / 6 = 6. max(1, ...) keeps a zero count from dividing by zero.
void ProportionalMargins(TsMaskData& e) {
  const std::int32_t width = e.R.Right - e.R.Left, height = e.R.Bottom - e.R.Top;
  e.WL = e.WR = Small(width / std::max(1, e.ImageCount * 3));
  e.WT = e.WB = Small(height / std::max(1, e.MaskType * 3 + 3));
}

// The whole member is copied, whatever its read position.
Bytes MemberBytes(TMemoryStream& member) {
  return Bytes(member.Memory(), member.Memory() + member.Size());
}

// A missing file returns false with data untouched. Otherwise the file is opened for reading while
// other readers may still read it.
bool ReadWholeFile(const String& fileName, Bytes& data) {
  if (!FileExists(fileName)) return false;
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  data.resize(static_cast<std::size_t>(file.Size()));
  file.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  return true;
}

// The reader keeps references to the skin and the source, so it lives only within one loading
// call. Pictures to premultiply gather between LoadExternalImage and PremultiplyPictures.
class TMaskReader {
 public:
  TMaskReader(TacSkinContent& skin, const TacSkinPictureSource& source) : FSkin(skin), FSource(source) {}

  // A file of the skin folder, or the name itself when it holds a drive.
  String FolderFile(const String& name) const {
    // Any colon counts as a drive: "C:\P.BMP" is used as it stands, while "P.BMP" gets the
    // source's SkinPath in front.
    return name.find(u':') != String::npos ? name : FSource.SkinPath + name;
  }

  // Names compare exactly as cached, so a picture is found only under the spelling it was stored
  // with; the callers here pass uppercased values.
  std::shared_ptr<TPixelBuffer> FindExternalImage(StringView name) const {
    for (const TacExtFileData& d : FSkin.ExtArray)
      if (d.FileName == name) return d.Bmp;
    return nullptr;
  }

  // Nil when there is no such file; a picture is cached however it decodes.
  std::shared_ptr<TPixelBuffer> LoadExternalImage(const String& name, const Bytes* data) {
    // Missing files are not cached, so a later element naming them tries again. PNG pictures are
    // queued only for a skin version above 7.45 and no positive brightness, which is why
    // LoadAllMasks reads the version before declaring anything.
    Bytes fromFile;
    if (data == nullptr) {
      if (!ReadWholeFile(FolderFile(name), fromFile)) return nullptr;
      data = &fromFile;
    }
    const String upper = UpperCase(name);
    auto picture = std::make_shared<TPixelBuffer>(DecodeSkinPicture(upper, *data));
    if (upper.find(u".PNG") != String::npos && FSkin.CommonSkinData.Version > 7.45 && FSource.Brightness <= 0)
      FToPremultiply.push_back(picture);
    FSkin.ExtArray.push_back(TacExtFileData{picture, name, 0});
    return picture;
  }

  // PNG pictures are premultiplied once the elements cut from them are declared: premultiplying
  // turns the key colour 0xFF00FF into 0xFE00FE, and the corner types look for the key colour.
  void PremultiplyPictures() {
    // The queue is emptied afterwards, so a second call leaves the same pictures alone.
    for (const auto& picture : FToPremultiply) PremultiplyBitmap(picture->View());
    FToPremultiply.clear();
  }

  // The picture of a "~" or "!" element or a file texture: cached, from the folder, or the
  // packed member of that name.
  std::shared_ptr<TPixelBuffer> Picture(const String& name) {
    // The cache is tried first. Without a packed container the picture comes from the skin folder;
    // with one, only the member under the uppercased name is tried, and a missing member is not
    // cached.
    if (auto found = FindExternalImage(name)) return found;
    if (FSource.Container == nullptr) return LoadExternalImage(name, nullptr);
    TMemoryStream* member = FSource.Container->FindFile(UpperCase(name));
    if (member == nullptr) return nullptr;
    const Bytes bytes = MemberBytes(*member);
    return LoadExternalImage(name, &bytes);
  }

  // An empty name or a missing member or file leaves MasterBitmap as it was. The picture format
  // comes from the name's extension.
  void LoadMaster(const String& name) {
    if (name.empty()) return;
    Bytes data;
    if (FSource.Container != nullptr) {
      TMemoryStream* member = FSource.Container->FindFile(name);  // compared as written
      if (member == nullptr) return;
      data = MemberBytes(*member);
    } else if (!ReadWholeFile(FolderFile(name), data)) {
      return;
    }
    FSkin.MasterBitmap = DecodeSkinPicture(UpperCase(name), data);
  }

  // The element a value declares, appended; -1 when it declares none.
  std::int32_t Declare(std::int32_t skinIndex, const String& section, const String& key, const String& value) {
    // The first character selects the form. '@' glyphs and '^' bordered elements read fixed
    // positions, '~' textures read fixed positions plus a '~'-separated picture name, and '!'
    // elements read '!'-separated fields naming their own picture. Any other value naming a JPG or
    // BMP becomes a texture of that whole file. The callers uppercase every value first.
    const Char kind = value.empty() ? u'\0' : value[0];
    if (kind == u'@') {
      return FSkin.MakeNewItem(skinIndex, key, section, itisaGlyph, RectAt(value), NumberAt(value, 22, 22), 0,
                               NumberAt(value, 24, 24));
    }
    if (kind == u'^') {
      // The image type is the fourth '!'-separated part of the whole value; with no '!' in it that
      // part is missing and the type is 0.
      const std::int32_t i = FSkin.MakeNewItem(skinIndex, key, section, ImgTypeOf(PartNumber(Parts(value, u'!'), 4)),
                                               RectAt(value), NumberAt(value, 42, 42), NumberAt(value, 46, 46),
                                               NumberAt(value, 44, 44));
      TsMaskData& e = FSkin.ma[i];
      e.WL = Small(NumberAt(value, 22, 25));
      e.WT = Small(NumberAt(value, 27, 30));
      e.WR = Small(NumberAt(value, 32, 35));
      e.WB = Small(NumberAt(value, 37, 40));
      e.BorderWidth = Small(NumberAt(value, 48, 48));
      // Margins that are all zero fall back to the border width on every side, so a border width
      // of 3 gives 3 each. With that zero too, the margins are proportional.
      if (e.WL + e.WT + e.WR + e.WB == 0) {
        if (e.BorderWidth != 0) e.WL = e.WT = e.WR = e.WB = e.BorderWidth;
        else ProportionalMargins(e);
      }
      return i;
    }
    if (kind == u'~') {
      const TRect r = RectAt(value);
      const std::int32_t drawMode = NumberAt(value, 22, 23);
      // The mask type is read only when the value reaches position 25. The element has a picture
      // of its own only when the value is longer than 26 characters; it is named by the seventh
      // piece after the leading '~' and stays nil when not found.
      const std::int32_t maskType = value.size() >= 25 ? NumberAt(value, 25, 25) : 0;
      std::shared_ptr<TPixelBuffer> own;
      if (value.size() > 26) own = Picture(PartText(Parts(value, u'~'), 7));
      const std::int32_t i = FSkin.MakeNewItem(skinIndex, key, section, itisaTexture, r, 1, drawMode, maskType);
      FSkin.ma[i].Bmp = std::move(own);
      return i;
    }
    if (kind == u'!') {
      const std::vector<StringView> parts = Parts(value, u'!');
      // The leading '!' acts as a separator, so part 1 is the picture's file name; a missing or
      // empty picture declares nothing.
      std::shared_ptr<TPixelBuffer> own = Picture(PartText(parts, 1));
      if (!own || own->Width() <= 0) return -1;
      const std::int32_t i = FSkin.MakeNewItem(
          skinIndex, key, section, ImgTypeOf(PartNumber(parts, 4)), Rect(0, 0, own->Width(), own->Height()),
          PartNumber(parts, 2), parts.size() >= 9 ? PartNumber(parts, 9) : 0, PartNumber(parts, 3));
      TsMaskData& e = FSkin.ma[i];
      e.Bmp = std::move(own);
      // Five or more parts give explicit margins from parts 5 to 8, absent ones reading 0; fewer
      // give proportional margins. The rectangle spans the whole picture.
      if (parts.size() >= 5) {
        e.WL = Small(PartNumber(parts, 5));
        e.WT = Small(PartNumber(parts, 6));
        e.WR = Small(PartNumber(parts, 7));
        e.WB = Small(PartNumber(parts, 8));
      } else {
        ProportionalMargins(e);
      }
      return i;
    }
    // The extension may stand anywhere in the value, and the whole value is used as the file name.
    if (value.find(u".JPG") != String::npos || value.find(u".BMP") != String::npos) {
      std::shared_ptr<TPixelBuffer> own = Picture(value);
      if (!own || own->Width() <= 0) return -1;
      const std::int32_t i = FSkin.MakeNewItem(skinIndex, key, section, itisaTexture,
                                               Rect(0, 0, own->Width(), own->Height()), 1, 0, 0);
      FSkin.ma[i].Bmp = std::move(own);
      ProportionalMargins(FSkin.ma[i]);
      return i;
    }
    return -1;
  }

 private:
  TacSkinContent& FSkin;
  const TacSkinPictureSource& FSource;
  std::vector<std::shared_ptr<TPixelBuffer>> FToPremultiply;
};

// True for values naming a JPG or BMP that start with neither '@' nor '~'; such values, like '^'
// and '!' ones, may be replaced by a scale variant.
bool IsFileValue(Char kind, const String& value) {
  return kind != u'@' && kind != u'~' &&
         (value.find(u".JPG") != String::npos || value.find(u".BMP") != String::npos);
}

void DeclareSkinElements(TacSkinContent& skin, const TacSkinOptionsText& options, TMaskReader& reader) {
  // Step 0 means no variant is looked up.
  const std::int32_t step = std::clamp(skin.GetScale(), 0, 3);
  const StringView suffix = ScaleSuffixes[step];
  const std::vector<String>& sections = options.Sections();
  // The huge-button section's index, or -1 without one; a later section of that name wins.
  std::int32_t hugeButton = -1;
  for (std::size_t s = 0; s < sections.size(); ++s)
    if (sections[s] == SectionNames[ssButtonHuge]) hugeButton = static_cast<std::int32_t>(s);
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const String& section = sections[s];
    const auto skinIndex = static_cast<std::int32_t>(s);
    // Only the first MASTERBITMAP key of the global section is skipped, since LoadAllMasks has
    // already read the master; a repeated key is treated as an element value.
    bool masterPassed = false;
    for (const auto& [key, raw] : options.Keys(s)) {
      if (section == GlobalInfoSection && key == u"MASTERBITMAP" && !masterPassed) {
        masterPassed = true;
        continue;
      }
      String value = UpperCase(raw);
      String name = key;
      const Char kind = value.empty() ? u'\0' : value[0];
      // Bordered elements and pictures of their own have variants per display scale.
      if (kind == u'^' || kind == u'!' || IsFileValue(kind, value)) {
        if ((kind == u'^' || kind == u'!') && key.find(u'*') != String::npos) continue;
        // With a step above 0, the key plus the scale's suffix is looked up in the same section,
        // and a non-empty variant replaces the value. A '!' or file variant is declared under the
        // suffixed key name, while a '^' variant keeps the plain key.
        const String* variant = step > 0 ? options.Value(section, key + String(suffix)) : nullptr;
        if (variant != nullptr && !variant->empty()) {
          value = UpperCase(*variant);
          if (kind != u'^') name = key + String(suffix);
        }
      }
      // Declare reads the variant's own first character, which may differ from the base value's.
      const std::int32_t i = reader.Declare(skinIndex, section, name, value);
      if (i < 0) continue;
      TsMaskData& e = skin.ma[i];
      // Corner types are computed only for borders whose final value starts with '^' or '!', and
      // the huge button's BORDERSMASK is fixed at 2. This runs before PremultiplyPictures, while
      // PNG key colours are still intact.
      if (e.ImgType == itisaBorder && !value.empty() && (value[0] == u'^' || value[0] == u'!'))
        e.CornerType = skinIndex == hugeButton && key == u"BORDERSMASK" ? 2 : skin.ComputeCornerType(e);
    }
  }
}

// Bitmaps that the common sections name, found by section and element name only.
void DeclareCommonBitmaps(TacSkinContent& skin, StringView commonSections, TMaskReader& reader) {
  // The common sections come as separate options text. The global section is skipped, and only
  // values naming a BMP are read, from the skin folder by the name as written and never from a
  // container. Each becomes a border element of skin index 0 with an empty rectangle and
  // uppercased key and section, and these pictures bypass the ExtArray cache.
  const TacSkinOptionsText common(commonSections);
  for (std::size_t s = 0; s < common.Sections().size(); ++s) {
    if (common.Sections()[s] == GlobalInfoSection) continue;
    for (const auto& [key, raw] : common.Keys(s)) {
      const String value = UpperCase(raw);
      if (value.find(u".BMP") == String::npos) continue;
      Bytes data;
      if (!ReadWholeFile(reader.FolderFile(raw), data)) continue;
      TPixelBuffer picture = DecodeBmpPicture(data);
      if (picture.Width() <= 0) continue;
      const std::int32_t i = skin.MakeNewItem(0, UpperCase(key), UpperCase(common.Sections()[s]), itisaBorder,
                                              TRect{}, 0, 0, 0);
      skin.ma[i].Bmp = std::make_shared<TPixelBuffer>(std::move(picture));
    }
  }
}

}  // namespace

// The picture is w wide and 2w high: the top square is a frame drawn in the effect's colours and
// the bottom square holds the blur template's rows.
TPixelBuffer BlurMaskPicture(const TacOutEffData& o, const TPixelBuffer& blurTemplate) {
  const std::int32_t w = blurTemplate.Width(), h = w / 2;
  TPixelBuffer out = NewBitmap32(w, 2 * w);
  if (out.Empty()) return out;
  // Red moves from the lowest byte of the TColor to the third and blue the other way, giving a
  // 0x00RRGGBB pixel with alpha 0.
  auto pixel = [](TColor c) {
    return static_cast<std::uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  };
  // Rows above h take ColorT and the rest take ColorB.
  for (std::int32_t y = 0; y < w; ++y)
    for (std::int32_t x = 0; x < w; ++x) out.Pixel(x, y) = pixel(y < h ? o.ColorT : o.ColorB);
  // Triangles (0, 1), (h - 1, h), (0, w - 2) and their mirror: rows widen to the middle.
  for (std::int32_t y = 1; y <= w - 2; ++y) {
    const std::int32_t reach = y <= h ? y - 1 : (w - 2 - y) * (h - 1) / std::max(1, w - 2 - h);
    for (std::int32_t x = 0; x <= reach && x < w; ++x) {
      out.Pixel(x, y) = pixel(o.ColorL);
      out.Pixel(w - 1 - x, y) = pixel(o.ColorR);
    }
  }
  // The template is read with its width as row length; rows beyond its height stay as NewBitmap32
  // made them.
  const TPixels& source = blurTemplate.Pixels();
  for (std::int32_t y = 0; y < std::min(w, blurTemplate.Height()); ++y)
    for (std::int32_t x = 0; x < w; ++x) out.Pixel(x, w + y) = source[static_cast<std::size_t>(y) * w + x];
  return out;
}

// Every pixel except the key colour 0xFF00FF gets full alpha; key pixels keep whatever alpha the
// decoder gave them.
void OpaqueExceptKey(TPixelBuffer& picture) {
  TPixelView view = picture.View();
  for (std::int32_t y = 0; y < view.Height; ++y)
    for (std::int32_t x = 0; x < view.Width; ++x)
      if (std::uint32_t& p = view.Pixel(x, y); (p & 0xFFFFFF) != 0xFF00FF) p |= 0xFF000000u;
}

// A BMP carrying alpha keeps it; one without alpha is made opaque except for its key pixels.
TPixelBuffer DecodeBmpPicture(const Bytes& data) {
  bool hasAlpha = false;
  TPixelBuffer picture = DecodeBmp32(data, hasAlpha);
  if (!hasAlpha) OpaqueExceptKey(picture);
  return picture;
}

// Each row holds three bytes per pixel, rows Stride bytes apart, and the first byte goes to the
// pixel's lowest byte. All but key pixels then become opaque.
TPixelBuffer DecodeJpegPicture(const Bytes& data) {
  const TJpegPixels jpeg = DecodeJpeg(data, false);
  TPixelBuffer out = NewBitmap32(jpeg.Width, jpeg.Height);
  if (out.Empty()) return out;
  for (std::int32_t y = 0; y < jpeg.Height; ++y) {
    const Byte* row = jpeg.Rows.data() + static_cast<std::size_t>(y) * jpeg.Stride;
    for (std::int32_t x = 0; x < jpeg.Width; ++x)
      out.Pixel(x, y) = static_cast<std::uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
  }
  OpaqueExceptKey(out);
  return out;
}

// The format comes from a substring of the uppercased name, checked as BMP, then JPG or JPEG, then
// PNG. So "A.BMP.PNG" decodes as BMP, and a name with none of these yields an empty picture.
TPixelBuffer DecodeSkinPicture(StringView upperName, const Bytes& data) {
  if (upperName.find(u".BMP") != StringView::npos) return DecodeBmpPicture(data);
  if (upperName.find(u".JPG") != StringView::npos || upperName.find(u".JPEG") != StringView::npos)
    return DecodeJpegPicture(data);
  if (upperName.find(u".PNG") == StringView::npos) return TPixelBuffer();
  TBytesStream stream(data);
  TPngDecoder png;
  return png.LoadBitmap32(stream, false);
}

// Earlier elements are freed first. The version is read before anything is declared because
// LoadExternalImage consults it, the master is loaded before the elements cut from it, and PNGs
// are premultiplied only after every element and corner type is declared. Common bitmaps are added
// even without options.
void LoadAllMasks(TacSkinContent& skin, const TacSkinOptionsText* options, StringView commonSections,
                  const TacSkinPictureSource& source) {
  skin.FreeSkinElements();
  TMaskReader reader(skin, source);
  if (options != nullptr) {
    skin.CommonSkinData.Version = ReadSkinVersion(*options);
    if (const String* master = options->Value(GlobalInfoSection, u"MASTERBITMAP")) reader.LoadMaster(*master);
    DeclareSkinElements(skin, *options, reader);
    reader.PremultiplyPictures();
  }
  DeclareCommonBitmaps(skin, commonSections, reader);
}

void MakeOuterEffectMasks(TacSkinContent& skin, const TacSkinOptionsText& options,
                          const TPixelBuffer& blurTemplate) {
  // Entries 0 and 1 are both addressed below.
  if (skin.oe.size() < 2) skin.oe.resize(2);
  const std::vector<String>& sections = options.Sections();
  // skinIndex is the global section's position, or -1 when the options have none.
  const auto globalIndex = static_cast<std::int32_t>(
      std::find(sections.begin(), sections.end(), String(GlobalInfoSection)) - sections.begin());
  const std::int32_t skinIndex = globalIndex < static_cast<std::int32_t>(sections.size()) ? globalIndex : -1;
  // An empty source suffices: only '^' and '@' values reach Declare here, and those read no
  // picture file.
  TacSkinPictureSource none;
  TMaskReader reader(skin, none);
  static constexpr struct {
    int Entry;
    StringView Key;
  } Effects[] = {{1, u"SH_MASK"}, {0, u"LO_MASK"}};
  for (const auto& [entry, key] : Effects) {
    TacOutEffData& o = skin.oe[entry];
    o.Mask = -1;
    // Source 0 declares no mask, 1 cuts it from the options, and any other value builds one from
    // the blur template.
    if (o.Source == 0) continue;
    if (o.Source == 1) {
      const String* value = options.Value(GlobalInfoSection, key);
      if (value == nullptr || value->empty()) continue;
      const String upper = UpperCase(*value);
      if (upper[0] != u'^' && upper[0] != u'@') continue;  // only cut from the master bitmap
      o.Mask = reader.Declare(skinIndex, String(GlobalInfoSection), String(key), upper);
      // Whatever type the value declared, the mask becomes a border with corner type 0.
      skin.ma[o.Mask].ImgType = itisaBorder;
      skin.ma[o.Mask].CornerType = 0;
      continue;
    }
    // Widths left at -1 take half the template width. A template 20 wide gives 10, a mask
    // rectangle of 20 by 40, and every margin and the border width set to 10. No picture is
    // attached when the template has no width.
    const std::int32_t w = blurTemplate.Width(), h = w / 2;
    for (std::int32_t* width : {&o.WidthL, &o.WidthT, &o.WidthR, &o.WidthB})
      if (*width == -1) *width = h;
    o.Mask = skin.MakeNewItem(skinIndex, String(key), String(GlobalInfoSection), itisaBorder, Rect(0, 0, w, 2 * w), 1, 1, 1);
    TsMaskData& e = skin.ma[o.Mask];
    e.WL = e.WT = e.WR = e.WB = e.BorderWidth = Small(h);
    if (w > 0) e.Bmp = std::make_shared<TPixelBuffer>(BlurMaskPicture(o, blurTemplate));
  }
}
