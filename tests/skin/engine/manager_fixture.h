// A skin manager read from the skin maker's data module (its internal skins), and the message
// dialogs recorded instead of shown.
#pragma once

#include <string>
#include <vector>

#include "base/codepages.h"
#include "base/filer.h"
#include "base/streams.h"
#include "base/textform.h"
#include "skin/engine/skinmanager.h"
#include "skin_fixture.h"
#include "ui/dialogs.h"

// The lines of the maker's data module that describe its skin manager, as a root of its own.
inline String ManagerDescription() {
  Bytes form = ReadFileBytes(TestSkinFile(".", "internal_skins.form"));
  std::string text(form.begin(), form.end());
  std::size_t begin = text.find("  object sSkinManager1");
  std::size_t end = text.find("\n  end\n", begin);
  std::string lines;
  for (std::size_t at = begin; at < end + 6;) {
    std::size_t next = text.find('\n', at);
    lines += text.substr(at + 2, next - at - 1);
    at = next + 1;
  }
  return AsciiToString(lines);
}

inline void ReadManagerDescription(TsSkinManager& manager) {
  TStringStream text(ManagerDescription());
  TMemoryStream binary;
  ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  TReader(binary).ReadRootComponent(&manager);
}

// Records the message dialogs instead of showing them.
class TRecordingDialogs : public TDialogService {
 public:
  int MessageBox(const TMessageBoxRequest&) override { return IDOK; }
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    Requests.push_back(request);
    return mrOk;
  }
  bool InputQuery(TInputQueryRequest&) override { return false; }
  bool FileDialog(TFileDialogRequest&) override { return false; }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
  std::vector<TMessageDlgRequest> Requests;
};

