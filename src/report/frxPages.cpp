// Report pages: paper from the paper table or as given, orientation changes that turn the margins,
// page columns, printer defaults, the bands' extents while their children align; data pages; and
// subreports with the page they embed.
#include "report/frxPages.h"

#include "base/colors.h"
#include "report/frxDataSet.h"
#include "report/frxOutputServices.h"
#include "report/frxRes.h"

namespace {

// To the nearest value with 8 decimal places, as paper dimensions are kept.
Extended To8Places(Extended value) { return static_cast<Extended>(Round(value * 1e8)) / 1e8L; }

}  // namespace

// ---- TfrxPage

void TfrxPage::Published(TPublished<TfrxPage>& p) {
  p.Property(u"Font", &TfrxPage::Font, &TfrxPage::SetFont);
  p.Property(u"Visible", &TfrxPage::Visible, &TfrxPage::SetVisible).Default(true);
}

// ---- TfrxReportPage

TfrxReportPage::TfrxReportPage(TComponent* owner)
    : TfrxPage(owner),
      FBackPicture(std::make_unique<TfrxPictureView>(nullptr)),
      FColumnPositions(std::make_unique<TStringList>()),
      FHGuides(std::make_unique<TStringList>()),
      FVGuides(std::make_unique<TStringList>()) {
  // The page owns the back picture, which has no owner component. It starts with colour clNone and
  // does not keep its aspect ratio.
  FBackPicture->SetColor(clNone);
  FBackPicture->KeepAspectRatio = false;
  // Orientation is set before WritePaperSize so the dimensions from the table are taken unswapped.
  FOrientation = poPortrait;
  // Through the setter, so that the dimensions come from the table.
  WritePaperSize(9);
}

TfrxReportPage::~TfrxReportPage() {
  // Clears the embedding subreport's pointer so it does not refer to a freed page. The subreport's
  // destructor does the reverse through SetPage(nullptr).
  if (FSubReport != nullptr) FSubReport->FPage = nullptr;
}

String TfrxReportPage::GetDescription() const { return ReportResources().Get(u"obRepPage"); }

void TfrxReportPage::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Each notification also reaches the data-set link.
  FDataSetLink.Removed(component, operation);
}

void TfrxReportPage::UpdateDimensions() {
  // Paper dimensions are in millimetres, and the component size is in pixels, rounded to whole
  // pixels.
  SetWidth(static_cast<Extended>(Round(FPaperWidth * frxPixelsPerMM)));
  SetHeight(static_cast<Extended>(Round(FPaperHeight * frxPixelsPerMM)));
}

void TfrxReportPage::WritePaperHeight(Extended value) {
  // For example, 210.123456789 is stored as 210.12345679.
  FPaperHeight = To8Places(value);
  // Setting either dimension by hand marks the size as 256, which WritePaperSize never looks up in
  // the table.
  FPaperSize = 256;
  UpdateDimensions();
}

void TfrxReportPage::WritePaperWidth(Extended value) {
  FPaperWidth = To8Places(value);
  FPaperSize = 256;
  UpdateDimensions();
}

void TfrxReportPage::WritePaperSize(int value) {
  FPaperSize = value;
  Extended width = 0, height = 0;
  // A size below 256 that the table knows replaces both dimensions, swapped for landscape. Any
  // other value still becomes FPaperSize but keeps the current dimensions.
  if (value < 256 && LookupPaperDimensions(value, width, height)) {
    if (FOrientation == poLandscape) std::swap(width, height);
    FPaperWidth = width;
    FPaperHeight = height;
  }
  UpdateDimensions();
}

// Stores all three values without a table lookup, so the size and the dimensions need not agree
// with the table.
void TfrxReportPage::SetSizeAndDimensions(int size, Extended width, Extended height) {
  FPaperSize = size;
  FPaperWidth = To8Places(width);
  FPaperHeight = To8Places(height);
  UpdateDimensions();
}

void TfrxReportPage::WriteOrientation(TPrinterOrientation value) {
  // Only a real change turns the paper; setting the current orientation just stores it.
  if (value != FOrientation) {
    std::swap(FPaperWidth, FPaperHeight);
    const Extended left = LeftMargin, right = RightMargin, top = TopMargin, bottom = BottomMargin;
    // Margins turn a quarter turn, and turning back restores them. For example, left 10, right 20,
    // top 5 and bottom 15 become left 5, right 15, top 20 and bottom 10 in landscape.
    if (value == poLandscape) {
      LeftMargin = top;
      RightMargin = bottom;
      TopMargin = right;
      BottomMargin = left;
    } else {
      LeftMargin = bottom;
      RightMargin = top;
      TopMargin = left;
      BottomMargin = right;
    }
    UpdateDimensions();
  }
  FOrientation = value;
}

