// Colour names and their text and stream forms.
#include "base/colors.h"

#include "base/numbers.h"
#include "base/strutils.h"
#include "base/typinfo.h"

namespace {

// Lookups scan this table from the top, so if two entries shared a value, ColorToIdent would
// return the earlier name. Names are matched with SameText, ignoring case.
constexpr TColorName kColorNames[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};

}  // namespace

// The span views the static table, which lives as long as the program, so a caller may keep the
// span.
std::span<const TColorName> ColorNames() { return kColorNames; }

// A linear scan of the table. When no entry matches, `ident` is left as it was and false comes
// back.
bool ColorToIdent(TColor color, String& ident) {
  for (const TColorName& entry : kColorNames) {
    if (entry.Value == color) {
      ident = entry.Name;
      return true;
    }
  }
  return false;
}

// When no name matches, `color` is left unassigned by this call, so callers must check the result
// first.
bool IdentToColor(StringView ident, TColor& color) {
  for (const TColorName& entry : kColorNames) {
    if (SameText(ident, entry.Name)) {
      color = entry.Value;
      return true;
    }
  }
  return false;
}

// Any value missing from the table falls back to hexadecimal. For example, 0x00123456 has no name
// and becomes "$00123456".
String ColorToString(TColor color) {
  String name;
  if (ColorToIdent(color, name)) return name;
  return u"$" + IntToHex(static_cast<std::int32_t>(color), 8);
}

// The function-local static is built once, on the first call, and C++ makes that initialisation
// thread-safe. Every later call returns the same pointer, with the identifier map copied from the
// table.
const TTypeInfo* ColorTypeInfo() {
  static const TTypeInfo info = [] {
    std::vector<TIdentMapEntry> idents;
    for (const TColorName& entry : kColorNames) idents.push_back({entry.Value, entry.Name});
    return TTypeInfo::Integer(u"TColor", std::move(idents));
  }();
  return &info;
}

// The integer path goes through uint32_t, so a negative number keeps its bit pattern: "-16777201"
// is 2^32 - 16777201 = 4278190095, which is 0xFF00000F. Text that is neither a name nor a number
// makes StrToInt raise.
TColor StringToColor(StringView text) {
  TColor color;
  if (IdentToColor(text, color)) return color;
  return TColor(static_cast<std::uint32_t>(StrToInt(text)));
}
