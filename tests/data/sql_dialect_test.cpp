/*
 * Checks how Access-dialect statements are translated into SQLite's, and how named parameters are
 * found, each as a table of inputs and expected outputs run through one call. TranslateAccessSql
 * is expected to do several things. It turns double-quoted text into single-quoted text and drops
 * the "=" before each VALUES item. It replaces now and @@IDENTITY with SQLite calls and adds the
 * locale collation to every ORDER BY term. Throughout, it leaves anything inside quotes exactly as
 * written. ParseSqlParameters is expected to return each name that follows a colon once, whatever
 * its letter case, in the order first seen.
 */
#include "data/sql_dialect.h"

#include <gtest/gtest.h>

TEST(AccessSql, TranslatesWhatTheEnginesReadDifferently) {
  // Each case pairs a statement as the application writes it with the exact text SQLite must
  // receive, so even one extra or missing space fails the case.
  struct Case {
    String access, sqlite;
  } cases[] = {
      // the register's own statements
      {u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, date_saisi_carnet) VALUES "
       u"(:NCCP, :NP, :TEL, =1, =now)",
       u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, date_saisi_carnet) VALUES "
       u"(:NCCP, :NP, :TEL, 1, velmora_now())"},
      {u"UPDATE carnet SET qte_carnet =:QC, obs =\"\", date_saisi_carnet =NOW, date_livrer_carnet "
       u"=NULL WHERE id =:ID",
       u"UPDATE carnet SET qte_carnet =:QC, obs ='', date_saisi_carnet =velmora_now(), "
       u"date_livrer_carnet =NULL WHERE id =:ID"},
      {u"UPDATE carnet SET qte_carnet =0, date_livrer_carnet =now , obs =\"LIVR\u00C9\" WHERE Id =:ID ",
       u"UPDATE carnet SET qte_carnet =0, date_livrer_carnet =velmora_now() , obs ='LIVR\u00C9' WHERE "
       u"Id =:ID "},
      {u"INSERT INTO golden_cards (L_Name, F_Name, Card_Num, Status) VALUES (:LN, :FN, :CN, =\"NON "
       u"LIVR\u00C9E\")",
       u"INSERT INTO golden_cards (L_Name, F_Name, Card_Num, Status) VALUES (:LN, :FN, :CN, 'NON "
       u"LIVR\u00C9E')"},
      // quoted text is never rewritten; quotes inside change form
      {u"select * from carnet where nom_prenom Like'NOW''S =now%'ORDER BY id DESC",
       u"select * from carnet where nom_prenom Like'NOW''S =now%'ORDER BY id COLLATE "
       u"velmora_locale DESC"},
      {u"select \"it's \"\"x\"\"\"", u"select 'it''s \"x\"'"},
      // now() keeps working; "=" outside a VALUES list stays
      {u"select now() where a =1", u"select velmora_now() where a =1"},
      {u"select nowhere, snow from t", u"select nowhere, snow from t"},
      {u"SELECT @@IDENTITY AS new_id", u"SELECT last_insert_rowid() AS new_id"},
      {u"select '@@IDENTITY', @@identity", u"select '@@IDENTITY', last_insert_rowid()"},
      // a nested call inside VALUES keeps its own "="-free arguments
      {u"VALUES (=max(1, 2), =3)", u"VALUES (max(1, 2), 3)"},
      // an unterminated quote is left for the engine to report
      {u"select 'abc", u"select 'abc"},
  };
  // All cases run in one test, so the Access text is streamed with a failure to tell which row
  // broke.
  for (const auto& c : cases) EXPECT_EQ(TranslateAccessSql(c.access), c.sqlite) << StringToUtf8(c.access);
}

// ORDER BY terms are found within their own query level. The collation goes after each
// comma-separated expression and before any ASC or DESC, even across a function call with commas
// of its own or a bracketed name. Whitespace, a newline or a semicolon after the last term stays
// after the added collation.
TEST(AccessSql, EveryOrderByTermSortsByTheLocale) {
  struct Case {
    String access, sqlite;
  } cases[] = {
      {u"SELECT * \r\nFROM golden_cards\r\nORDER BY L_Name",
       u"SELECT * \r\nFROM golden_cards\r\nORDER BY L_Name COLLATE velmora_locale"},
      {u"SELECT *\r\nFROM carnet\r\nORDER BY id \r\n",
       u"SELECT *\r\nFROM carnet\r\nORDER BY id COLLATE velmora_locale \r\n"},
      {u"select * from t order by a desc, b,c ASC",
       u"select * from t order by a COLLATE velmora_locale desc, b COLLATE velmora_locale,c "
       u"COLLATE velmora_locale ASC"},
      {u"select * from t ORDER BY max(a, b), [c d]",
       u"select * from t ORDER BY max(a, b) COLLATE velmora_locale, [c d] COLLATE velmora_locale"},
      // a nested query's clause ends at its parenthesis
      {u"select * from (select a from t order by a) order by 1;",
       u"select * from (select a from t order by a COLLATE velmora_locale) order by 1 COLLATE "
       u"velmora_locale;"},
      // quoted text is no clause
      {u"select 'order by x' from t where a = \"ORDER BY\"",
       u"select 'order by x' from t where a = 'ORDER BY'"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateAccessSql(c.access), c.sqlite) << StringToUtf8(c.access);
}

// A doubled colon, a lone colon at the end, and colons inside single or double quotes yield no
// name. A name runs up to the first character that cannot belong to it, so :date1 stops before its
// spaces.
TEST(AccessSql, FindsParametersOutsideQuotedText) {
  struct Case {
    String sql;
    std::vector<String> names;
  } cases[] = {
      {u"SELECT COUNT(*) as count_ccp FROM carnet WHERE n_ccp =:NCCP", {u"NCCP"}},
      {u"UPDATE t SET a=:A, b=:B WHERE id=:ID or id=:id", {u"A", u"B", u"ID"}},
      {u"select * from t where x = '12:30' and y = \":NOT\"", {}},
      {u" WHERE  ( date_saisi_carnet BETWEEN :date1  AND  :date2 )", {u"date1", u"date2"}},
      {u"select a::text, :", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSqlParameters(c.sql), c.names) << StringToUtf8(c.sql);
}
