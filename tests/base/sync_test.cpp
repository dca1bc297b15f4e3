/*
 * Checks that a critical section can be re-entered by its holder while another thread's TryEnter
 * fails, and that guards leave it at scope exit, also when an exception leaves the scope.
 */
#include "base/sync.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/exceptions.h"

TEST(CriticalSection, ReentrantOnItsThreadExclusiveAcrossThreads) {
  TCriticalSection section;
  auto tryFromOtherThread = [&section] {
    bool entered = false;
    std::thread([&] {
      entered = section.TryEnter();
      if (entered) section.Leave();
    }).join();
    return entered;
  };
  {
    TCriticalSectionGuard outer(section);
    TCriticalSectionGuard inner(section);  // the same thread enters again
    EXPECT_FALSE(tryFromOtherThread());
  }
  try {
    TCriticalSectionGuard guard(section);
    throw EAbort(u"");
  } catch (const EAbort&) {
  }
  EXPECT_TRUE(tryFromOtherThread());  // every guard left, also on the exception path
}