void TfrxReportPage::SetColumns(int value) {
  // The positions are rebuilt from scratch. A zero or negative count leaves them empty and
  // ColumnWidth unchanged.
  FColumns = value;
  FColumnPositions->Clear();
  if (value <= 0) return;
  // The width comes from the paper and margins at call time; later changes to either are not
  // reflected. For example, 210 mm paper with 10 mm margins and 2 columns gives ColumnWidth 95 and
  // positions "0" and "95".
  ColumnWidth = (FPaperWidth - LeftMargin - RightMargin) / value;
  for (int i = 0; i < value; ++i) FColumnPositions->Add(FloatToStr(i * ColumnWidth));
}

void TfrxReportPage::ClearGuides() {
  FHGuides->Clear();
  FVGuides->Clear();
}

TfrxBand* TfrxReportPage::FindBand(TClass bandClass) const {
  // Returns the first child, in Objects order, whose class is bandClass or derives from it.
  for (TfrxComponent* child : Objects())
    if (child->InheritsFrom(bandClass)) return ClassCast<TfrxBand>(child);
  return nullptr;
}

void TfrxReportPage::SetDefaults() {
  // The margins are reset to 10 mm each even when no printer is available.
  LeftMargin = RightMargin = TopMargin = BottomMargin = 10;
  // Without the report output there is no printer to ask: the paper stays.
  TfrxCustomPrinter* printer = OutputServices().Printers ? ReportPrinters().Printer() : nullptr;
  // The printer is also null when the list's index is negative; the current paper and orientation
  // then stay.
  if (printer != nullptr) {
    FPaperSize = printer->DefPaper();
    FPaperWidth = printer->DefPaperWidth();
    FPaperHeight = printer->DefPaperHeight();
    FOrientation = printer->DefOrientation();
  }
  UpdateDimensions();
}

void TfrxReportPage::AlignChildren() {
  // The page is first sized to the printable area inside the margins, which the bands measure
  // against. The final UpdateDimensions restores the full paper size.
  SetWidth((FPaperWidth - LeftMargin - RightMargin) * frxPixelsPerMM);
  SetHeight((FPaperHeight - TopMargin - BottomMargin) * frxPixelsPerMM);
  inherited::AlignChildren();
  for (TfrxComponent* child : Objects()) {
    auto band = dynamic_cast<TfrxBand*>(child);
    if (band == nullptr) continue;
    if (band->Vertical()) {
      // Vertical bands reach from their top down to the bottom of the printable area.
      band->SetHeight(Height() - band->Top());
    } else {
      // These band kinds always span the printable width, even on a page with columns.
      const bool pageWide = dynamic_cast<TfrxNullBand*>(band) || dynamic_cast<TfrxReportSummary*>(band) ||
                            dynamic_cast<TfrxPageHeader*>(band) || dynamic_cast<TfrxPageFooter*>(band) ||
                            dynamic_cast<TfrxReportTitle*>(band) || dynamic_cast<TfrxOverlay*>(band);
      // With more than one column, every other band takes one column's width, converted from
      // millimetres to pixels.
      if (FColumns > 1 && !pageWide)
        band->SetWidth(ColumnWidth * frxPixelsPerMM);
      else
        band->SetWidth(Width() - band->Left());
    }
    // Each band aligns its own children only after its size is final.
    band->AlignChildren();
  }
  UpdateDimensions();
}

