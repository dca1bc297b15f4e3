// Dialog pages: the form made through the report output with the thread-safety tag, the page's
// settings passed to the form, the client size deciding the outer size, and the place of its
// objects.
#include "report/frxDialogPage_win.h"

#include <gtest/gtest.h>

#include "report/frxOutputServices.h"

namespace {

// Records the Tag the page has while its form is made.
struct TFormMaker {
  int TagSeen = -1;
  bool ThreadSafeSeen = false;
  TFormMaker() {
    OutputServices().CreateDialogForm = [this](TComponent* page, bool threadSafe) {
      TagSeen = static_cast<int>(page->Tag());
      ThreadSafeSeen = threadSafe;
      return std::make_unique<TForm>(nullptr);
    };
  }
  ~TFormMaker() { OutputServices().CreateDialogForm = nullptr; }
};

TEST(DialogPage, FormMadeWithTheThreadSafetyTag) {
  for (bool threadSafe : {true, false}) {
    TFormMaker maker;
    TfrxReport report(nullptr);
    report.EngineOptions().EnableThreadSafe = threadSafe;
    auto page = new TfrxDialogPage(&report);
    EXPECT_EQ(maker.TagSeen, threadSafe ? 318 : 0);
    EXPECT_EQ(maker.ThreadSafeSeen, threadSafe);
    EXPECT_EQ(page->Tag(), 0);
    ASSERT_NE(page->Form(), nullptr);
    EXPECT_TRUE(page->Form()->KeyPreview());
    EXPECT_EQ(page->Font()->Name(), u"Tahoma");
    EXPECT_EQ(page->Form()->Font()->Name(), u"Tahoma");
    EXPECT_EQ(page->Color(), clBtnFace);
  }
}

TEST(DialogPage, SettingsReachTheForm) {
  TfrxReport report(nullptr);
  auto page = new TfrxDialogPage(&report);
  page->SetBounds(10.4L, 20.6L, 300, 200);
  page->SetCaption(u"Choose the office");
  page->SetColor(clWhite);
  TForm* form = page->Form();
  EXPECT_EQ(form->Left(), 10);
  EXPECT_EQ(form->Top(), 21);
  EXPECT_EQ(form->Width(), 300);
  EXPECT_EQ(form->Caption(), u"Choose the office");
  EXPECT_EQ(form->Color(), clWhite);
  page->SetBorderStyle(bsDialog);
  EXPECT_EQ(form->BorderStyle(), bsSizeable);  // applied when shown

  page->SetClientWidth(250);
  page->SetClientHeight(150);
  EXPECT_EQ(page->ClientWidth(), 250);
  EXPECT_EQ(page->ClientHeight(), 150);
  EXPECT_EQ(page->Width(), form->Width());
  EXPECT_GT(page->Height(), 150);
}

TEST(DialogPage, ThePlaceOfAnObjectOnItIsItsOwn) {
  // The page's place is its form's on the screen: it does not move its objects.
  TfrxReport report(nullptr);
  auto page = new TfrxDialogPage(&report);
  page->SetBounds(300, 200, 400, 300);
  auto* object = new TfrxReportComponent(page);
  object->SetBounds(10, 20, 100, 50);
  auto* inner = new TfrxReportComponent(object);
  inner->SetBounds(5, 6, 10, 10);
  EXPECT_EQ(object->AbsLeft(), 10);
  EXPECT_EQ(object->AbsTop(), 20);
  EXPECT_EQ(inner->AbsLeft(), 15) << "inside a container the walk goes on up to the page";
  EXPECT_EQ(inner->AbsTop(), 26);
}

}  // namespace
