// Opening the workbook with the system's program for it, or telling where it is or why it is not.
#include "app/spreadsheet_server/desktop.h"

TShellOpenCall ShellOpenCall = ShellExecuteExW;

namespace {

// In the counter's language, as the register's own notices are. Modal to the client's window,
// so that no second export starts under it. The program read no input while it wrote the
// workbook: keys pressed meanwhile (Escape to stop it, Enter) wait in the queue and would answer
// the message before it was seen, so they go first, and the message waits for an answer given
// while it shows. Clicks go too: one where the message's button comes would answer it.
void ShowMessageToTheDesk(const std::wstring& text, const std::wstring& caption, UINT icon) {
  MSG waiting;
  while (PeekMessageW(&waiting, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&waiting, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | icon | MB_TASKMODAL);
}

}  // namespace

void ShowWorkbookFile(const std::wstring& path, const std::wstring& caption) {
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  // The system's own box for a file without a program would not say where the workbook is.
  request.fMask = SEE_MASK_FLAG_NO_UI;
  request.lpVerb = L"open";
  request.lpFile = path.c_str();
  request.nShow = SW_SHOWNORMAL;
  if (ShellOpenCall(&request)) return;
  ShowMessageToTheDesk(L"Le classeur est enregistr\u00E9 sous :\n" + path +
                           L"\n\nAucun programme de ce poste n'a pu l'ouvrir.",
                       caption, MB_ICONINFORMATION);
}

void ShowWorkbookNotWritten(const std::wstring& path, const std::wstring& reason,
                            const std::wstring& caption) {
  ShowMessageToTheDesk(L"Le classeur n'a pas pu \u00EAtre enregistr\u00E9 sous :\n" + path + L"\n\n" +
                           reason + L".",
                       caption, MB_ICONERROR);
}
