// The report tests run with the script and report engines started, as the application does, and
// with error boxes that never wait on a person.
#include <gtest/gtest.h>

#include "report/frxStartup.h"
#include "report/frxUtils.h"
#include "script/fs_startup.h"

namespace {

class TReportEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartScriptEngine();
    StartReportEngine();
    // A report that loads or prepares with errors reports them in a box: never a modal one here.
    SetErrorBoxHandler([](const String&) {});
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TReportEngineEnvironment);

}  // namespace
