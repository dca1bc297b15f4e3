// Spooler printers, and the list of the installed ones.
#include "report_output/frxPrinter_win.h"

#include <float.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "report/frxPrinterCanvas_win.h"
#include "report/frxUtils.h"
#include "ui/forms.h"
#include "ui/screen.h"

namespace {

constexpr int kDefaultBin = 7;
constexpr int kPaperNameLength = 64;  // characters per name, with or without a final NUL
constexpr int kBinNameLength = 24;

// Shows the driver's own properties dialog for `name`, reading and writing the same `mode` buffer;
// DM_IN_PROMPT is what makes the call show a dialog rather than just copy the device mode.
LONG DriverDialogOfTheSystem(HWND parent, HANDLE printer, const String& name, DEVMODEW* mode) {
  String device = name;
  return DocumentPropertiesW(parent, printer, Wide(device), mode, mode,
                             DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
}

// A function-local static that starts as the system dialog. PropertiesDlg calls through it, and
// TfrxDriverDialogOverride swaps it in and out.
TfrxDriverDialog& DriverDialog() {
  static TfrxDriverDialog dialog = DriverDialogOfTheSystem;
  return dialog;
}

// Drivers may compute with floating-point exceptions unmasked when the caller's are: every
// exception is masked while the guard lives, in the SSE unit (all the runtime's control word
// reaches in a 64-bit program) and in the x87 one, and the caller's state comes back afterwards.
class TMaskedFloatingPoint {
 public:
  // Saves the caller's SSE control word first, and the x87 one next, before masking either, so
  // that the destructor can put back exactly what was there.
  TMaskedFloatingPoint() : FSse(_controlfp(0, 0)) {
    __asm__ volatile("fnstcw %0" : "=m"(FX87));
    const unsigned short masked = FX87 | 0x3F;
    __asm__ volatile("fldcw %0" : : "m"(masked));
    _controlfp(_MCW_EM, _MCW_EM);
  }
  // Pending exception flags are cleared in both units before the old masks come back, so an
  // exception the driver raised while masked does not fire on the caller's next floating-point
  // instruction.
  ~TMaskedFloatingPoint() {
    _clearfp();
    _controlfp(FSse, _MCW_EM);
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(FX87));
  }
  TMaskedFloatingPoint(const TMaskedFloatingPoint&) = delete;
  TMaskedFloatingPoint& operator=(const TMaskedFloatingPoint&) = delete;

 private:
  unsigned int FSse;
  unsigned short FX87 = 0;
};

// Whole millimetres of `dots` at `dpi`.
Extended ToMillimetres(int dots, int dpi) {
  // Dots per inch to millimetres: for example 2480 dots at 300 dpi gives 2480 / 300 * 25.4 =
  // 209.97, rounded to 210.
  return Round(dots / static_cast<Extended>(dpi) * 25.4L);
}

// The names a capability query fills, `width` characters each, not always ending in NUL.
String NameAt(const std::vector<wchar_t>& names, int index, int width) {
  // Entry `index` starts `index * width` characters into the buffer. wcsnlen stops at `width`, so
  // a name that fills all 64 (or 24) characters without a NUL is not read past its slot.
  const wchar_t* name = names.data() + static_cast<size_t>(index) * width;
  return FromWide(name, wcsnlen(name, width));
}

// The numbers a driver lists for `numbers` (papers or bins) with their names; nothing when the
// driver cannot say. Buffers are sized from the count the driver gives.
std::vector<std::pair<String, int>> DriverList(const String& printer, const DEVMODEW* mode,
                                               WORD numbers, WORD names, int nameLength) {
  String device = printer;
  std::vector<std::pair<String, int>> list;
  // With no output buffer, the call returns only how many entries the driver has; zero or -1
  // yields the empty list.
  const int count = DeviceCapabilitiesW(Wide(device), nullptr, numbers, nullptr, mode);
  if (count <= 0) return list;
  std::vector<WORD> values(count);
  // The names buffer is zero-filled, so an entry the names query leaves unwritten reads back as an
  // empty name rather than garbage.
  std::vector<wchar_t> texts(static_cast<size_t>(count) * nameLength);
  // `read` is capped at `count`, so a driver that reports more entries the second time cannot make
  // the loop run past the buffers; a -1 result keeps the loop from running.
  const int read =
      std::min(count, DeviceCapabilitiesW(Wide(device), nullptr, numbers,
                                          reinterpret_cast<LPWSTR>(values.data()), mode));
  DeviceCapabilitiesW(Wide(device), nullptr, names, texts.data(), mode);
  for (int i = 0; i < read; ++i) list.emplace_back(NameAt(texts, i, nameLength), values[i]);
  return list;
}

// The installed printers as the spooler lists them.
class TSpoolerPrinters : public TfrxPrinterSystem {
 public:
  std::vector<String> PrinterNames() override {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, returned = 0;
    // First call with no buffer only learns the byte size level-4 records need. An empty result or
    // a failed second call gives no names.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<String> names;
    if (needed == 0) return names;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &returned)) return names;
    auto info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) names.push_back(FromWide(info[i].pPrinterName));
    return names;
  }

  String DefaultPrinterName() override {
    using TGetDefaultPrinter = BOOL(WINAPI*)(LPWSTR, LPDWORD);
    // GetDefaultPrinterW is looked up at run time; when the spooler lacks it or reports no size,
    // the profile entry below is used instead.
    HMODULE spooler = LoadLibraryW(L"winspool.drv");
    if (spooler != nullptr) {
      auto get = reinterpret_cast<TGetDefaultPrinter>(
          reinterpret_cast<void*>(GetProcAddress(spooler, "GetDefaultPrinterW")));
      DWORD size = 0;
      if (get != nullptr) get(nullptr, &size);
      if (size > 0) {
        std::vector<wchar_t> name(size);
        if (get(name.data(), &size)) return FromWide(name.data());
      }
    }
    // Older systems keep "name,driver,port" in the profile.
    wchar_t device[256] = {};
    GetProfileStringW(L"windows", L"device", L"", device, 255);
    const wchar_t* comma = std::wcschr(device, L',');
    // Only the text before the first comma is the printer name; a profile entry without a comma
    // yields an empty name.
    return comma ? FromWide(device, comma - device) : String();
  }

  std::unique_ptr<TfrxCustomPrinter> CreatePrinter(const String& name) override {
    // The spooler is asked by name only; the port is left empty.
    return std::make_unique<TfrxPrinter>(name, String());
  }
};

}  // namespace

