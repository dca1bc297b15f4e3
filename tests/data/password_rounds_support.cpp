// The test programs that make a register for nearly every test make them with few password
// rounds: the file keeps its count, so each open still runs the whole check, only shorter. The
// product's count is checked by the password and register tests themselves.
#include <gtest/gtest.h>

#include "data/password_hash.h"

namespace {

constexpr int kTestPasswordRounds = 2;

class TPasswordRoundsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { SetPasswordRounds(kTestPasswordRounds); }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TPasswordRoundsEnvironment);

}  // namespace
