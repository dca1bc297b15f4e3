// The printer base and the paper table.
#include "report/frxPrinter.h"

#include <iterator>

#include "base/strutils.h"
#include "report/frxRes.h"

namespace {

// Named as the platform describes each paper number, so that a list of them reads, and a name
// leads back to one paper.
constexpr TPaperInfo kPaperInfo[] = {
    {1, u"Letter 8 1/2 x 11 in", 2159, 2794},
    {2, u"Letter Small 8 1/2 x 11 in", 2159, 2794},
    {3, u"Tabloid 11 x 17 in", 2794, 4318},
    {4, u"Ledger 17 x 11 in", 4318, 2794},
    {5, u"Legal 8 1/2 x 14 in", 2159, 3556},
    {6, u"Statement 5 1/2 x 8 1/2 in", 1397, 2159},
    {7, u"Executive 7 1/4 x 10 1/2 in", 1842, 2667},
    {8, u"A3 297 x 420 mm", 2970, 4200},
    {9, u"A4 210 x 297 mm", 2100, 2970},
    {10, u"A4 Small 210 x 297 mm", 2100, 2970},
    {11, u"A5 148 x 210 mm", 1480, 2100},
    {12, u"B4 (JIS) 250 x 354 mm", 2500, 3540},
    {13, u"B5 (JIS) 182 x 257 mm", 1820, 2570},
    {14, u"Folio 8 1/2 x 13 in", 2159, 3302},
    {15, u"Quarto 215 x 275 mm", 2150, 2750},
    {16, u"10 x 14 in", 2540, 3556},
    {17, u"11 x 17 in", 2794, 4318},
    {18, u"Note 8 1/2 x 11 in", 2159, 2794},
    {19, u"Envelope #9 3 7/8 x 8 7/8 in", 984, 2254},
    {20, u"Envelope #10 4 1/8 x 9 1/2 in", 1048, 2413},
    {21, u"Envelope #11 4 1/2 x 10 3/8 in", 1143, 2635},
    {22, u"Envelope #12 4 3/4 x 11 in", 1207, 2794},
    {23, u"Envelope #14 5 x 11 1/2 in", 1270, 2921},
    {24, u"C size sheet 17 x 22 in", 4318, 5588},
    {25, u"D size sheet 22 x 34 in", 5588, 8636},
    {26, u"E size sheet 34 x 44 in", 8636, 11176},
    {27, u"Envelope DL 110 x 220 mm", 1100, 2200},
    {28, u"Envelope C5 162 x 229 mm", 1620, 2290},
    {29, u"Envelope C3 324 x 458 mm", 3240, 4580},
    {30, u"Envelope C4 229 x 324 mm", 2290, 3240},
    {31, u"Envelope C6 114 x 162 mm", 1140, 1620},
    {32, u"Envelope C65 114 x 229 mm", 1140, 2290},
    {33, u"Envelope B4 250 x 353 mm", 2500, 3530},
    {34, u"Envelope B5 176 x 250 mm", 1760, 2500},
    {35, u"Envelope B6 176 x 125 mm", 1760, 1250},
    {36, u"Envelope 110 x 230 mm", 1100, 2300},
    {37, u"Envelope Monarch 3 7/8 x 7 1/2 in", 984, 1905},
    {38, u"6 3/4 Envelope 3 5/8 x 6 1/2 in", 920, 1651},
    {39, u"US Std Fanfold 14 7/8 x 11 in", 3778, 2794},
    {40, u"German Std Fanfold 8 1/2 x 12 in", 2159, 3048},
    {41, u"German Legal Fanfold 8 1/2 x 13 in", 2159, 3302},
    {42, u"B4 (ISO) 250 x 353 mm", 2500, 3530},
    {43, u"Japanese Postcard 100 x 148 mm", 1000, 1480},
    {44, u"9 x 11 in", 2286, 2794},
    {45, u"10 x 11 in", 2540, 2794},
    {46, u"15 x 11 in", 3810, 2794},
    {47, u"Envelope Invite 220 x 220 mm", 2200, 2200},
    {50, u"Letter Extra 9 1/2 x 12 in", 2355, 3048},
    {51, u"Legal Extra 9 1/2 x 15 in", 2355, 3810},
    {52, u"Tabloid Extra 11.69 x 18 in", 2969, 4572},
    {53, u"A4 Extra 9.27 x 12.69 in", 2354, 3223},
    {54, u"Letter Transverse 8 1/2 x 11 in", 2101, 2794},
    {55, u"A4 Transverse 210 x 297 mm", 2100, 2970},
    {56, u"Letter Extra Transverse 9 1/2 x 12 in", 2355, 3048},
    {57, u"SuperA/SuperA/A4 227 x 356 mm", 2270, 3560},
    {58, u"SuperB/SuperB/A3 305 x 487 mm", 3050, 4870},
    {59, u"Letter Plus 8.5 x 12.69 in", 2159, 3223},
    {60, u"A4 Plus 210 x 330 mm", 2100, 3300},
    {61, u"A5 Transverse 148 x 210 mm", 1480, 2100},
    {62, u"B5 (JIS) Transverse 182 x 257 mm", 1820, 2570},
    {63, u"A3 Extra 322 x 445 mm", 3220, 4450},
    {64, u"A5 Extra 174 x 235 mm", 1740, 2350},
    {65, u"B5 (ISO) Extra 201 x 276 mm", 2010, 2760},
    {66, u"A2 420 x 594 mm", 4200, 5940},
    {67, u"A3 Transverse 297 x 420 mm", 2970, 4200},
    {68, u"A3 Extra Transverse 322 x 445 mm", 3220, 4450},
};
// Numbers 48 and 49 are absent, so 68 paper numbers give 66 rows; this fails the build if a row is
// added or lost.
static_assert(std::size(kPaperInfo) == 66);

constexpr int kDefaultBin = 7;     // the automatic bin
constexpr int kCustomPaper = 256;  // a size of the user's

// Stores a paper or bin number in the TObject* slot of a list entry, widened through intptr_t.
// NumberOf narrows it back. The pointer only carries the number and points at no object.
TObject* NumberObject(int number) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(number));
}

}  // namespace

