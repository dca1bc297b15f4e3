// Drawing memo views: background and frame, the ruled lines under the text, then the text.
#include "report/frxDataSet.h"
#include "report/frxMemoView.h"
#include "ui/canvas.h"

void TfrxCustomMemoView::Draw(TCanvas* canvas, Extended scaleX, Extended scaleY,
                              Extended offsetX, Extended offsetY) {
  TfrxDrawText* shared = frxDrawText();
  if (shared == nullptr) throw EInvalidOperation(u"The report engine is not started");
  // Page-count and copy-name markers are filled in as the memo is drawn; the designer shows what
  // a bound memo prints.
  if (!IsDesigning())
    ExtractMacros();
  else if (IsDataField())
    SetText(u"[" + DataSet()->UserName() + u".\"" + DataField() + u"\"]");
  TfrxDrawTextLock lock(*shared);
  // A memo that grows to its text lays it out to measure it at every draw anyway.
  const bool keeps = IsDesigning() || !AutoWidth();
  if (keeps && FKeptLayout == nullptr) FKeptLayout = std::make_unique<TfrxKeptLayout>();
  TfrxDrawText& engine =
      PrepareEngine(canvas, scaleX, scaleY, offsetX, offsetY, keeps ? FKeptLayout.get() : nullptr);
  PaintBackground();
  PaintFrame();
  if (FUnderlines && FRotation == 0) {
    TPen* pen = canvas->Pen();
    pen->SetColor(Frame()->Color());
    pen->SetWidth(FFrameWidth);
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    const Extended step = engine.LineHeight() * scaleY;
    for (Extended y = FY + step + (FGapY - FLineSpacing + 1) * scaleY; y < FY1; y += step) {
      const int row = static_cast<int>(Round(y));
      canvas->MoveTo(FX, row);
      canvas->LineTo(FX1, row);
    }
  }
  engine.DrawText(canvas, FHAlign, FVAlign);
  if (keeps) engine.ReturnLayout(*FKeptLayout);
}
