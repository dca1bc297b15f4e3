// The small start-up units of the skinned windows, in their order.
#include "skin/windows/startupunits_win.h"

#include <algorithm>

#include "base/formatsettings.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/borderform_win.h"
#include "skin/windows/captionanim_win.h"
#include "skin/windows/glowwindows_win.h"
#include "skin/windows/messagebox_win.h"
#include "skin/windows/popupcontroller_win.h"
#include "skin/windows/shellfolder_win.h"
#include "skin/windows/skinmenus_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/screen.h"

namespace {

// Resource names of the standard images. MakeStandardImages adds them in this order, so an image's
// index in StandardImages is its place here.
constexpr const char16_t* StandardImageNames[] = {u"SF", u"SR", u"SD", u"SE", u"SC"};
// StartColorDialogDefaults fills the custom-colour list with this many entries, each white.
constexpr int CustomColorCount = 18;

// With a buffer length of zero, LoadStringW returns a pointer into the module's read-only resource
// text, which is not null-terminated, so the returned length bounds the copy. A missing string
// gives 0 and an empty String.
String LibraryString(HMODULE module, UINT id) {
  const wchar_t* text = nullptr;
  const int length = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? FromWide(text, static_cast<std::size_t>(length)) : String();
}

void StartSystemTexts() {
  // Both strings are copied into Strings before FreeLibrary, because the pointers LoadStringW
  // hands back point into the module's memory.
  if (HMODULE user32 = ::LoadLibraryW(L"User32")) {
    User32Text905 = LibraryString(user32, 905);
    User32Text900 = LibraryString(user32, 900);
    ::FreeLibrary(user32);
  }
}

void StopSystemTexts() {
  User32Text905.clear();
  User32Text900.clear();
}

void StartStandardImages() {
  // Each image is read from the program's own module. If MakeStandardImages throws, the assignment
  // never happens and StandardImages keeps its old value.
  StandardImages = MakeStandardImages([](const String& name) {
    return std::make_unique<TResourceStream>(
        reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)), name, u"#10");
  });
}

void StopStandardImages() { StandardImages.reset(); }

void StartDateFormat() {
  // The flag is set only here, from the short date format as it is at start-up.
  FourDigitYearFormat = HasFourDigitYear(FormatSettings().ShortDateFormat);
}

void StopDateFormat() {}

void StartCalendarCaption() {
  if (HMODULE comctl32 = ::LoadLibraryW(L"comctl32.dll")) {
    TodayCaption = LibraryString(comctl32, 4163);
    ::FreeLibrary(comctl32);
    // The fallback caption is set only when comctl32 loaded; if loading fails, TodayCaption stays
    // empty.
    if (TodayCaption.empty()) TodayCaption = u"Today: ";
  }
}

void StopCalendarCaption() { TodayCaption.clear(); }

void StartColorDialogDefaults() {
  // Without a Screen the pipette cursor is not registered, but the colour list is still made.
  if (Screen != nullptr)
    Screen->SetCursors(PipetteCursor,
                       ::LoadCursorW(::GetModuleHandleW(nullptr), L"CRASPIPETTE"));
  CustomColorsList = std::make_unique<TStringList>();
  for (int i = 0; i < CustomColorCount; ++i) CustomColorsList->Add(u"FFFFFF");
}

// The cursor stays registered: the screen owns it from now on.
void StopColorDialogDefaults() { CustomColorsList.reset(); }

}  // namespace

std::unique_ptr<TsAlphaImageList> MakeStandardImages(const TResourceOpener& open) {
  auto list = std::make_unique<TsAlphaImageList>(nullptr);
  list->AfterConstruction();
  list->SetWidth(32);
  list->SetHeight(16);
  // Each resource stream is released at the end of its iteration, after its data has been copied
  // into the new item.
  for (const char16_t* name : StandardImageNames) {
    std::unique_ptr<TStream> resource = open(name);
    TsImgListItem* item = list->Items()->AddItem();
    item->ImgData.CopyFrom(*resource, 0);
    item->ImageFormat = ifPNG;
    item->PixelFormat = pf32bit;
  }
  // GenerateStdList runs once, after all five items are in.
  list->GenerateStdList();
  return list;
}

bool HasFourDigitYear(const String& shortDateFormat) {
  String upper = shortDateFormat;
  // Only ASCII a-z are raised, which covers the format letters: "dd/MM/yyyy" becomes "DD/MM/YYYY"
  // and gives true, while "d.M.yy" gives false.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](Char c) { return c >= u'a' && c <= u'z' ? Char(c - u'a' + u'A') : c; });
  return upper.find(u"YYYY") != String::npos;
}

void RegisterSkinWindowsStartup() {
  constexpr TSkinLibraryPlace place = TSkinLibraryPlace::BeforeSystemRoutines;
  AddSkinLibraryUnit(place, StartSystemTexts, StopSystemTexts);
  AddSkinLibraryUnit(place, StartStandardImages, StopStandardImages);
  AddSkinLibraryUnit(place, StartDateFormat, StopDateFormat);
  AddSkinLibraryUnit(place, StartCalendarCaption, StopCalendarCaption);
  // From StartShellFolders on, the units come from the other skinned-window files included above.
  AddSkinLibraryUnit(place, StartShellFolders, StopShellFolders);
  AddSkinLibraryUnit(place, StartColorDialogDefaults, StopColorDialogDefaults);
  AddSkinLibraryUnit(place, StartMessageBoxUnit, StopMessageBoxUnit);
  AddSkinLibraryUnit(place, StartPopupControllerUnit, StopPopupControllerUnit);
  AddSkinLibraryUnit(place, StartSkinProviderUnit, StopSkinProviderUnit);
  AddSkinLibraryUnit(place, StartGlowWindowsUnit, StopGlowWindowsUnit);
  AddSkinLibraryUnit(place, StartCaptionAnimationUnit, StopCaptionAnimationUnit);
  AddSkinLibraryUnit(place, StartBorderFormUnit, StopBorderFormUnit);
  AddSkinLibraryUnit(place, StartSkinMenusUnit, StopSkinMenusUnit);
}
