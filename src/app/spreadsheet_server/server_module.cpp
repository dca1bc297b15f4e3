// The in-process COM server: class factory, the exported entry points and its registration
// under the spreadsheet application's programmatic identifier, only where none is installed.
#include <windows.h>
#include <olectl.h>

#include <string>

#include "app/spreadsheet_server/automation_objects.h"
#include "app/spreadsheet_server/desktop.h"

namespace {

// {5B0E7A1C-3D2F-4E8B-9A61-7C2D4F1E8B30}
constexpr CLSID kServerClsid = {0x5b0e7a1c, 0x3d2f, 0x4e8b, {0x9a, 0x61, 0x7c, 0x2d, 0x4f, 0x1e, 0x8b, 0x30}};
constexpr wchar_t kClsidText[] = L"{5B0E7A1C-3D2F-4E8B-9A61-7C2D4F1E8B30}";
constexpr wchar_t kProgId[] = L"Excel.Application";

HMODULE gModule = nullptr;

class TClassFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // One static factory for the module's life: counting references to it would change nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IDispatch* application = CreateSpreadsheetApplication();
    HRESULT hr = application->QueryInterface(iid, object);
    application->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

TClassFactory gFactory;

bool SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return result == ERROR_SUCCESS;
}

std::wstring ReadValue(HKEY root, const std::wstring& key) {
  wchar_t buffer[128];
  DWORD size = sizeof buffer;
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
    return {};
  }
  return buffer;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    gModule = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (clsid != kServerClsid) return CLASS_E_CLASSNOTAVAILABLE;
  return gFactory.QueryInterface(iid, object);
}

// The server stays loaded for the life of the process: it is small, and staying saves counting
// every object that a client may still hold.
HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }

// The classes key that registration writes to: the machine's, as a server is normally
// registered, or the user's where the machine's cannot be written.
HKEY ClassesRoot() {
  HKEY probe;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes", 0, nullptr, 0, KEY_WRITE, nullptr, &probe,
                      nullptr) == ERROR_SUCCESS) {
    RegCloseKey(probe);
    return HKEY_LOCAL_MACHINE;
  }
  return HKEY_CURRENT_USER;
}

// A spreadsheet application that is already registered under the same identifier keeps it, and
// the call then says so with S_FALSE.
HRESULT WINAPI DllRegisterServer() {
  const std::wstring current = ReadValue(HKEY_CLASSES_ROOT, std::wstring(kProgId) + L"\\CLSID");
  if (!current.empty() && lstrcmpiW(current.c_str(), kClsidText) != 0) return S_FALSE;
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(gModule, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return SELFREG_E_CLASS;
  const HKEY root = ClassesRoot();
  const std::wstring classes = L"Software\\Classes\\";
  const std::wstring clsidKey = classes + L"CLSID\\" + kClsidText;
  bool ok = SetValue(root, clsidKey, nullptr, L"Velmora spreadsheet") &&
            SetValue(root, clsidKey + L"\\InprocServer32", nullptr, path) &&
            SetValue(root, clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
            SetValue(root, clsidKey + L"\\ProgID", nullptr, kProgId) &&
            SetValue(root, classes + kProgId, nullptr, L"Velmora spreadsheet") &&
            SetValue(root, classes + kProgId + L"\\CLSID", nullptr, kClsidText);
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT WINAPI DllUnregisterServer() {
  const std::wstring classes = L"Software\\Classes\\";
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    const std::wstring current = ReadValue(root, classes + kProgId + L"\\CLSID");
    if (lstrcmpiW(current.c_str(), kClsidText) == 0) RegDeleteTreeW(root, (classes + kProgId).c_str());
    RegDeleteTreeW(root, (classes + L"CLSID\\" + kClsidText).c_str());
  }
  return S_OK;
}

// Tests put a stand-in for the system's open here, so that no program starts; nullptr puts the
// system's back.
void WINAPI SetShellOpenCall(TShellOpenCall call) { ShellOpenCall = call ? call : ShellExecuteExW; }

}  // extern "C"
