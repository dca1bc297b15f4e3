// Opening the workbook with the system's program for it.
#include "app/spreadsheet_server/desktop.h"

TShellOpenCall ShellOpenCall = ShellExecuteExW;

void ShowWorkbookFile(const std::wstring& path, const std::wstring& /*caption*/) {
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  // The system's own box for a file without a program would not say where the workbook is.
  request.fMask = SEE_MASK_FLAG_NO_UI;
  request.lpVerb = L"open";
  request.lpFile = path.c_str();
  request.nShow = SW_SHOWNORMAL;
  ShellOpenCall(&request);
}
