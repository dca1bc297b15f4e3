// The dialog module from scripts: message and input functions and every dialog class's Execute,
// all answered by the test's dialog service.
#include "script/fs_idialogsrtti.h"

#include <gtest/gtest.h>

#include "script/module_script.h"
#include "ui/commondialogs.h"

namespace {

// Answers every request as told and records what it was asked.
class TAnsweringDialogs : public TDialogService {
 public:
  // Answers IDOK without recording the request, unlike the other methods.
  int MessageBox(const TMessageBoxRequest&) override { return IDOK; }
  // Each request is kept in call order, and every call gets the same Answer; the first test reads
  // Asked[0] to see how the script's arguments were converted.
  TModalResult MessageDlg(const TMessageDlgRequest& request) override {
    Asked.push_back(request);
    return Answer;
  }
  // The caption, prompt and incoming value are recorded before Value is overwritten, so with s =
  // 'old' the entry is "Cap/Prompt/old". Value becomes Typed even when Confirm is false, so the
  // module has to ignore a refused answer.
  bool InputQuery(TInputQueryRequest& request) override {
    Prompts.push_back(request.Caption + u"/" + request.Prompt + u"/" + request.Value);
    request.Value = Typed;
    return Confirm;
  }
  // Each dialog method appends a word to Kinds, so one string shows which dialogs ran and in what
  // order. It fills in its result whether or not Confirm is set.
  bool FileDialog(TFileDialogRequest& request) override {
    Kinds += request.Save ? u"save " : u"open ";
    request.FileName = u"chosen.txt";
    return Confirm;
  }
  INT_PTR ShellExecute(const TShellExecuteRequest&) override { return 0; }
  bool ColorDialog(TColorDialogRequest& request) override {
    Kinds += u"colour ";
    // 0x123456 is 1193046 in decimal, the colour the script is expected to show.
    request.Color = 0x123456;
    return Confirm;
  }
  bool FontDialog(TFontDialogRequest& request) override {
    Kinds += u"font ";
    request.Font->SetName(u"Courier New");
    return Confirm;
  }
  bool PrintDialog(TPrintDialogRequest& request) override {
    Kinds += request.Setup ? u"setup " : u"print ";
    request.Copies = 3;
    return Confirm;
  }

  TModalResult Answer = mrYes;
  String Typed;
  bool Confirm = true;
  std::vector<TMessageDlgRequest> Asked;
  std::vector<String> Prompts;
  String Kinds;
};

struct DialogModule : ScriptModuleTest {
  TAnsweringDialogs dialogs;
  // Members are destroyed in reverse order, so the override ends before the service it refers to
  // is destroyed; guard must stay declared after dialogs.
  TDialogServiceOverride guard{dialogs};
};

TEST_F(DialogModule, MessagesAndInputsGoThroughTheDialogService) {
  // mbYes + mbNo reaches the service as the set {mbYes, mbNo}, and a call with no position gives X
  // and Y of -1. The shown 6 is Answer, mrYes, passed back to the script.
  EXPECT_EQ(Run(u"begin Show(MessageDlg('Sure?', mtConfirmation, mbYes + mbNo, 0)) end."), u"6");
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  const TMessageDlgRequest& asked = dialogs.Asked[0];
  EXPECT_EQ(asked.Message, u"Sure?");
  EXPECT_EQ(asked.DlgType, mtConfirmation);
  EXPECT_EQ(asked.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(asked.X, -1);
  EXPECT_EQ(asked.Y, -1);

  dialogs.Typed = u"new";
  Reset();
  // InputQuery writes the typed text back into the var s and InputBox returns it, so both show
  // "new".
  EXPECT_EQ(Run(u"var s: String; begin s := 'old'; Show(InputQuery('Cap', 'Prompt', s)); Show(s); "
                u"Show(InputBox('C', 'P', 'default')) end."),
            u"True|new|new");
  dialogs.Confirm = false;
  Reset();
  // A refusal leaves s at 'old' and makes InputBox return its default.
  EXPECT_EQ(Run(u"var s: String; begin s := 'old'; Show(InputQuery('Cap', 'Prompt', s)); Show(s); "
                u"Show(InputBox('C', 'P', 'default')) end."),
            u"False|old|default");
  // Prompts keeps its entries across runs; index 0 is the first run's InputQuery.
  EXPECT_EQ(dialogs.Prompts[0], u"Cap/Prompt/old");
  Reset();
  // 7 is not accepted as a message type; Run reports the raised message after "RAISED ".
  EXPECT_EQ(Run(u"begin MessageDlg('x', 7, mbOK, 0) end."), u"RAISED Invalid message dialog type 7");
}

TEST_F(DialogModule, EachDialogExecutesThroughTheService) {
  const String program =
      u"var d: TCommonDialog; begin "
      u"d := TOpenDialog.Create(nil); Show(d.Execute); Show(TOpenDialog(d).FileName); d.Free; "
      u"d := TSaveDialog.Create(nil); Show(d.Execute); d.Free; "
      u"d := TColorDialog.Create(nil); Show(d.Execute); Show(TColorDialog(d).Color); d.Free; "
      u"d := TFontDialog.Create(nil); Show(d.Execute); Show(TFontDialog(d).Font.Name); d.Free; "
      u"d := TPrintDialog.Create(nil); Show(d.Execute); Show(TPrintDialog(d).Copies); d.Free; "
      u"d := TPrinterSetupDialog.Create(nil); Show(d.Execute); d.Free end.";
  // Every Execute returns True. The file name, colour (1193046), font name and copy count all come
  // from the service, and Kinds shows that TSaveDialog asked for a save and TPrinterSetupDialog
  // for setup.
  EXPECT_EQ(Run(program), u"True|chosen.txt|True|True|1193046|True|Courier New|True|3|True");
  EXPECT_EQ(dialogs.Kinds, u"open save colour font print setup ");
  // A cancelled dialog keeps what it held.
  dialogs.Confirm = false;
  Reset();
  // With Confirm false, the values the service wrote are dropped: the file name is empty, the
  // colour 0, the font keeps the default TFont name and Copies is 0.
  EXPECT_EQ(Run(program),
            u"False||False|False|0|False|" + TFont().Name() + u"|False|0|False");
}

TEST_F(DialogModule, ButtonsAndOptionsAreSets) {
  EXPECT_EQ(Run(u"begin Show(mbCancel); Show(mbHelp); Show(ofEnableSizing); Show(fdApplyButton); "
                u"Show(poDisablePrintToFile); Show(mtCustom); Show(prPageNums); Show(fdBoth) end."),
            u"8|1024|524288|32768|32|4|2|2");
}

}  // namespace
