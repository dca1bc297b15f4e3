// The engine's start-up groups on Windows: what they read of the system, the program's string
// table and resources, the theme entry points, and what they free at the end.
#include "skin/engine/enginestartup.h"

#include <shellapi.h>

#include "base/streams.h"
#include "base/strutils.h"
#include "skin/engine/hinttemplates_win.h"
#include "skin/engine/neverskinned.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinlabels_win.h"
#include "skin/engine/skinmasks.h"
#include "skin/graphics/entrypoints_win.h"
#include "skin/graphics/pixelops.h"
#include "base/pngdecoder.h"
#include "skin/graphics/skinlibrary_win.h"
#include "ui/dialogs.h"
#include "ui/themeservices.h"

namespace {

// Guard of the constants group. StartConstants sets it and StopConstants clears it, so a second
// start does nothing, and so does a stop with no start before it.
bool ConstantsStarted = false;
// The user32 module loaded by the manager group for the SetProcessDPIAware look-up. It is kept so
// StopManagerGroup can free it after clearing the pointer taken from it.
HMODULE User32ForDpi = nullptr;
// The uxtheme module behind SetWindowThemeProc. StopThemeRoutines clears the pointer first and
// then frees the module.
HMODULE UxTheme = nullptr;

// Supplies the caption loader with Windows' module and string-table calls, passing module handles
// through the TCaptionStrings interface as integers. StartConstants makes one for the length of
// its call only.
class TSystemCaptionStrings : public TCaptionStrings {
 public:
  std::uintptr_t LoadLibrary(StringView name) override {
    return reinterpret_cast<std::uintptr_t>(
        ::LoadLibraryW(reinterpret_cast<const wchar_t*>(String(name).c_str())));
  }
  void FreeLibrary(std::uintptr_t library) override {
    ::FreeLibrary(reinterpret_cast<HMODULE>(library));
  }
  String LoadString(std::uintptr_t library, std::uint32_t number) override {
    return Load(reinterpret_cast<HMODULE>(library), number);
  }
  // The program's table; a program built without it still gets the English text.
  String OwnString(int caption) override {
    // Reads entry OwnCaptionBase + caption from the program's own module: caption 3 reads entry
    // 60003.
    String own = Load(::GetModuleHandleW(nullptr), OwnCaptionBase + caption);
    return own.empty() ? String(OwnCaptionText(caption)) : own;
  }

 private:
  // A missing entry makes LoadStringW return 0, which comes back here as an empty string.
  static String Load(HMODULE module, std::uint32_t number) {
    const wchar_t* text = nullptr;
    // Length 0 asks for a pointer into the resource itself, so no string is ever cut.
    int length = ::LoadStringW(module, number, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return String();
    // Strings in a resource carry no terminator, so the returned length alone bounds what is
    // taken.
    return String(reinterpret_cast<const Char*>(text), static_cast<std::size_t>(length));
  }
};

// Fills WindowsMajorVersion, WindowsMinorVersion and WindowsVersionLevel. A missing RtlGetVersion
// or a failing call leaves all three at 0.
void ReadWindowsVersion() {
  // GetVersionExW is shimmed to the manifest's version; the loader's own answer is the real one.
  using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  auto rtlGetVersion = reinterpret_cast<TRtlGetVersion>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  // RtlGetVersion returns an NTSTATUS, and 0 means success.
  if (rtlGetVersion == nullptr || rtlGetVersion(&info) != 0) {
    WindowsMajorVersion = WindowsMinorVersion = 0;
    WindowsVersionLevel = 0;
    return;
  }
  WindowsMajorVersion = info.dwMajorVersion;
  WindowsMinorVersion = info.dwMinorVersion;
  WindowsVersionLevel = VersionLevelOf(info.dwMajorVersion, info.dwMinorVersion);
}

// The version is read before the metrics and the captions. The captions come through a
// TSystemCaptionStrings that lives only for this call.
void StartConstants() {
  if (ConstantsStarted) return;
  ConstantsStarted = true;
  ReadWindowsVersion();
  UpdateSystemMetrics();
  TSystemCaptionStrings strings;
  LoadSkinCaptions(strings);
}

void StopConstants() {
  if (!ConstantsStarted) return;
  ConstantsStarted = false;
  // The captions are emptied, not removed, so a later StartConstants can load them again.
  for (String& caption : SkinCaptions) caption.clear();
}

// Empty when the program does not carry the resource.
Bytes ResourceBytes(const wchar_t* name) {
  // Searches only the program's own module and only RT_RCDATA. Each failed step passes null on, so
  // the single check below covers all of them.
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, name, reinterpret_cast<LPCWSTR>(RT_RCDATA));
  HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return Bytes();
  return Bytes(static_cast<const Byte*>(data), ::SizeofResource(module, found));
}

// Decodes a PNG resource into a 32-bit picture and runs ClearWhiteAlphaPixels on it.
TPixelBuffer LoadShadowResource(const wchar_t* name) {
  Bytes bytes = ResourceBytes(name);
  if (bytes.empty()) return TPixelBuffer();  // a program without the pictures has none
  TBytesStream stream(bytes);
  TPngDecoder png;
  TPixelBuffer picture = png.LoadBitmap32(stream, false);
  ClearWhiteAlphaPixels(picture.View());
  return picture;
}

// Splits the process command line by the Windows rules. Entry 0 is the program's name, which
// AnswerVersionSwitch skips.
std::vector<String> ProcessArguments() {
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<String> arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(reinterpret_cast<const Char*>(argv[i]));
  ::LocalFree(argv);
  return arguments;
}

// Without uxtheme, SetWindowThemeProc stays nullptr, so callers must test it before calling.
void StartThemeRoutines() {
  UxTheme = ::LoadLibraryW(L"UXTHEME");
  if (UxTheme == nullptr) return;
  LookUpEntry(UxTheme, "SetWindowTheme", SetWindowThemeProc);
}

// The pointer is cleared before the module is freed, so nothing calls into an unloaded library
// through it.
void StopThemeRoutines() {
  SetWindowThemeProc = nullptr;
  if (UxTheme != nullptr) ::FreeLibrary(UxTheme);
  UxTheme = nullptr;
}

void StartManagerGroup() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);  // 276 bytes
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  IsNTPlatform = ::GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
#pragma GCC diagnostic pop
  // Each shadow is an empty buffer when the program lacks its resource.
  BuiltInActiveShadow = LoadShadowResource(L"acSHDA");
  BuiltInInactiveShadow = LoadShadowResource(L"acSHDI");
  // BuiltInBlurMask is set only when the BLUR5 resource exists; otherwise it keeps its value.
  if (Bytes blur = ResourceBytes(L"BLUR5"); !blur.empty()) BuiltInBlurMask = DecodeBmpPicture(blur);
  AnswerVersionSwitch(ProcessArguments());
  // Loading user32 here keeps the looked-up entry's module loaded until StopManagerGroup frees it.
  User32ForDpi = ::LoadLibraryW(L"user32.dll");
  if (User32ForDpi != nullptr)
    SetProcessDPIAwareProc = reinterpret_cast<BOOL(WINAPI*)()>(
        reinterpret_cast<void*>(::GetProcAddress(User32ForDpi, "SetProcessDPIAware")));
}

