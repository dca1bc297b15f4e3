/*
 * Tests TRegistry and TRegistryIniFile against the current user's hive: typed values that
 * round-trip and report their data type, errors naming the value for wrong types or writes through
 * a read-only key, keys opened by absolute or relative path and deleted with their subkeys, and
 * the INI view that maps sections to subkeys. The fixture gives each test a key named after the
 * test, cleared before and after it runs. A path starting with a backslash is taken from the root
 * key; any other path resolves below the key that is open.
 */
#include "base/registry_win.h"

#include <gtest/gtest.h>

#include "base/stringlist.h"
#include "test_util.h"

namespace {

// A key of its own under HKCU\Software\VelmoraTest for each test (tests run side by side),
// deleted afterwards together with the parent when no other test still uses it.
class RegistryTest : public ::testing::Test {
 protected:
  // Deleting first removes anything an interrupted earlier run left under the same name.
  RegistryTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FKey = u"Software\\VelmoraTest\\" + AsciiToString(info->name());
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(FKey));
  }
  // RegDeleteKeyW cannot delete a key that still has subkeys, so the tree is cleared first; a step
  // that finds nothing left simply fails.
  ~RegistryTest() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(FKey));
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(FKey));
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VelmoraTest");  // fails while others use it
  }

  // String holds 16-bit units and wchar_t is 16 bits on Windows, so the buffer is reused directly;
  // the pointer is valid only while `text` lives.
  static const wchar_t* Wide(const String& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
  }
  // The test key as an absolute path for TRegistry.
  String Abs(StringView sub = {}) const {
    // For FKey "Software\VelmoraTest\X", Abs(u"A") gives "\Software\VelmoraTest\X\A" and Abs()
    // gives "\Software\VelmoraTest\X".
    return u"\\" + FKey + (sub.empty() ? String() : u"\\" + String(sub));
  }

  String FKey;
};

// The names in `strings`, sorted (the registry keeps its own order).
std::vector<String> SortedLines(TStringList& strings) {
  // Sorts the caller's list in place before copying it out.
  strings.Sort();
  std::vector<String> out;
  for (int i = 0; i < strings.Count(); ++i) out.push_back(strings[i]);
  return out;
}

// The registry's own error message, or "(no error)".
template <class F>
String Failure(F&& call) {
  return MessageOf<ERegistryException>(call);
}

}  // namespace

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(Abs(), true));
  // The current path is reported without the leading backslash that was used to open the key.
  EXPECT_EQ(reg.CurrentPath(), FKey);
  reg.WriteString(u"Name", u"Bureau de poste \u0628\u0631\u064A\u062F");
  reg.WriteString(u"Empty", u"");
  reg.WriteInteger(u"Units", -2);
  reg.WriteBool(u"Flag", true);

  EXPECT_EQ(reg.ReadString(u"Name"), u"Bureau de poste \u0628\u0631\u064A\u062F");
  EXPECT_EQ(reg.ReadString(u"Empty"), u"");
  EXPECT_EQ(reg.ReadInteger(u"Units"), -2);
  EXPECT_TRUE(reg.ReadBool(u"Flag"));
  EXPECT_EQ(reg.GetDataType(u"Name"), rdString);
  EXPECT_EQ(reg.GetDataType(u"Units"), rdInteger);
  EXPECT_EQ(reg.GetDataType(u"Missing"), rdUnknown);
  EXPECT_TRUE(reg.ValueExists(u"Units"));
  EXPECT_FALSE(reg.ValueExists(u"Missing"));

  // Text stored without its terminating null reads back whole.
  const wchar_t raw[] = {L'a', L'b', L'c'};
  // Writes three wide characters, 6 bytes, with no terminating null, below TRegistry through its
  // open handle.
  ASSERT_EQ(RegSetValueExW(reg.CurrentKey(), L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                           sizeof raw),
            ERROR_SUCCESS);
  EXPECT_EQ(reg.ReadString(u"Raw"), u"abc");

  TStringList names;
  reg.GetValueNames(names);
  EXPECT_EQ(SortedLines(names), (std::vector<String>{u"Empty", u"Flag", u"Name", u"Raw", u"Units"}));
  EXPECT_TRUE(reg.DeleteValue(u"Raw"));
  // Once the value is gone, a second delete reports false instead of raising.
  EXPECT_FALSE(reg.DeleteValue(u"Raw"));
}

TEST_F(RegistryTest, WrongTypesAndMissingValuesRaiseNamingTheValue) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Abs(), true));
  reg.WriteString(u"Text", u"12");
  reg.WriteInteger(u"Number", 12);
  // A value of the wrong type raises, and the message names that value.
  EXPECT_EQ(Failure([&] { reg.ReadInteger(u"Text"); }), u"Invalid data type for 'Text'");
  EXPECT_EQ(Failure([&] { reg.ReadString(u"Number"); }), u"Invalid data type for 'Number'");
  EXPECT_EQ(Failure([&] { reg.ReadInteger(u"Missing"); }), u"Failed to get data for 'Missing'");
  // A missing string reads as empty, whereas a missing integer raises.
  EXPECT_EQ(reg.ReadString(u"Missing"), u"");

  // Reopening read-only keeps reads working while every write fails with the set-data message.
  ASSERT_TRUE(reg.OpenKeyReadOnly(Abs()));
  EXPECT_EQ(reg.ReadInteger(u"Number"), 12);
  EXPECT_EQ(Failure([&] { reg.WriteString(u"Text", u"x"); }), u"Failed to set data for 'Text'");
  EXPECT_EQ(Failure([&] { reg.WriteInteger(u"Number", 1); }), u"Failed to set data for 'Number'");
}

