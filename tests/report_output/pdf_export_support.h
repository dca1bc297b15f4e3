// Driving the PDF export as the export loop does, over pages built in the test, and reading the
// result back with the command-line tools of the host (qpdf, poppler).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "report/frxClass.h"
#include "report/frxDrawText.h"
#include "report/frxPages.h"
#include "report_output/frxExportPDF.h"

// A report whose pages are A4 with margins of 10 mm and are exported by a filter that joins no
// registry.
struct TPdfFixture {
  TPdfFixture() {
    Filter.reset(static_cast<TfrxPDFExport*>(
        TfrxCustomExportFilter::CreateNoRegister(TfrxPDFExport::StaticClass()).release()));
    Filter->Compressed = false;
  }

  TfrxReportPage* AddPage() {
    auto* page = new TfrxReportPage(&Report);
    page->CreateUniqueName();
    page->SetPaperWidth(210);
    page->SetPaperHeight(297);
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
    // The export loop places the page at its margins.
    page->SetLeft(page->LeftMargin * 3.77953L);
    page->SetTop(page->TopMargin * 3.77953L);
    Pages.push_back(page);
    return page;
  }

  template <class T>
  T* Add(TfrxReportPage* page, Extended left, Extended top, Extended width, Extended height) {
    auto* view = new T(page);
    view->CreateUniqueName();
    view->SetBounds(left, top, width, height);
    return view;
  }

  // Start, every page with every object, Finish, into `fileName` (or memory when empty); the
  // bytes written.
  std::string Export(const String& fileName = String()) {
    TMemoryStream memory;
    if (fileName.empty()) {
      Filter->FStream = &memory;
    } else {
      Filter->FStream = nullptr;
      Filter->SetFileName(fileName);
    }
    if (!Filter->Start()) return {};
    // As the export loop: Finish also after an error in the pages.
    try {
      for (std::size_t i = 0; i < Pages.size(); ++i) {
        Filter->StartPage(Pages[i], static_cast<int>(i));
        for (TfrxComponent* obj : Pages[i]->Objects()) Filter->ExportObject(obj);
        if (OnPage) OnPage(static_cast<int>(i));
        Filter->FinishPage(Pages[i], static_cast<int>(i));
      }
    } catch (...) {
      Filter->FAbandoned = true;
      try {
        Filter->Finish();
      } catch (...) {
      }
      Filter->FStream = nullptr;
      throw;
    }
    Filter->FAbandoned = false;
    Filter->Finish();
    Filter->FStream = nullptr;
    if (!fileName.empty()) return ReadFile(fileName);
    return std::string(reinterpret_cast<const char*>(memory.Memory()), static_cast<std::size_t>(memory.Size()));
  }

  static std::string ReadFile(const String& fileName) {
    TMemoryStream m;
    m.LoadFromFile(fileName);
    return std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
  }

  TfrxReport Report{nullptr};
  std::vector<TfrxReportPage*> Pages;
  // Runs on each page after its objects (fonts used there, for example).
  std::function<void(int page)> OnPage;
  std::unique_ptr<TfrxPDFExport> Filter;
};

// The shared text-layout object that memos draw with, made for a test when nothing made it yet.
struct TSharedEngine {
  TSharedEngine() {
    if (frxDrawText() == nullptr) {
      CreateSharedDrawText();
      Made = true;
    }
  }
  ~TSharedEngine() {
    if (Made) FreeSharedDrawText();
  }
  bool Made = false;
};

struct TPreparedExport {
  bool Exported = false;
  String Errors;    // the texts of the error boxes shown
  std::string Pdf;  // what was written into memory; empty for an export into a file
};

// A prepared report read from its bytes and exported through the store's export loop, with an
// outline and the page range given, into memory or, when `fileName` is set, into that file.
TPreparedExport ExportPrepared(const std::string& prepared, const String& pageNumbers,
                               const String& fileName = String());

// A file of that name in the test program's scratch folder.
String PdfTestFile(const std::string& name);
// What a command prints (stdout and stderr), and its exit status.
std::string RunTool(const std::string& command, int* status = nullptr);
String ToString16(const std::string& s);
std::string ToString8(const String& s);
// The lines of the first content stream (uncompressed) of the text.
std::string ContentOf(const std::string& pdf, int index = 0);
// The number of the page object that the first "/Dest [" after `from`, within its object,
// names; a text in brackets when there is none.
std::string DestAfter(const std::string& pdf, const std::string& from);
// The numbers of the page objects, in the order of the page tree's /Kids.
std::vector<std::string> PageObjects(const std::string& pdf);
// Whether the text holds that part.
inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
// How many times the text holds that part (overlapping ones included).
inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