// Undoes StartManagerGroup: the pictures are emptied, then the pointer is cleared before user32 is
// released.
void StopManagerGroup() {
  BuiltInActiveShadow = TPixelBuffer();
  BuiltInInactiveShadow = TPixelBuffer();
  BuiltInBlurMask = TPixelBuffer();
  SetProcessDPIAwareProc = nullptr;
  if (User32ForDpi != nullptr) ::FreeLibrary(User32ForDpi);
  User32ForDpi = nullptr;
}

}  // namespace

// Constants run First. The three groups at BeforeSystemRoutines run in the order added here.
// Labels and hint templates then register units of their own.
void RegisterSkinEngineStartup() {
  AddSkinLibraryUnit(TSkinLibraryPlace::First, StartConstants, StopConstants);
  AddSkinLibraryUnit(TSkinLibraryPlace::BeforeSystemRoutines, StartNeverSkinnedClasses,
                     StopNeverSkinnedClasses);
  AddSkinLibraryUnit(TSkinLibraryPlace::BeforeSystemRoutines, StartThemeRoutines,
                     StopThemeRoutines);
  AddSkinLibraryUnit(TSkinLibraryPlace::BeforeSystemRoutines, StartManagerGroup,
                     StopManagerGroup);
  RegisterSkinLabelsStartup();
  RegisterHintTemplatesStartup();
}

bool ThemesActive() { return ThemeServicesActive(); }

// Called by the constants group at start, and can be called again to refresh the cached sizes.
void UpdateSystemMetrics() {
  CachedScrollArrowWidth = ::GetSystemMetrics(SM_CXHSCROLL);
  CachedFrameWidth = ::GetSystemMetrics(SM_CXFRAME);
  CachedDialogFrameWidth = ::GetSystemMetrics(SM_CXDLGFRAME);
  CachedCaptionHeight = ::GetSystemMetrics(SM_CYCAPTION);
  CachedSmallCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION);
  CachedMenuHeight = ::GetSystemMetrics(SM_CYMENU);
  CachedHScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
}

void AnswerVersionSwitch(const std::vector<String>& arguments) {
  // Starts at 1 to skip the program's name. The first match returns, so a repeated switch shows
  // one message.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    String argument = arguments[i];
    // Lower-cases only ASCII A–Z, and only in a copy, so "/ACVER" matches while the caller's
    // strings stay unchanged.
    for (Char& c : argument)
      if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c - u'A' + u'a');
    if (argument == u"/acver") {
      ShowMessage(u"TesseraSkin v12.12");
      return;
    }
  }
}
