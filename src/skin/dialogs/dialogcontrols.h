// Which control handler a child window of a skinned system dialog gets, chosen by its class name,
// style and extended style, as one table of rows where the first match wins.
#pragma once

#include <cstdint>

#include "base/ustring.h"

enum class TacDlgHandlerKind : std::uint8_t {
  None,
  Edge,        // TacEdgeWnd
  Icon,        // TacIconWnd
  Static,      // TacStaticWnd
  TransPanel,  // TacTransPanelWnd
  Panel,       // TacPanelWnd of a class-library panel
  SilentPanel, // TacPanelWnd of a silently painted panel
  Edit,        // TacEditWnd
  Button,      // TacBtnWnd
  CheckBox,    // TacCheckBoxWnd
  GroupBox,    // TacGroupBoxWnd
  SplitButton, // TacSplitBtnWnd
  ComboBox,    // TacComboBoxWnd
  Sizer,       // TacSizerWnd
  TabControl,  // TacTabControlWnd
  ListView,    // TacListViewWnd
  Spin,        // TacSpinWnd
  Track,       // TacTrackWnd
  Link,        // TacLinkWnd
  ToolBar,     // TacToolBarWnd
  Container,   // TacContainerWnd
  Search,      // TacSearchWnd
};

struct TacDlgControlChoice {
  TacDlgHandlerKind Kind = TacDlgHandlerKind::None;
  const char16_t* Section = u"";  // the handler's skin section, empty for its own
  bool DlgMode = false;           // the handler paints as a dialog's control
  // The handler repaints at once only when the dialog's cache already exists.
  bool RepaintWithCache = false;
  // The dialog must paint its client area on WM_PAINT (edits, combo and list boxes).
  bool NeedsDialogPaint = false;
};

// lowerClass: the window's class name in lower case. height: its window rectangle's height.
TacDlgControlChoice DialogControlChoice(const String& lowerClass, std::uint32_t style,
                                        std::uint32_t exStyle, bool visible, std::int32_t height);
