// What a skinned control paints reaches the screen as its cache holds it: a control fills its
// cache from the BUTTON and EDIT sections in each state over a panel painted from PANEL, both
// copy their caches to their windows, and the window read back from the display equals the
// panel's cache with the control's cache at its place.
#include <gtest/gtest.h>

#include <utility>

#include "base/scratch_dir.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skindispatch.h"
#include "skin/graphics/gradient.h"
#include "answering_data.h"
#include "control_scene.h"
#include "screen_capture.h"
#include "skin_state_fixture.h"
#include "ui/bitmap.h"

namespace {

TEST_F(SkinState, AControlsCacheReachesTheScreenAsItIs) {
  for (const char16_t* name : {u"BUTTON", u"EDIT", u"PANEL"}) {
    TsGeneralData& g = manager->gd[manager->GetSkinIndex(name)];
    g.BorderIndex = g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
    for (TsGenState& s : g.Props) s.TextureIndex = -1;
  }
  // Gradients on the panel and the normal button, a half see-through edit: the parent's
  // background shows through what the control paints.
  TsGeneralData& panelSection = manager->gd[manager->GetSkinIndex(u"PANEL")];
  panelSection.Props[0].GradientPercent = 100;
  panelSection.Props[0].GradientArray = ParseGradientData(u"255;0;1;16711680;100;0;B");
  manager->gd[button].Props[0].GradientPercent = 60;
  manager->gd[button].Props[0].GradientArray = ParseGradientData(u"65535;0;1;8388736;100;0;B");
  manager->gd[button].Props[1].Color = 0x4080C0;
  manager->gd[button].Props[2].Color = 0x2060A0;
  manager->gd[edit].Props[0].Transparency = 50;
  manager->gd[edit].Props[1].Transparency = 30;

  TControlScreenScene scene;
  TForm& screenForm = scene.Form;
  TPanel* control = scene.Control;
  TAnsweringData& backData = *scene.BackData;
  TAnsweringData& controlData = *scene.ControlData;
  PaintControlCache(backData.Data, 0);
  ASSERT_EQ(backData.Data.FCacheBmp->Width(), 200);

  TScratchDir scratch;
  const String shot = scratch / u"skin_control_shown.png", expected = scratch / u"skin_control.bmp";
  for (auto [section, state] : {std::pair{u"BUTTON", 0}, std::pair{u"BUTTON", 1}, std::pair{u"BUTTON", 2},
                                std::pair{u"EDIT", 0}, std::pair{u"EDIT", 1}, std::pair{u"EDIT", 2}}) {
    SCOPED_TRACE(testing::Message() << "state " << state << (section[0] == u'B' ? " of BUTTON" : " of EDIT"));
    controlData.Data.WriteSkinSection(section);
    PaintControlCache(controlData.Data, state);
    TBitmap reference;
    reference.Assign(backData.Data.FCacheBmp.get());
    ::BitBlt(reference.Canvas()->Handle(), control->Left(), control->Top(), control->Width(),
             control->Height(), controlData.Data.FCacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    reference.SetPixelFormat(pf24bit);
    reference.SaveToFile(expected);
    EXPECT_EQ(DifferenceOnScreen(screenForm.Handle(), shot, expected), 0);
  }
  // The states do differ on the screen: the pressed button is not the hot one.
  controlData.Data.WriteSkinSection(u"BUTTON");
  PaintControlCache(controlData.Data, 1);
  TBitmap hot;
  hot.Assign(controlData.Data.FCacheBmp.get());
  PaintControlCache(controlData.Data, 2);
  EXPECT_NE(hot.Canvas()->Pixels(60, 16), controlData.Data.FCacheBmp->Canvas()->Pixels(60, 16));
  screenForm.Hide();
}

}  // namespace
