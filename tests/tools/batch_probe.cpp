// A test program for the batch runner's own check (gtest_batch_check.py): with
// VELMORA_BATCH_PROBE_FAULTS set, one test fails an assertion and one crashes, between tests that
// pass, all in the one shared process; one test always skips itself. A second suite gives the
// runner's parts two suites to deal.
// With VELMORA_BATCH_PROBE_LOST_STARTS naming a file that holds a number, the program ends before
// it lists or runs anything while that number is above 0, and counts it down: a start-up that
// Wine loses, on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

bool FaultsWanted() { return std::getenv("VELMORA_BATCH_PROBE_FAULTS") != nullptr; }

const bool kStarted = [] {
  const char* counter = std::getenv("VELMORA_BATCH_PROBE_LOST_STARTS");
  if (counter == nullptr) return true;
  int left = 0;
  std::ifstream(counter) >> left;
  if (left <= 0) return true;
  std::ofstream(counter) << left - 1;
  std::_Exit(3);
}();

}  // namespace

TEST(BatchProbe, PassesBefore) { EXPECT_EQ(2, 1 + 1); }

TEST(BatchProbe, FailsAnAssertion) { EXPECT_EQ(FaultsWanted() ? 3 : 2, 1 + 1); }

TEST(BatchProbe, Crashes) {
  if (!FaultsWanted()) return;
  // Volatile, so that no compiler proves the write away or rejects it.
  int* volatile nowhere = nullptr;
  *nowhere = 1;
}

TEST(BatchProbe, PassesAfter) { EXPECT_EQ(4, 2 + 2); }

TEST(BatchProbe, SkipsItself) { GTEST_SKIP() << "not for this run"; }

TEST(BatchProbeSecond, Passes) { EXPECT_EQ(6, 3 + 3); }
