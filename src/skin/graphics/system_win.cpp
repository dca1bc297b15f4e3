// System services of the skinning library.
#include "skin/graphics/system_win.h"

#include <shellapi.h>

#include "base/files.h"
#include "base/registry_win.h"
#include "base/typinfo.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/entrypoints_win.h"
#include "ui/application.h"
#include "ui/controls.h"

// Set at start-up for a WOW64 process without desktop composition, and cleared at shut-down.
bool NoDialogTitleGlow = false;

namespace {

// Module handles and entry points found at start-up. Each user of a null entry falls back:
// IconOfFile gives null, RunsUnderWow64 gives false, DebuggerAttached gives true.
struct TSystemEntries {
  HMODULE Kernel32 = nullptr;
  HMODULE Shell32 = nullptr;
  BOOL(WINAPI* IsDebuggerPresent)() = nullptr;
  BOOL(WINAPI* IsWow64Process)(HANDLE, PBOOL) = nullptr;
  DWORD_PTR(WINAPI* SHGetFileInfo)(LPCWSTR, DWORD, SHFILEINFOW*, UINT, UINT) = nullptr;
};

TSystemEntries& SystemEntries() {
  static TSystemEntries entries;
  return entries;
}

// Null makes TickCount read GetTickCount; SetTickSourceForTesting replaces it.
TTickSource& TickSource() {
  static TTickSource source = nullptr;
  return source;
}

bool CaptionMetrics(NONCLIENTMETRICSW& metrics) {
  // If GetVersionExW fails, the version stays zeroed apart from its size, so the shorter 500-byte
  // record is asked for.
  metrics = {};
  OSVERSIONINFOW version{sizeof(OSVERSIONINFOW)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ::GetVersionExW(&version);
#pragma GCC diagnostic pop
  // Versions before 6 know the record without its last field.
  metrics.cbSize = version.dwMajorVersion < 6 ? 500 : 504;
  return ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0) != FALSE;
}

}  // namespace

std::int32_t ReadRegistryInteger(HKEY rootKey, const String& keyPath, const String& valueName) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(rootKey);
  // Zero stands for a missing key or value as well as for a stored zero.
  if (!reg.KeyExists(keyPath) || !reg.OpenKey(keyPath, false)) return 0;
  return reg.ValueExists(valueName) ? reg.ReadInteger(valueName) : 0;
}

bool HasPublishedProp(const TObject* control, StringView propName) {
  return control != nullptr && IsPublishedProp(control, propName);
}

TObject* GetObjectPropByName(const TObject* control, StringView propName) {
  return HasPublishedProp(control, propName) ? GetObjectProp(control, propName) : nullptr;
}

std::int64_t GetOrdPropByName(const TObject* control, StringView propName) {
  return HasPublishedProp(control, propName) ? GetOrdProp(control, propName) : -1;
}

void SetOrdPropByName(TObject* control, StringView propName, std::int64_t value) {
  if (HasPublishedProp(control, propName)) SetOrdProp(control, propName, value);
}

bool SetPropHasElement(const TObject* control, StringView propName, StringView elementName) {
  if (!HasPublishedProp(control, propName)) return false;
  String text = GetSetProp(control, propName);
  std::size_t start = 0;
  // The text is split at commas and each piece is compared whole. With text "a,bc" and element
  // "bc", the first piece is "a", start moves to 2, and "bc" matches. Letting start reach the size
  // means the piece after the last comma is compared too.
  while (start <= text.size()) {
    std::size_t end = text.find(u',', start);
    if (end == String::npos) end = text.size();
    if (StringView(text).substr(start, end - start) == elementName) return true;
    start = end + 1;
  }
  return false;
}

void ChangeSetPropElement(TObject* control, StringView propName, StringView elementName, bool add) {
  if (!HasPublishedProp(control, propName)) return;
  String text = GetSetProp(control, propName);
  const String name(elementName);
  if (add) {
    // When the name is found in the text, the property is left unwritten; otherwise the name is
    // appended after a comma, or stands alone in empty text.
    if (text.find(name) != String::npos) return;
    text = text.empty() ? name : text + u"," + name;
  } else {
    std::size_t at = String::npos;
    // The comma before the name is tried first, so a middle or last element takes its leading
    // comma. Removing "b" from "a,b" finds ",b" and leaves "a"; "name," covers a first element and
    // the bare name a lone one.
    for (const String& part : {u"," + name, name + u",", name}) {
      at = text.find(part);
      if (at != String::npos) {
        text.erase(at, part.size());
        break;
      }
    }
    if (at == String::npos) return;
  }
  SetSetProp(control, propName, text);
}

