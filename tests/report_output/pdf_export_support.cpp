// Files and tools for the PDF export tests.
#include "report_output/pdf_export_support.h"

#include <array>
#include <regex>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "base/codepages.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "report/frxPreviewPages.h"
#include "report/frxUtils.h"

// Loads the prepared report from its bytes, then exports it with a fixture's PDF filter through
// PreviewPages()->Export. An empty file name sends the output to a local memory stream; otherwise
// the filter opens the file itself.
TPreparedExport ExportPrepared(const std::string& prepared, const String& pageNumbers,
                               const String& fileName) {
  TfrxReport report(nullptr);
  TMemoryStream in;
  in.WriteBuffer(prepared.data(), static_cast<std::int64_t>(prepared.size()));
  in.SetPosition(0);
  report.PreviewPages()->LoadFromStream(in, false);
  TPdfFixture f;
  TMemoryStream out;
  f.Filter->FStream = fileName.empty() ? &out : nullptr;
  f.Filter->SetFileName(fileName);
  f.Filter->ShowDialog = false;
  f.Filter->Outline = true;
  f.Filter->FPageNumbers = pageNumbers;
  TPreparedExport result;
  // Error boxes shown during the export are collected into Errors instead of being displayed.
  TErrorBoxOverride errorBoxes([&](const String& text) { result.Errors += text; });
  result.Exported = report.PreviewPages()->Export(f.Filter.get());
  // The filter's stream pointer is cleared before the local memory stream goes out of scope.
  f.Filter->FStream = nullptr;
  result.Pdf.assign(reinterpret_cast<const char*>(out.Memory()),
                    static_cast<std::size_t>(out.Size()));
  return result;
}

String PdfTestFile(const std::string& name) { return ProgramScratchFile(ToString16(name)); }

String ToString16(const std::string& s) { return AnsiToString(s, cpUtf8); }
std::string ToString8(const String& s) { return StringToUtf8(s); }

std::string RunTool(const std::string& command, int* status) {
  std::string out;
#ifndef _WIN32
  // stderr is merged into stdout so the tool's messages come back in one text.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "(cannot run " + command + ")";
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  int rc = pclose(pipe);
  if (status != nullptr) *status = WEXITSTATUS(rc);
#else
  (void)command;
  // Off POSIX nothing runs: the output is empty and the status is -1.
  if (status != nullptr) *status = -1;
#endif
  return out;
}

std::string ContentOf(const std::string& pdf, int index) {
  std::size_t pos = 0;
  for (int i = 0; i <= index; ++i) {
    // Each pass skips one "stream\r\n" marker, which is 8 characters long; index 0 stops after the
    // first one. A missing marker gives empty text.
    pos = pdf.find("stream\r\n", pos);
    if (pos == std::string::npos) return {};
    pos += 8;
  }
  std::size_t end = pdf.find("\nendstream", pos);
  return pdf.substr(pos, end - pos);
}

std::string DestAfter(const std::string& pdf, const std::string& from) {
  std::size_t at = pdf.find(from);
  if (at == std::string::npos) return "(no " + from + ")";
  std::size_t end = pdf.find("endobj", at);
  std::size_t dest = pdf.find("/Dest [", at);
  if (dest == std::string::npos || dest > end) return "(no destination)";
  // Returns the text between "/Dest [" (7 characters) and the next space, so "/Dest [12 0 R ..."
  // gives 12.
  return pdf.substr(dest + 7, pdf.find(' ', dest + 7) - dest - 7);
}

std::vector<std::string> PageObjects(const std::string& pdf) {
  std::vector<std::string> pages;
  std::regex kids("(\\d+) 0 R ");
  std::size_t at = pdf.find("/Kids [");
  if (at == std::string::npos) return pages;
  // Only the /Kids list up to its closing bracket is searched, so object references elsewhere in
  // the file are not counted.
  std::string list = pdf.substr(at, pdf.find(']', at) - at);
  for (std::sregex_iterator it(list.begin(), list.end(), kids), end; it != end; ++it) pages.push_back((*it)[1]);
  return pages;
}
