// Hosts without a spooler have no printers: the list holds the virtual printer.
#include "report_output/frxPrinter.h"

namespace {

class TNoPrinters : public TfrxPrinterSystem {
 public:
  std::vector<String> PrinterNames() override { return {}; }
  String DefaultPrinterName() override { return String(); }
  std::unique_ptr<TfrxCustomPrinter> CreatePrinter(const String&) override { return nullptr; }
};

}  // namespace

TfrxPrinterSystem& SystemPrinters() {
  static TNoPrinters system;
  return system;
}