void TfrxReportPage::Published(TPublished<TfrxReportPage>& p) {
  using P = TfrxReportPage;
  // Orientation first: reading it turns the paper, which the stored dimensions then give.
  p.Property(u"Orientation", &P::Orientation, &P::SetOrientation).Default(poPortrait);
  // The dimensions are read after the orientation. PaperSize comes last: its setter overwrites
  // them from the table for a known size below 256, while 256 keeps the stored values.
  p.Property(u"PaperWidth", &P::PaperWidth, &P::SetPaperWidth);
  p.Property(u"PaperHeight", &P::PaperHeight, &P::SetPaperHeight);
  p.Property(u"PaperSize", &P::PaperSize, &P::SetPaperSize);
  p.Property(u"LeftMargin", &P::LeftMargin);
  p.Property(u"RightMargin", &P::RightMargin);
  p.Property(u"TopMargin", &P::TopMargin);
  p.Property(u"BottomMargin", &P::BottomMargin);
  p.Property(u"MirrorMargins", &P::MirrorMargins).Default(false);
  p.Property(u"Columns", &P::Columns, &P::SetColumns).Default(0);
  // ColumnWidth is stored only when non-zero. Because it is read after Columns, a stored value
  // replaces the width SetColumns computed.
  p.Property(u"ColumnWidth", &P::ColumnWidth).Stored([](const P& page) { return page.ColumnWidth != 0; });
  p.Property(u"ColumnPositions", &P::ColumnPositions, &P::SetColumnPositions)
      .Stored([](const P& page) { return page.FColumnPositions->Count() > 0; });
  p.Property(u"Bin", &P::Bin).Default(7);
  p.Property(u"BinOtherPages", &P::BinOtherPages).Default(7);
  p.Property(u"Duplex", &P::Duplex).Default(dmNone);
  PublishBackPicture(p);
  p.Property(u"BackPictureVisible", &P::BackPictureVisible).Default(true);
  p.Property(u"BackPicturePrintable", &P::BackPicturePrintable).Default(true);
  p.Property(u"BackPictureStretched", &P::BackPictureStretched).Default(true);
  p.Property(u"Color", &P::Color, &P::SetColor).Type(ColorTypeInfo()).Default(clNone);
  p.Property(u"Frame", &P::Frame, &P::SetFrame);
  p.Property(u"PageCount", &P::PageCount, &P::SetPageCount).Default(1);
  // The data set itself is not stored; DataSetName carries the link.
  p.Property(u"DataSet", &P::DataSet, &P::SetDataSet).Stored(false);
  p.Property(u"DataSetName", &P::DataSetName, &P::SetDataSetName);
  p.Property(u"EndlessHeight", &P::EndlessHeight).Default(false);
  p.Property(u"EndlessWidth", &P::EndlessWidth).Default(false);
  p.Property(u"LargeDesignHeight", &P::LargeDesignHeight).Default(false);
  p.Property(u"OutlineText", &P::OutlineText);
  p.Property(u"PrintIfEmpty", &P::PrintIfEmpty).Default(true);
  p.Property(u"PrintOnPreviousPage", &P::PrintOnPreviousPage).Default(false);
  p.Property(u"ShowTitleOnPreviousPage", &P::ShowTitleOnPreviousPage).Default(true);
  p.Property(u"ResetPageNumbers", &P::ResetPageNumbers).Default(false);
  p.Property(u"TitleBeforeHeader", &P::TitleBeforeHeader).Default(true);
  p.Property(u"HGuides", &P::HGuides, &P::SetHGuides)
      .Stored([](const P& page) { return page.FHGuides->Count() > 0; });
  p.Property(u"VGuides", &P::VGuides, &P::SetVGuides)
      .Stored([](const P& page) { return page.FVGuides->Count() > 0; });
  p.Property(u"OnBeforePrint", &P::OnBeforePrint);
  p.Property(u"OnAfterPrint", &P::OnAfterPrint);
  p.Property(u"OnManualBuild", &P::OnManualBuild);
}

// ---- TfrxDataPage

TfrxDataPage::TfrxDataPage(TComponent* owner) : TfrxPage(owner) {
  // Data pages start at 1000 by 1000, and their bounds are published directly.
  SetWidth(1000);
  SetHeight(1000);
}

String TfrxDataPage::GetDescription() const { return ReportResources().Get(u"obDataPage"); }

void TfrxDataPage::Published(TPublished<TfrxDataPage>& p) {
  using P = TfrxDataPage;
  p.Property(u"Left", &P::Left, &P::SetLeft);
  p.Property(u"Top", &P::Top, &P::SetTop);
  p.Property(u"Width", &P::Width, &P::SetWidth);
  p.Property(u"Height", &P::Height, &P::SetHeight);
}

// ---- TfrxSubreport

TfrxSubreport::TfrxSubreport(TComponent* owner) : TfrxView(owner) {
  // The subreport leaves out csPreviewVisible and is drawn with all four frame lines, Tahoma 8 and
  // a silver colour.
  FComponentStyle.Exclude(csPreviewVisible);
  Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  Font()->SetName(u"Tahoma");
  Font()->SetSize(8);
  SetColor(clSilver);
}

// Detaching from the page keeps the page from pointing at a freed subreport.
TfrxSubreport::~TfrxSubreport() { SetPage(nullptr); }

String TfrxSubreport::GetDescription() const { return ReportResources().Get(u"obSubRep"); }

void TfrxSubreport::SetPage(TfrxReportPage* value) {
  // The old page's back-link is cleared only if it still points here.
  if (FPage != nullptr && FPage->FSubReport == this) FPage->FSubReport = nullptr;
  FPage = value;
  if (FPage == nullptr) return;
  // A page is embedded by one subreport at a time.
  if (FPage->FSubReport != nullptr && FPage->FSubReport != this) FPage->FSubReport->FPage = nullptr;
  FPage->FSubReport = this;
}

void TfrxSubreport::Published(TPublished<TfrxSubreport>& p) {
  p.Property(u"Page", &TfrxSubreport::Page, &TfrxSubreport::SetPage);
  p.Property(u"PrintOnParent", &TfrxSubreport::PrintOnParent).Default(false);
}

std::vector<TClass> frxPageClasses() {
  // The four page-related classes defined in this file, base class first.
  return {TfrxPage::StaticClass(), TfrxReportPage::StaticClass(), TfrxDataPage::StaticClass(),
          TfrxSubreport::StaticClass()};
}
