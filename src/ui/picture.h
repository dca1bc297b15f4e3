// TPicture: holds one graphic of any registered picture class, and the registry of those
// classes by class name (stored pictures) and by file extension (files).
#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "ui/bitmap.h"
#include "ui/graphic.h"

// A picture class as the registry knows it: the name stored pictures carry, and how to make an
// empty instance.
struct TGraphicClass {
  String Name;
  std::type_index Type;
  std::function<std::unique_ptr<TGraphic>()> Create;
};

template <class T>
TGraphicClass GraphicClassOf(String name) {
  return {std::move(name), typeid(T), [] { return std::make_unique<T>(); }};
}

// Stored pictures are the class name (a length byte and that many ASCII characters; 0 for no
// graphic) followed by the graphic's own stored data (TGraphic::WriteData). The registry starts
// with bmp (TBitmap), ico (TIcon), emf and wmf (TMetafile), jpg and jpeg (TJPEGImage); later
// registrations are found first.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  static void RegisterFileFormat(const String& extension, const String& description,
                                 const TGraphicClass& graphicClass);
  // Removes every registration of the class (by name).
  static void UnregisterGraphicClass(const String& className);
  // nullptr when nothing is registered under that class name (exact case) / extension (any case,
  // without the dot).
  static const TGraphicClass* FindClassName(StringView className);
  static const TGraphicClass* FindExtension(StringView extension);

  // The graphic, nullptr when the picture is empty; it stays the picture's.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // A copy of `value` of the same class (which must be registered); nullptr empties the picture.
  void SetGraphic(TGraphic* value);
  // The graphic as a bitmap: a graphic of another class is replaced by an empty bitmap first.
  TBitmap* Bitmap();
  void Assign(const TPicture* source) { SetGraphic(source ? source->Graphic() : nullptr); }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // The class is chosen by the file's extension; an unknown one raises EInvalidGraphic
  // "Unknown picture file extension (.xyz)".
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

  // The stored form; a class name that is not registered raises EClassNotFound naming it.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);

  std::function<void(TPicture* sender)> OnChange;

 private:
  void Replace(std::unique_ptr<TGraphic> graphic, const TGraphicClass* graphicClass);
  void Changed();

  std::unique_ptr<TGraphic> FGraphic;
  String FClassName;
};