TRect ControlSizeRect(const TControl& control) { return {0, 0, control.Width(), control.Height()}; }
TPoint ControlPosition(const TControl& control) { return {control.Left(), control.Top()}; }

bool DirectoryPresent(const String& path) { return DirectoryExists(path); }

namespace {
void TakeFindData(const WIN32_FIND_DATAW& data, TSearchRecord& record) {
  record.Name = reinterpret_cast<const Char*>(data.cFileName);
  record.Attributes = data.dwFileAttributes;
  // The two 32-bit halves are joined into one 64-bit size.
  record.Size = (std::int64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}
}  // namespace

std::int32_t SearchFirst(const String& pattern, std::uint32_t attributes, TSearchRecord& record) {
  WIN32_FIND_DATAW data;
  // On failure the system error code is returned with the handle invalid; on success, 0.
  record.Handle = ::FindFirstFileW(reinterpret_cast<LPCWSTR>(pattern.c_str()), &data);
  if (record.Handle == INVALID_HANDLE_VALUE) return static_cast<std::int32_t>(::GetLastError());
  // Plain files always match; directories, hidden and system files only when asked for.
  constexpr std::uint32_t special = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  // An entry is skipped when it has a directory, hidden or system attribute that was not
  // requested. With attributes 0 a directory is passed over, while a read-only file is kept.
  while ((data.dwFileAttributes & special & ~attributes) != 0) {
    if (!::FindNextFileW(record.Handle, &data)) {
      std::int32_t error = static_cast<std::int32_t>(::GetLastError());
      // When the listing runs out, the handle is closed before the error code is returned.
      SearchClose(record);
      return error;
    }
  }
  TakeFindData(data, record);
  return 0;
}

std::int32_t SearchNext(TSearchRecord& record) {
  WIN32_FIND_DATAW data;
  if (record.Handle == INVALID_HANDLE_VALUE || !::FindNextFileW(record.Handle, &data))
    return static_cast<std::int32_t>(::GetLastError());
  TakeFindData(data, record);
  return 0;
}

void SearchClose(TSearchRecord& record) {
  if (record.Handle != INVALID_HANDLE_VALUE) ::FindClose(record.Handle);
  // Resetting the handle makes a second SearchClose do nothing.
  record.Handle = INVALID_HANDLE_VALUE;
}

String ExecutableFolder() {
  wchar_t path[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return ExtractFilePath(String(reinterpret_cast<const Char*>(path), n));
}

void LoadShellFileInfo() {
  TSystemEntries& e = SystemEntries();
  // Loaded at most once until StopSystemRoutines clears the handle; an entry already found is not
  // looked up again.
  if (e.Shell32 == nullptr) e.Shell32 = ::LoadLibraryW(L"shell32.dll");
  if (e.Shell32 != nullptr && e.SHGetFileInfo == nullptr) LookUpEntry(e.Shell32, "SHGetFileInfoW", e.SHGetFileInfo);
}

TShellFileInfoEntry ShellFileInfoEntry() { return SystemEntries().SHGetFileInfo; }

std::unique_ptr<TIcon> IconOfFile(const String& fileName, std::uint32_t flags) {
  auto shGetFileInfo = SystemEntries().SHGetFileInfo;
  // No icon without the shell entry, or when the name is neither an existing file nor a folder.
  if (shGetFileInfo == nullptr || !(FileExists(fileName) || DirectoryExists(fileName))) return nullptr;
  SHFILEINFOW info{};
  if (shGetFileInfo(reinterpret_cast<LPCWSTR>(fileName.c_str()), 0, &info, sizeof(info),
                    flags | SHGFI_ICON) == 0)
    return nullptr;
  auto icon = std::make_unique<TIcon>();
  icon->SetHandle(info.hIcon);
  if (icon->Empty()) return nullptr;
  return icon;
}

std::int32_t GetCaptionFontHeight() {
  NONCLIENTMETRICSW metrics;
  return CaptionMetrics(metrics) ? metrics.lfCaptionFont.lfHeight : 0;
}

HFONT CreateCaptionFont() {
  NONCLIENTMETRICSW metrics;
  // The caller owns the returned font and must delete it with DeleteObject; null when the metrics
  // cannot be read.
  return CaptionMetrics(metrics) ? ::CreateFontIndirectW(&metrics.lfCaptionFont) : nullptr;
}

bool GetMinimizeAnimation() {
  ANIMATIONINFO info{sizeof(ANIMATIONINFO), 0};
  // False both when the animation is off and when the query fails.
  return ::SystemParametersInfoW(SPI_GETANIMATION, sizeof(info), &info, 0) && info.iMinAnimate != 0;
}

void SetMinimizeAnimation(bool on) {
  ANIMATIONINFO info{sizeof(ANIMATIONINFO), on ? -1 : 0};
  ::SystemParametersInfoW(SPI_SETANIMATION, sizeof(info), &info, 0);
}

bool IsWinXPOrLater() {
  OSVERSIONINFOW version{sizeof(OSVERSIONINFOW)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!::GetVersionExW(&version)) return false;
#pragma GCC diagnostic pop
  // Means 5.1 or later: 5.0 gives false, while 5.1 and 6.0 give true.
  return version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}

bool RunsUnderWow64() {
  auto isWow64 = SystemEntries().IsWow64Process;
  BOOL wow64 = FALSE;
  // False when the entry is missing or the call fails, as well as for a native process.
  return isWow64 != nullptr && isWow64(::GetCurrentProcess(), &wow64) && wow64;
}

bool DebuggerAttached() {
  auto isDebuggerPresent = SystemEntries().IsDebuggerPresent;
  return isDebuggerPresent == nullptr || isDebuggerPresent();
}

std::uint32_t TickCount() { return TickSource() != nullptr ? TickSource()() : ::GetTickCount(); }
void SetTickSourceForTesting(TTickSource source) { TickSource() = source; }

void WaitWithMessages(std::uint32_t milliseconds) {
  // Messages are processed at least once, even for 0 milliseconds. The unsigned difference stays
  // right across the tick counter's wrap: start 0xFFFFFFF0 and now 0x10 give 0x20.
  const std::uint32_t start = TickCount();
  do {
    Application->ProcessMessages();
  } while (TickCount() - start < milliseconds);
}

void WaitUntilTick(std::uint32_t start, std::int32_t delay) {
  std::uint32_t now = TickCount();
  // Spins without processing messages until delay milliseconds have passed since start; a start
  // already that far back returns at once.
  if (delay <= 0) return;
  while (now - start < static_cast<std::uint32_t>(delay)) now = TickCount();
}

void StartSystemRoutines() {
  TSystemEntries& e = SystemEntries();
  if (e.Kernel32 == nullptr) e.Kernel32 = ::LoadLibraryW(L"kernel32.dll");
  if (e.Kernel32 != nullptr) {
    // An IsDebuggerPresent entry already found is kept, while IsWow64Process is looked up on every
    // start.
    if (e.IsDebuggerPresent == nullptr) LookUpEntry(e.Kernel32, "IsDebuggerPresent", e.IsDebuggerPresent);
    LookUpEntry(e.Kernel32, "IsWow64Process", e.IsWow64Process);
    // Must follow the lookup, since RunsUnderWow64 reads the entry just found.
    if (RunsUnderWow64() && !CompositionEnabled()) NoDialogTitleGlow = true;
  }
  LoadShellFileInfo();
}

void StopSystemRoutines() {
  TSystemEntries& e = SystemEntries();
  if (e.Shell32 != nullptr) ::FreeLibrary(e.Shell32);
  if (e.Kernel32 != nullptr) ::FreeLibrary(e.Kernel32);
  // Every handle and entry goes back to null, so a later StartSystemRoutines loads and looks them
  // up afresh.
  e = {};
  NoDialogTitleGlow = false;
}
