// Memo views: rotation, the text rectangle, measured height and width, growing with the text,
// splitting across pages with the paragraph flags, and the difference text. Widths are given as
// the characters of the 10 pt layout font that fit, as in the layout tests.
#include "report/frxMemoView.h"

#include <gtest/gtest.h>

#include "base/streams.h"
#include "base/textmeasure.h"
#include "text_layout_fixture.h"

namespace {

// A memo width (gaps of 2 included) whose text rectangle holds `chars` characters and not one
// more.
Extended MemoWidthFor(int chars) {
  // Adding half a character puts the edge midway between chars and chars + 1 characters. Say
  // Advance() is 50: 14 characters give Round(14.5 × 8) = 116, plus 3, making 119.
  return static_cast<Extended>(Round((chars + 0.5L) * Advance() / 6.25L)) + 3;
}

struct TMemo {
  TfrxReport Report{nullptr};
  TfrxMemoView* Memo = new TfrxMemoView(&Report);
  TMemo(const String& text, Extended width, Extended height = 100) {
    Memo->Font()->SetName(u"Courier New");
    Memo->Font()->SetSize(10);
    Memo->SetBounds(0, 0, width, height);
    Memo->SetText(text);
  }
};

// Rotation keeps its remainder of 360 with the sign of the input: 450 becomes 90, and -90 stays
// -90 rather than 270.
TEST(MemoView, RotationKeepsTheSignOfItsRemainder) {
  TfrxMemoView memo(nullptr);
  memo.SetRotation(450);
  EXPECT_EQ(memo.Rotation(), 90);
  memo.SetRotation(-90);
  EXPECT_EQ(memo.Rotation(), -90);
}

// At scale 1 with no frame, bounds 10, 20, 100, 40 give left 10 + 2, top 20 + 1, right 110 − 1 and
// bottom 60.
TEST(MemoView, TextRectangleInsideGapsAndFrame) {
  TfrxMemoView memo(nullptr);
  memo.SetBounds(10, 20, 100, 40);
  memo.SetupDrawArea(nullptr, 1, 1, 0, 0);
  EXPECT_EQ(memo.FTextRect, Rect(12, 21, 109, 60));
  memo.Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  memo.Frame()->SetWidth(3);
  memo.Frame()->SetDropShadow(true);
  memo.SetupDrawArea(nullptr, 2, 2, 0, 0);
  // left 20 + R(2.5) + 4, right 20 + R(2 × 96) - R(3) - 4 + 1; top and bottom alike
  EXPECT_EQ(memo.FTextRect, Rect(26, 44, 206, 108));
}

// Each line is 15.28 high, with 2 added. Narrower memos wrap the text into more lines. CalcWidth
// measures the text as one line of 43 characters, plus 4.
TEST(MemoView, HeightAndWidthOfTheText) {
  struct TCase {
    int Chars;
    size_t Lines;
  } cases[] = {{200, 1}, {14, 4}, {5, 9}};
  for (const TCase& c : cases) {
    TMemo memo(kFox, MemoWidthFor(c.Chars));
    EXPECT_EQ(memo.Memo->CalcHeight(), Round(15.28L * c.Lines + 2)) << c.Chars;
  }
  TMemo one(kFox, 50);
  EXPECT_EQ(one.Memo->CalcWidth(), Round(43.0L * Advance() / 6.25L + 4));
}

// WrapText grows the width to CalcWidth. Because the alignment is right, it moves Left so the
// right edge stays at 500 + 50. The text then fits on one line.
TEST(MemoView, AutoWidthGrowsToTheTextAndKeepsTheRightEdge) {
  TMemo memo(kFox, 50);
  memo.Memo->SetLeft(500);
  memo.Memo->SetAutoWidth(true);
  memo.Memo->SetHAlign(haRight);
  const Extended wanted = memo.Memo->CalcWidth();
  memo.Memo->WrapText(true);
  EXPECT_NEAR(memo.Memo->Width(), wanted, 0.5);
  EXPECT_NEAR(memo.Memo->Left() + memo.Memo->Width(), 550, 1e-9);
  EXPECT_EQ(memo.Memo->WrapText(true), kFox + u"\r\n");
}

// Two lines of 15.28 fit in a height of 40, and DrawPart returns the 9.44 left. The paragraph
// split across parts sets LastParaBreak on the first part and FirstParaBreak on the second, each
// written alone in its difference text.
TEST(MemoView, SplittingKeepsWhatFitsAndMarksTheParagraphBreak) {
  TMemo memo(kFox, MemoWidthFor(14), 40);
  TfrxMemoView reference(nullptr);
  memo.Memo->InitPart();
  EXPECT_NEAR(memo.Memo->DrawPart(), 40 - 2 * 15.28L, 1e-9);
  EXPECT_EQ(memo.Memo->Text(), u"The quick brown fox\r\n");
  EXPECT_EQ(memo.Memo->PartMemo(), u"jumps over the lazy dog\r\n");
  EXPECT_TRUE(memo.Memo->LastParaBreak());
  const String first = memo.Memo->Diff(&reference);
  EXPECT_NE(first.find(u" LastParaBreak=\"1\""), String::npos);
  EXPECT_EQ(first.find(u"FirstParaBreak"), String::npos);

  memo.Memo->DrawPart();  // the rest fits in two lines
  EXPECT_EQ(memo.Memo->PartMemo(), u"");
  EXPECT_EQ(memo.Memo->Text(), u"jumps over the lazy dog\r\n");
  const String next = memo.Memo->Diff(&reference);
  EXPECT_NE(next.find(u" FirstParaBreak=\"1\""), String::npos);
  EXPECT_EQ(next.find(u"LastParaBreak"), String::npos);
}

TEST(MemoView, LinesThatFillTheHeightExactlyLeaveTheWholeHeight) {
  TMemo memo(u"a\nb", 100, 30);  // text rectangle 29 high: two lines of pitch 15
  memo.Memo->Font()->SetSize(9);  // 12 pixels of text
  memo.Memo->SetLineSpacing(3);
  memo.Memo->InitPart();
  // Here the two lines fill the text rectangle exactly, and DrawPart returns the memo's height of
  // 30.
  EXPECT_EQ(memo.Memo->DrawPart(), 30);
}

// The u attribute is written even for empty text. Line ends become &#13;&#10;, and the trailing
// one is not written. Properties follow in a fixed order.
TEST(MemoView, DifferenceTextAlwaysHoldsTheText) {
  struct TCase {
    const char16_t* Text;
    const char16_t* U;
  } cases[] = {{u"", u" u=\"\""}, {u"one", u" u=\"one\""}, {u"one\ntwo\n", u" u=\"one&#13;&#10;two\""}};
  TfrxMemoView reference(nullptr);
  for (const TCase& c : cases) {
    TfrxMemoView memo(nullptr);
    memo.SetText(c.Text);
    EXPECT_EQ(memo.Diff(&reference), c.U) << StringToUtf8(c.Text);
  }
  TfrxMemoView grown(nullptr);
  grown.SetAutoWidth(true);
  grown.SetWidth(120);
  grown.SetGapX(3);
  grown.SetHAlign(haCenter);
  grown.SetRotation(90);
  EXPECT_EQ(grown.Diff(&reference),
            u" AutoWidth=\"1\" GapX=\"3\" HAlign=\"2\" u=\"\" Rotation=\"90\"");
}

// Destroying the target memo clears FlowTo.
TEST(MemoView, FlowToIsClearedWhenItsMemoGoes) {
  TfrxMemoView memo(nullptr);
  auto next = std::make_unique<TfrxMemoView>(nullptr);
  memo.SetFlowTo(next.get());
  next.reset();
  EXPECT_EQ(memo.FlowTo(), nullptr);
}

// Only the left line, whose width differs, is written separately. The text goes out as Text, not
// as Memo. On reading back, the top line takes the frame's width of 2, and the text gains a final
// line end.
TEST(MemoView, StoredInReportXMLAndReadBack) {
  TfrxReport report(nullptr);
  auto page = new TfrxView(&report);
  auto memo = new TfrxMemoView(page);
  memo->SetName(u"Memo1");
  memo->SetBounds(1, 2, 30, 40);
  memo->SetText(u"one\ntwo");
  memo->Frame()->SetTyp({ftLeft, ftTop});
  memo->Frame()->SetWidth(2);
  memo->Frame()->LeftLine()->SetWidth(4);
  memo->SetFillType(ftGlass);
  memo->SetRotation(90);
  memo->Hyperlink()->SetValue(u"v");
  TMemoryStream stream;
  TfrxXMLSerializer serializer(&stream);
  serializer.SetOwner(&report);
  const String written = serializer.WriteComponentStr(memo);
  EXPECT_NE(written.find(u"Frame.LeftLine.Width=\"4\""), String::npos) << StringToUtf8(written);
  EXPECT_EQ(written.find(u"TopLine"), String::npos);
  EXPECT_EQ(written.find(u"Memo."), String::npos);
  EXPECT_NE(written.find(u"Text=\"one&#13;&#10;two\""), String::npos);

  auto read = dynamic_cast<TfrxMemoView*>(
      serializer.ReadComponentStr(page, written));
  ASSERT_NE(read, nullptr) << StringToUtf8(written);
  EXPECT_EQ(read->Text(), u"one\r\ntwo\r\n");
  EXPECT_EQ(read->Frame()->LeftLine()->Width(), 4);
  EXPECT_EQ(read->Frame()->TopLine()->Width(), 2);
  EXPECT_EQ(read->FillType(), ftGlass);
  EXPECT_EQ(read->Rotation(), 90);
  EXPECT_EQ(read->Hyperlink()->Value(), u"v");
  EXPECT_EQ(read->Left(), 1);
}

}  // namespace
