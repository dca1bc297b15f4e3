// Drawing a prepared page on any canvas: the screen (clipped to the paper), a printer's sheet or
// a metafile, each view by its visibility for that output.
#include <cmath>
#include <utility>

#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxPrinterCanvas_win.h"
#include "report/frxUtils.h"
#include "ui/gdi_handles.h"
#include "ui/metafile.h"

namespace {

// Swaps the left and right margins of a mirrored page for one drawing and back afterwards.
class TMirroredMargins {
 public:
  TMirroredMargins(TfrxReportPage* page, bool mirror) : FPage(mirror ? page : nullptr) {
    if (FPage != nullptr) std::swap(FPage->LeftMargin, FPage->RightMargin);
  }
  ~TMirroredMargins() {
    if (FPage != nullptr) std::swap(FPage->LeftMargin, FPage->RightMargin);
  }
  TMirroredMargins(const TMirroredMargins&) = delete;
  TMirroredMargins& operator=(const TMirroredMargins&) = delete;

 private:
  TfrxReportPage* FPage;
};

// Narrows the clip of a screen canvas to the paper and puts the old clip back afterwards.
class TPaperClip {
 public:
  TPaperClip(HDC dc, const TRect& paper) : FDC(dc), FSaved(GdiCheck(::CreateRectRgn(0, 0, 0, 0))) {
    FHadClip = ::GetClipRgn(dc, FSaved.Get()) == 1;
    ::IntersectClipRect(dc, paper.Left, paper.Top, paper.Right, paper.Bottom);
  }
  ~TPaperClip() { ::SelectClipRgn(FDC, FHadClip ? FSaved.Get() : nullptr); }
  TPaperClip(const TPaperClip&) = delete;
  TPaperClip& operator=(const TPaperClip&) = delete;

 private:
  HDC FDC;
  TRegionHandle FSaved;
  bool FHadClip = false;
};

// The view's printing flag for the length of its drawing.
class TPrintingFlag {
 public:
  explicit TPrintingFlag(TfrxComponent* obj) : FObj(obj) { FObj->SetIsPrinting(true); }
  ~TPrintingFlag() { FObj->SetIsPrinting(false); }
  TPrintingFlag(const TPrintingFlag&) = delete;
  TPrintingFlag& operator=(const TPrintingFlag&) = delete;

 private:
  TfrxComponent* FObj;
};

}  // namespace

void TfrxPreviewPages::DrawPage(int index, TCanvas* canvas, Extended scaleX, Extended scaleY,
                                Extended offsetX, Extended offsetY) {
  TfrxReportPage* page = GetPage(index);
  if (page == nullptr || canvas == nullptr) return;
  const bool printer = dynamic_cast<TfrxPrinterCanvas*>(canvas) != nullptr;
  const bool metafile = dynamic_cast<TMetafileCanvas*>(canvas) != nullptr;
  TMirroredMargins mirrored(page, page->MirrorMargins && index % 2 == 1);
  const HDC dc = canvas->Handle();
  std::unique_ptr<TPaperClip> clip;
  if (!printer)
    clip = std::make_unique<TPaperClip>(
        dc, TRect{frxRoundAwayToInt(offsetX), frxRoundAwayToInt(offsetY),
                  frxRoundAwayToInt(page->PaperWidth() * frxPixelsPerMM * scaleX + offsetX - 1),
                  frxRoundAwayToInt(page->PaperHeight() * frxPixelsPerMM * scaleY + offsetY - 1)});

  page->SetIsPrinting(printer);
  page->Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  offsetX += page->LeftMargin * frxPixelsPerMM * scaleX;
  offsetY += page->TopMargin * frxPixelsPerMM * scaleY;

  const TfrxVisibilityType output = printer ? vsPrint : vsPreview;
  const int totalPages = Count();
  for (TfrxComponent* obj : page->AllObjects()) {
    auto view = dynamic_cast<TfrxView*>(obj);
    if (view == nullptr || !view->Visibility().Contains(output)) continue;
    // Widened so that frames and shadows reaching out of the bounds are drawn too.
    const RECT area{frxRoundAwayToInt(view->AbsLeft() * scaleX - 20 + offsetX),
                    frxRoundAwayToInt(view->AbsTop() * scaleY - 20 + offsetY),
                    frxRoundAwayToInt((view->AbsLeft() + view->Width()) * scaleX + 20 + offsetX),
                    frxRoundAwayToInt((view->AbsTop() + view->Height()) * scaleY + 20 + offsetY)};
    if (!metafile && !::RectVisible(dc, &area)) continue;
    if (auto memo = dynamic_cast<TfrxCustomMemoView*>(view)) {
      memo->FTotalPages = totalPages;
      memo->FCopyNo = FCopyNo;
      memo->FPrintScale = FPrintScale;
    }
    TPrintingFlag flag(view);
    view->Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  }
}