TEST_F(RegistryTest, KeysOpenRelativeOrFromTheRootAndDeleteWithTheirSubkeys) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey(Abs(u"A"), false));  // not created without canCreate
  EXPECT_FALSE(reg.OpenKeyReadOnly(Abs(u"A")));
  ASSERT_TRUE(reg.OpenKey(Abs(u"A"), true));
  ASSERT_TRUE(reg.OpenKey(u"B\\C", true));  // below the open key
  EXPECT_EQ(reg.CurrentPath(), FKey + u"\\A\\B\\C");
  reg.WriteInteger(u"V", 1);
  // An absolute path replaces the open key rather than nesting below it.
  ASSERT_TRUE(reg.OpenKey(Abs(), false));
  ASSERT_TRUE(reg.OpenKey(u"D", true));
  EXPECT_TRUE(reg.KeyExists(Abs(u"A\\B")));
  // The relative "B" is looked up below D, where none exists, although A\B exists.
  EXPECT_FALSE(reg.KeyExists(u"B"));  // relative to D now
  ASSERT_TRUE(reg.OpenKey(Abs(), false));
  TStringList keys;
  reg.GetKeyNames(keys);
  EXPECT_EQ(SortedLines(keys), (std::vector<String>{u"A", u"D"}));

  EXPECT_FALSE(reg.DeleteKey(u""));  // never the open key's whole contents
  EXPECT_TRUE(reg.DeleteKey(u"A"));  // with B, C and the value in C
  EXPECT_FALSE(reg.KeyExists(u"A"));
  EXPECT_FALSE(reg.DeleteKey(u"A"));
  EXPECT_TRUE(reg.KeyExists(u"D"));
  reg.CloseKey();
  // After CloseKey there is no handle and the path is empty, so only an absolute path still
  // resolves.
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), u"");
  EXPECT_TRUE(reg.DeleteKey(Abs(u"D")));
}

TEST_F(RegistryTest, IniViewMapsSectionsToSubkeys) {
  // The INI view's root is the Store subkey, and each section becomes a key below it, created on
  // first write.
  TRegistryIniFile ini(u"\\" + FKey + u"\\Store");
  EXPECT_EQ(ini.ReadInteger(u"Form5.TfrxDesignerForm", u"Units", 3), 3);  // nothing stored yet
  EXPECT_FALSE(ini.SectionExists(u"Form5.TfrxDesignerForm"));
  ini.WriteInteger(u"Form5.TfrxDesignerForm", u"Units", 1);
  ini.WriteString(u"Form5.TfrxDesignerForm", u"Text", u"12");
  ini.WriteString(u"Other", u"Query", u"a=b");
  ini.WriteBool(u"Other", u"Flag", true);

  // Registry names ignore case, so sections and values are found whatever their case.
  EXPECT_EQ(ini.ReadInteger(u"form5.tfrxdesignerform", u"units", 0), 1);  // stored as a DWORD
  EXPECT_EQ(ini.ReadInteger(u"Form5.TfrxDesignerForm", u"Text", 0), 12);  // text converted
  // Reading the integer as text gives "1", and reading the stored text "12" as an integer gives
  // 12.
  EXPECT_EQ(ini.ReadString(u"Form5.TfrxDesignerForm", u"Units", {}), u"1");
  EXPECT_EQ(ini.ReadString(u"Other", u"Query", {}), u"a=b");
  EXPECT_TRUE(ini.ReadBool(u"Other", u"Flag", false));
  EXPECT_EQ(ini.ReadString(u"Other", u"Missing", u"d"), u"d");
  EXPECT_TRUE(ini.ValueExists(u"Other", u"Query"));

  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(SortedLines(list), (std::vector<String>{u"Form5.TfrxDesignerForm", u"Other"}));
  ini.ReadSectionValues(u"Other", list);
  // Each line is name=value, and only the first '=' separates them, so "Query=a=b" keeps "a=b";
  // the bool is stored as 1.
  EXPECT_EQ(SortedLines(list), (std::vector<String>{u"Flag=1", u"Query=a=b"}));

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(Abs(u"Store\\Form5.TfrxDesignerForm")));
  EXPECT_EQ(reg.GetDataType(u"Units"), rdInteger);

  ini.DeleteKey(u"Other", u"Query");
  EXPECT_FALSE(ini.ValueExists(u"Other", u"Query"));
  ini.EraseSection(u"\\Other");  // stays below the INI's key
  EXPECT_FALSE(ini.SectionExists(u"Other"));
  EXPECT_TRUE(ini.SectionExists(u"Form5.TfrxDesignerForm"));
}

TEST_F(RegistryTest, IniViewOfAKeyThatCannotBeOpenedReadsDefaults) {
  // With KEY_READ the view opens nothing that is missing, so reads fall back to their defaults and
  // listings are empty.
  TRegistryIniFile ini(Abs(u"Absent"), KEY_READ);  // a read-only view creates nothing
  EXPECT_EQ(ini.ReadInteger(u"S", u"Units", 5), 5);
  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(list.Count(), 0);
  // The first write tries to create the key and raises, naming the absolute path.
  EXPECT_EQ(Failure([&] { ini.WriteString(u"S", u"K", u"v"); }),
            u"Failed to create key " + Abs(u"Absent"));
  TRegistry reg;
  EXPECT_FALSE(reg.KeyExists(Abs(u"Absent")));
}
