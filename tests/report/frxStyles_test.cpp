// Styles: unique names in a set, applying a loaded set to the memos of a report, the style
// document written and read back, and files replaced only by whole documents.
#include "report/frxStyles.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "base/streams.h"
#include "report/frxMemoView.h"
#include "report/frxXML.h"
#include "test_util.h"

namespace {

// CreateUniqueName picks the lowest free number, so with Style1 and Style3 taken the new item gets
// Style2. Names are compared without regard to letter case: "STYLE1" clashes with Style1, raises
// "Duplicate name" and leaves the item's name unchanged.
TEST(Styles, NamesAreUniqueInAnyLetterCase) {
  TfrxStyles styles;
  styles.Add()->SetName(u"Style1");
  styles.Add()->SetName(u"Style3");
  TfrxStyleItem* item = styles.Add();
  item->CreateUniqueName();
  EXPECT_EQ(item->Name(), u"Style2");
  try {
    item->SetName(u"STYLE1");
    FAIL() << "a duplicate name was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Duplicate name");
  }
  EXPECT_EQ(item->Name(), u"Style2");
  // Changing only the letter case of the item's own name is accepted, because the item's own name
  // does not count as a clash.
  item->SetName(u"style2");
  EXPECT_EQ(item->Name(), u"style2");
  // Find also ignores letter case, so "STYLE3" finds the second item added.
  EXPECT_EQ(styles.Find(u"STYLE3"), styles.Items(1));
  TStringList names;
  names.Add(u"old");
  // The "old" entry is not in the result, so GetList replaces the list's contents. It lists names
  // in the order the items were added, not sorted: Style1, Style3, style2.
  styles.GetList(names);
  EXPECT_EQ(names.Text(), u"Style1\r\nStyle3\r\nstyle2\r\n");
}

// Two styles with everything set apart from their defaults.
void FillSet(TfrxStyles& styles) {
  styles.SetName(u"Register");
  TfrxStyleItem* title = styles.Add();
  title->SetName(u"Title");
  title->Font()->SetName(u"Courier New");
  title->Font()->SetStyle({fsBold, fsItalic});
  title->SetFillType(ftGradient);
  // The cast relies on SetFillType(ftGradient) just above having made the fill a gradient one.
  static_cast<TfrxGradientFill*>(title->Fill())->SetEndColor(clNavy);
  title->Frame()->SetTyp({ftTop, ftBottom});
  title->Frame()->SetWidth(2);
  // One Apply flag is cleared on each item, so the later tests can check that a cleared flag is
  // kept and obeyed.
  title->ApplyFrame = false;
  TfrxStyleItem* cell = styles.Add();
  cell->SetName(u"Cell");
  cell->SetColor(clYellow);
  cell->ApplyFont = false;
}

// A stream round trip must keep the set's name, the item order, font, gradient fill, frame,
// colour, and both cleared and untouched Apply flags.
TEST(Styles, ASavedSetReadsBackTheSame) {
  TfrxStyles styles;
  FillSet(styles);
  TMemoryStream stream;
  styles.SaveToStream(stream);
  // The position is set back to the start, because reading begins at the current position and
  // saving has moved it.
  stream.SetPosition(0);
  TfrxStyles copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.Name(), u"Register");
  ASSERT_EQ(copy.Count(), 2);
  TfrxStyleItem* title = copy.Items(0);
  EXPECT_EQ(title->Name(), u"Title");
  EXPECT_EQ(title->Font()->Name(), u"Courier New");
  EXPECT_EQ(title->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(title->FillType(), ftGradient);
  EXPECT_EQ(static_cast<TfrxGradientFill*>(title->Fill())->EndColor(), clNavy);
  EXPECT_EQ(title->Frame()->Typ(), (TfrxFrameTypes{ftTop, ftBottom}));
  EXPECT_EQ(title->Frame()->Width(), 2);
  EXPECT_FALSE(title->ApplyFrame);
  EXPECT_TRUE(title->ApplyFont);
  TfrxStyleItem* cell = copy.Items(1);
  EXPECT_EQ(cell->Name(), u"Cell");
  EXPECT_EQ(cell->Color(), clYellow);
  EXPECT_FALSE(cell->ApplyFont);
  EXPECT_TRUE(cell->ApplyFill);
}

