// Opening the workbook with the system's program for it, or naming it where there is none.
#include "app/spreadsheet_server/desktop.h"

TShellOpenCall ShellOpenCall = ShellExecuteExW;

void ShowWorkbookFile(const std::wstring& path, const std::wstring& caption) {
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  // The system's own box for a file without a program would not say where the workbook is.
  request.fMask = SEE_MASK_FLAG_NO_UI;
  request.lpVerb = L"open";
  request.lpFile = path.c_str();
  request.nShow = SW_SHOWNORMAL;
  if (ShellOpenCall(&request)) return;
  // In the counter's language, as the register's own notices are. Modal to the client's window,
  // so that no second export starts under it.
  const std::wstring text = L"Le classeur est enregistr\u00E9 sous :\n" + path +
                            L"\n\nAucun programme de ce poste n'a pu l'ouvrir.";
  MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(),
              MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
