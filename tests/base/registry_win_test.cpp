#include "base/registry_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A key of its own under HKCU\Software\VelmoraTest for each test (tests run side by side),
// deleted afterwards together with the parent when no other test still uses it.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FKey = u"Software\\VelmoraTest\\" + AsciiToString(info->name());
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(FKey));
  }
  ~RegistryTest() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(FKey));
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(FKey));
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VelmoraTest");  // fails while others use it
  }

  static const wchar_t* Wide(const String& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
  }
  // The test key as an absolute path for TRegistry.
  String Abs(StringView sub = {}) const {
    return u"\\" + FKey + (sub.empty() ? String() : u"\\" + String(sub));
  }

  String FKey;
};

String ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return u"(no error)";
}

}  // namespace

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(Abs(), true));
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
  ASSERT_EQ(RegSetValueExW(reg.CurrentKey(), L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                           sizeof raw),
            ERROR_SUCCESS);
  EXPECT_EQ(reg.ReadString(u"Raw"), u"abc");

  std::vector<String> names = reg.ValueNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<String>{u"Empty", u"Flag", u"Name", u"Raw", u"Units"}));
  EXPECT_TRUE(reg.DeleteValue(u"Raw"));
  EXPECT_FALSE(reg.DeleteValue(u"Raw"));
}

TEST_F(RegistryTest, WrongTypesAndMissingValuesRaiseNamingTheValue) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Abs(), true));
  reg.WriteString(u"Text", u"12");
  reg.WriteInteger(u"Number", 12);
  EXPECT_EQ(ErrorOf([&] { reg.ReadInteger(u"Text"); }), u"Invalid data type for 'Text'");
  EXPECT_EQ(ErrorOf([&] { reg.ReadString(u"Number"); }), u"Invalid data type for 'Number'");
  EXPECT_EQ(ErrorOf([&] { reg.ReadInteger(u"Missing"); }), u"Failed to get data for 'Missing'");
  EXPECT_EQ(reg.ReadString(u"Missing"), u"");

  ASSERT_TRUE(reg.OpenKeyReadOnly(Abs()));
  EXPECT_EQ(reg.ReadInteger(u"Number"), 12);
  EXPECT_EQ(ErrorOf([&] { reg.WriteString(u"Text", u"x"); }), u"Failed to set data for 'Text'");
  EXPECT_EQ(ErrorOf([&] { reg.WriteInteger(u"Number", 1); }), u"Failed to set data for 'Number'");
}

TEST_F(RegistryTest, KeysOpenRelativeOrFromTheRootAndDeleteWithTheirSubkeys) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey(Abs(u"A"), false));  // not created without canCreate
  EXPECT_FALSE(reg.OpenKeyReadOnly(Abs(u"A")));
  ASSERT_TRUE(reg.OpenKey(Abs(u"A"), true));
  ASSERT_TRUE(reg.OpenKey(u"B\\C", true));  // below the open key
  EXPECT_EQ(reg.CurrentPath(), FKey + u"\\A\\B\\C");
  reg.WriteInteger(u"V", 1);
  ASSERT_TRUE(reg.OpenKey(Abs(), false));
  ASSERT_TRUE(reg.OpenKey(u"D", true));
  EXPECT_TRUE(reg.KeyExists(Abs(u"A\\B")));
  EXPECT_FALSE(reg.KeyExists(u"B"));  // relative to D now
  ASSERT_TRUE(reg.OpenKey(Abs(), false));
  std::vector<String> keys = reg.KeyNames();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<String>{u"A", u"D"}));

  EXPECT_FALSE(reg.DeleteKey(u""));  // never the open key's whole contents
  EXPECT_TRUE(reg.DeleteKey(u"A"));  // with B, C and the value in C
  EXPECT_FALSE(reg.KeyExists(u"A"));
  EXPECT_FALSE(reg.DeleteKey(u"A"));
  EXPECT_TRUE(reg.KeyExists(u"D"));
  reg.CloseKey();
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), u"");
  EXPECT_TRUE(reg.DeleteKey(Abs(u"D")));
}
