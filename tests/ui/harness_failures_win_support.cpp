// Linked into every test program that drives forms: a failure its harness recorded and no Check
// raised fails the test that was running, under that test's name, and the harness learns of the
// failures a test records inside its steps.
#include <gtest/gtest.h>

#include "ui/harness.h"

namespace {

const bool kHarnessAndTestLearnOfEachOthersFailures = [] {
  TUiHarness::SetUncheckedFailureReporter(
      [](const String& message) { ADD_FAILURE() << StringToUtf8(message); });
  TUiHarness::SetTestFailureCounter([] {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return 0;
    const testing::TestResult& result = *test->result();
    int failures = 0;
    for (int i = 0; i < result.total_part_count(); ++i) failures += result.GetTestPartResult(i).failed();
    return failures;
  });
  return true;
}();

}  // namespace
