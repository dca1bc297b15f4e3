// The skin preview: a program started with "/acpreview" announces its main form to the skin
// editor's window, which then sends it skins to show, asks whether it is there and closes it.
#include <string_view>

#include "skin/engine/commondata.h"
#include "skin/engine/previewdata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"

namespace {

constexpr UINT PreviewMessage = 0xA400;
constexpr WPARAM PreviewAnnounce = 3;
constexpr WPARAM PreviewClose = 1;
constexpr WPARAM PreviewPresence = 4;
// The editor gets this many tries to accept the announcement.
constexpr int PreviewAnnounceTries = 101;

}  // namespace

bool PreviewRequested(const wchar_t* commandLine) {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(commandLine, &count);
  const bool preview = arguments != nullptr && count > 1 &&
                       std::wstring_view(arguments[1]) == L"/acpreview";
  ::LocalFree(arguments);
  return preview;
}

void RegisterPreviewWindow(HWND handle) {
  if (!PreviewMode || PreviewWindowHandle != nullptr) return;
  TCustomForm* mainForm = Application != nullptr ? Application->MainForm() : nullptr;
  if (mainForm != nullptr && (!mainForm->HandleAllocated() || mainForm->Handle() != handle))
    return;
  PreviewWindowHandle = handle;
  PreviewMode = false;
  for (int i = 0; i < PreviewAnnounceTries; ++i) {
    HWND editor = ::FindWindowW(nullptr, L"TesseraSkin Editor");
    if (editor == nullptr ||
        ::SendMessageW(editor, PreviewMessage, PreviewAnnounce, reinterpret_cast<LPARAM>(handle)) ==
            1)
      return;
  }
}

void TsSkinProvider::AC_PreviewCommand(TMessage& message) {
  switch (message.WParam) {
    case PreviewClose:
      Form->Close();
      break;
    case PreviewAnnounce:
      CallPrevious(message);
      break;
    case PreviewPresence:
      message.Result = 1;
      break;
    default:
      break;
  }
}

void TsSkinProvider::AC_WMCopyData(TMessage& message) {
  CallPrevious(message);
  if (message.Result != 0 || !Form->HandleAllocated() || Form->Handle() != PreviewWindowHandle ||
      CopyDataInProgress)
    return;
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
  if (manager == nullptr || data == nullptr || Application == nullptr) return;
  CopyDataInProgress = true;
  // Only as much as the sender gave is read; the rest of the buffer is cleared.
  if (TakePreviewData(static_cast<std::uintptr_t>(message.WParam), data->lpData, data->cbData,
                      std::span<Byte>(reinterpret_cast<Byte*>(&manager->PreviewBuffer),
                                      sizeof(manager->PreviewBuffer))))
    ::PostMessageW(Application->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_LOADPREVIEW), 0);
  CopyDataInProgress = false;
}

void TsSkinProvider::AC_CMRecreateWnd(TMessage& message) {
  CallPrevious(message);
  // The editor keeps the window it was told of first.
  if (PreviewWindowHandle != nullptr && Form->HandleAllocated())
    RegisterPreviewWindow(Form->Handle());
}

bool TsSkinProvider::PreviewRow(TMessage& message) {
  switch (message.Msg) {
    case PreviewMessage:
      AC_PreviewCommand(message);
      return true;
    case WM_COPYDATA:
      AC_WMCopyData(message);
      return true;
    case CM_RECREATEWND:
      AC_CMRecreateWnd(message);
      return true;
    default:
      return false;
  }
}
