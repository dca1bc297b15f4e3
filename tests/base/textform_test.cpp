/*
 * Exercises the conversions between the text form of a component description, its binary stream,
 * and live component trees. TextToBinary parses text into a stream, BinaryToText renders a stream
 * back as text, and ReadTree and WriteTree build and write object trees. Each test that resolves
 * class names calls RegisterStreamFixtures first. The tests cover exact round trips, leaving out
 * default values, writes against an ancestor, the canonical text of each value kind, parse and
 * read errors that name a line, stream format detection, and the nesting limit in both directions.
 */
#include "base/textform.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "base/numbers.h"
#include "stream_fixtures.h"
#include "test_util.h"

namespace {

// Text -> binary -> objects -> binary -> text.
String ThroughObjects(const String& text) {
  // The unique_ptr frees the tree read from the stream when the function returns, including when
  // WriteTree throws.
  std::unique_ptr<TComponent> root(ReadTree(TextToBinary(text)));
  return BinaryToText(WriteTree(root.get()));
}

const char16_t* const kForm =
    uR"(object Form1: TTestForm
  Caption = 'Livr)"
    u"\u00E9"
    uR"( ''ici'''
  Big = 0
  OnClose = FormClose
  object Panel1: TTestControl
    Left = 8
    Font.Name = 'Arial'
    Font.Style = [tfsBold, tfsItalic]
    Big = 0
    Buddy = Grid1
    object Button1: TTestControl
      Align = taClient
      Accel = 'K'
      Key = ')"
    u"\u0628"
    uR"('
      Big = -1099511627776
      Value = Null
      OnClick = ButtonClick
    end
  end
  object Grid1: TTestGrid
    Caption = 'Line 1'#13#10'Line 2'
    Big = 0
    Ratio = 0.1
    Weight = 0.1
    Scale = 2.5s
    Amount = 12.5c
    Value = (
      1
      'two')
    Columns = <
      item
        Title = 'Name'
        Style = [tfsBold, tfsUnderline]
      end
      item
        Width = 120
      end>
    Lines.Strings = (
      'first'
      'second')
    Stamp = 45000.25d
    Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      20FF}
  end
  object Link1: TTestLink
    Target = Panel1
  end
end
)";

}  // namespace

// The first check goes through live objects, so every property must survive a read into fields and
// a write back out. The second goes straight from binary to text.
TEST(TextForm, ADescriptionRoundTripsThroughObjectsUnchanged) {
  RegisterStreamFixtures();
  EXPECT_EQ(ThroughObjects(kForm), kForm);
  EXPECT_EQ(BinaryToText(TextToBinary(kForm)), kForm);
}

// WriteTree leaves out any property equal to its declared default. Visible = False is written
// because it differs from True. A collection item left entirely at its defaults is still written,
// as an empty item block.
TEST(TextForm, OnlyNonDefaultValuesAreWritten) {
  RegisterStreamFixtures();
  TTestForm form(nullptr);
  form.SetName(u"Form1");
  auto button = new TTestControl(&form);
  button->SetName(u"Button1");
  button->SetParent(&form);
  button->FVisible = false;
  auto grid = new TTestGrid(&form);
  grid->SetName(u"Grid1");
  grid->SetParent(&form);
  grid->Columns()->Add();  // an item at its defaults
  // Big has no declared default: written even at zero; the other properties sit at theirs.
  EXPECT_EQ(BinaryToText(WriteTree(&form)),
            uR"(object Form1: TTestForm
  Big = 0
  object Button1: TTestControl
    Visible = False
    Big = 0
  end
  object Grid1: TTestGrid
    Big = 0
    Columns = <
      item
      end>
  end
end
)");
}

// Both trees are read from the same text, so only the edits below distinguish the descendant.
// Writing against the ancestor emits inherited blocks for every matched component, even an
// unchanged one such as Grid1, and lists only the changed values. A component missing from the
// ancestor, such as Extra, is written as a full object.
TEST(TextForm, AnAncestorWriteHoldsOnlyDifferences) {
  RegisterStreamFixtures();
  const String ancestorText = kForm;
  std::unique_ptr<TComponent> ancestor(ReadTree(TextToBinary(ancestorText)));
  std::unique_ptr<TComponent> descendant(ReadTree(TextToBinary(ancestorText)));
  SetOrdProp(descendant->FindComponent(u"Button1"), u"Left", 40);
  SetStrProp(descendant->FindComponent(u"Panel1"), u"Font.Name", u"Tahoma");
  // Clearing a reference that the ancestor sets is itself a difference, so it is written as nil.
  SetObjectProp(descendant->FindComponent(u"Panel1"), u"Buddy", nullptr);
  SetMethodProp(descendant->FindComponent(u"Button1"), u"OnClick", TMethod());
  auto extra = new TTestControl(descendant.get());
  extra->SetName(u"Extra");
  extra->SetParent(static_cast<TTestControl*>(descendant.get()));
  EXPECT_EQ(BinaryToText(WriteTree(descendant.get(), ancestor.get())),
            uR"(inherited Form1: TTestForm
  inherited Panel1: TTestControl
    Font.Name = 'Tahoma'
    Buddy = nil
    inherited Button1: TTestControl
      Left = 40
      OnClick = nil
    end
  end
  inherited Grid1: TTestGrid
  end
  object Extra: TTestControl
    Big = 0
  end
  inherited Link1: TTestLink [3]
  end
end
)");
}

