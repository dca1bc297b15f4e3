// The XML document: escaping, attribute access, reading, writing and partial loading.
#include "report/frxXML.h"

#include <gtest/gtest.h>

TEST(XMLEscaping, EncodesEachSpecialCharacterAsDecimalReference) {
  struct Case {
    String text, encoded;
  } cases[] = {
      {u"plain 'text' \u00E9\u20AC", u"plain 'text' \u00E9\u20AC"},
      {u"a\"b", u"a&#34;b"},
      {u"x<y>z", u"x&#60;y&#62;z"},
      {u"line1\r\nline2", u"line1&#13;&#10;line2"},
      {u"R&D", u"R&#38;D"},
      // Entities already in the text are text too: they must read back unchanged.
      {u"&quot;", u"&#38;quot;"},
      {u"&#65;", u"&#38;#65;"},
      {String(u"a\0b", 3), u"a&#0;b"},
      {String(u"a 40-character text with a NUL here:\0 end", 41),
       u"a 40-character text with a NUL here:&#0; end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeXMLText(c.text), c.encoded) << StringToUtf8(c.text);
    EXPECT_EQ(DecodeXMLText(c.encoded), c.text) << StringToUtf8(c.encoded);
  }
}

TEST(XMLEscaping, DecodesNamedEntitiesAndReferencesOfEveryPlane) {
  struct Case {
    String encoded, text;
  } cases[] = {
      {u"&quot;&amp;&lt;&gt;", u"\"&<>"},
      {u"&#65;&#x42;&#X43;", u"ABC"},
      {u"&#233;&#0065;", u"\u00E9A"},
      {u"&#128238;", u"\U0001F4EE"},
      {u"&#x10FFFF;", u"\U0010FFFF"},
      // Ampersands that start no reference stay as they are.
      {u"a & b &apos; &amp &#65 &", u"a & b &apos; &amp &#65 &"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeXMLText(c.encoded), c.text) << StringToUtf8(c.encoded);
}

TEST(XMLEscaping, BadReferencesRaise) {
  EXPECT_THROW(DecodeXMLText(u"&#12a;"), EConvertError);
  EXPECT_THROW(DecodeXMLText(u"&#;"), EConvertError);
  EXPECT_THROW(DecodeXMLText(u"&#x;"), EConvertError);
  try {
    DecodeXMLText(u"&#1114112;");
    FAIL() << "a reference past U+10FFFF was accepted";
  } catch (const TfrxInvalidXMLException& e) {
    EXPECT_EQ(e.Message(), u"Invalid file format");
  }
  EXPECT_THROW(DecodeXMLText(u"&#99999999999999999999999;"), TfrxInvalidXMLException);
}
