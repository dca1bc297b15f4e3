// The preview button images, the report object images and the report cursors, from the
// program's resources.
#include "report/frxRes_win.h"

#include <memory>
#include <string>

#include "base/streams.h"
#include "report/frxGZip.h"
#include "report/frxUtils_win.h"
#include "ui/bitmap.h"
#include "ui/screen.h"

namespace {

// At namespace scope, so that they outlive the shut-down the start-up registers with atexit (a
// function's static made during a run would be destroyed before it, and freed twice).
std::unique_ptr<TImageList> gPreviewButtons;
std::unique_ptr<TImageList> gObjectImages;

TImageList& ListOf(std::unique_ptr<TImageList>& list) {
  if (list == nullptr) list = std::make_unique<TImageList>(nullptr, 16, 16);
  return *list;
}

void SetImages(std::unique_ptr<TImageList>& list, TBitmap* images, bool clear) {
  if (clear) list.reset();
  CutBitmapIntoImageList(images, 16, 16, &ListOf(list), nullptr);
}

// Fills an empty list once from the program's gzip-packed bitmap resource `name`.
TImageList* ReadImages(std::unique_ptr<TImageList>& list, const char16_t* name) {
  TImageList& images = ListOf(list);
  if (images.Count() == 0) {
    TResourceStream resource(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)), name,
                             u"#10");  // RT_RCDATA
    TMemoryStream bitmapData;
    std::string fileName;
    GZipDecompressStream(resource, bitmapData, fileName);
    bitmapData.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(bitmapData);
    SetImages(list, &bitmap, false);
  }
  return &images;
}

}  // namespace

TImageList* ReadPreviewButtonImages() { return ReadImages(gPreviewButtons, u"PreviewButtons"); }

void SetPreviewButtonImages(TBitmap* images, bool clear) {
  SetImages(gPreviewButtons, images, clear);
}

TImageList* ReadObjectImages() {
  // The program carries no pictures of report object kinds (nothing in it designs reports):
  // without the resource the list stays as it is.
  if (::FindResourceW(::GetModuleHandleW(nullptr), L"ObjectButtons", RT_RCDATA) == nullptr)
    return &ListOf(gObjectImages);
  return ReadImages(gObjectImages, u"ObjectButtons");
}

void SetObjectImages(TBitmap* images, bool clear) { SetImages(gObjectImages, images, clear); }

void LoadReportCursors() {
  HMODULE module = ::GetModuleHandleW(nullptr);
  for (auto [value, name] : {std::pair{crHand, L"frxHAND"}, std::pair{crZoom, L"frxZOOM"},
                             std::pair{crFormat, L"frxFORMAT"}})
    // Not shared, so that the screen may destroy them.
    if (auto cursor = static_cast<HCURSOR>(::LoadImageW(module, name, IMAGE_CURSOR, 0, 0,
                                                        LR_DEFAULTSIZE)))
      Screen->SetCursors(value, cursor);
}

void FreeReportImages() {
  gPreviewButtons.reset();
  gObjectImages.reset();
}
