/*
 * Checks that TConnectionString::Parse splits a connection string into ordered Name=Value pairs.
 * It also checks that values are looked up by name regardless of letter case, that single- or
 * double-quoted values are unquoted, and that malformed text is refused with one EDatabaseError
 * message.
 */
#include "data/connection_string.h"

#include <gtest/gtest.h>

#include "data/sqlite_engine.h"
#include "test_util.h"

namespace {

// The register's connection string, as its data module stores it.
constexpr char16_t kRegister[] =
    u"Provider=Microsoft.ACE.OLEDB.12.0;User ID=Admin;Data Source=.\\VELMORA.mdb;Mode=Share Deny None;"
    u"Jet OLEDB:System database=\"\";Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=ronq58301946;"
    u"Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
    u"Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password=\"\";"
    u"Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
    u"Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
    u"Jet OLEDB:SFP=False;Jet OLEDB:Support Complex Data=False;";

}  // namespace

TEST(ConnectionString, ReadsTheRegistersStringPairByPair) {
  const TConnectionString s = TConnectionString::Parse(kRegister);
  // The trailing semicolon closes the last pair without adding an empty one, so the count equals
  // the pairs written.
  ASSERT_EQ(s.Pairs().size(), 18u);
  // Pairs keep the order and spelling of the text, while the lookups below ignore letter case.
  EXPECT_EQ(s.Pairs()[0].first, u"Provider");
  EXPECT_EQ(s.Pairs()[17].first, u"Jet OLEDB:Support Complex Data");
  struct Case {
    const char16_t* key;
    const char16_t* value;
  } cases[] = {
      {u"provider", u"Microsoft.ACE.OLEDB.12.0"},
      {u"Data Source", u".\\VELMORA.mdb"},
      {u"MODE", u"Share Deny None"},
      {u"Jet OLEDB:System database", u""},
      {u"Jet OLEDB:Database Password", u"ronq58301946"},
      {u"Jet OLEDB:Don't Copy Locale on Compact", u"False"},
      {u"Jet OLEDB:New Database Password", u""},
  };
  // Keys are looked up in their own case ("provider", "MODE"), a quoted empty value reads back as
  // empty text, and the key is printed on failure.
  for (const Case& c : cases) EXPECT_EQ(s.Value(c.key), c.value) << StringToUtf8(c.key);
  EXPECT_TRUE(s.Has(u"Jet OLEDB:Registry Path"));
  // Lookups match whole names only: "Password" is not found although a longer name ends with it,
  // and an absent name reads as empty text.
  EXPECT_FALSE(s.Has(u"Password"));
  EXPECT_EQ(s.Value(u"Password"), u"");
}

TEST(ConnectionString, QuotedValuesKeepSeparatorsAndDoubledQuotes) {
  // Spaces around names and values are trimmed, a ';' inside quotes stays in the value, a doubled
  // quote of the quoting kind stands for one quote, and the empty pair ";;" is skipped.
  const TConnectionString s = TConnectionString::Parse(
      u" Data Source = 'C:\\a;b\\x.mdb' ; Password=\"p\"\"w=d\";Extended=  plain text  ;;Last='it''s'");
  EXPECT_EQ(s.Value(u"Data Source"), u"C:\\a;b\\x.mdb");
  EXPECT_EQ(s.Value(u"Password"), u"p\"w=d");
  EXPECT_EQ(s.Value(u"Extended"), u"plain text");
  EXPECT_EQ(s.Value(u"Last"), u"it's");
  // Empty text gives no pairs rather than an error.
  EXPECT_TRUE(TConnectionString::Parse(u"").Pairs().empty());
}

TEST(ConnectionString, MalformedTextIsRefused) {
  // The cases are a name with no '=', an empty name, an unclosed quote, and text after a closing
  // quote.
  for (const char16_t* bad : {u"Provider", u"=x;", u"Password=\"open", u"Password=\"a\"b;"}) {
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { TConnectionString::Parse(bad); }),
              u"Format of the initialization string is not valid: expected Name=Value pairs separated by \";\".")
        << StringToUtf8(bad);
  }
}
