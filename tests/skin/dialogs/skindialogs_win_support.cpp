// The automatic skinning's tests run with the whole skinning library started, the dialogs layer
// included, as the program does before its first window.
#include <gtest/gtest.h>

#include "skin/controls/controlsstartup_win.h"
#include "skin/dialogs/autoskin_win.h"
#include "skin/engine/enginestartup.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/startupunits_win.h"

namespace {

class TSkinDialogsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterSkinEngineStartup();
    RegisterSkinControlsStartup();
    RegisterSkinWindowsStartup();
    RegisterSkinDialogsStartup();
    StartSkinLibrary();
  }
  void TearDown() override { StopSkinLibrary(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TSkinDialogsEnvironment);

}  // namespace