// Each case becomes the single property of a one-object text. The expected output is the canonical
// column, or the written text when that column is null. For example, 'a' + 'b' + #33 joins into
// 'ab!', and a hex block has its spaces removed, takes uppercase digits and starts on its own
// line.
TEST(TextForm, ValuesInTheirTextForms) {
  RegisterStreamFixtures();
  struct Case {
    const char16_t* written;
    const char16_t* canonical;  // nullptr: the same
  } cases[] = {
      {u"'it''s'", nullptr},
      {u"''", nullptr},
      {u"#9'tab'", nullptr},
      {u"'a' +\n      'b' + #33", u"'ab!'"},
      {u"'\U0001F4EE'", nullptr},
      {u"#55357", nullptr},  // a lone surrogate stays a code
      {u"-5", nullptr},
      {u"+5", u"5"},
      {u"2147483648", nullptr},
      {u"1.5", nullptr},
      {u"1e+20", nullptr},
      {u"1.0", u"1"},
      {u"0.25s", nullptr},
      {u"45000d", nullptr},
      {u"12.5c", nullptr},
      {u"-0.0001c", nullptr},
      {u"3c", nullptr},
      {u"922337203685477.5807c", nullptr},
      {u"-922337203685477.5808c", nullptr},
      {u"3.4028235e+38s", nullptr},
      {u"1.7976931348623157e+308d", nullptr},
      {u"true", u"True"},
      {u"NIL", u"nil"},
      {u"DataModule3.Source1", nullptr},
      {u"[]", nullptr},
      {u"[ a ,b]", u"[a, b]"},
      {u"()", nullptr},
      {u"(1 'two' (3))", u"(\n    1\n    'two'\n    (\n      3))"},
      {u"<>", nullptr},
      {u"{}", nullptr},
      {u"{ 0a 1B\n 2c }", u"{\n    0A1B2C}"},
  };
  for (const Case& c : cases) {
    // Wrapped values in the canonical forms are indented by four spaces, two more than the
    // property itself.
    String text = String(u"object A: T\n  P = ") + c.written + u"\nend\n";
    String expected =
        String(u"object A: T\n  P = ") + (c.canonical ? c.canonical : c.written) + u"\nend\n";
    EXPECT_EQ(BinaryToText(TextToBinary(text)), expected) << StringToUtf8(c.written);
  }
}

// The parser accepts a leading byte-order mark and an uppercase keyword. BinaryToText writes the
// keyword in lowercase and keeps the inline keyword, the [2] position and the unnamed object
// TTimer.
TEST(TextForm, NamesPositionsAndKeywords) {
  const String text =
      u"\uFEFFOBJECT Form1: TForm1\n  inline Frame1: TFrame1 [2]\n  end\n  object TTimer\n  "
      u"end\nend\n";
  EXPECT_EQ(BinaryToText(TextToBinary(text)),
            u"object Form1: TForm1\n  inline Frame1: TFrame1 [2]\n  end\n  object TTimer\n  "
            u"end\nend\n");
}

TEST(TextForm, SyntaxErrorsNameTheLine) {
  struct Case {
    const char16_t* text;
    const char16_t* error;
  } cases[] = {
      {u"form Form1: T\nend", u"Line 1: 'object' expected"},
      {u"object Form1: T\n  Left 3\nend", u"Line 2: '=' expected"},
      {u"object Form1: T\n  Caption = 'open\nend", u"Line 2: Unterminated string"},
      {u"object Form1: T\n  Data = {0G}\nend", u"Line 2: Invalid binary value"},
      {u"object Form1: T\n  Data = {ABC}\nend", u"Line 2: Invalid binary value"},
      {u"object Form1: T\n  Set = [a b]\nend", u"Line 2: ',' expected"},
      {u"object Form1: T\n  Items = <\n  x\n  >\nend", u"Line 3: 'item' expected"},
      {u"object Form1: T\n  Left = 12px\nend", u"Line 2: Invalid number"},
      {u"object Form1: T\n  Left = 99999999999999999999\nend", u"Line 2: Invalid number"},
      {u"object Form1: T\n  Ratio = 1e99999\nend", u"Line 2: Invalid number"},
      {u"object Form1: T\n  Scale = 1e39s\nend", u"Line 2: Invalid number"},
      {u"object Form1: T\n  Stamp = -1e400d\nend", u"Line 2: Invalid number"},
      {u"object Form1: T\n  Amount = 922337203685477.5808c\nend", u"Line 2: Invalid number"},
      {u"object Form1: T\n  Amount = -922337203685477.5809c\nend", u"Line 2: Invalid number"},
      {u"object Form1: T [4294967297]\nend", u"Line 1: Invalid number"},
      {u"object Form1: T\n  Left = ?\nend", u"Line 2: Invalid value"},
      {u"object Form1: T\n  Left = #70000\nend", u"Line 2: Invalid character code"},
      {u"object Form1: T\n  Left = 1\n", u"Line 3: 'end' expected"},
      {u"object Form1: T\nend\nend", u"Line 3: End of text expected"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { TextToBinary(c.text); }), String(u"EParserError: ") + c.error)
        << StringToUtf8(c.text);
  // Malformed binary input raises EReadError rather than EParserError. The two byte strings
  // produce the two read messages checked here.
  EXPECT_EQ(ErrorOf([&] {
              BinaryToText({'V', 'O', 'B', '1', 4, 'T', 'x', 'y', 'z'});
            }),
            u"EReadError: Stream read error");
  EXPECT_EQ(ErrorOf([&] { BinaryToText({'o', 'b', 'j'}); }), u"EReadError: Invalid stream format");
  // Infinity has no text form: it would read back as an identifier.
  TBytesStream infinite;
  TWriter writer(infinite);
  writer.WriteSignature();
  writer.WriteStr(u"T");
  writer.WriteStr(u"A");
  writer.WriteStr(u"Scale");
  writer.WriteSingle(std::numeric_limits<float>::infinity());
  writer.WriteListEnd();
  writer.WriteListEnd();
  // BinaryToText refuses the value instead of writing text that would read back as something else.
  EXPECT_EQ(ErrorOf([&] { BinaryToText(infinite.GetBytes()); }),
            u"EReadError: Invalid property value");
}

