// The skinning library's system services: a registry integer, published properties by name,
// control bounds, files and their icons, the caption font, the minimize animation, tests of the
// running system, and the two waits. Start-up looks up the optional kernel32 and shell32 entries.
#pragma once

#include <cstdint>
#include <memory>

#include "base/graphtypes.h"
#include "base/ustring.h"
#include "ui/icon.h"
#include "ui/win32.h"

class TControl;
class TObject;

// The 32-bit value, or 0 when the key or value is missing; a value of another type raises
// ERegistryException "Invalid data type for '<name>'".
std::int32_t ReadRegistryInteger(HKEY rootKey, const String& keyPath, const String& valueName);

bool HasPublishedProp(const TObject* control, StringView propName);
TObject* GetObjectPropByName(const TObject* control, StringView propName);
std::int64_t GetOrdPropByName(const TObject* control, StringView propName);
void SetOrdPropByName(TObject* control, StringView propName, std::int64_t value);
// Element names compared exactly; False without such a property.
bool SetPropHasElement(const TObject* control, StringView propName, StringView elementName);
// Through the set's text form with substring tests; a name that is no element of the set raises
// EPropertyError "Invalid property element: <name>".
void ChangeSetPropElement(TObject* control, StringView propName, StringView elementName, bool add);

TRect ControlSizeRect(const TControl& control);
TPoint ControlPosition(const TControl& control);

bool DirectoryPresent(const String& path);
// One file search: 0 on success, else the system's error code.
struct TSearchRecord {
  String Name;
  std::uint32_t Attributes = 0;
  std::int64_t Size = 0;
  HANDLE Handle = INVALID_HANDLE_VALUE;
};
std::int32_t SearchFirst(const String& pattern, std::uint32_t attributes, TSearchRecord& record);
std::int32_t SearchNext(TSearchRecord& record);
void SearchClose(TSearchRecord& record);
String ExecutableFolder();

// Loads shell32 and looks up its file-information entry once; IconOfFile answers nil before.
void LoadShellFileInfo();
// That entry (SHGetFileInfoW), nil until found; callers skip the call then.
using TShellFileInfoEntry = DWORD_PTR(WINAPI*)(LPCWSTR, DWORD, SHFILEINFOW*, UINT, UINT);
TShellFileInfoEntry ShellFileInfoEntry();
// Flags 1 (small) or 0 (large); nil for a missing file or when the shell gives no icon.
std::unique_ptr<TIcon> IconOfFile(const String& fileName, std::uint32_t flags);

std::int32_t GetCaptionFontHeight();
// The caller owns the font; 0 when the system cannot say.
HFONT CreateCaptionFont();
bool GetMinimizeAnimation();
void SetMinimizeAnimation(bool on);

bool IsWinXPOrLater();
bool RunsUnderWow64();
bool DebuggerAttached();
// Set at start-up for a 32-bit process on 64-bit Windows without desktop composition: the
// dialog title painter then leaves out the glow.
extern bool NoDialogTitleGlow;

// The system tick counter; tests put a counter of their own in its place (nullptr restores it).
using TTickSource = std::uint32_t (*)();
std::uint32_t TickCount();
void SetTickSourceForTesting(TTickSource source);
// Processes the application's messages until the ticks have advanced by at least milliseconds
// (at least once); correct across the counter's wrap.
void WaitWithMessages(std::uint32_t milliseconds);
// Busy-waits without messages until the counter is at least start + delay.
void WaitUntilTick(std::uint32_t start, std::int32_t delay);

// The unit's start-up and shut-down, called by the library's.
void StartSystemRoutines();
void StopSystemRoutines();