// A well-formed XML document whose root is not a style document still empties the set: "Kept" is
// gone and nothing is added.
TEST(Styles, OnlyAStyleDocumentFillsTheSet) {
  TfrxStyles styles;
  styles.Add()->SetName(u"Kept");
  const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><variables/>";
  TMemoryStream stream;
  stream.WriteBuffer(xml.data(), static_cast<std::int64_t>(xml.size()));
  stream.SetPosition(0);
  styles.LoadFromStream(stream);
  EXPECT_EQ(styles.Count(), 0);
}

// When the report's style set is loaded, it is applied to the report's memos. "title" matches
// "Title" regardless of case, and the memo keeps its own spelling. The memo gets the style's font
// and fill, and ParentFont is cleared. A memo naming a style absent from the loaded set loses the
// style name but keeps its own font.
TEST(Styles, ALoadedSetAppliesToTheReportsMemos) {
  TfrxReport report(nullptr);
  auto styled = new TfrxMemoView(&report);
  auto orphan = new TfrxMemoView(&report);
  orphan->SetStyle(u"Gone");
  orphan->Font()->SetName(u"Verdana");
  TfrxStyles styles;
  FillSet(styles);
  styled->SetStyle(u"title");
  TfrxXMLDocument document;
  styles.SaveToXMLItem(&document.Root());
  report.Styles().LoadFromXMLItem(&document.Root(), false);
  EXPECT_EQ(styled->Style(), u"title");
  EXPECT_EQ(styled->Font()->Name(), u"Courier New");
  EXPECT_FALSE(styled->ParentFont());
  EXPECT_EQ(styled->FillType(), ftGradient);
  // The frame is not the style's to give.
  EXPECT_TRUE(styled->Frame()->Typ().Empty());
  EXPECT_EQ(orphan->Style(), u"");
  EXPECT_EQ(orphan->Font()->Name(), u"Verdana");
}

// SetStyle on a memo inside a report applies the style at once. An unknown name changes nothing,
// and "CELL" finds "Cell" regardless of case.
TEST(Styles, AMemoTakesItsReportsStyleWhenNamed) {
  TfrxReport report(nullptr);
  FillSet(report.Styles());
  auto memo = new TfrxMemoView(&report);
  memo->SetStyle(u"Missing");
  EXPECT_TRUE(memo->ParentFont());
  memo->SetStyle(u"CELL");
  EXPECT_EQ(memo->Color(), clYellow);
  // The cell style leaves the font alone.
  EXPECT_TRUE(memo->ParentFont());
  memo->SetStyle(u"Title");
  EXPECT_EQ(memo->Font()->Name(), u"Courier New");
  EXPECT_FALSE(memo->ParentFont());
  // A memo outside a report keeps only the name.
  TfrxMemoView alone(nullptr);
  alone.SetStyle(u"Title");
  EXPECT_EQ(alone.Style(), u"Title");
  EXPECT_EQ(alone.Font()->Name(), u"Arial");
}

// The second save replaces the first file; the listing shows only styles.fs3, so no other file is
// left in the directory.
TEST(Styles, SavedFilesReadBackWithNothingLeftBeside) {
  TScratchDir dir;
  const String fileName = dir / u"styles.fs3";
  TfrxStyles styles;
  FillSet(styles);
  styles.SaveToFile(fileName);
  styles.Items(1)->SetName(u"Cells");
  styles.SaveToFile(fileName);
  TfrxStyles copy;
  copy.LoadFromFile(fileName);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Items(1)->Name(), u"Cells");
  EXPECT_EQ(ListDirectory(dir.Path(), u"*"), std::vector<String>{u"styles.fs3"});
}

}  // namespace
