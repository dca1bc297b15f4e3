// The control kinds and the search of their class lists.
#include "skin/controls/controlkinds.h"

#include "base/strutils.h"

// Speed buttons have no window: the adapter skins them on a path of its own, so the edit
// handler named for them is never made for one.
const std::array<TacControlKind, ThirdPartyKindCount> ControlKinds = {{
    {u"Edit", u"TacEditWnd"},
    {u"Button", u"TacButtonWnd"},
    {u"BitBtn", u"TacBitBtnWnd"},
    {u"CheckBox", u"TacCheckBoxWnd"},
    {u"ComboBox", u"TacComboBoxWnd"},
    {u"Grid", u"TacGridWnd"},
    {u"GroupBox", u"TacGroupBoxWnd"},
    {u"ListView", u"TacListViewWnd"},
    {u"Panel", u"TacPanelWnd"},
    {u"TreeView", u"TacTreeViewWnd"},
    {u"wwEdit", u"TacWWComboBoxWnd"},
    {u"GridEh", u"TacGridEhWnd"},
    {u"VirtualTree", u"TacVirtualTreeViewWnd"},
    {u"PageControl", u"TacPageControlWnd"},
    {u"TabControl", u"TacTabControlWnd"},
    {u"ToolBar", u"TacToolBarVCLWnd"},
    {u"StatusBar", u"TacStatusBarWnd"},
    {u"SpeedButton", u"TacEditWnd"},
    {u"ScrollControl", u"TacScrollBoxWnd"},
    {u"UpDownBtn", u"TacSpinWnd"},
    {u"ScrollBar", u"TacSBWnd"},
    {u"StaticText", u"TacStaticTextWnd"},
    {u"NativePaint", u"TacNativePaint"},
}};

namespace {

bool ClassListHolds(StringView list, StringView className) {
  while (!list.empty()) {
    const std::size_t end = list.find_first_of(u"\r\n");
    StringView line = list.substr(0, end);
    // A blank line names no class: the default lists are a single space.
    while (!line.empty() && line.front() == u' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
    if (!line.empty() && SameText(line, className)) return true;
    if (end == StringView::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::int32_t ControlKindOfClass(StringView className,
                                const std::array<StringView, ThirdPartyKindCount>& classLists) {
  if (className.empty()) return -1;
  for (std::int32_t kind = 0; kind < ThirdPartyKindCount; ++kind)
    if (ClassListHolds(classLists[kind], className)) return kind;
  return -1;
}
