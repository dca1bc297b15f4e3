// The dialogs' pictures from the program's resources.
#include "report_output/frxPrintPictures_win.h"

#include "base/streams.h"
#include "ui/canvas.h"
#include "ui/win32.h"

namespace {

constexpr int kHeight = 32;

// Where each picture lies in the strip: left edge and width.
constexpr struct {
  int Left, Width;
} kTiles[] = {{0, 64}, {64, 64}, {128, 64}, {192, 64}, {256, 64}, {320, 64}, {384, 32}, {416, 32}};

}  // namespace

std::unique_ptr<TBitmap> ReadPrintPicture(TfrxPrintPicture picture) {
  // The whole strip is loaded from the executable's resources on every call, and each call returns
  // a new bitmap that the caller owns.
  TResourceStream resource(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)),
                           u"frxPrintPictures", u"#10");  // RT_RCDATA
  TBitmap strip;
  strip.LoadFromStream(resource);
  // The enum value indexes kTiles, so the table must keep TfrxPrintPicture's order: Portrait (6)
  // is cut from x 384 and is 32 wide.
  const auto& tile = kTiles[static_cast<int>(picture)];
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(tile.Width, kHeight);
  bitmap->Canvas()->CopyRect(TRect{0, 0, tile.Width, kHeight}, strip.Canvas(),
                             TRect{tile.Left, 0, tile.Left + tile.Width, kHeight});
  // Every tile takes its key colour from the strip's pixel at (0, 31).
  bitmap->SetTransparentColor(strip.Canvas()->Pixels(0, kHeight - 1));
  bitmap->SetTransparent(true);
  return bitmap;
}
