// Printer systems of the tests: a list of names with printers of the tests' own, which count
// their initializations and keep a small paper list.
#pragma once

#include <vector>

#include "report_output/frxPrinter.h"

// A printer without a device whose papers are given; Init counts its calls.
class TTestPrinter : public TfrxVirtualPrinter {
 public:
  TTestPrinter(const String& name, std::vector<std::pair<String, int>> papers)
      : TfrxVirtualPrinter(name, u"PORT:" + name), FTestPapers(std::move(papers)) {}

  void Init() override {
    ++InitCount;
    if (FInitialized) return;
    FDPI = TPoint{300, 300};
    FDefPaper = 9;
    FDefPaperWidth = 210;
    FDefPaperHeight = 297;
    for (const auto& [paperName, paper] : FTestPapers) AddPaper(paperName, paper);
    FInitialized = true;
  }

  int InitCount = 0;

 private:
  std::vector<std::pair<String, int>> FTestPapers;
};

// Printers of those names, each with the papers given for it; `defaultName` is the system's
// default.
class TTestPrinterSystem : public TfrxPrinterSystem {
 public:
  struct TEntry {
    String Name;
    std::vector<std::pair<String, int>> Papers;
  };
  TTestPrinterSystem(std::vector<TEntry> printers, String defaultName)
      : FEntries(std::move(printers)), FDefault(std::move(defaultName)) {}

  std::vector<String> PrinterNames() override {
    std::vector<String> names;
    for (const TEntry& entry : FEntries) names.push_back(entry.Name);
    return names;
  }
  String DefaultPrinterName() override { return FDefault; }
  std::unique_ptr<TfrxCustomPrinter> CreatePrinter(const String& name) override {
    for (const TEntry& entry : FEntries)
      if (entry.Name == name) return std::make_unique<TTestPrinter>(name, entry.Papers);
    return nullptr;
  }

 private:
  std::vector<TEntry> FEntries;
  String FDefault;
};
