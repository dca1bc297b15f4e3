// TIcon: an icon picture. Loaded from an icon file it keeps the file's bytes, saves them back
// unchanged and shows the image nearest the system's icon size; an icon given as a handle is
// saved as a file of one 32-bit image.
#pragma once

#include "ui/gdi_handles.h"
#include "ui/graphic.h"

class TIcon : public TGraphic {
  VELMORA_CLASS(TIcon, TGraphic)

 public:
  TIcon();
  ~TIcon() override;

  void Assign(const TPersistent* source) override;

  // The icon (nullptr while empty); it stays the picture's.
  HICON Handle() const { return FHandle.Get(); }
  // Takes the icon over.
  void SetHandle(HICON value);

  bool Empty() const override { return !FHandle; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Raise EInvalidGraphicOperation "Cannot change the size of an icon".
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Transparent() const override { return true; }

  // An icon file; damaged data raises EInvalidGraphic "Icon image is not valid".
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;

  void Draw(TCanvas& canvas, const TRect& rect) override;

 private:
  void TakeHandle(TIconHandle handle);

  Bytes FData;  // the file it was loaded from, empty for icons given as handles
  TIconHandle FHandle;
  int FWidth = 0;
  int FHeight = 0;
};
