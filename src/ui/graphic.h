// TGraphic: the abstract picture (bitmap, icon, metafile, JPEG image) that canvases draw and
// pictures hold: size, transparency, loading and saving by stream and file, change notification.
#pragma once

#include "base/graphtypes.h"
#include "base/persistent.h"
#include "base/streams.h"
#include "ui/win32.h"

class TCanvas;

class TGraphic : public TPersistent {
  VELMORA_CLASS(TGraphic, TPersistent)

 public:

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int value) = 0;
  // Whether drawing leaves the graphic's background out.
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  // Set by every change; cleared by the owner when it has stored the graphic.
  bool Modified() const { return FModified; }
  void SetModified(bool value);
  // The palette handle, 0 when the graphic has none; it stays the graphic's.
  virtual HPALETTE Palette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}

  // The file formats: the data from the stream's position on / the data written at it.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

  // The graphic's data inside a stored picture, after the class name: by default the file
  // format; classes whose format does not know its own length put the length first.
  virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream& stream) { SaveToStream(stream); }

  // Paints the graphic stretched into `rect` of the canvas.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

  // Same class and same stored data.
  bool Equals(TGraphic* graphic);
  // "Data": the stored data, written unless the graphic is empty or equals the ancestor's.
  void DefineProperties(TFiler& filer) override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& value) { FOnChange = value; }

 protected:
  TGraphic() = default;
  // Marks the graphic modified and tells OnChange.
  virtual void Changed(TObject* sender);

 private:
  bool FTransparent = false;
  bool FModified = false;
  TNotifyEvent FOnChange;
};
