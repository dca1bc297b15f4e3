// Files and tools for the PDF export tests.
#include "report_output/pdf_export_support.h"

#include <array>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "base/codepages.h"

String PdfTestFile(const std::string& name) {
  String folder = GetTempDirectory() + u"velmora_pdf_tests";
  ForceDirectories(folder);
  return IncludeTrailingPathDelimiter(folder) + ToString16(name);
}

String ToString16(const std::string& s) { return AnsiToString(s, cpUtf8); }
std::string ToString8(const String& s) { return StringToUtf8(s); }

std::string RunTool(const std::string& command, int* status) {
  std::string out;
#ifndef _WIN32
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "(cannot run " + command + ")";
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  int rc = pclose(pipe);
  if (status != nullptr) *status = WEXITSTATUS(rc);
#else
  (void)command;
  if (status != nullptr) *status = -1;
#endif
  return out;
}

std::string ContentOf(const std::string& pdf, int index) {
  std::size_t pos = 0;
  for (int i = 0; i <= index; ++i) {
    pos = pdf.find("stream\r\n", pos);
    if (pos == std::string::npos) return {};
    pos += 8;
  }
  std::size_t end = pdf.find("\nendstream", pos);
  return pdf.substr(pos, end - pos);
}
