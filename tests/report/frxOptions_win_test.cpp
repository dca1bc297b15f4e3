#include <gtest/gtest.h>

// Windows through the GUI layer first: its macro clean-up must come before our headers.
#include "ui/win32.h"

#include "base/registry_win.h"
#include "report/frxClass.h"

namespace {

constexpr char16_t kKey[] = u"\\Software\\Kestrel Reports\\Connections";

// Connection texts written under a root for the test's length.
class TConnectionValue {
 public:
  TConnectionValue(HKEY root, const String& name, const String& text) : FRoot(root), FName(name) {
    TRegistry registry;
    registry.SetRootKey(root);
    EXPECT_TRUE(registry.OpenKey(kKey, true));
    registry.WriteString(name, text);
  }
  ~TConnectionValue() {
    TRegistry registry;
    registry.SetRootKey(FRoot);
    if (registry.OpenKey(kKey, false)) registry.DeleteValue(FName);
  }

 private:
  HKEY FRoot;
  String FName;
};

struct TConnectionHost : TObject {
  std::vector<String> Texts;
  void SetConnection(const String& value) { Texts.push_back(value); }
};

TEST(ReportConnectionName, TextsOfTheRegistryReachTheHostLocalMachineFirst) {
  TfrxReport report(nullptr);
  TConnectionHost host;
  report.OnSetConnection = TfrxSetConnectionEvent(&host, &TConnectionHost::SetConnection);
  {
    TConnectionValue user(HKEY_CURRENT_USER, u"Main", u"Provider=X");
    report.ReportOptions().SetConnectionName(u"Main");
    EXPECT_EQ(host.Texts, std::vector<String>{u"Provider=X"});

    host.Texts.clear();
    TConnectionValue machine(HKEY_LOCAL_MACHINE, u"Main", u"Provider=M");
    report.ReportOptions().SetConnectionName(u"Main");
    EXPECT_EQ(host.Texts, (std::vector<String>{u"Provider=M", u"Provider=X"}));
  }
  host.Texts.clear();
  report.ReportOptions().SetConnectionName(u"Missing");
  EXPECT_TRUE(host.Texts.empty());
}

}  // namespace
