// The preview button images and the report cursors, from the program's resources.
#include "report/frxRes_win.h"

#include <memory>
#include <string>

#include "base/streams.h"
#include "report/frxGZip.h"
#include "report/frxUtils_win.h"
#include "ui/bitmap.h"
#include "ui/screen.h"

namespace {

// At namespace scope, so that it outlives the shut-down the start-up registers with atexit (a
// function's static made during a run would be destroyed before it, and freed twice).
std::unique_ptr<TImageList> gPreviewButtons;

std::unique_ptr<TImageList>& PreviewButtonList() { return gPreviewButtons; }

TImageList& PreviewButtons() {
  auto& list = PreviewButtonList();
  if (list == nullptr) list = std::make_unique<TImageList>(nullptr, 16, 16);
  return *list;
}

}  // namespace

TImageList* ReadPreviewButtonImages() {
  TImageList& list = PreviewButtons();
  if (list.Count() == 0) {
    TResourceStream resource(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)),
                             u"PreviewButtons", u"#10");  // RT_RCDATA
    TMemoryStream bitmapData;
    std::string fileName;
    GZipDecompressStream(resource, bitmapData, fileName);
    bitmapData.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(bitmapData);
    SetPreviewButtonImages(&bitmap, false);
  }
  return &list;
}

void SetPreviewButtonImages(TBitmap* images, bool clear) {
  auto& list = PreviewButtonList();
  if (clear) list.reset();
  CutBitmapIntoImageList(images, 16, 16, &PreviewButtons(), nullptr);
}

void LoadReportCursors() {
  HMODULE module = ::GetModuleHandleW(nullptr);
  for (auto [value, name] : {std::pair{crHand, L"frxHAND"}, std::pair{crZoom, L"frxZOOM"},
                             std::pair{crFormat, L"frxFORMAT"}})
    // Not shared, so that the screen may destroy them.
    if (auto cursor = static_cast<HCURSOR>(::LoadImageW(module, name, IMAGE_CURSOR, 0, 0,
                                                        LR_DEFAULTSIZE)))
      Screen->SetCursors(value, cursor);
}

void FreeReportImages() { PreviewButtonList().reset(); }