TfrxPrinterSystem& SystemPrinters() {
  static TSpoolerPrinters system;
  return system;
}

TfrxDriverDialogOverride::TfrxDriverDialogOverride(TfrxDriverDialog dialog)
    : FPrevious(std::move(DriverDialog())) {
  DriverDialog() = std::move(dialog);
}

TfrxDriverDialogOverride::~TfrxDriverDialogOverride() { DriverDialog() = std::move(FPrevious); }

// ---- TfrxPrinter

TfrxPrinter::~TfrxPrinter() { CloseDeviceMode(); }

void TfrxPrinter::Init() {
  // FInitialized is set only at the very end, so a failed Init leaves it false and the next call
  // tries again from the start.
  if (FInitialized) return;
  OpenDeviceMode();
  if (FMode == nullptr) return;
  RecreateDC();
  // A context without resolution drops the device mode, so FMode is null afterwards and the
  // setters that check it do nothing.
  if (!UpdateDeviceCaps()) {
    CloseDeviceMode();
    return;
  }
  FDefPaper = FMode->dmPaperSize;
  FDefBin = FMode->dmDefaultSource;
  FDefDuplex = FMode->dmDuplex;
  FPaper = FDefPaper;
  FDefPaperWidth = FPaperWidth;
  FDefPaperHeight = FPaperHeight;
  FDefOrientation = FMode->dmOrientation != DMORIENT_PORTRAIT ? poLandscape : poPortrait;
  FOrientation = FDefOrientation;
  LoadDriverPapers();
  LoadDriverBins();
  // -1 in FBin and FDuplex means no choice from the properties dialog yet; SetPrintParams then
  // falls back to the driver's defaults.
  FBin = -1;
  FDuplex = -1;
  FInitialized = true;
}

void TfrxPrinter::OpenDeviceMode() {
  String name = FName;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(Wide(name), &printer, nullptr)) return;
  FHandle = reinterpret_cast<std::intptr_t>(printer);
  // Called with no buffers, DocumentPropertiesW returns the byte size of the full device mode,
  // driver-private part included.
  LONG size = DocumentPropertiesW(nullptr, printer, Wide(name), nullptr, nullptr, 0);
  if (size <= 0) return;
  FDeviceMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (FDeviceMode == nullptr) return;
  // The block stays locked for as long as FMode points into it; CloseDeviceMode unlocks and frees
  // it.
  FMode = static_cast<DEVMODEW*>(GlobalLock(FDeviceMode));
  if (DocumentPropertiesW(nullptr, printer, Wide(name), FMode, FMode, DM_OUT_BUFFER) < 0) {
    GlobalUnlock(FDeviceMode);
    GlobalFree(FDeviceMode);
    FDeviceMode = nullptr;
    FMode = nullptr;
  }
}

