// Picture views: a picture stored in the report, loaded from a file named by an expression or from
// a blob field, with the format told by its signature; drawn stretched, centred or at its own
// size. Also the background picture of report pages. Drawing is the win side
// (frxPictureView_win.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "report/frxView.h"

class TPicture;
class TStream;

// Picture formats told by their first bytes.
VELMORA_ENUM(TfrxPictureFormat, pfNone, pfBitmap, pfJPEG, pfPNG, pfMetafile, pfIcon);

// The format of the picture in `stream` from its position on, past the 8-byte header
// (1, 0x0100, length of the rest) databases may put before a picture; `dataStart` gets where
// the picture itself starts, and the stream is left there.
TfrxPictureFormat frxDetectPictureFormat(TStream& stream, std::int64_t& dataStart);

// Pictures exist in the window layer; host builds have none.
struct TfrxPictureDeleter {
  void operator()(TPicture* picture) const;
};

// What LoadPictureFromStream reports, as the platform's status codes S_OK and E_INVALIDARG.
inline constexpr std::int32_t frxPictureLoaded = 0;
inline constexpr std::int32_t frxPictureUnknown = static_cast<std::int32_t>(0x80070057u);

class TfrxPictureView : public TfrxView {
  VELMORA_CLASS(TfrxPictureView, TfrxView)

 public:
  explicit TfrxPictureView(TComponent* owner);
  ~TfrxPictureView() override;

  String GetDescription() const override;
  // A changed picture goes to the prepared pages first, which give it its ImageIndex.
  void WriteDiff(String& out, TfrxComponent* component) override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif
#ifdef _WIN32
  // The view step, then the picture of the current record with the report's expressions.
  void GetData() override;
  // Expands FileLink with `calc` and loads that file (an empty picture when there is none), or
  // else loads the blob of the bound field.
  void GetData(const TfrxCalc& calc);
  // Loads a bitmap, JPEG, PNG, metafile or icon by its signature; frxPictureUnknown and an empty
  // picture for anything else.
  std::int32_t LoadPictureFromStream(TStream& stream, bool resetPosition = true);
#endif

  // The rectangle a picture of `pictureWidth` × `pictureHeight` pixels is drawn into, for the
  // device rectangle (FX, FY)-(FX1, FY1) of the last SetupDrawArea.
  TRect PictureRect(int pictureWidth, int pictureHeight) const;

  // nullptr in host builds.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* value);
  // The graphic's size in pixels; 0 × 0 without one.
  int PictureWidth() const;
  int PictureHeight() const;
  bool AutoSize() const { return FAutoSize; }
  // Set, it sizes the view to the picture.
  void SetAutoSize(bool value);
  bool PictureChanged() const { return FPictureChanged; }
  // The prepared pages stored the picture; later pages reuse its ImageIndex.
  void PictureStored() { FPictureChanged = false; }
  void SetPictureChanged() { FPictureChanged = true; }

  bool Center = false;
  String FileLink;
  int ImageIndex = 0;
  bool KeepAspectRatio = true;
  bool Stretched = true;
  bool HightQuality = false;
  bool Transparent = false;
  TColor TransparentColor = clWhite;

  static void Published(TPublished<TfrxPictureView>& p);

 protected:
  // Its one reference, the view's dataset (its picture holds none), is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

 private:
  // The picture's change notification.
  void PictureChangedEvent(TObject* sender);
  void CreatePicture();
  // "Picture" in the window layer.
  static void PublishPicture(TPublished<TfrxPictureView>& p);

  bool FAutoSize = false;
  std::unique_ptr<TPicture, TfrxPictureDeleter> FPicture;
  bool FPictureChanged = false;
};
