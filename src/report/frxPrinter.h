// What the report engine knows of printers: TfrxCustomPrinter, the base of the report output's
// printers (paper and bin lists, resolution, sheet size and margins, the document and page
// operations), the canvas printers draw on, and the table of paper sizes by paper number.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/graphtypes.h"
#include "base/numbers.h"
#include "base/stringlist.h"
#include "base/typinfo.h"

class TfrxPrinterCanvas;

VELMORA_ENUM(TPrinterOrientation, poPortrait, poLandscape);

// A paper of the table: its paper number, its name, and its portrait size in tenths of a
// millimetre.
struct TPaperInfo {
  int Typ;
  const char16_t* Name;
  int X, Y;
};

// The 66 papers in their order (paper numbers 1 to 47 and 50 to 68).
std::span<const TPaperInfo> PaperTable();

// Width and height in millimetres (portrait) of a paper number of the table (1 to 47 and 50 to
// 68); false, leaving both alone, for any other number.
bool LookupPaperDimensions(int paperSize, Extended& width, Extended& height);

// The canvas of a printer is made by the window layer; host builds have none.
struct TfrxPrinterCanvasDeleter {
  void operator()(TfrxPrinterCanvas* canvas) const;
};

// The paper number of a sheet given by its width and height.
inline constexpr int frxCustomPaper = 256;

class TfrxCustomPrinter : public TObject {
  VELMORA_CLASS(TfrxCustomPrinter, TObject)

 public:
  // The bin list starts with "Default" (bin 7), the paper list with "Custom" (paper 256).
  TfrxCustomPrinter(const String& name, const String& port);
  ~TfrxCustomPrinter() override;

  // Every operation is left to the printers of the report output.
  virtual void Init();
  virtual void Abort();
  virtual void BeginDoc();
  virtual void BeginPage();
  virtual void BeginRAWDoc();
  virtual void EndDoc();
  virtual void EndPage();
  virtual void EndRAWDoc();
  virtual void WriteRAWDoc(const std::string& buffer);
  // The sheet for layout and preview; 256 takes the width and height given in millimetres.
  virtual void SetViewParams(int paperSize, Extended paperWidth, Extended paperHeight,
                             TPrinterOrientation orientation);
  // The sheets that follow, with bin, duplex (a TfrxDuplexMode) and copies made by the device.
  virtual void SetPrintParams(int paperSize, Extended paperWidth, Extended paperHeight,
                              TPrinterOrientation orientation, int bin, int duplex, int copies);
  virtual void PropertiesDlg();

  // Index of the list entry with that number; -1 when none.
  int BinIndex(int bin) const;
  int PaperIndex(int paper) const;
  // The number of the entry with that name (ignoring case), else that of the first entry.
  int BinNameToNumber(const String& bin) const;
  int PaperNameToNumber(const String& paper) const;
  // The paper number of the paper list's entry `index`.
  int PaperNumber(int index) const { return NumberOf(FPapers, index); }

  int Bin() const { return FBin; }
  int Duplex() const { return FDuplex; }
  const TStringList& Bins() const { return FBins; }
  const TStringList& Papers() const { return FPapers; }
  TfrxPrinterCanvas* Canvas() const { return FCanvas.get(); }
  TPrinterOrientation DefOrientation() const { return FDefOrientation; }
  int DefPaper() const { return FDefPaper; }
  Extended DefPaperWidth() const { return FDefPaperWidth; }
  Extended DefPaperHeight() const { return FDefPaperHeight; }
  int DefBin() const { return FDefBin; }
  int DefDuplex() const { return FDefDuplex; }
  TPoint DPI() const { return FDPI; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& value) { FFileName = value; }
  std::intptr_t Handle() const { return FHandle; }
  bool Initialized() const { return FInitialized; }
  const String& Name() const { return FName; }
  int Paper() const { return FPaper; }
  Extended PaperWidth() const { return FPaperWidth; }
  Extended PaperHeight() const { return FPaperHeight; }
  Extended LeftMargin() const { return FLeftMargin; }
  Extended TopMargin() const { return FTopMargin; }
  Extended RightMargin() const { return FRightMargin; }
  Extended BottomMargin() const { return FBottomMargin; }
  TPrinterOrientation Orientation() const { return FOrientation; }
  const String& Port() const { return FPort; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value) { FTitle = value; }

 protected:
  // Appends a list entry that carries its paper or bin number.
  void AddPaper(const String& name, int paper);
  void AddBin(const String& name, int bin);

  int FBin = -1;
  int FDuplex = -1;
  TStringList FBins;
  std::unique_ptr<TfrxPrinterCanvas, TfrxPrinterCanvasDeleter> FCanvas;
  TPrinterOrientation FDefOrientation = poPortrait;
  int FDefPaper = 0;
  Extended FDefPaperHeight = 0;
  Extended FDefPaperWidth = 0;
  int FDefDuplex = 0;
  int FDefBin = 0;
  TPoint FDPI{};
  String FFileName;
  std::intptr_t FHandle = 0;
  bool FInitialized = false;
  String FName;
  int FPaper = 0;
  TStringList FPapers;
  Extended FPaperHeight = 0;
  Extended FPaperWidth = 0;
  Extended FLeftMargin = 0, FTopMargin = 0, FRightMargin = 0, FBottomMargin = 0;
  TPrinterOrientation FOrientation = poPortrait;
  String FPort;
  bool FPrinting = false;
  String FTitle;

 private:
  static int NumberOf(const TStringList& list, int index);
  static int IndexOfNumber(const TStringList& list, int number);
  static int NumberOfName(const TStringList& list, const String& name);
};

// The canvas a printer's sheets are drawn on; on Windows a TCanvas that sizes its fonts for the
// printer's resolution.
TfrxPrinterCanvas* NewPrinterCanvas(TfrxCustomPrinter* printer);
