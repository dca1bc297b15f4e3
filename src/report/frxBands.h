// Bands: the horizontal (or vertical) strips of a report page that hold views. TfrxBand with the
// fields every band carries, the data bands with their columns, dataset and virtual dataset for
// RowCount, and one class per kind the band engine tells apart by its order number.
#pragma once

#include <memory>
#include <vector>

#include "base/variant.h"
#include "report/frxClass.h"
#include "report/frxDataSetLink.h"
#include "report/frxFill.h"

class TCanvas;
class TfrxChild;
class TfrxDataSet;
class TfrxMemoView;
class TfrxUserDataSet;

// The space a band's fill object leaves free at each side.
class TfrxFillGaps : public TPersistent {
  VELMORA_CLASS(TfrxFillGaps, TPersistent)

 public:
  void Assign(const TPersistent* source) override;

  int Top = 0, Left = 0, Bottom = 0, Right = 0;

  static void Published(TPublished<TfrxFillGaps>& p);
};

class TfrxBand : public TfrxReportComponent {
  VELMORA_CLASS(TfrxBand, TfrxReportComponent)

 public:
  explicit TfrxBand(TComponent* owner);
  ~TfrxBand() override;

  // The kind's order number, the engine's key to it; 0 for classes outside the kinds (a plain
  // data band, like a report title).
  int BandNumber() const;
  // The class name without its first "Tfrx" and its first "Band": "MasterData", "Data4".
  String GetBandName() const;
  String GetDescription() const override;

  // Puts a copy of a fill that is not the default brush in front of all objects, so that it is
  // printed under them; a null band or the default brush gets none.
  void CreateFillMemo();
  TfrxMemoView* FillMemo() const { return FFillMemo; }

#ifdef _WIN32
  // Bands paint their fill only while designed; at run time the fill object does it.
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif

  TfrxChild* Child() const { return FChild; }
  // Raises "Circular child reference is not allowed" when the chain of `value` leads back here.
  void SetChild(TfrxChild* value);
  TfrxCustomFill* Fill() const { return FFill.get(); }
  void SetFill(const TfrxCustomFill* value);
  TfrxFillType FillType() const { return frxGetFillType(FFill.get()); }
  void SetFillType(TfrxFillType value);
  TfrxFillGaps* FillGap() const { return FFillGap.get(); }
  void SetFillGap(const TfrxFillGaps* value) { FFillGap->Assign(value); }
  bool Vertical() const { return FVertical; }
  void SetVertical(bool value) { FVertical = value; }

  bool AllowSplit = false;
  bool KeepChild = false;
  String OutlineText;
  bool PrintChildIfInvisible = false;
  bool StartNewPage = false;
  bool Stretched = false;
  TfrxNotifyEvent OnAfterCalcHeight;

  // Kept by the band engine, never stored.
  std::vector<TfrxBand*> FSubBands;
  TfrxBand* FHeader = nullptr;
  TfrxBand* FFooter = nullptr;
  TfrxBand* FGroup = nullptr;
  int FLineN = 0;
  int FLineThrough = 0;
  int FOriginalObjectsCount = -1;
  bool FHasVBands = false;
  Extended FStretchedHeight = 0;
  bool FOverflow = false;

  static void Published(TPublished<TfrxBand>& p);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // For the band classes of this file: the child band, the fill object and a data band's
  // dataset are linked by free notification.
  bool ReferencesLinked() const override;
  // On a dot-matrix page, positions snap to the character grid.
  void WriteLeft(Extended value) override;
  void WriteTop(Extended value) override;
  void WriteHeight(Extended value) override;

 private:
  bool OnDotMatrixPage() const;

  TfrxChild* FChild = nullptr;
  std::unique_ptr<TfrxCustomFill> FFill;
  std::unique_ptr<TfrxFillGaps> FFillGap;
  TfrxMemoView* FFillMemo = nullptr;
  bool FVertical = false;
};

class TfrxDataBand : public TfrxBand {
  VELMORA_CLASS(TfrxDataBand, TfrxBand)

 public:
  explicit TfrxDataBand(TComponent* owner);
  ~TfrxDataBand() override;

  String GetDescription() const override;

  int CurColumn() const { return FCurColumn; }
  // Past the last column it starts again at 1; the band moves to its column.
  void SetCurColumn(int value);
  TfrxDataSet* DataSet() const { return FDataSetLink.DataSet(); }
  void SetDataSet(TfrxDataSet* value) { FDataSetLink.SetDataSet(value); }
  String DataSetName() const { return FDataSetLink.DataSetName(); }
  void SetDataSetName(const String& value) { FDataSetLink.SetDataSetName(value); }
  int RowCount() const { return FRowCount; }
  void SetRowCount(int value);
  // Prints the band RowCount times when it has no dataset.
  TfrxUserDataSet* VirtualDataSet() const { return FVirtualDataSet.get(); }

  int Columns = 0;
  Extended ColumnWidth = 0;
  Extended ColumnGap = 0;
  String Filter;
  bool FooterAfterEach = false;
  bool KeepFooter = false;
  bool KeepHeader = false;
  bool KeepTogether = false;
  bool PrintIfDetailEmpty = false;
  TfrxNotifyEvent OnMasterDetail;

  Extended FMaxY = 0;

  static void Published(TPublished<TfrxDataBand>& p);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int FCurColumn = 0;
  int FRowCount = 0;
  // Before the link, which lets go of it when it is the linked dataset.
  std::unique_ptr<TfrxUserDataSet> FVirtualDataSet;
  TfrxDataSetLink FDataSetLink{this};
};