std::span<const TPaperInfo> PaperTable() { return kPaperInfo; }

// Linear scan by paper number; the table's numbers are unique, so at most one row matches. Sizes
// are kept in tenths of a millimetre, so paper 9 turns 2100 and 2970 into 210 and 297 mm.
bool LookupPaperDimensions(int paperSize, Extended& width, Extended& height) {
  for (const TPaperInfo& paper : kPaperInfo) {
    if (paper.Typ != paperSize) continue;
    width = paper.X / 10.0L;
    height = paper.Y / 10.0L;
    return true;
  }
  return false;
}

// NewPrinterCanvas receives this printer; in host builds it returns nullptr, so Canvas() is null
// there. The two entries added in the body become entry 0 of each list, which NumberOfName falls
// back to.
TfrxCustomPrinter::TfrxCustomPrinter(const String& name, const String& port)
    : FCanvas(NewPrinterCanvas(this)), FName(name), FPort(port) {
  AddBin(ReportResources().Get(u"prDefault"), kDefaultBin);
  AddPaper(ReportResources().Get(u"prCustom"), kCustomPaper);
}

// Entries carry their bin or paper number in place of an object.
void TfrxCustomPrinter::AddPaper(const String& name, int paper) {
  FPapers.AddObject(name, NumberObject(paper));
}

void TfrxCustomPrinter::AddBin(const String& name, int bin) {
  FBins.AddObject(name, NumberObject(bin));
}

TfrxCustomPrinter::~TfrxCustomPrinter() = default;

// A printer that does not override one of these operations gets AbstractError when it is called.
void TfrxCustomPrinter::Init() { AbstractError(); }
void TfrxCustomPrinter::Abort() { AbstractError(); }
void TfrxCustomPrinter::BeginDoc() { AbstractError(); }
void TfrxCustomPrinter::BeginPage() { AbstractError(); }
void TfrxCustomPrinter::BeginRAWDoc() { AbstractError(); }
void TfrxCustomPrinter::EndDoc() { AbstractError(); }
void TfrxCustomPrinter::EndPage() { AbstractError(); }
void TfrxCustomPrinter::EndRAWDoc() { AbstractError(); }
void TfrxCustomPrinter::WriteRAWDoc(const std::string&) { AbstractError(); }
void TfrxCustomPrinter::SetViewParams(int, Extended, Extended, TPrinterOrientation) {
  AbstractError();
}
void TfrxCustomPrinter::SetPrintParams(int, Extended, Extended, TPrinterOrientation, int, int,
                                       int) {
  AbstractError();
}
void TfrxCustomPrinter::PropertiesDlg() { AbstractError(); }

// Reverses NumberObject by reading entry index's object slot back as an int; index must be within
// 0 to Count()-1.
int TfrxCustomPrinter::NumberOf(const TStringList& list, int index) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(list.Objects(index)));
}

// Scans in list order, so with duplicate numbers the first entry wins. On a fresh printer
// BinIndex(7) is 0, while any other bin gives -1 until it is added.
int TfrxCustomPrinter::IndexOfNumber(const TStringList& list, int number) {
  for (int i = 0; i < list.Count(); ++i)
    if (NumberOf(list, i) == number) return i;
  return -1;
}

// Names are compared with SameText, so "default" and "Default" match; the first matching entry
// wins.
int TfrxCustomPrinter::NumberOfName(const TStringList& list, const String& name) {
  for (int i = 0; i < list.Count(); ++i)
    if (SameText(list[i], name)) return NumberOf(list, i);
  // An unknown name gives entry 0's number. When the lists still start with the constructor's
  // entries, a misspelt paper name gives 256 and a misspelt bin gives 7.
  return NumberOf(list, 0);
}

// These wrappers apply the static list helpers to this printer's own bin or paper list.
int TfrxCustomPrinter::BinIndex(int bin) const { return IndexOfNumber(FBins, bin); }
int TfrxCustomPrinter::PaperIndex(int paper) const { return IndexOfNumber(FPapers, paper); }
int TfrxCustomPrinter::BinNameToNumber(const String& bin) const { return NumberOfName(FBins, bin); }
int TfrxCustomPrinter::PaperNameToNumber(const String& paper) const {
  return NumberOfName(FPapers, paper);
}