void TfrxPrinter::CloseDeviceMode() {
  // The canvas lets go of the handle before the context is deleted, so it never draws on a deleted
  // context.
  FCanvas->SetHandle(nullptr);
  if (FDC != nullptr) DeleteDC(FDC);
  if (FHandle != 0) ClosePrinter(reinterpret_cast<HANDLE>(FHandle));
  if (FDeviceMode != nullptr) {
    GlobalUnlock(FDeviceMode);
    GlobalFree(FDeviceMode);
  }
  FDC = nullptr;
  FHandle = 0;
  FDeviceMode = nullptr;
  FMode = nullptr;
}

void TfrxPrinter::RecreateDC() {
  if (FDC != nullptr) {
    FCanvas->SetHandle(nullptr);
    DeleteDC(FDC);
    FDC = nullptr;
  }
  EnsureDC();
}

void TfrxPrinter::EnsureDC() {
  if (FDC != nullptr) return;
  String name = FName;
  // A device context only while a document is open; measuring needs no more than information.
  FDC = FPrinting ? CreateDCW(nullptr, Wide(name), nullptr, FMode)
                  : CreateICW(nullptr, Wide(name), nullptr, FMode);
  FCanvas->SetHandle(FDC);
  FCanvas->Refresh();
  // The canvas is re-pointed and refreshed each time a context is made, so fonts follow the
  // resolution of the new device.
  FCanvas->SyncFontResolution();
}

bool TfrxPrinter::UpdateDeviceCaps() {
  EnsureDC();
  FDPI = TPoint{GetDeviceCaps(FDC, LOGPIXELSX), GetDeviceCaps(FDC, LOGPIXELSY)};
  // Resolution divides every conversion below, so a zero is rejected before any millimetre value
  // is computed.
  if (FDPI.X == 0 || FDPI.Y == 0) {
    ShowErrorBox(u"Printer selected is not valid");
    return false;
  }
  FPaperHeight = ToMillimetres(GetDeviceCaps(FDC, PHYSICALHEIGHT), FDPI.Y);
  FPaperWidth = ToMillimetres(GetDeviceCaps(FDC, PHYSICALWIDTH), FDPI.X);
  FLeftMargin = ToMillimetres(GetDeviceCaps(FDC, PHYSICALOFFSETX), FDPI.X);
  FTopMargin = ToMillimetres(GetDeviceCaps(FDC, PHYSICALOFFSETY), FDPI.Y);
  // The right margin is what the printable width leaves after the left offset: a 210 mm sheet with
  // 200 mm printable and a 4 mm left offset gives 6 mm.
  FRightMargin = FPaperWidth - ToMillimetres(GetDeviceCaps(FDC, HORZRES), FDPI.X) - FLeftMargin;
  FBottomMargin = FPaperHeight - ToMillimetres(GetDeviceCaps(FDC, VERTRES), FDPI.Y) - FTopMargin;
  return true;
}

void TfrxPrinter::SetViewParams(int paperSize, Extended paperWidth, Extended paperHeight,
                                TPrinterOrientation orientation) {
  if (FMode == nullptr) return;
  // -1 is the stand-in of a custom size on a printer that knows no other paper: it only turns
  // the sheet.
  if (paperSize != -1 && paperSize != frxCustomPaper && PaperIndex(paperSize) == -1)
    paperSize = frxCustomPaper;
  if (paperSize != frxCustomPaper) {
    // The mask is assigned rather than extended, so only orientation, and the paper size when one
    // is given, are marked in the device mode.
    FMode->dmFields = DM_ORIENTATION;
    if (paperSize != -1) {
      FMode->dmFields |= DM_PAPERSIZE;
      FMode->dmPaperSize = static_cast<short>(paperSize);
    }
    FMode->dmOrientation = orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    RecreateDC();
    if (!UpdateDeviceCaps()) return;
  } else {
    // For a custom size, the sheet is measured on paper 9 when the driver has it, else on the
    // first non-custom paper. With neither, -1 only applies the orientation.
    int substitute = -1;
    if (PaperIndex(9) != -1) {
      substitute = 9;
    } else {
      for (int i = 0; i < FPapers.Count() && substitute == -1; ++i)
        if (PaperNumber(i) != frxCustomPaper) substitute = PaperNumber(i);
    }
    // The recursive call sets FPaper to the substitute, but the lines after it overwrite that with
    // the requested custom size and its width and height.
    SetViewParams(substitute, 0, 0, orientation);
    FPaperWidth = paperWidth;
    FPaperHeight = paperHeight;
  }
  FPaper = paperSize;
  FOrientation = orientation;
}

