// TPicture: holds one graphic of any registered picture class, and the registry of those
// classes by class name (stored pictures) and by file extension (files).
#pragma once

#include <memory>

#include "ui/bitmap.h"
#include "ui/graphic.h"

// Stored pictures are the class name (a length byte and that many ASCII characters; 0 for no
// graphic) followed by the graphic's own stored data (TGraphic::WriteData). The registry starts
// with bmp (TBitmap), ico (TIcon), emf and wmf (TMetafile), jpg and jpeg (TJPEGImage); later
// registrations are found first.
class TPicture : public TPersistent {
  VELMORA_CLASS(TPicture, TPersistent)

 public:
  TPicture();
  ~TPicture() override;

  // `graphicClass` is a TGraphic descendant that can be created by its class information.
  static void RegisterFileFormat(const String& extension, const String& description,
                                 TClass graphicClass);
  // Removes every registration of the class.
  static void UnregisterGraphicClass(TClass graphicClass);
  // nullptr when nothing is registered under that class name (exact case) / extension (any case,
  // without the dot).
  static TClass FindClassName(StringView className);
  static TClass FindExtension(StringView extension);

  // The graphic, nullptr when the picture is empty; it stays the picture's.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // A copy of `value` of the same class; nullptr empties the picture.
  void SetGraphic(const TGraphic* value);
  // The graphic as a bitmap: a graphic of another class is replaced by an empty bitmap first.
  TBitmap* Bitmap();
  // From a picture or a graphic, a copy of the graphic; nullptr empties the picture.
  void Assign(const TPersistent* source) override;

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // The class is chosen by the file's extension; an unknown one raises EInvalidGraphic
  // "Unknown picture file extension (.xyz)".
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

  // The stored form; a class name that is not registered raises EClassNotFound naming it.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);
  // "Data": the stored form, written when there is a graphic that the ancestor does not have.
  void DefineProperties(TFiler& filer) override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& value) { FOnChange = value; }

 private:
  void Replace(std::unique_ptr<TGraphic> graphic);
  void Changed(TObject* sender);

  std::unique_ptr<TGraphic> FGraphic;
  TNotifyEvent FOnChange;
};
