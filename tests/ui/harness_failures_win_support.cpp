// Linked into every test program that drives forms: a failure its harness recorded and no Check
// raised fails the test that was running, under that test's name.
#include <gtest/gtest.h>

#include "ui/harness.h"

namespace {

const bool kUncheckedHarnessFailuresFailTheTest = [] {
  TUiHarness::SetUncheckedFailureReporter(
      [](const String& message) { ADD_FAILURE() << StringToUtf8(message); });
  return true;
}();

}  // namespace
