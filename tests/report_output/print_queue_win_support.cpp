// The test run's print queue, seen from the tests.
#include "report_output/print_queue_win_support.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "base/strutils.h"

namespace {

// Each byte of the variable becomes one character; an unset variable gives an empty string, as
// does one set to nothing.
String Environment(const char* name) {
  const char* value = std::getenv(name);
  String text;
  for (const char* p = value; p != nullptr && *p != 0; ++p) text += static_cast<Char>(*p);
  return text;
}

// A file that is missing or cannot be opened reads as an empty string, so callers see "no job yet"
// rather than an error.
std::string ReadFile(const String& fileName) {
  std::ifstream in(reinterpret_cast<const wchar_t*>(fileName.c_str()), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The queue's name is given only while VELMORA_PRINT_TESTS is set to something; otherwise the
// empty name makes the print tests skip.
String PrintQueueName() {
  if (Environment("VELMORA_PRINT_TESTS").empty()) return String();
  return Environment("VELMORA_PRINT_QUEUE");
}

// The path is taken onto drive Z: with its slashes turned round, so "/tmp/q.ps" becomes
// "Z:\tmp\q.ps".
String PrintQueueFile() {
  return u"Z:" + StringReplace(Environment("VELMORA_PRINT_FILE"), u"/", u"\\", rfReplaceAll);
}

void ClearPrintQueueFile() {
  DeleteFileW(reinterpret_cast<const wchar_t*>(PrintQueueFile().c_str()));
}

// The file is read every 50 ms, up to 400 reads at the default 20000; a job still being written
// lacks "%%EOF" and is waited on.
std::string WaitForPrintJob(int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    std::string job = ReadFile(PrintQueueFile());
    if (job.find("%%EOF") != std::string::npos) return job;
    Sleep(50);
  }
  return std::string();
}

// Matching the newline before "%%Page:" counts only comments at a line's start; at + 1 steps past
// each match.
int PostScriptPageCount(const std::string& job) {
  int count = 0;
  for (size_t at = job.find("\n%%Page:"); at != std::string::npos;
       at = job.find("\n%%Page:", at + 1))
    ++count;
  return count;
}
