// The skin tests run with the library started, as the program does before its first window.
#include <gtest/gtest.h>

#include "skin/graphics/skinlibrary_win.h"

namespace {

class TSkinLibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartSkinLibrary(); }
  void TearDown() override { StopSkinLibrary(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TSkinLibraryEnvironment);

}  // namespace
