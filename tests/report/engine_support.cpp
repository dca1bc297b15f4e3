// The report tests run with the script and report engines started, as the application does.
#include <gtest/gtest.h>

#include "report/frxStartup.h"
#include "script/fs_startup.h"

namespace {

class TReportEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartScriptEngine();
    StartReportEngine();
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TReportEngineEnvironment);

}  // namespace