// The six nesting levels of data bands.
#define VELMORA_DATA_LEVEL(Name)                          \
  class Name : public TfrxDataBand {                      \
    VELMORA_CLASS(Name, TfrxDataBand)                     \
                                                          \
   public:                                                \
    explicit Name(TComponent* owner) : TfrxDataBand(owner) {} \
  };
VELMORA_DATA_LEVEL(TfrxMasterData)
VELMORA_DATA_LEVEL(TfrxDetailData)
VELMORA_DATA_LEVEL(TfrxSubdetailData)
VELMORA_DATA_LEVEL(TfrxDataBand4)
VELMORA_DATA_LEVEL(TfrxDataBand5)
VELMORA_DATA_LEVEL(TfrxDataBand6)
#undef VELMORA_DATA_LEVEL

class TfrxHeader : public TfrxBand {
  VELMORA_CLASS(TfrxHeader, TfrxBand)

 public:
  explicit TfrxHeader(TComponent* owner) : TfrxBand(owner) {}
  bool ReprintOnNewPage = false;
  static void Published(TPublished<TfrxHeader>& p);
};

class TfrxFooter : public TfrxBand {
  VELMORA_CLASS(TfrxFooter, TfrxBand)

 public:
  explicit TfrxFooter(TComponent* owner) : TfrxBand(owner) {}
  static void Published(TPublished<TfrxFooter>& p);
};

class TfrxPageHeader : public TfrxBand {
  VELMORA_CLASS(TfrxPageHeader, TfrxBand)

 public:
  explicit TfrxPageHeader(TComponent* owner) : TfrxBand(owner) {}
  bool PrintOnFirstPage = true;
  static void Published(TPublished<TfrxPageHeader>& p);
};

class TfrxPageFooter : public TfrxBand {
  VELMORA_CLASS(TfrxPageFooter, TfrxBand)

 public:
  explicit TfrxPageFooter(TComponent* owner) : TfrxBand(owner) {}
  bool PrintOnFirstPage = true;
  bool PrintOnLastPage = true;
  static void Published(TPublished<TfrxPageFooter>& p);
};

class TfrxColumnHeader : public TfrxBand {
  VELMORA_CLASS(TfrxColumnHeader, TfrxBand)

 public:
  explicit TfrxColumnHeader(TComponent* owner) : TfrxBand(owner) {}
  static void Published(TPublished<TfrxColumnHeader>& p);
};

class TfrxColumnFooter : public TfrxBand {
  VELMORA_CLASS(TfrxColumnFooter, TfrxBand)

 public:
  explicit TfrxColumnFooter(TComponent* owner) : TfrxBand(owner) {}
};

class TfrxGroupHeader : public TfrxBand {
  VELMORA_CLASS(TfrxGroupHeader, TfrxBand)

 public:
  explicit TfrxGroupHeader(TComponent* owner) : TfrxBand(owner) {}
  // With DrillDown, the drill name goes with the band to the prepared pages.
  void WriteDiff(String& out, TfrxComponent* component) override;

  String Condition;
  bool DrillDown = false;
  bool ExpandDrillDown = false;
  bool ShowFooterIfDrillDown = false;
  bool ShowChildIfDrillDown = false;
  bool KeepTogether = false;
  bool ReprintOnNewPage = false;
  bool ResetPageNumbers = false;
  String DrillName;
  // The condition's value for the current group.
  Variant FLastValue;

  static void Published(TPublished<TfrxGroupHeader>& p);
};

class TfrxGroupFooter : public TfrxBand {
  VELMORA_CLASS(TfrxGroupFooter, TfrxBand)

 public:
  explicit TfrxGroupFooter(TComponent* owner) : TfrxBand(owner) {}
  bool HideIfSingleDataRecord = false;
  static void Published(TPublished<TfrxGroupFooter>& p);
};

class TfrxReportTitle : public TfrxBand {
  VELMORA_CLASS(TfrxReportTitle, TfrxBand)

 public:
  explicit TfrxReportTitle(TComponent* owner) : TfrxBand(owner) {}
  static void Published(TPublished<TfrxReportTitle>& p);
};

class TfrxReportSummary : public TfrxBand {
  VELMORA_CLASS(TfrxReportSummary, TfrxBand)

 public:
  explicit TfrxReportSummary(TComponent* owner) : TfrxBand(owner) {}
  static void Published(TPublished<TfrxReportSummary>& p);
};

class TfrxChild : public TfrxBand {
  VELMORA_CLASS(TfrxChild, TfrxBand)

 public:
  explicit TfrxChild(TComponent* owner) : TfrxBand(owner) {}
  static void Published(TPublished<TfrxChild>& p);
};

class TfrxOverlay : public TfrxBand {
  VELMORA_CLASS(TfrxOverlay, TfrxBand)

 public:
  explicit TfrxOverlay(TComponent* owner) : TfrxBand(owner) {}
  bool PrintOnTop = false;
  static void Published(TPublished<TfrxOverlay>& p);
};

// The engine's own carrier band (page-level objects, the output of embedded subreports); never
// stored in a report.
class TfrxNullBand : public TfrxBand {
  VELMORA_CLASS(TfrxNullBand, TfrxBand)

 public:
  explicit TfrxNullBand(TComponent* owner) : TfrxBand(owner) {}
};

// Every band class, for start-up to register by name.
std::vector<TClass> frxBandClasses();