void TfrxPrinter::SetPrintParams(int paperSize, Extended paperWidth, Extended paperHeight,
                                 TPrinterOrientation orientation, int bin, int duplex, int copies) {
  if (FMode == nullptr) return;
  FMode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLLATE;
  if (paperSize != frxCustomPaper && PaperIndex(paperSize) == -1) paperSize = frxCustomPaper;
  if (paperSize == frxCustomPaper) {
    FMode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    const bool turned = orientation == poLandscape;
    // The device mode holds lengths in tenths of a millimetre, with length along the feed:
    // landscape 297 x 210 mm gives length 2100 and width 2970.
    FMode->dmPaperLength = static_cast<short>(Round((turned ? paperWidth : paperHeight) * 10));
    FMode->dmPaperWidth = static_cast<short>(Round((turned ? paperHeight : paperWidth) * 10));
  } else {
    FMode->dmPaperLength = 0;
    FMode->dmPaperWidth = 0;
  }
  FMode->dmPaperSize = static_cast<short>(paperSize);
  FMode->dmOrientation = orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  FMode->dmCopies = static_cast<short>(copies);
  FMode->dmCollate = DMCOLLATE_FALSE;

  // Bin 7 never reaches the device mode as it is: it turns into the dialog's bin when one was
  // chosen, else the driver's default bin.
  if (bin == kDefaultBin) bin = FBin != -1 ? FBin : FDefBin;
  FMode->dmDefaultSource = static_cast<short>(bin);

  // TfrxDuplexMode to the device mode's value: none is the driver's, then vertical 2,
  // horizontal 3, simplex 1; the properties dialog's choice wins.
  int value = duplex == 0 ? FDefDuplex : duplex + 1;
  if (value == 4) value = DMDUP_SIMPLEX;
  // A duplex chosen in the properties dialog overrides whatever the caller passed.
  if (FDuplex != -1) value = FDuplex;
  // Simplex is what a device mode without the flag means.
  if (value != DMDUP_SIMPLEX)
    FMode->dmFields |= DM_DUPLEX;
  else
    FMode->dmFields &= ~DM_DUPLEX;
  FMode->dmDuplex = static_cast<short>(value);

  // An information context cannot be reset: it is made again with the new device mode.
  if (!FPrinting || ResetDCW(FDC, FMode) == nullptr) RecreateDC();
  FCanvas->Refresh();
  // FPaper and FOrientation change only when the new context reports a resolution.
  if (UpdateDeviceCaps()) {
    FPaper = paperSize;
    FOrientation = orientation;
  }
}

void TfrxPrinter::BeginDoc() {
  FPrinting = true;
  // The spooler gets a fixed title when none is set; an empty FFileName sends the job to the
  // printer's own port.
  String title = FTitle.empty() ? String(u"Kestrel Report Document") : FTitle;
  String output = FFileName;
  DOCINFOW info{};
  info.cbSize = sizeof(DOCINFOW);
  info.lpszDocName = Wide(title);
  info.lpszOutput = output.empty() ? nullptr : Wide(output);
  RecreateDC();
  // The error is reset before each spooler call so that GetLastError reports this call alone, and
  // Fail can tell "no reason given" apart from a real code.
  SetLastError(ERROR_SUCCESS);
  if (StartDocW(FDC, &info) <= 0) Fail(GetLastError(), true);
}

void TfrxPrinter::BeginPage() {
  SetLastError(ERROR_SUCCESS);
  if (::StartPage(FDC) <= 0) Fail(GetLastError(), true);
}

void TfrxPrinter::EndPage() {
  SetLastError(ERROR_SUCCESS);
  if (::EndPage(FDC) <= 0) Fail(GetLastError(), true);
}

