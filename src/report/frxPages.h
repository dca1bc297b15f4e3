// The pages of a report: TfrxPage, the report page with its paper in millimetres and its size in
// pixels, orientation, margins, page columns and background picture; the data page; and the
// subreport view that embeds a report page in a band of another. Dialog pages are the win side
// (frxDialogPage_win.h).
#pragma once

#include <memory>
#include <vector>

#include "report/frxBands.h"
#include "report/frxDataSetLink.h"
#include "report/frxOptions.h"
#include "report/frxPictureView.h"
#include "report/frxPrinter.h"

class TfrxSubreport;

// Pixels (at 96 per inch) per millimetre.
inline constexpr Extended frxPixelsPerMM = 3.77953;

class TfrxPage : public TfrxComponent {
  VELMORA_CLASS(TfrxPage, TfrxComponent)

 public:
  explicit TfrxPage(TComponent* owner) : TfrxComponent(owner) {}

  static void Published(TPublished<TfrxPage>& p);

 protected:
  // It refers to no other object.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};

class TfrxReportPage : public TfrxPage {
  VELMORA_CLASS(TfrxReportPage, TfrxPage)

 public:
  explicit TfrxReportPage(TComponent* owner);
  // Leaves the embedding subreport without a page.
  ~TfrxReportPage() override;

  String GetDescription() const override;
  String BaseName() const override { return u"Page"; }

  // Paper, in millimetres; setting a dimension makes the paper custom (256).
  Extended PaperWidth() const { return FPaperWidth; }
  void SetPaperWidth(Extended value) { WritePaperWidth(value); }
  Extended PaperHeight() const { return FPaperHeight; }
  void SetPaperHeight(Extended value) { WritePaperHeight(value); }
  int PaperSize() const { return FPaperSize; }
  // A number of the paper table takes its dimensions (swapped in landscape); others keep them.
  void SetPaperSize(int value) { WritePaperSize(value); }
  // The number and both dimensions as given, without the table.
  void SetSizeAndDimensions(int size, Extended width, Extended height);
  TPrinterOrientation Orientation() const { return FOrientation; }
  // A change swaps the paper's sides and turns the margins with it.
  void SetOrientation(TPrinterOrientation value) { WriteOrientation(value); }
  int Columns() const { return FColumns; }
  // Divides the printable width into that many columns and places them.
  void SetColumns(int value);
  int PageCount() const { return FPageCount; }
  // Counts of 0 or less are ignored.
  void SetPageCount(int value) {
    if (value > 0) FPageCount = value;
  }
  TStringList* ColumnPositions() const { return FColumnPositions.get(); }
  void SetColumnPositions(const TStrings* value) { FColumnPositions->Assign(value); }
  TStringList* HGuides() const { return FHGuides.get(); }
  void SetHGuides(const TStrings* value) { FHGuides->Assign(value); }
  TStringList* VGuides() const { return FVGuides.get(); }
  void SetVGuides(const TStrings* value) { FVGuides->Assign(value); }
  void ClearGuides();
  TfrxDataSet* DataSet() const { return FDataSetLink.DataSet(); }
  void SetDataSet(TfrxDataSet* value) { FDataSetLink.SetDataSet(value); }
  String DataSetName() const { return FDataSetLink.DataSetName(); }
  void SetDataSetName(const String& value) { FDataSetLink.SetDataSetName(value); }

  // The background: picture, colour and frame of the page's own picture view.
  TfrxPictureView* BackgroundView() const { return FBackPicture.get(); }
  TPicture* BackPicture() const { return FBackPicture->Picture(); }
  void SetBackPicture(const TPicture* value) { FBackPicture->SetPicture(value); }
  TColor Color() const { return ReadColor(); }
  void SetColor(TColor value) { FBackPicture->SetColor(value); }
  TfrxFrame* Frame() const { return ReadFrame(); }
  void SetFrame(const TfrxFrame* value) { FBackPicture->SetFrame(value); }

