// Pictures and the picture class registry.
#include "ui/picture.h"

#include <list>
#include <mutex>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/strutils.h"
#include "ui/icon.h"
#include "ui/jpeg.h"
#include "ui/metafile.h"

namespace {

struct TFileFormat {
  String Extension;
  String Description;
  TGraphicClass Class;
};

struct TRegistry {
  std::mutex Lock;
  // A list, so that a class found stays where it is while others register.
  std::list<TFileFormat> Formats;

  TRegistry() {
    Formats.push_back({u"bmp", u"Bitmaps", GraphicClassOf<TBitmap>(u"TBitmap")});
    Formats.push_back({u"ico", u"Icons", GraphicClassOf<TIcon>(u"TIcon")});
    Formats.push_back({u"emf", u"Enhanced Metafiles", GraphicClassOf<TMetafile>(u"TMetafile")});
    Formats.push_back({u"wmf", u"Metafiles", GraphicClassOf<TMetafile>(u"TMetafile")});
    Formats.push_back({u"jpg", u"JPEG Image File", GraphicClassOf<TJPEGImage>(u"TJPEGImage")});
    Formats.push_back({u"jpeg", u"JPEG Image File", GraphicClassOf<TJPEGImage>(u"TJPEGImage")});
  }
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

const TGraphicClass* FindType(std::type_index type) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  for (auto it = r.Formats.rbegin(); it != r.Formats.rend(); ++it)
    if (it->Class.Type == type) return &it->Class;
  return nullptr;
}

}  // namespace

void TPicture::RegisterFileFormat(const String& extension, const String& description,
                                  const TGraphicClass& graphicClass) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  r.Formats.push_back({AnsiLowerCase(extension), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(const String& className) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  std::erase_if(r.Formats, [&](const TFileFormat& f) { return f.Class.Name == className; });
}

const TGraphicClass* TPicture::FindClassName(StringView className) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  for (auto it = r.Formats.rbegin(); it != r.Formats.rend(); ++it)
    if (it->Class.Name == className) return &it->Class;
  return nullptr;
}

const TGraphicClass* TPicture::FindExtension(StringView extension) {
  TRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  String wanted = AnsiLowerCase(extension);
  for (auto it = r.Formats.rbegin(); it != r.Formats.rend(); ++it)
    if (it->Extension == wanted) return &it->Class;
  return nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::Replace(std::unique_ptr<TGraphic> graphic, const TGraphicClass* graphicClass) {
  FGraphic = std::move(graphic);
  FClassName = graphicClass ? graphicClass->Name : String();
  if (FGraphic) FGraphic->OnChange = [this](TGraphic*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(TGraphic* value) {
  if (value == nullptr) {
    Replace(nullptr, nullptr);
    return;
  }
  const TGraphicClass* graphicClass = FindType(typeid(*value));
  if (graphicClass == nullptr)
    throw EInvalidGraphic(u"Picture class of the graphic is not registered");
  // The copy goes through the class's stored form, which every picture class writes whole.
  TBytesStream data;
  value->WriteData(data);
  data.SetPosition(0);
  std::unique_ptr<TGraphic> copy = graphicClass->Create();
  copy->ReadData(data);
  copy->SetTransparent(value->Transparent());
  Replace(std::move(copy), graphicClass);
}

TBitmap* TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
  Replace(std::make_unique<TBitmap>(), FindType(typeid(TBitmap)));
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const String& fileName) {
  String extension = ExtractFileExt(fileName);
  if (!extension.empty()) extension.erase(0, 1);
  const TGraphicClass* graphicClass = FindExtension(extension);
  if (graphicClass == nullptr)
    throw EInvalidGraphic(u"Unknown picture file extension (." + extension + u")");
  std::unique_ptr<TGraphic> graphic = graphicClass->Create();
  graphic->LoadFromFile(fileName);
  Replace(std::move(graphic), graphicClass);
}

void TPicture::SaveToFile(const String& fileName) {
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::ReadData(TStream& stream) {
  Byte length = 0;
  stream.ReadBuffer(&length, 1);
  std::string name(length, '\0');
  stream.ReadBuffer(name.data(), length);
  if (length == 0) {
    Replace(nullptr, nullptr);
    return;
  }
  String className = AsciiToString(name);
  const TGraphicClass* graphicClass = FindClassName(className);
  if (graphicClass == nullptr)
    throw EClassNotFound(u"Picture class " + className + u" is not registered");
  std::unique_ptr<TGraphic> graphic = graphicClass->Create();
  graphic->ReadData(stream);
  Replace(std::move(graphic), graphicClass);
}

void TPicture::WriteData(TStream& stream) {
  std::string name = FGraphic ? StringToUtf8(FClassName) : std::string();
  Byte length = static_cast<Byte>(name.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(name.data(), length);
  if (FGraphic) FGraphic->WriteData(stream);
}
