// Hint templates as objects, their pictures in the template file, and the default template.
#include "skin/engine/hinttemplates_win.h"

#include <algorithm>

#include "base/codepages.h"
#include "base/filer.h"
#include "base/streams.h"
#include "skin/engine/seam.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/graphics/skinlibrary_win.h"
#include "ui/win32.h"

namespace {

// Set while a size change notifies, so that what the owner does meanwhile notifies no further.
bool HintSizesNotifying = false;

// Owns the default template from StartHintTemplates to StopHintTemplates; DefaultHintTemplate
// hands out its raw pointer, which is nil outside that span.
std::unique_ptr<TacHintTemplate> DefaultTemplateObject;

// The sides in the file's order (Top, Left, Right, Bottom) by property index (0 Top, 1 Left,
// 2 Bottom, 3 Right).
constexpr std::size_t HintSideSlot[4] = {0, 1, 3, 2};

// Draw modes in the file's order (Top, Left, Right, Bottom, Center) by their index.
constexpr std::int32_t HintFileModeIndex[5] = {0, 1, 3, 2, 4};

// The file's style bits 1, 2, 4 and 8.
constexpr TFontStyle HintStyleBits[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

// Views the string's bytes as Bytes for a TBytesStream, with the same length, so an empty string
// gives an empty stream.
Bytes HintBytes(std::string_view data) {
  return Bytes(reinterpret_cast<const Byte*>(data.data()), data.size());
}

// The default template is made without a collection, so the size changes below reach NotifyOwner
// but find no TacHintTemplates to tell.
void StartHintTemplates() {
  DefaultTemplateObject = std::make_unique<TacHintTemplate>(nullptr);
  TacHintImage* image = DefaultTemplateObject->ImageDefault();
  // A program without the picture keeps an empty one: its hints then show text only.
  const HMODULE module = ::GetModuleHandleW(nullptr);
  if (::FindResourceW(module, L"ACHINT", reinterpret_cast<LPCWSTR>(RT_RCDATA)) != nullptr) {
    TResourceStream resource(reinterpret_cast<THandle>(module), u"ACHINT", u"#10");  // RT_RCDATA
    image->Image()->LoadFromStream(resource);
  }
  // SetValues takes left, top, right, bottom: borders are left 11, top 10, right 14, bottom 15,
  // shadows 6, 5, 7, 8 and margins 11, 8, 16, 15. CheckSize is off here, so none is limited by the
  // picture's size, even when no picture was found.
  image->BordersWidths()->SetValues(11, 10, 14, 15);
  image->ShadowSizes()->SetValues(6, 5, 7, 8);
  image->ClientMargins()->SetValues(11, 8, 16, 15);
}

// After this DefaultHintTemplate returns nil.
void StopHintTemplates() { DefaultTemplateObject.reset(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sizes and draw modes

std::int32_t TacBordersSizes::GetInteger(std::int32_t index) const {
  // index & 3 keeps any index within 0..3, and HintSideSlot turns the property index into the file
  // slot: index 2 (Bottom) reads slot 3 (FBottom).
  return std::max(0, Stored()[HintSideSlot[index & 3]]);
}

// Works on a copy of the four stored sides and writes them back once, so the clamped side and its
// opposite change together.
void TacBordersSizes::SetInteger(std::int32_t index, std::int32_t value) {
  TacHintSides sides = Stored();
  const std::size_t slot = HintSideSlot[index & 3];
  sides[slot] = value;
  if (CheckSize && FOwner != nullptr) {
    // Even indexes (Top, Bottom) are measured against the picture's height, odd ones (Left, Right)
    // against its width.
    const bool vertical = (index & 1) == 0;
    const std::int32_t size = vertical ? FOwner->ImageHeight() : FOwner->ImageWidth();
    sides[slot] = std::min(value, size - 1);
    const std::size_t opposite = HintSideSlot[(index + 2) & 3];
    // Example: height 20 and Top set to 25 gives Top 19; the opposite index (0 + 2) & 3 = 2 is
    // Bottom, which drops to min(Bottom, 20 - 1 - 19) = 0.
    sides[opposite] = std::min(sides[opposite], size - 1 - sides[slot]);
  }
  SetStored(sides);
  // Only an image that belongs to a template notifies. On an exception the flag is cleared before
  // rethrowing, so later changes still notify.
  if (FOwner == nullptr || FOwner->Owner() == nullptr || HintSizesNotifying) return;
  HintSizesNotifying = true;
  try {
    FOwner->Changed();
  } catch (...) {
    HintSizesNotifying = false;
    throw;
  }
  HintSizesNotifying = false;
}

// Sides are set one by one, each with its own notification; with CheckSize a later side can reduce
// one set earlier, since each call also limits its opposite.
void TacBordersSizes::SetValues(std::int32_t aLeft, std::int32_t aTop, std::int32_t aRight,
                                std::int32_t aBottom) {
  SetInteger(1, aLeft);
  SetInteger(0, aTop);
  SetInteger(3, aRight);
  SetInteger(2, aBottom);
}

// Raw write in file order: no clamping, no notification.
void TacBordersSizes::SetStored(const TacHintSides& sides) {
  FTop = sides[0];
  FLeft = sides[1];
  FRight = sides[2];
  FBottom = sides[3];
}

// Copies through SetValues, so the destination's CheckSize limits and notification apply. Left()
// and the other getters read negatives as 0, so negative stored sides arrive as 0.
void TacBordersSizes::AssignTo(TPersistent* dest) const {
  auto* sizes = dynamic_cast<TacBordersSizes*>(dest);
  if (sizes == nullptr) return TPersistent::AssignTo(dest);
  sizes->SetValues(Left(), Top(), Right(), Bottom());
}

// The property indexes match GetInteger: Bottom is 2 and Right is 3, unlike the file order.
void TacBordersSizes::Published(TPublished<TacBordersSizes>& p) {
  using P = TacBordersSizes;
  const auto side = [&p](const char16_t* name, std::int32_t index) {
    p.Property(
         name, [index](const P& sizes) { return sizes.GetInteger(index); },
         [index](P& sizes, std::int32_t value) { sizes.SetInteger(index, value); })
        .Default(0);
  };
  side(u"Top", 0);
  side(u"Left", 1);
  side(u"Bottom", 2);
  side(u"Right", 3);
}

// Each change tells the owner image, which passes it to its template.
void TacBorderDrawModes::SetByIndex(std::int32_t index, TacBorderDrawMode value) {
  FModes[static_cast<std::size_t>(index)] = value;
  if (FOwner != nullptr) FOwner->Changed();
}

// All five modes go through SetByIndex, so the destination notifies once for each.
void TacBorderDrawModes::AssignTo(TPersistent* dest) const {
  auto* modes = dynamic_cast<TacBorderDrawModes*>(dest);
  if (modes == nullptr) return TPersistent::AssignTo(dest);
  for (std::int32_t i = 0; i < 5; ++i) modes->SetByIndex(i, GetByIndex(i));
}

void TacBorderDrawModes::Published(TPublished<TacBorderDrawModes>& p) {
  using P = TacBorderDrawModes;
  const auto part = [&p](const char16_t* name, std::int32_t index) {
    p.Property(
         name, [index](const P& modes) { return modes.GetByIndex(index); },
         [index](P& modes, TacBorderDrawMode value) { modes.SetByIndex(index, value); })
        .Default(dmStretch);
  };
  part(u"Top", 0);
  part(u"Left", 1);
  part(u"Bottom", 2);
  part(u"Right", 3);
  part(u"Center", 4);
}

// ---------------------------------------------------------------------------------------------
// Images

TacHintImage::TacHintImage(TacHintTemplate* owner)
    : FShadowSizes(std::make_unique<TacBordersSizes>(this)),
      FClientMargins(std::make_unique<TacBordersSizes>(this)),
      FBordersWidths(std::make_unique<TacBordersSizes>(this)),
      FBorderDrawModes(std::make_unique<TacBorderDrawModes>(this)),
      FOwner(owner),
      FImage(std::make_unique<TPNGGraphic>()) {}

TacHintImage::~TacHintImage() = default;

// An image outside a template notifies nobody.
void TacHintImage::Changed() const {
  if (FOwner != nullptr) FOwner->NotifyOwner();
}

void TacHintImage::SetOffsetHorz(std::int32_t value) {
  FOffsetHorz = value;
  Changed();
}

void TacHintImage::SetOffsetVert(std::int32_t value) {
  FOffsetVert = value;
  Changed();
}

// An empty picture measures 0, so the clamping in SetInteger and ImageChanged also work without
// one.
std::int32_t TacHintImage::ImageWidth() const { return FImage->Empty() ? 0 : FImage->Width(); }
std::int32_t TacHintImage::ImageHeight() const { return FImage->Empty() ? 0 : FImage->Height(); }

// The copy, then a fresh cut from its size, then a single notification. The stored ImageData is
// left as it was.
void TacHintImage::SetImage(const TPersistent* value) {
  FImage->Assign(value);
  ImageChanged();
  Changed();
}

// Example: a 31 by 20 picture gives w = 15 and h = 9, so sides {9, 15, 15, 9} leave a middle of 2
// rows and 1 column. An empty picture gives (0 - 1) / 2 = 0 on every side. Shadow sizes are kept,
// and the write goes without notification.
void TacHintImage::ImageChanged() {
  const std::int32_t w = (ImageWidth() - 1) / 2, h = (ImageHeight() - 1) / 2;
  const TacHintSides sides{h, w, w, h};
  FBordersWidths->SetStored(sides);
  FClientMargins->SetStored(sides);
}

// The PNG loads into a local graphic first, so FImage is replaced only once the whole picture has
// loaded. The cut and margins are kept.
void TacHintImage::StreamChanged() {
  if (FImageData.empty()) return;
  TBytesStream stream(HintBytes(FImageData));
  TPNGGraphic png;
  png.LoadFromStream(stream);
  FImage->Assign(&png);
  Changed();
}

TacHintImageRecord TacHintImage::SaveToRecord() const {
  TacHintImageRecord record;
  // The file's slot i reads property index HintFileModeIndex[i]: file slot 2 (Right) reads index
  // 3.
  for (std::size_t i = 0; i < 5; ++i)
    record.DrawModes[i] = static_cast<std::uint8_t>(FBorderDrawModes->GetByIndex(HintFileModeIndex[i]));
  record.BordersWidths = FBordersWidths->Stored();
  record.ClientMargins = FClientMargins->Stored();
  record.ShadowSizes = FShadowSizes->Stored();
  // Stored PNG bytes go out as they are. Without them, the picture's own stream output is written
  // with IsPng false, and an empty picture gives an empty Picture.
  record.IsPng = !FImageData.empty();
  if (record.IsPng) {
    record.Picture = FImageData;
  } else if (!FImage->Empty()) {
    TMemoryStream stream;
    FImage->SaveToStream(stream);
    record.Picture.assign(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  }
  return record;
}

void TacHintImage::LoadFromRecord(const TacHintImageRecord& record) {
  // FModes is written directly, so nothing notifies; any mode byte other than 0 reads as stretch.
  for (std::size_t i = 0; i < 5; ++i)
    FBorderDrawModes->FModes[static_cast<std::size_t>(HintFileModeIndex[i])] =
        record.DrawModes[i] == 0 ? dmRepeat : dmStretch;
  FBordersWidths->SetStored(record.BordersWidths);
  FClientMargins->SetStored(record.ClientMargins);
  FShadowSizes->SetStored(record.ShadowSizes);
  // The stream reads record.Picture for both picture kinds; FImageData is set only for a PNG, so a
  // bitmap record leaves no stored data.
  TBytesStream stream(HintBytes(record.Picture));
  if (record.IsPng) {
    FImageData = record.Picture;
    FImage->LoadFromStream(stream);
    return;
  }
  FImageData.clear();
  if (record.Picture.empty()) {
    FImage->Assign(nullptr);
    return;
  }
  TBitmap picture;
  picture.LoadFromStream(stream);
  FImage->Assign(&picture);
}

// The picture and its data are copied directly, so the destination's cut is not reset. The offsets
// and the four size sets then go through setters and Assign, each of which may notify.
void TacHintImage::AssignTo(TPersistent* dest) const {
  auto* image = dynamic_cast<TacHintImage*>(dest);
  if (image == nullptr) return TPersistent::AssignTo(dest);
  image->FImage->Assign(FImage.get());
  image->FImageData = FImageData;
  image->SetOffsetHorz(FOffsetHorz);
  image->SetOffsetVert(FOffsetVert);
  image->FClientMargins->Assign(FClientMargins.get());
  image->FBorderDrawModes->Assign(FBorderDrawModes.get());
  image->FBordersWidths->Assign(FBordersWidths.get());
  image->FShadowSizes->Assign(FShadowSizes.get());
}

void TacHintImage::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      u"ImgData",
      [this](TStream& stream) {
        // The reader takes everything from the current position to the end of the stream; the
        // writer writes nothing for empty data.
        FImageData.resize(static_cast<std::size_t>(stream.Size() - stream.Position()));
        if (!FImageData.empty()) stream.ReadBuffer(FImageData.data(), static_cast<std::int64_t>(FImageData.size()));
      },
      [this](TStream& stream) {
        if (!FImageData.empty()) stream.WriteBuffer(FImageData.data(), static_cast<std::int64_t>(FImageData.size()));
      },
      true);
}

void TacHintImage::Published(TPublished<TacHintImage>& p) {
  using P = TacHintImage;
  p.Property(u"OffsetHorz", &P::OffsetHorz, &P::SetOffsetHorz).Default(0);
  p.Property(u"OffsetVert", &P::OffsetVert, &P::SetOffsetVert).Default(0);
  // The picture's size is only shown: writing it changes nothing.
  p.Property(u"ImageHeight", &P::ImageHeight, [](P&, std::int32_t) {});
  p.Property(u"ImageWidth", &P::ImageWidth, [](P&, std::int32_t) {});
  p.Property(u"Image", &P::Image, [](P& image, TPNGGraphic* value) { image.SetImage(value); })
      .Stored([](const P& image) { return image.ImageData().empty(); });
  // The setter copies into the existing draw modes instead of replacing the object, as the size
  // setters do.
  p.Property(u"BorderDrawModes", &P::BorderDrawModes, [](P& image, TacBorderDrawModes* value) {
    image.BorderDrawModes()->Assign(value);
  });
  p.Property(u"ClientMargins", &P::ClientMargins,
             [](P& image, TacBordersSizes* value) { image.SetClientMargins(value); });
  p.Property(u"BordersWidths", &P::BordersWidths,
             [](P& image, TacBordersSizes* value) { image.SetBordersWidths(value); });
  p.Property(u"ShadowSizes", &P::ShadowSizes,
             [](P& image, TacBordersSizes* value) { image.SetShadowSizes(value); });
}

// ---------------------------------------------------------------------------------------------
// Templates

TacHintTemplate::TacHintTemplate(TCollection* collection)
    : TCollectionItem(collection), FFont(std::make_unique<TFont>()) {
  // Each of the four images gets this template as owner, so its changes reach NotifyOwner.
  for (auto& image : FImages) image = std::make_unique<TacHintImage>(this);
}

TacHintTemplate::~TacHintTemplate() = default;

void TacHintTemplate::SetFont(const TFont* value) {
  FFont->Assign(value);
  NotifyOwner();
}

// Decided by Img_LeftBottom alone: pictures in right-top or right-bottom do not count here.
bool TacHintTemplate::SingleImageUsed() const {
  return Img_LeftBottom()->ImageData().empty() && Img_LeftBottom()->Image()->Empty();
}

// Silent unless the collection is a TacHintTemplates with OwnerChanged set.
void TacHintTemplate::NotifyOwner() const {
  auto* templates = dynamic_cast<TacHintTemplates*>(Collection());
  if (templates != nullptr && templates->OwnerChanged) templates->OwnerChanged();
}

void TacHintTemplate::AssignTo(TPersistent* dest) const {
  auto* other = dynamic_cast<TacHintTemplate*>(dest);
  if (other == nullptr) return TCollectionItem::AssignTo(dest);
  // The images are copied first, so the notification from SetFont comes after them. HintAlign and
  // Name are plain fields and do not notify.
  for (std::int32_t i = 0; i < 4; ++i) other->SetImages(i, Images(i));
  other->HintAlign = HintAlign;
  other->SetFont(FFont.get());
  other->Name = Name;
}

void TacHintTemplate::Published(TPublished<TacHintTemplate>& p) {
  using P = TacHintTemplate;
  const auto image = [&p](const char16_t* name, std::int32_t index) {
    p.Property(
        name, [index](const P& t) { return t.Images(index); },
        [index](P& t, TacHintImage* value) { t.SetImages(index, value); });
  };
  image(u"ImageDefault", 0);
  image(u"Img_LeftBottom", 1);
  image(u"Img_RightBottom", 2);
  image(u"Img_RightTop", 3);
  p.Property(u"Font", &P::Font, [](P& t, TFont* value) { t.SetFont(value); });
  p.Property(
       u"HintAlign", [](const P& t) { return t.HintAlign; },
       [](P& t, TacHintAlign value) { t.HintAlign = value; })
      .Default(haHorzCenter);
  p.Property(
      u"Name", [](const P& t) { return t.Name; }, [](P& t, const String& value) { t.Name = value; });
}

TacHintTemplates::TacHintTemplates(TPersistent* owner)
    : TCollection(TacHintTemplate::StaticClass(), owner) {}

// ---------------------------------------------------------------------------------------------
// The template file

std::string SaveHintTemplate(const TacHintTemplate& hintTemplate) {
  // Style bit i is set for HintStyleBits[i]: bold and underline give 1 | 4 = 5.
  TacHintTemplateFile file;
  const TFont& font = *hintTemplate.Font();
  file.FontColor = font.Color();
  file.FontSize = font.Size();
  for (std::size_t i = 0; i < 4; ++i)
    if (font.Style().Contains(HintStyleBits[i])) file.FontStyle |= static_cast<std::uint8_t>(1u << i);
  file.FontName = StringToAnsi(font.Name());
  file.Images.push_back(hintTemplate.ImageDefault()->SaveToRecord());
  // The records go right-top, right-bottom, left-bottom, which is Images index 3, 2, 1.
  if (!hintTemplate.SingleImageUsed()) {
    file.Images.push_back(hintTemplate.Img_RightTop()->SaveToRecord());
    file.Images.push_back(hintTemplate.Img_RightBottom()->SaveToRecord());
    file.Images.push_back(hintTemplate.Img_LeftBottom()->SaveToRecord());
  }
  return WriteHintTemplateFile(file);
}

// When the data cannot be read, the message is shown, nil is returned and the collection is not
// touched.
TacHintTemplate* LoadHintTemplate(TacHintTemplates& templates, std::string_view data) {
  const std::optional<TacHintTemplateFile> file = ReadHintTemplateFile(data);
  if (!file.has_value()) {
    ShowErrorMessage(HintTemplateFormatError);
    return nullptr;
  }
  // The template is built outside any collection, so loading it notifies nobody.
  auto loaded = std::make_unique<TacHintTemplate>(nullptr);
  try {
    TFont font;
    font.SetColor(file->FontColor);
    font.SetSize(file->FontSize);
    TFontStyles style;
    for (std::size_t i = 0; i < 4; ++i)
      if ((file->FontStyle & (1u << i)) != 0) style.Include(HintStyleBits[i]);
    font.SetStyle(style);
    font.SetName(AnsiToString(file->FontName));
    loaded->SetFont(&font);
    // The default image, then right-top, right-bottom and left-bottom.
    static constexpr std::int32_t RecordImage[4] = {0, 3, 2, 1};
    // RecordImage turns record i into an Images index: record 1 is right-top (3) and record 3 is
    // left-bottom (1). With a single record only the default image is loaded.
    for (std::size_t i = 0; i < file->Images.size(); ++i)
      loaded->Images(RecordImage[i])->LoadFromRecord(file->Images[i]);
  } catch (const Exception&) {
    // A damaged picture: nothing is added.
    ShowErrorMessage(HintTemplateFormatError);
    // The unique_ptr frees the half-built template.
    return nullptr;
  }
  // Joins only once whole, so that the collection never holds half a template.
  TacHintTemplate* added = templates.Add();
  added->Assign(loaded.get());
  return added;
}

TacHintTemplate* DefaultHintTemplate() { return DefaultTemplateObject.get(); }

// The default template is made and freed at the BeforeSystemRoutines place of the library's
// start-up.
void RegisterHintTemplatesStartup() {
  AddSkinLibraryUnit(TSkinLibraryPlace::BeforeSystemRoutines, StartHintTemplates, StopHintTemplates);
}
