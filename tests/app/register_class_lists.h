// The register's classes in the skin manager's class lists, as a test or benchmark that skins
// the register's windows sets them: which handler kind each of the register's controls gets.
#pragma once

#include <array>

#include "skin/controls/controlkinds.h"
#include "skin/engine/skinmanager.h"

// The lists of the kinds the register's classes go to; empty for the other kinds.
inline std::array<StringView, ThirdPartyKindCount> RegisterClassLists() {
  std::array<StringView, ThirdPartyKindCount> lists{};
  for (std::size_t kind = 0; kind < lists.size(); ++kind) {
    const StringView name = ControlKinds[kind].Name;
    if (name == u"Edit") lists[kind] = u"TEdit\r\nTDateTimePicker";
    if (name == u"Panel") lists[kind] = u"TPanel";
    if (name == u"GroupBox") lists[kind] = u"TRadioGroup";
    if (name == u"CheckBox") lists[kind] = u"TRadioButton";
    if (name == u"ComboBox") lists[kind] = u"TComboBox";
    if (name == u"Grid") lists[kind] = u"TDBGrid";
    if (name == u"SpeedButton") lists[kind] = u"TSpeedButton";
  }
  return lists;
}

// The manager's lists of those kinds hold the register's classes; the other kinds keep theirs.
inline void SetRegisterClassLists(TsSkinManager& manager) {
  const std::array<StringView, ThirdPartyKindCount> lists = RegisterClassLists();
  for (std::size_t kind = 0; kind < lists.size(); ++kind)
    if (!lists[kind].empty()) manager.ThirdLists[kind]->SetText(String(lists[kind]));
}
