// The printer base and the paper table.
#include "report/frxPrinter.h"

#include <iterator>

#include "base/strutils.h"
#include "report/frxRes.h"

namespace {

struct TPaperInfo {
  int Typ;
  int X, Y;  // tenths of a millimetre, portrait
};

constexpr TPaperInfo kPaperInfo[] = {
    {1, 2159, 2794},   {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},
    {6, 1397, 2159},   {7, 1842, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {10, 2100, 2970},
    {11, 1480, 2100},  {12, 2500, 3540}, {13, 1820, 2570}, {14, 2159, 3302}, {15, 2150, 2750},
    {16, 2540, 3556},  {17, 2794, 4318}, {18, 2159, 2794}, {19, 984, 2254},  {20, 1048, 2413},
    {21, 1143, 2635},  {22, 1207, 2794}, {23, 1270, 2921}, {24, 4318, 5588}, {25, 5588, 8636},
    {26, 8636, 11176}, {27, 1100, 2200}, {28, 1620, 2290}, {29, 3240, 4580}, {30, 2290, 3240},
    {31, 1140, 1620},  {32, 1140, 2290}, {33, 2500, 3530}, {34, 1760, 2500}, {35, 1760, 1250},
    {36, 1100, 2300},  {37, 984, 1905},  {38, 920, 1651},  {39, 3778, 2794}, {40, 2159, 3048},
    {41, 2159, 3302},  {42, 2500, 3530}, {43, 1000, 1480}, {44, 2286, 2794}, {45, 2540, 2794},
    {46, 3810, 2794},  {47, 2200, 2200}, {50, 2355, 3048}, {51, 2355, 3810}, {52, 2969, 4572},
    {53, 2354, 3223},  {54, 2101, 2794}, {55, 2100, 2970}, {56, 2355, 3048}, {57, 2270, 3560},
    {58, 3050, 4870},  {59, 2159, 3223}, {60, 2100, 3300}, {61, 1480, 2100}, {62, 1820, 2570},
    {63, 3220, 4450},  {64, 1740, 2350}, {65, 2010, 2760}, {66, 4200, 5940}, {67, 2970, 4200},
    {68, 3220, 4450}};
static_assert(std::size(kPaperInfo) == 66);

constexpr int kDefaultBin = 7;     // the automatic bin
constexpr int kCustomPaper = 256;  // a size of the user's

TObject* NumberObject(int number) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(number));
}

}  // namespace

bool LookupPaperDimensions(int paperSize, Extended& width, Extended& height) {
  for (const TPaperInfo& paper : kPaperInfo) {
    if (paper.Typ != paperSize) continue;
    width = paper.X / 10.0L;
    height = paper.Y / 10.0L;
    return true;
  }
  return false;
}

TfrxCustomPrinter::TfrxCustomPrinter(const String& name, const String& port)
    : FCanvas(NewPrinterCanvas(this)), FName(name), FPort(port) {
  // Entries carry their bin or paper number in place of an object.
  FBins.AddObject(ReportResources().Get(u"prDefault"), NumberObject(kDefaultBin));
  FPapers.AddObject(ReportResources().Get(u"prCustom"), NumberObject(kCustomPaper));
}

TfrxCustomPrinter::~TfrxCustomPrinter() = default;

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

int TfrxCustomPrinter::NumberOf(const TStringList& list, int index) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(list.Objects(index)));
}

int TfrxCustomPrinter::IndexOfNumber(const TStringList& list, int number) {
  for (int i = 0; i < list.Count(); ++i)
    if (NumberOf(list, i) == number) return i;
  return -1;
}

int TfrxCustomPrinter::NumberOfName(const TStringList& list, const String& name) {
  for (int i = 0; i < list.Count(); ++i)
    if (SameText(list[i], name)) return NumberOf(list, i);
  return NumberOf(list, 0);
}

int TfrxCustomPrinter::BinIndex(int bin) const { return IndexOfNumber(FBins, bin); }
int TfrxCustomPrinter::PaperIndex(int paper) const { return IndexOfNumber(FPapers, paper); }
int TfrxCustomPrinter::BinNameToNumber(const String& bin) const { return NumberOfName(FBins, bin); }
int TfrxCustomPrinter::PaperNameToNumber(const String& paper) const {
  return NumberOfName(FPapers, paper);
}
