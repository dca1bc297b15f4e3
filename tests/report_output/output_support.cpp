// The report output tests run with the script engine, the report engine and the report output
// started, as the application does.
#include <gtest/gtest.h>

#include "report/frxStartup.h"
#include "report_output/frxOutputStartup.h"
#include "script/fs_startup.h"

namespace {

class TReportOutputEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartScriptEngine();
    StartReportEngine();
    StartReportOutput();
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TReportOutputEnvironment);

}  // namespace