  // The first child of that class or a descendant of it.
  TfrxBand* FindBand(TClass bandClass) const;
  bool IsSubReport() const { return FSubReport != nullptr; }
  TfrxSubreport* SubReport() const { return FSubReport; }

  // Margins of 10 mm and the paper of the current printer.
  virtual void SetDefaults();
  // The bands take the printable width (a page column's on a page with columns) while their
  // children are aligned; the page keeps the paper's size.
  void AlignChildren() override;
#ifdef _WIN32
  // The background picture in the printable area.
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY);
#endif

  Extended LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
  bool MirrorMargins = false;
  Extended ColumnWidth = 0;
  int Bin = 7, BinOtherPages = 7;
  TfrxDuplexMode Duplex = dmNone;
  bool BackPictureVisible = true, BackPicturePrintable = true, BackPictureStretched = true;
  bool EndlessHeight = false, EndlessWidth = false, LargeDesignHeight = false;
  String OutlineText;
  bool PrintIfEmpty = true;
  bool PrintOnPreviousPage = false;
  bool ShowTitleOnPreviousPage = true;
  bool ResetPageNumbers = false;
  bool TitleBeforeHeader = true;
  TfrxNotifyEvent OnBeforePrint, OnAfterPrint, OnManualBuild;

  // The page's top-level data bands, kept by the band engine.
  std::vector<TfrxBand*> FSubBands, FVSubBands;

  static void Published(TPublished<TfrxReportPage>& p);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Its dataset is linked by free notification; the subreport that embeds it and the page
  // let go of each other when either is freed.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
  virtual void WritePaperHeight(Extended value);
  virtual void WritePaperWidth(Extended value);
  virtual void WritePaperSize(int value);
  virtual void WriteOrientation(TPrinterOrientation value);
  TfrxFrame* ReadFrame() const { return FBackPicture->Frame(); }
  TColor ReadColor() const { return FBackPicture->Color(); }
  // Width and height in whole pixels from the paper.
  void UpdateDimensions();
  // "BackPicture" in the window layer; host builds hold no pictures.
  static void PublishBackPicture(TPublished<TfrxReportPage>& p);

  Extended FPaperWidth = 0, FPaperHeight = 0;

 private:
  friend class TfrxSubreport;

  int FPaperSize = 0;
  TPrinterOrientation FOrientation = poPortrait;
  int FColumns = 0;
  int FPageCount = 1;
  std::unique_ptr<TfrxPictureView> FBackPicture;
  std::unique_ptr<TStringList> FColumnPositions, FHGuides, FVGuides;
  TfrxDataSetLink FDataSetLink{this};
  TfrxSubreport* FSubReport = nullptr;
};

// A container for the data components of a report.
class TfrxDataPage : public TfrxPage {
  VELMORA_CLASS(TfrxDataPage, TfrxPage)

 public:
  explicit TfrxDataPage(TComponent* owner);
  String GetDescription() const override;
  static void Published(TPublished<TfrxDataPage>& p);

 protected:
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};

// Embeds a report page in a band: printed as a flow of its own from the subreport's place, or
// with PrintOnParent into the band that holds it.
class TfrxSubreport : public TfrxView {
  VELMORA_CLASS(TfrxSubreport, TfrxView)

 public:
  explicit TfrxSubreport(TComponent* owner);
  // The page becomes an ordinary page again.
  ~TfrxSubreport() override;

  String GetDescription() const override;
#ifdef _WIN32
  // The view with its name written in its corner (the designer's look).
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif

  TfrxReportPage* Page() const { return FPage; }
  void SetPage(TfrxReportPage* value);
  bool PrintOnParent = false;

  static void Published(TPublished<TfrxSubreport>& p);

 protected:
  // The view's dataset is linked by free notification, and a page freed leaves its subreport
  // without a page.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

 private:
  friend class TfrxReportPage;

  TfrxReportPage* FPage = nullptr;
};

// The page classes, for start-up to register by name.
std::vector<TClass> frxPageClasses();
