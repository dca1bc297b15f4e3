// The report tests run with the report engine started, as the application does.
#include <gtest/gtest.h>

#include "report/frxStartup.h"

namespace {

class TReportEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartReportEngine(); }
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TReportEngineEnvironment);

}  // namespace
