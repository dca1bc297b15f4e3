// Small helpers shared by the tests of every layer.
//
// The tests of one program share a process (tools/gtest_batch.py) and run in any order: a test
// leaves the process as it found it. A test that cannot (it crashes on purpose, runs the
// application's loop to its end, leaves a modal loop open) begins its own name or its suite's
// with OwnProcess_ and gets a fresh process.
#pragma once

#include <gtest/gtest.h>

#include "base/exceptions.h"

// The message of the `E` that `call` raises, or "(no error)" when it returns normally.
template <class E = Exception, class F>
String MessageOf(F&& call) {
  try {
    call();
  } catch (const E& e) {
    return e.Message();
  }
  return u"(no error)";
}

// The class and message of the error `call` raises ("EReadError: ..."), or "(no exception)".
template <class F>
String ErrorOf(F&& call) {
  try {
    call();
  } catch (const Exception& e) {
    return String(e.ClassName()) + u": " + e.Message();
  }
  return u"(no exception)";
}

// Whether `message` is `start` (which names the file) followed by the system's reason.
inline testing::AssertionResult NamesTheFileAndSaysWhy(const String& message, const String& start) {
  if (message.size() > start.size() && message.starts_with(start)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << StringToUtf8(message) << "\" is not \""
                                     << StringToUtf8(start) << "\" and a reason";
}
