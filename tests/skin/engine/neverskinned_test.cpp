// The never-skinned class list: made sorted, compared case-sensitively, gone after shut-down.
#include "skin/engine/neverskinned.h"

#include <gtest/gtest.h>

namespace {

TEST(NeverSkinnedClasses, StartUpMakesTheSevenNamesSorted) {
  // The library of a test program may have started already: it gets its list back.
  const bool started = NeverSkinnedClasses() != nullptr;
  StartNeverSkinnedClasses();
  TStringList* list = NeverSkinnedClasses();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Text(),
            u"TApplication\r\nTcxComboBoxPopupWindow\r\nTcxCustomPopupWindow\r\n"
            u"TcxDateEditPopupWindow\r\nTcxGridFilterPopup\r\nTdxPopupEditForm\r\nTfcPopup\r\n");
  EXPECT_TRUE(IsNeverSkinnedClass(u"TfcPopup"));
  EXPECT_FALSE(IsNeverSkinnedClass(u"TFCPOPUP"));
  EXPECT_FALSE(IsNeverSkinnedClass(u"TForm1"));
  StopNeverSkinnedClasses();
  EXPECT_EQ(NeverSkinnedClasses(), nullptr);
  EXPECT_FALSE(IsNeverSkinnedClass(u"TApplication"));
  if (started) StartNeverSkinnedClasses();
}

}  // namespace
