#include <gtest/gtest.h>

#include "script/fs_startup.h"
#include "script/fs_sysfunctions.h"
#include "test_util.h"
#include "ui/dialogs.h"

namespace {

// Records the messages instead of showing them.
class TRecordingDialogs : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest& request) override {
    Messages.push_back(request.Text);
    return IDOK;
  }
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    Messages.push_back(request.Message);
    return mrOk;
  }
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
  std::vector<String> Messages;
};

Variant CallOne(TfsScript& script, const char16_t* name, const Variant& arg) {
  auto f = static_cast<TfsMethodHelper*>(script.Find(name));
  f->Params(0)->SetValue(arg);
  return f->Value();
}

}  // namespace

TEST(StandardFunctionsOnWindows, ShowMessageGoesThroughTheDialogService) {
  StartScriptEngine();
  TfsScript script(nullptr);
  script.AddRTTI();
  TRecordingDialogs dialogs;
  TDialogServiceOverride guard(dialogs);
  CallOne(script, u"ShowMessage", 42);
  EXPECT_EQ(dialogs.Messages, std::vector<String>{u"42"});
  // Not "Excel.Application": the application's tests register their own server under it in the
  // same Wine prefix, and that registration outlives their run.
  EXPECT_THROW(CallOne(script, u"CreateOleObject", u"Velmora.NoSuchServer"), Exception);
}