void TfrxPrinter::EndDoc() {
  int result = 0;
  DWORD error = ERROR_SUCCESS;
  {
    // Only EndDoc runs with exceptions masked, and the error is read inside the block, before the
    // guard's destructor makes further calls.
    TMaskedFloatingPoint masked;
    SetLastError(ERROR_SUCCESS);
    result = ::EndDoc(FDC);
    error = GetLastError();
  }
  // The printer goes back to measuring before the error is raised, so Fail does not cancel a
  // document that has already ended.
  FinishDocument();
  if (result <= 0) Fail(error, false);
}

void TfrxPrinter::Abort() {
  if (FDC != nullptr) AbortDoc(FDC);
  FinishDocument();
}

// Runs after both a finished and a cancelled document: the dialog's bin and duplex choices last
// for one document only.
void TfrxPrinter::FinishDocument() {
  FPrinting = false;
  FBin = -1;
  FDuplex = -1;
  if (FMode != nullptr) {
    FMode->dmFields |= DM_DEFAULTSOURCE | DM_DUPLEX;
    FMode->dmDefaultSource = static_cast<short>(FDefBin);
    FMode->dmDuplex = static_cast<short>(FDefDuplex);
  }
  RecreateDC();
}

void TfrxPrinter::Fail(DWORD error, bool abortDocument) {
  if (abortDocument) Abort();
  String reason = error != ERROR_SUCCESS ? SystemErrorMessage(error) : String();
  // With no system text, the code is shown as a number, for example "system error 5"; without a
  // code at all, the message says the spooler gave no reason.
  if (reason.empty())
    reason = error != ERROR_SUCCESS ? u"system error " + IntToStr(error)
                                    : String(u"the spooler gave no reason");
  throw EfrxPrinterError(u"Printing on \"" + FName + u"\" failed: " + reason);
}

// Raw jobs go through the printer handle from OpenDeviceMode rather than the device context; data
// goes in through WriteRAWDoc between this and EndRAWDoc.
void TfrxPrinter::BeginRAWDoc() {
  RecreateDC();
  String title = FTitle;
  String dataType = u"RAW";
  DOC_INFO_1W info{};
  info.pDocName = Wide(title);
  info.pDatatype = Wide(dataType);
  HANDLE printer = reinterpret_cast<HANDLE>(FHandle);
  StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info));
  StartPagePrinter(printer);
}

void TfrxPrinter::WriteRAWDoc(const std::string& buffer) {
  DWORD written = 0;
  WritePrinter(reinterpret_cast<HANDLE>(FHandle), const_cast<char*>(buffer.data()),
               static_cast<DWORD>(buffer.size()), &written);
}

void TfrxPrinter::EndRAWDoc() {
  HANDLE printer = reinterpret_cast<HANDLE>(FHandle);
  EndPagePrinter(printer);
  EndDocPrinter(printer);
}

void TfrxPrinter::PropertiesDlg() {
  if (FMode == nullptr) return;
  // The dialog works on a copy, so that a cancelled one leaves the device mode as it was.
  const size_t size = FMode->dmSize + FMode->dmDriverExtra;
  std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(FMode),
                         reinterpret_cast<const BYTE*>(FMode) + size);
  auto mode = reinterpret_cast<DEVMODEW*>(copy.data());
  const short oldDuplex = FMode->dmDuplex;
  TCustomForm* active = Screen != nullptr ? Screen->ActiveForm() : nullptr;
  // The dialog is parented to the active form when it has a window, else it has no parent.
  HWND parent = active != nullptr && active->HandleAllocated() ? active->Handle() : nullptr;
  if (DriverDialog()(parent, reinterpret_cast<HANDLE>(FHandle), FName, mode) <= 0) return;
  std::copy(copy.begin(), copy.end(), reinterpret_cast<BYTE*>(FMode));
  // The bin is taken from every confirmed dialog. The duplex is taken only when it changed, so an
  // untouched duplex still leaves SetPrintParams' argument in charge.
  FBin = FMode->dmDefaultSource;
  if (FMode->dmDuplex != oldDuplex) FDuplex = FMode->dmDuplex;
  RecreateDC();
}

void TfrxPrinter::LoadDriverPapers() {
  for (const auto& [name, paper] :
       DriverList(FName, FMode, DC_PAPERS, DC_PAPERNAMES, kPaperNameLength))
    if (paper != frxCustomPaper) AddPaper(name, paper);
}

void TfrxPrinter::LoadDriverBins() {
  for (const auto& [name, bin] : DriverList(FName, FMode, DC_BINS, DC_BINNAMES, kBinNameLength))
    if (bin != kDefaultBin) AddBin(name, bin);
}
