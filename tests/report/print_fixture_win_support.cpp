// The recording printer's sheets on Windows: each page printed is drawn into a bitmap.
#include "print_fixture.h"
#include "report/frxPrinterCanvas_win.h"
#include "ui/bitmap.h"

void TSheetDeleter::operator()(TBitmap* sheet) const { delete sheet; }

void TRecordingPrinter::StartSheet() {
  std::unique_ptr<TBitmap, TSheetDeleter> sheet(new TBitmap);
  sheet->SetSize(int(FPaperWidth * FDPI.X / 25.4 + 0.5), int(FPaperHeight * FDPI.Y / 25.4 + 0.5));
  sheet->Canvas()->FillRect(TRect{0, 0, sheet->Width(), sheet->Height()});
  FCanvas->SetHandle(sheet->Canvas()->Handle());
  Sheets.push_back(std::move(sheet));
}

void TRecordingPrinter::EndSheet() { FCanvas->SetHandle(nullptr); }
