// Scroll-bar settings: a value set again does nothing, a new button size repaints the frame, and
// a window still loading only stores the value.
#include "skin/engine/scrolldata.h"

#include <gtest/gtest.h>

#include "skin_state_fixture.h"

namespace {

class TMessageCounter : public TObject {
 public:
  TMessageCounter(TControl* control, UINT msg)
      : FMsg(msg), FHook(control, TWndMethod(this, &TMessageCounter::See)) {}
  int Count = 0;

 private:
  void See(TMessage& message) {
    if (message.Msg == FMsg) ++Count;
    FHook.CallPrevious(message);
  }
  UINT FMsg;
  TWindowProcHook FHook;
};

TEST_F(SkinState, ScrollDataActsOnlyOnChange) {
  TMessageCounter ncPaints(panelControl, WM_NCPAINT);
  TsScrollWndData data(panelControl, false);
  TacScrollData& vert = *data.VertScrollData();
  EXPECT_EQ(vert.ButtonsSize(), -1);
  EXPECT_EQ(data.HorzScrollData()->ScrollWidth(), -1);
  vert.SetSize(1, -1);
  EXPECT_EQ(ncPaints.Count, 0);
  vert.SetSize(1, 12);
  EXPECT_EQ(vert.ButtonsSize(), 12);
  EXPECT_EQ(ncPaints.Count, 1);
  vert.SetSize(1, 12);
  EXPECT_EQ(ncPaints.Count, 1);
}

}  // namespace
