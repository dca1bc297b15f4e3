// The test run's print queue (tools/print-queue): its name, and the file its jobs land in, which
// tests empty before a job and read once the job is complete. Tests that print run only in the
// CTest test made for them, which holds the queue's lock.
#pragma once

#include <cstdlib>
#include <string>

#include "base/ustring.h"

// Empty when this run has no queue for the tests.
String PrintQueueName();
// The queue's file as a Windows path.
String PrintQueueFile();
// Removes what an earlier job left.
void ClearPrintQueueFile();
// The whole PostScript job once it is complete, or empty after `timeoutMs`.
std::string WaitForPrintJob(int timeoutMs = 20000);
// The number of pages (page comments) of a PostScript job.
int PostScriptPageCount(const std::string& job);

// Skips the test when the run has no queue or the test is not in the queue's CTest test.
#define SKIP_WITHOUT_PRINT_QUEUE()                                                   \
  do {                                                                               \
    if (PrintQueueName().empty()) GTEST_SKIP() << "no print queue in this test run"; \
  } while (false)
