// The engine's tests run with the skinning library started, its engine units included, as the
// program does before its first window.
#include <gtest/gtest.h>

#include "skin/engine/enginestartup.h"
#include "skin/graphics/skinlibrary_win.h"

namespace {

class TSkinEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterSkinEngineStartup();
    StartSkinLibrary();
  }
  void TearDown() override { StopSkinLibrary(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TSkinEngineEnvironment);

}  // namespace
