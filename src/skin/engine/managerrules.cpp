// The skin manager's window-free rules.
#include "skin/engine/managerrules.h"

// Window-free rules of the skin manager: the DPI is mapped to a font scale by thresholds tested
// from the highest down, and a skin folder name is resolved against the program folder.
std::int32_t SysFontScaleFromDpi(std::int32_t appliedDpi) {
  if (appliedDpi >= 192) return 3;
  if (appliedDpi >= 144) return 2;
  if (appliedDpi >= 120) return 1;
  return 0;
}

String FullSkinDirectory(const String& value, const String& programFolder) {
  if (value.starts_with(u"..")) {
    // The folder without its last element: cut after the second-last separator.
    std::size_t cut = programFolder.size();
    int separators = 0;
    while (cut > 0 && separators < 2) {
      --cut;
      if (programFolder[cut] == u'\\' || programFolder[cut] == u'/') ++separators;
    }
    // For "C:\App\Bin\" the scan stops at the separator before "Bin", giving "C:\App\"; with fewer
    // than two separators the parent is empty.
    String parent = separators == 2 ? programFolder.substr(0, cut + 1) : String();
    return parent + (value.size() > 3 ? value.substr(3) : String());
  }
  if (value.starts_with(u".\\") || value.starts_with(u"./")) return programFolder + value.substr(2);
  if (value == u".") return programFolder;
  // With no colon and no double backslash, the name counts as relative.
  if (value.find(u':') == String::npos && value.find(u"\\\\") == String::npos)
    return programFolder + value;
  return value;
}
