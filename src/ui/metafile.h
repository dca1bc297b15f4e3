// TMetafile: a picture of drawing commands held as an enhanced metafile, read from enhanced or
// placeable Windows metafiles and saved as either; TMetafileCanvas records one.
#pragma once

#include "ui/canvas.h"
#include "ui/gdi_handles.h"
#include "ui/graphic.h"

// The picture's size is kept in hundredths of a millimetre; Width and Height are pixels at 96
// per inch.
class TMetafile : public TGraphic {
  VELMORA_CLASS(TMetafile, TGraphic)

 public:
  TMetafile();
  ~TMetafile() override;

  void Assign(const TPersistent* source) override;

  // The enhanced metafile (nullptr while empty); it stays the picture's.
  HENHMETAFILE Handle() const { return FHandle.Get(); }
  // Takes the metafile over; its frame gives the size.
  void SetHandle(HENHMETAFILE value);
  // Saved as an enhanced metafile (true) or as a placeable Windows metafile.
  bool Enhanced() const { return FEnhanced; }
  void SetEnhanced(bool value) { FEnhanced = value; }
  int MMWidth() const { return FMMWidth; }
  void SetMMWidth(int value);
  int MMHeight() const { return FMMHeight; }
  void SetMMHeight(int value);

  bool Empty() const override { return !FHandle; }
  int Width() const override;
  void SetWidth(int value) override;
  int Height() const override;
  void SetHeight(int value) override;

  // Damaged data raises EInvalidGraphic "Metafile is not valid".
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // A 32-bit length that counts itself, then the metafile.
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;

  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  void LoadBytes(const Bytes& data);

  TEnhMetaFileHandle FHandle;
  int FMMWidth = 0;
  int FMMHeight = 0;
  bool FEnhanced = true;
};

// Records what is drawn on it into a new enhanced metafile, which the metafile receives when the
// canvas is destroyed. The recording is sized from the metafile (MMWidth/MMHeight, set directly
// or through Width/Height), else it covers the reference device's whole surface.
class TMetafileCanvas : public TCanvas {
  VELMORA_CLASS(TMetafileCanvas, TCanvas)

 public:
  // `referenceDevice` nullptr means the screen.
  TMetafileCanvas(TMetafile* metafile, HDC referenceDevice);
  ~TMetafileCanvas() override;

 private:
  TMetafile* FMetafile;
};
