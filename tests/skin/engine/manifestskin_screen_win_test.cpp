// The maker's "Counter" skin as loading makes it, and as its manifest alone describes it, paint
// the test control alike on the screen: a control's cache filled from the BUTTON and EDIT
// sections in each state over a panel painted from PANEL, both copied to their windows.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/scratch_dir.h"
#include "skin/engine/skinmanager.h"
#include "answering_data.h"
#include "control_scene.h"
#include "screen_capture.h"
#include "skin_manifest.h"
#include "ui/extctrls.h"
#include "ui/forms.h"

namespace {

TEST(ManifestSkin, TheLoadedCounterSkinPaintsTheTestControlAsItsManifestSays) {
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(ExpandFileName(AsciiToString(std::string(VELMORA_TEST_SKINS))));
  manager.SetSkinName(u"Counter");
  ASSERT_TRUE(manager.CommonSkinData.Active);
  ASSERT_EQ(manager.GetScale(), 0);

  TControlScreenScene scene;
  TForm& screenForm = scene.Form;
  TAnsweringData& backData = *scene.BackData;
  TAnsweringData& controlData = *scene.ControlData;

  const std::pair<const char16_t*, int> looks[] = {{u"BUTTON", 0}, {u"BUTTON", 1}, {u"BUTTON", 2},
                                                   {u"EDIT", 0},   {u"EDIT", 1},   {u"EDIT", 2}};
  // The section names are looked up again each time: the built skin replaces the loaded one.
  auto paint = [&](const char16_t* section, int state) {
    backData.Data.WriteSkinSection(u"PANEL");
    PaintControlCache(backData.Data, 0);
    controlData.Data.WriteSkinSection(section);
    PaintControlCache(controlData.Data, state);
  };
  TScratchDir scratch;
  std::vector<String> loaded;
  for (const auto& [section, state] : looks) {
    paint(section, state);
    loaded.push_back(scratch / (u"counter_loaded_" + String(section) + u"_" +
                                String(1, static_cast<Char>(u'0' + state)) + u".png"));
    ASSERT_TRUE(CaptureRaisedWindow(screenForm.Handle(), loaded.back()));
  }
  // The comparison sees the control: its hot and pressed looks differ on the screen.
  EXPECT_GT(CountDifferentPixels(loaded[1], loaded[2]), 0);

  TTestSkin built;
  BuildSkinFromManifest(built, ReadManifest("Counter"), "Counter", 100,
                        LoadBmp24(LibraryPictureFile("BLUR5.bmp")));
  const std::vector<std::string> diff = ManifestDifferences(built, ReadManifest("Counter"), 100);
  EXPECT_TRUE(diff.empty()) << Joined(diff);
  manager.TakeSkinFrom(built);
  const String shot = scratch / u"counter_built.png";
  for (std::size_t i = 0; i < std::size(looks); ++i) {
    SCOPED_TRACE(testing::Message() << "state " << looks[i].second << " of "
                                    << (looks[i].first[0] == u'B' ? "BUTTON" : "EDIT"));
    paint(looks[i].first, looks[i].second);
    EXPECT_EQ(DifferenceOnScreen(screenForm.Handle(), shot, loaded[i]), 0);
  }
  screenForm.Hide();
}

}  // namespace