// TestStreamFormat identifies text from its leading keyword. It accepts a UTF-8 byte-order mark, a
// line break and a differently cased keyword before it. An XML prolog and an empty stream are
// sofUnknown.
TEST(TextForm, StreamFormatsAreRecognised) {
  struct Case {
    Bytes bytes;
    TStreamOriginalFormat format;
  } cases[] = {
      {TextToBinary(u"object A: T\nend"), sofBinary},
      {Bytes{'o', 'b', 'j', 'e', 'c', 't', ' ', 'A'}, sofText},
      {Bytes{0xEF, 0xBB, 0xBF, '\r', '\n', 'I', 'n', 'h', 'e', 'r', 'i', 't', 'e', 'd'}, sofText},
      {Bytes{'<', '?', 'x', 'm', 'l'}, sofUnknown},
      {Bytes{}, sofUnknown},
  };
  for (const Case& c : cases) {
    TBytesStream stream(c.bytes);
    EXPECT_EQ(TestStreamFormat(stream), c.format);
    // Detection must put the stream back at its start so the caller can then read it from the
    // beginning.
    EXPECT_EQ(stream.Position(), 0);
  }
}

TEST(TextForm, NestingPastTheLimitIsRefusedInBothDirections) {
  // `levels` objects each inside the one before; the innermost holds a value inside `open` and
  // `close` nested `lists` times.
  auto nested = [](int levels, int lists, const String& open, const String& close) {
    String text;
    for (int i = 0; i < levels; ++i) text += u"object C" + IntToStr(i) + u": T\n";
    if (lists > 0) {
      text += u"P = ";
      for (int j = 0; j < lists; ++j) text += open;
      text += u"0 ";
      for (int j = 0; j < lists; ++j) text += close;
      text += u"\n";
    }
    for (int i = 0; i < levels; ++i) text += u"end\n";
    return text;
  };
  struct Case {
    String text;
    String error;  // empty: converts both ways
  } cases[] = {
      {nested(kMaxNestingDepth, 0, u"", u""), u""},
      {nested(kMaxNestingDepth - 1, 1, u"(", u")"), u""},
      {nested(kMaxNestingDepth - 2, 1, u"<item P = ", u"end>"), u""},
      {nested(kMaxNestingDepth + 1, 0, u"", u""), u"Line 257: Nesting too deep"},
      {nested(1, 10000, u"(", u")"), u"Line 2: Nesting too deep"},
      {nested(1, 10000, u"<item P = ", u"end>"), u"Line 2: Nesting too deep"},
      {nested(10000, 0, u"", u""), u"Line 257: Nesting too deep"},
  };
  for (const Case& c : cases) {
    if (!c.error.empty()) {
      EXPECT_EQ(ErrorOf([&] { TextToBinary(c.text); }), u"EParserError: " + c.error);
      continue;
    }
    // Text at the limit must come back out of BinaryToText and parse to the identical bytes.
    Bytes binary = TextToBinary(c.text);
    EXPECT_EQ(TextToBinary(BinaryToText(binary)), binary);
  }
  // The binary form of text one level too deep, made by hand since the text form refuses it.
  Bytes tooDeep = TextToBinary(nested(kMaxNestingDepth, 0, u"", u""));
  tooDeep.insert(tooDeep.begin() + 4, {1, 'T', 1, 'X', vaNull});
  tooDeep.push_back(vaNull);
  // The binary reader applies the same depth limit as the parser, but raises EReadError.
  EXPECT_EQ(ErrorOf([&] { BinaryToText(tooDeep); }), u"EReadError: Nesting too deep");
}
