// The skinned windows' tests run with the whole skinning library started, its engine, handler
// and window units included, as the program does before its first window.
#include <gtest/gtest.h>

#include "skin/controls/controlsstartup_win.h"
#include "skin/engine/enginestartup.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/startupunits_win.h"

namespace {

class TSkinWindowsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterSkinEngineStartup();
    RegisterSkinControlsStartup();
    RegisterSkinWindowsStartup();
    StartSkinLibrary();
  }
  void TearDown() override { StopSkinLibrary(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TSkinWindowsEnvironment);

}  // namespace
