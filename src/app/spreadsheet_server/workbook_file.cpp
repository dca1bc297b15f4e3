// A workbook's file written beside it and moved over it once whole.
#include "app/spreadsheet_server/workbook_file.h"

namespace {

// The system's text for an error code, without its closing full stop. The server is a DLL of its
// own that links none of the class library, whose text for it this is.
std::wstring SystemReason(DWORD error) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() <= L' ' || text.back() == L'.')) text.pop_back();
  // A system without a text for the code still gives a reason: an empty one would read as success.
  return text.empty() ? L"Erreur du syst\u00E8me " + std::to_wstring(error) : text;
}

// Writes all of `data`; the reason when it cannot. A short write says nothing; the next one, with
// no room left, fails with the reason. Only a call that failed has one: the last error of the
// thread may be any earlier call's, and a call that succeeds without writing gets a text of ours.
std::wstring WriteAll(HANDLE file, const std::string& data, TWriteFileCall write) {
  size_t written = 0;
  while (written < data.size()) {
    DWORD done = 0;
    if (!write(file, data.data() + written, static_cast<DWORD>(data.size() - written), &done,
               nullptr)) {
      return SystemReason(GetLastError());
    }
    if (done == 0) return L"Le fichier n'a pas pu \u00EAtre \u00E9crit en entier";
    written += done;
  }
  return {};
}

}  // namespace

std::wstring WriteFileReplacing(const std::wstring& path, const std::string& data,
                                TWriteFileCall write) {
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
  wchar_t temporary[MAX_PATH];
  if (GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"xls", 0, temporary) == 0) {
    return SystemReason(GetLastError());
  }
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary);
    return SystemReason(error);
  }
  std::wstring reason = WriteAll(file, data, write);
  if (reason.empty() && !FlushFileBuffers(file)) reason = SystemReason(GetLastError());
  CloseHandle(file);
  if (!reason.empty()) {
    DeleteFileW(temporary);
    return reason;
  }
  if (!MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary);
    return SystemReason(error);
  }
  return {};
}
