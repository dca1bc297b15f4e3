// Pictures and the picture class registry.
#include "ui/picture.h"

#include <list>
#include <mutex>

#include "base/exceptions.h"
#include "base/filer.h"
#include "base/files.h"
#include "base/strutils.h"
#include "ui/icon.h"
#include "ui/jpeg.h"
#include "ui/metafile.h"
#include "ui/pngimage.h"

namespace {

// One registration: an extension kept in lower case, a description, and the class created for it.
struct TFileFormat {
  String Extension;
  String Description;
  TClass GraphicClass;
};

// The registered formats in registration order, behind one mutex. Lookups walk the list from its
// end, so a later registration of the same extension or class name wins.
struct TRegistry {
  std::mutex Lock;
  std::list<TFileFormat> Formats;

  TRegistry() {
    Formats.push_back({u"bmp", u"Bitmaps", TBitmap::StaticClass()});
    Formats.push_back({u"ico", u"Icons", TIcon::StaticClass()});
    Formats.push_back({u"emf", u"Enhanced Metafiles", TMetafile::StaticClass()});
    Formats.push_back({u"wmf", u"Metafiles", TMetafile::StaticClass()});
    Formats.push_back({u"jpg", u"JPEG Image File", TJPEGImage::StaticClass()});
    Formats.push_back({u"jpeg", u"JPEG Image File", TJPEGImage::StaticClass()});
    Formats.push_back({u"png", u"Portable Network Graphics", TPngImage::StaticClass()});
  }
};

// A function-local static, so the built-in formats are in place on first use whatever the order of
// static initialisation.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// The new object is held as a TObject until it proves to be a TGraphic, so an object of another
// kind is destroyed before EInvalidGraphic is raised.
std::unique_ptr<TGraphic> NewGraphic(TClass graphicClass) {
  std::unique_ptr<TObject> object(graphicClass->CreateInstance());
  auto* graphic = dynamic_cast<TGraphic*>(object.get());
  if (graphic == nullptr)
    throw EInvalidGraphic(graphicClass->ClassName() + u" is not a picture class");
  object.release();
  return std::unique_ptr<TGraphic>(graphic);
}

}  // namespace

void TPicture::RegisterFileFormat(const String& extension, const String& description,
                                  TClass graphicClass) {
  if (!graphicClass->InheritsFrom(TGraphic::StaticClass()) || !graphicClass->CanCreate())
    throw EInvalidGraphic(graphicClass->ClassName() + u" is not a picture class");
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  // Duplicates are kept: registering jpg again for another class makes FindExtension return that
  // class until it is unregistered.
  r.Formats.push_back({AnsiLowerCase(extension), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(TClass graphicClass) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  // Built-in entries are removed as well; unregistering the metafile class drops both emf and wmf.
  std::erase_if(r.Formats, [&](const TFileFormat& f) { return f.GraphicClass == graphicClass; });
}

TClass TPicture::FindClassName(StringView className) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  for (auto it = r.Formats.rbegin(); it != r.Formats.rend(); ++it)
    if (it->GraphicClass->ClassName() == className) return it->GraphicClass;
  return nullptr;
}

TClass TPicture::FindExtension(StringView extension) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  String wanted = AnsiLowerCase(extension);
  for (auto it = r.Formats.rbegin(); it != r.Formats.rend(); ++it)
    if (it->Extension == wanted) return it->GraphicClass;
  return nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) { FOnChange(this); }

// The old graphic is destroyed here. The new one reports its own changes through Changed, and the
// picture announces the swap once itself.
void TPicture::Replace(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) FGraphic->SetOnChange(TNotifyEvent(this, &TPicture::Changed));
  Changed(this);
}

void TPicture::SetGraphic(const TGraphic* value) {
  if (value == nullptr) {
    Replace(nullptr);
    return;
  }
  // The copy is created from the value's own class, then takes its content by Assign.
  std::unique_ptr<TGraphic> copy = NewGraphic(value->ClassType());
  copy->Assign(value);
  Replace(std::move(copy));
}

void TPicture::Assign(const TPersistent* source) {
  if (source == nullptr)
    SetGraphic(nullptr);
  else if (auto* picture = dynamic_cast<const TPicture*>(source))
    SetGraphic(picture->Graphic());
  else if (auto* graphic = dynamic_cast<const TGraphic*>(source))
    SetGraphic(graphic);
  else
    inherited::Assign(source);
}

TBitmap* TPicture::Bitmap() {
  // An empty picture also fails the cast, so it gets a fresh bitmap.
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
  Replace(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const String& fileName) {
  String extension = ExtractFileExt(fileName);
  // Drops the leading dot: "photo.PNG" gives "PNG", which FindExtension lowercases to find png. A
  // name without an extension leaves an empty string.
  if (!extension.empty()) extension.erase(0, 1);
  TClass graphicClass = FindExtension(extension);
  if (graphicClass == nullptr)
    throw EInvalidGraphic(u"Unknown picture file extension (." + extension + u")");
  // The file is read into a new graphic before Replace, so a failed load keeps the current
  // picture.
  std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
  graphic->LoadFromFile(fileName);
  Replace(std::move(graphic));
}

void TPicture::SaveToFile(const String& fileName) {
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::ReadData(TStream& stream) {
  Byte length = 0;
  stream.ReadBuffer(&length, 1);
  // The name is read before the length is tested, so a zero length consumes only the length byte.
  std::string name(length, '\0');
  stream.ReadBuffer(name.data(), length);
  if (length == 0) {
    Replace(nullptr);
    return;
  }
  String className = AsciiToString(name);
  TClass graphicClass = FindClassName(className);
  if (graphicClass == nullptr)
    throw EClassNotFound(u"Picture class " + className + u" is not registered");
  std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
  graphic->ReadData(stream);
  Replace(std::move(graphic));
}

void TPicture::DefineProperties(TFiler& filer) {
  inherited::DefineProperties(filer);
  // Without an ancestor, only a picture with a graphic writes. With a picture ancestor, it writes
  // unless both hold the same graphic object, both are empty, or the two graphics are Equal. With
  // an ancestor of another kind it always writes.
  bool write = FGraphic != nullptr;
  if (TPersistent* ancestor = filer.Ancestor()) {
    write = true;
    if (auto* picture = dynamic_cast<TPicture*>(ancestor)) {
      TGraphic* theirs = picture->Graphic();
      write = !(FGraphic.get() == theirs || (FGraphic && theirs && FGraphic->Equals(theirs)));
    }
  }
  filer.DefineBinaryProperty(
      u"Data", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, write);
}

void TPicture::WriteData(TStream& stream) {
  // An empty picture writes just a zero length byte, which ReadData turns back into an empty
  // picture.
  std::string name = FGraphic ? StringToUtf8(FGraphic->ClassName()) : std::string();
  Byte length = static_cast<Byte>(name.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(name.data(), length);
  if (FGraphic) FGraphic->WriteData(stream);
}
