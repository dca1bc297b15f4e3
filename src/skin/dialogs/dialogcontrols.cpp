// The handler table of a skinned system dialog's child windows.
#include "skin/dialogs/dialogcontrols.h"

#include <array>

namespace {

using Kind = TacDlgHandlerKind;

constexpr std::uint32_t ExStaticEdge = 0x20000;  // WS_EX_STATICEDGE
constexpr std::uint32_t SizeGripStyle = 0x10;    // SBS_SIZEGRIP
constexpr std::uint32_t OwnerDrawTabs = 0x2000;  // TCS_OWNERDRAWFIXED
constexpr std::uint32_t FlatToolBar = 0x200;     // its background is its parent's bar

TacDlgControlChoice StaticChoice(std::uint32_t style, std::uint32_t exStyle) {
  // Statics matching the first test get an edge handler with the EDIT section when
  // WS_EX_STATICEDGE is set, else an icon handler; the types rejected next get no handler; every
  // other static gets the plain static handler.
  if ((style & 3) == 3 || (style & 0xE) == 0xE)
    return (exStyle & ExStaticEdge) != 0 ? TacDlgControlChoice{Kind::Edge, u"EDIT"}
                                         : TacDlgControlChoice{Kind::Icon};
  const std::uint32_t type = style & 0x1F;
  if ((style & 0xD) == 0xD || type == 5 || type == 6 || type == 11) return {};
  return {Kind::Static};
}

TacDlgControlChoice ButtonChoice(std::uint32_t style) {
  // The low byte is the button type: 7 becomes a group box, 12 to 15 a split button, 2 to 6 and 9
  // a check box, anything else a plain button.
  const std::uint32_t type = style & 0xFF;
  if (type == 7) return {Kind::GroupBox, u"GROUPBOX"};
  if (type >= 12 && type <= 15) return {Kind::SplitButton};
  if (type == 2 || type == 3 || type == 4 || type == 5 || type == 6 || type == 9)
    return {Kind::CheckBox};
  return {Kind::Button};
}

// An exact match against lower-case names; DialogControlChoice turns a match into a container only
// while the window is visible.
bool IsDialogContainerClass(const String& lowerClass) {
  static const std::array<const char16_t*, 8> names = {
      u"rebarwindow32", u"msctls_progress32", u"universalsearchband", u"address band root",
      u"workerw",       u"search box",        u"travelband",          u"breadcrumb parent"};
  for (const char16_t* name : names)
    if (lowerClass == name) return true;
  return false;
}

}  // namespace

TacDlgControlChoice DialogControlChoice(const String& lowerClass, std::uint32_t style,
                                        std::uint32_t exStyle, bool visible, std::int32_t height) {
  // Rows are tried top to bottom and the first match returns; an unknown class gets the default
  // choice, Kind None, meaning no handler.
  const String& c = lowerClass;
  if (c == u"static") return StaticChoice(style, exStyle);
  if (c == u"#32770") return {Kind::TransPanel};
  if (c == u"tpanel") return {Kind::Panel, u"TRANSPARENT"};
  if (c == u"tsilentpaintpanel") return {Kind::SilentPanel, u"GROUPBOX"};
  if (c == u"edit") {
    // An invisible edit gets no handler but its row still asks for dialog mode, cache-aware
    // repaint and dialog painting.
    TacDlgControlChoice edit{visible ? Kind::Edit : Kind::None, u"EDIT", true, true, true};
    return edit;
  }
  // A "button" whose style has every bit of 0xB set matches no later row and so gets no handler; a
  // "tbutton" always goes to ButtonChoice.
  if ((c == u"button" && (style & 0xB) != 0xB) || c == u"tbutton") return ButtonChoice(style);
  if (c == u"combobox") return {Kind::ComboBox, u"COMBOBOX", true, true, true};
  if (c == u"combolbox") return {Kind::Edit, u"COMBOBOX", false, false, true};
  if (c == u"comboboxex32") return {Kind::ComboBox, u"COMBOBOX", false, false, true};
  if (c == u"scrollbar")
    return (style & SizeGripStyle) != 0 ? TacDlgControlChoice{Kind::Sizer} : TacDlgControlChoice{};
  if (c == u"systabcontrol32")
    return (style & OwnerDrawTabs) == 0 ? TacDlgControlChoice{Kind::TabControl, u"PAGECONTROL"}
                                        : TacDlgControlChoice{};
  if (c == u"syslistview32") return {Kind::ListView, u"EDIT", true};
  if (c == u"msctls_updown32") return {Kind::Spin, u"SPEEDBUTTON_SMALL"};
  if (c == u"msctls_trackbar32") return {Kind::Track, u"TRACKBAR"};
  if (c == u"listbox") return {Kind::Edit, u"EDIT", true, false, true};
  if (c == u"link window" || c == u"syslink") return {Kind::Link};
  if (c == u"toolbarwindow32")
    return {Kind::ToolBar, (style & FlatToolBar) != 0 ? u"BAR" : u"TRANSPARENT"};
  if (c == u"shbrowseforfolder") return {Kind::TransPanel};
  if (IsDialogContainerClass(c)) return {visible ? Kind::Container : Kind::None};
  // A DirectUIHWND becomes a search box only when its window is exactly 24 pixels high.
  if (c == u"directuihwnd" && height == 24) return {Kind::Search};
  return {};
}
