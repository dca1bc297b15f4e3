// The forms module from scripts: the constants, a form whose controls' events run script
// procedures, modal results, bounds, multi-select lists and the application object.
#include "script/fs_iformsrtti.h"

#include <gtest/gtest.h>

#include "script/module_script.h"
#include "ui/application.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

namespace {

struct FormsModule : ScriptModuleTest {
  // The base SetUp runs first. The controls are then parented to the form and named, and the form
  // is registered with the script, so scripts reach them as Form1.Button1, Form1.Edit1 and
  // Form1.ListBox1.
  void SetUp() override {
    ScriptModuleTest::SetUp();
    form.SetName(u"Form1");
    form.SetBounds(0, 0, 300, 200);
    for (TWinControl* control : std::initializer_list<TWinControl*>{button, edit, list})
      control->SetParent(&form);
    button->SetName(u"Button1");
    edit->SetName(u"Edit1");
    list->SetName(u"ListBox1");
    edit->SetBounds(10, 40, 100, 21);
    list->SetBounds(10, 70, 100, 80);
    script.AddForm(&form);
  }

  TUiHarness harness;
  TForm form{nullptr};
  // Default member initializers run in declaration order, so form exists before the controls that
  // take it as owner.
  TButton* button = new TButton(&form);
  TEdit* edit = new TEdit(&form);
  TListBox* list = new TListBox(&form);
};

TEST_F(FormsModule, ConstantsOfEveryWindowModule) {
  EXPECT_EQ(Run(u"begin Show(clRed); Show(clBtnFace); Show(clNone); Show(clDefault); "
                u"Show(crSize); Show(crSizeAll); Show(VK_F12); Show(mrOk); Show(bsDialog); "
                u"Show(taCenter); Show(fsItalic); Show(alClient); Show(mbCancel); "
                u"Show(crHandPoint); Show(mrYesToAll); Show(VK_NUMPAD9); Show(caFree) end."),
            u"255|-16777201|536870911|536870912|-22|-22|123|1|3|2|2|5|8|-21|10|105|2");
}

TEST_F(FormsModule, ControlEventsRunScriptProcedures) {
  // The script only installs handlers and shows nothing, so Run returns an empty string.
  EXPECT_EQ(Run(u"procedure Button1Click(Sender: TObject);\n"
                u"begin\n"
                u"  Form1.Edit1.Text := 'clicked by ' + TButton(Sender).Name;\n"
                u"end;\n"
                u"procedure Edit1KeyPress(Sender: TObject; var Key: Char);\n"
                u"begin\n"
                u"  if Key = 'x' then Key := 'y';\n"
                u"end;\n"
                u"procedure FormCloseQuery(Sender: TObject; var CanClose: Boolean);\n"
                u"begin\n"
                u"  CanClose := Form1.Edit1.Text <> 'locked';\n"
                u"end;\n"
                u"begin\n"
                u"  Form1.Button1.OnClick := @Button1Click;\n"
                u"  Form1.Edit1.OnKeyPress := @Edit1KeyPress;\n"
                u"  Form1.OnCloseQuery := @FormCloseQuery;\n"
                u"end."),
            u"");
  form.Show();
  // The click runs Button1Click with the button as Sender, which writes its Name into the edit.
  harness.Click(button);
  EXPECT_EQ(edit->Text(), u"clicked by Button1");

  edit->SetText(u"");
  edit->SetFocus();
  // The edit is emptied first, so its text is just the character the key-press handler let
  // through: a typed 'x' becomes 'y'.
  harness.Type(edit, u"x");
  EXPECT_EQ(edit->Text(), u"y");

  edit->SetText(u"locked");
  // FormCloseQuery answers False while the text is 'locked', so the form stays visible; with
  // 'open' the close goes ahead.
  form.Close();
  EXPECT_TRUE(form.Visible());
  edit->SetText(u"open");
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST_F(FormsModule, FormsAndControlsFromScripts) {
  list->Items()->SetCommaText(u"a,b,c");
  list->SetMultiSelect(true);
  form.Show();
  // Setting item 1 of the multi-select list makes SelCount 1 and leaves item 0 unselected.
  EXPECT_EQ(Run(u"begin Form1.ModalResult := mrOk; Show(Form1.ModalResult); "
                u"Form1.Button1.SetBounds(1, 2, 30, 40); "
                u"Form1.ListBox1.Selected[1] := True; Show(Form1.ListBox1.SelCount); "
                u"Show(Form1.ListBox1.Selected[1]); Show(Form1.ListBox1.Selected[0]); "
                u"Show(Form1.Button1.Parent = Form1); Show(Application.ExeName <> '') end."),
            u"1|1|True|False|True|True");
  // SetBounds takes left, top, width and height, so right is 1 + 30 = 31 and bottom is 2 + 40 =
  // 42.
  EXPECT_EQ(button->BoundsRect(), (TRect{1, 2, 31, 42}));
  Reset();
  // The form is registered again after Reset so that Form1 can be found by the next run.
  script.AddForm(&form);
  // The list holds a, b and c, so index 3 is one past the last item.
  EXPECT_EQ(Run(u"begin Form1.ListBox1.Selected[3] := True end."),
            u"RAISED List index out of bounds (3)");
}

}  // namespace
