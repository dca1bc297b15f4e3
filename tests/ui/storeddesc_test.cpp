// Forms built from stored descriptions: controls at their places with their properties, events
// bound by name to the form's handlers, and clear errors for what does not read.
#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/datamodule.h"
#include "ui/extctrls.h"
#include "ui/harness.h"

namespace {

// The form class named as the root type in the description; its published methods are what the
// OnShow, OnChange and OnClick entries bind to by name, and Log records the order in which they
// run.
class TRegisterForm : public TForm {
  VELMORA_CLASS(TRegisterForm, TForm)

 public:
  explicit TRegisterForm(TComponent* owner) : TForm(owner) {}

  std::vector<String> Log;

  void FormShow(TObject*) { Log.push_back(u"show"); }
  // The edit's current text is read at each change, so typing "12" logs "change 1" and then
  // "change 12".
  void Edit1Change(TObject*) { Log.push_back(u"change " + FindComponentAs<TEdit>(this, u"Edit1")->Text()); }
  // Enter is consumed by setting key to 0 and becomes a click on the speed button, so it adds no
  // change entry but does add a "save".
  void Edit1KeyPress(TObject*, Char& key) {
    if (key == u'\r') {
      key = 0;
      FindComponentAs<TSpeedButton>(this, u"SpeedButton1")->Click();
    }
  }
  void SpeedButton1Click(TObject*) { Log.push_back(u"save"); }
  void RadioGroup1Click(TObject*) {
    Log.push_back(u"mode " + AsciiToString(std::to_string(FindComponentAs<TRadioGroup>(this, u"RadioGroup1")->ItemIndex())));
  }
  // Does nothing, but it must be published because the description binds OnTimer = Timer1Timer,
  // and a name the form does not publish stops the build.
  void Timer1Timer(TObject*) {}

  static void Published(TPublished<TRegisterForm>& p) {
    p.Method(u"FormShow", &TRegisterForm::FormShow);
    p.Method(u"Edit1Change", &TRegisterForm::Edit1Change);
    p.Method(u"Edit1KeyPress", &TRegisterForm::Edit1KeyPress);
    p.Method(u"SpeedButton1Click", &TRegisterForm::SpeedButton1Click);
    p.Method(u"RadioGroup1Click", &TRegisterForm::RadioGroup1Click);
    p.Method(u"Timer1Timer", &TRegisterForm::Timer1Timer);
  }
};

// RadioGroup1 stores no ItemIndex and so keeps -1, while ComboBox1 stores 1. The #176 between the
// quoted parts of the first item is read back as the character the test expects in "N° CCP".
// Label11 is nested inside Panel11, so the panel becomes its parent.
const char16_t* const kRegisterForm = uR"(object Form1: TRegisterForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'VELMORA  [ VELM ]'
  ClientHeight = 300
  ClientWidth = 420
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 16
  object Panel11: TPanel
    Left = 0
    Top = 0
    Width = 420
    Height = 59
    Align = alTop
    BevelOuter = bvNone
    Color = 6467839
    ParentBackground = False
    TabOrder = 0
    object Label11: TLabel
      Left = 8
      Top = 8
      Width = 80
      Height = 33
      Caption = 'ALGER'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -27
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
  end
  object Edit1: TEdit
    Left = 20
    Top = 80
    Width = 121
    Height = 24
    MaxLength = 10
    TabOrder = 1
    OnChange = Edit1Change
    OnKeyPress = Edit1KeyPress
  end
  object SpeedButton1: TSpeedButton
    Left = 160
    Top = 80
    Width = 115
    Height = 28
    Caption = 'SAVE'
    Flat = True
    OnClick = SpeedButton1Click
  end
  object RadioGroup1: TRadioGroup
    Left = 8
    Top = 120
    Width = 201
    Height = 91
    Caption = ' Recherche  '
    Items.Strings = (
      'N'#176' CCP'
      'NOM ET PRENOM')
    TabOrder = 2
    OnClick = RadioGroup1Click
  end
  object ComboBox1: TComboBox
    Left = 230
    Top = 120
    Width = 145
    Height = 24
    Style = csDropDownList
    ItemIndex = 1
    TabOrder = 3
    Text = 'ORAN'
    Items.Strings = (
      'ALGER'
      'ORAN')
  end
  object DateTimePicker1: TDateTimePicker
    Left = 230
    Top = 160
    Width = 186
    Height = 24
    Date = 45000.5
    Time = 45000.5
    TabOrder = 4
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 15000
    OnTimer = Timer1Timer
    Left = 8
    Top = 8
  end
end
)";

// Needed only so the class named in the data module's description exists as a class; it adds
// nothing to TDataModule.
class TDataModule3 : public TDataModule {
  VELMORA_CLASS(TDataModule3, TDataModule)

 public:
  explicit TDataModule3(TComponent* owner) : TDataModule(owner) {}
};

}  // namespace

TEST(StoredDescriptionTest, AFormShowsItsControlsAtTheirPlacesWithTheirProperties) {
  TUiHarness harness;
  // Build creates the form from the given text instead of a stored resource, and the unique_ptr
  // takes ownership of the result.
  std::unique_ptr<TRegisterForm> form(harness.Build<TRegisterForm>(kRegisterForm));
  EXPECT_EQ(form->Name(), u"Form1");
  EXPECT_EQ(form->Caption(), u"VELMORA  [ VELM ]");
  EXPECT_EQ(form->ClientWidth(), 420);
  EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(form->Font()->Height(), -13);

  auto* edit = FindComponentAs<TEdit>(form.get(), u"Edit1");
  EXPECT_EQ(edit->BoundsRect(), Bounds(20, 80, 121, 24));
  EXPECT_EQ(edit->MaxLength(), 10);
  EXPECT_EQ(edit->Font()->Name(), u"Tahoma");  // from the form
  auto* label = FindComponentAs<TLabel>(form.get(), u"Label11");
  EXPECT_EQ(label->Parent(), FindComponentAs<TPanel>(form.get(), u"Panel11"));
  EXPECT_EQ(label->Font()->Color(), clWhite);
  EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
  auto* group = FindComponentAs<TRadioGroup>(form.get(), u"RadioGroup1");
  EXPECT_EQ(group->Items()->Strings(0), u"N° CCP");
  // The description gives no ItemIndex for the group, so it keeps -1.
  EXPECT_EQ(group->ItemIndex(), -1);
  auto* combo = FindComponentAs<TComboBox>(form.get(), u"ComboBox1");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), u"ORAN");
  auto* picker = FindComponentAs<TDateTimePicker>(form.get(), u"DateTimePicker1");
  EXPECT_DOUBLE_EQ(picker->DateTime(), 45000.5);
  auto* timer = FindComponentAs<TTimer>(form.get(), u"Timer1");
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 15000);
  // The handler is bound even though the timer is disabled.
  EXPECT_TRUE(static_cast<bool>(timer->OnTimer()));

  form->Show();
  // The snapshot is taken after Show, once the panel has been aligned to the form's width.
  auto pixels = harness.Snapshot(form.get());
  EXPECT_EQ(pixels->Canvas()->Pixels(300, 30), TColor(6467839));  // the title band
  EXPECT_EQ(FindComponentAs<TPanel>(form.get(), u"Panel11")->Width(), 420);  // aligned
}

TEST(StoredDescriptionTest, EventsReachTheHandlersBoundByName) {
  TUiHarness harness;
  std::unique_ptr<TRegisterForm> form(harness.Build<TRegisterForm>(kRegisterForm));
  form->Show();
  auto* edit = FindComponentAs<TEdit>(form.get(), u"Edit1");
  edit->SetFocus();
  // Yields "change 1" and "change 12", then the Enter turns into the first "save"; the direct
  // click below gives the second.
  harness.Type(edit, u"12\r");
  harness.Click(FindComponentAs<TSpeedButton>(form.get(), u"SpeedButton1"));
  // Setting the index fires OnClick, which logs "mode 0".
  FindComponentAs<TRadioGroup>(form.get(), u"RadioGroup1")->SetItemIndex(0);
  EXPECT_EQ(form->Log, (std::vector<String>{u"show", u"change 1", u"change 12", u"save", u"save",
                                            u"mode 0"}));
}

TEST(StoredDescriptionTest, AHandlerNameTheFormDoesNotPublishIsAnErrorWhenTheFormIsBuilt) {
  TUiHarness harness;
  String description = kRegisterForm;
  // Only the handler name changes, and the error must name both the missing method and the
  // component that refers to it.
  description.replace(description.find(u"OnClick = SpeedButton1Click"),
                      String(u"OnClick = SpeedButton1Click").size(), u"OnClick = SpeedButton9Click");
  try {
    harness.Build<TRegisterForm>(description);
    FAIL() << "the form was built";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find(u"SpeedButton9Click"), String::npos) << e.what();
    EXPECT_NE(e.Message().find(u"SpeedButton1"), String::npos) << e.what();
  }
}

TEST(StoredDescriptionTest, AnUnknownPropertyIsAnErrorNamingIt) {
  TUiHarness harness;
  String description = kRegisterForm;
  // 14 is the length of "MaxLength = 10", so the whole entry is replaced.
  description.replace(description.find(u"MaxLength = 10"), 14, u"MaxLen = 10");
  try {
    harness.Build<TRegisterForm>(description);
    FAIL() << "the form was built";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find(u"MaxLen"), String::npos) << e.what();
  }
}

TEST(StoredDescriptionTest, AFormClassWithoutDescriptionCannotBeCreated) {
  TRegisterForm* form = nullptr;
  // No harness supplies a description here, so CreateForm finds no resource for TRegisterForm,
  // throws, and leaves the out-parameter null.
  EXPECT_THROW(Application->CreateForm(form), EResNotFound);
  EXPECT_EQ(form, nullptr);
}

TEST(StoredDescriptionTest, ADataModuleIsBuiltTheSameWay) {
  TUiHarness harness;
  std::unique_ptr<TDataModule3> module(harness.Build<TDataModule3>(uR"(object DataModule3: TDataModule3
  OldCreateOrder = False
  Height = 286
  Width = 409
  object Timer1: TTimer
    Interval = 50
    Left = 40
    Top = 16
  end
end
)"));
  EXPECT_EQ(module->Name(), u"DataModule3");
  EXPECT_EQ(FindComponentAs<TTimer>(module.get(), u"Timer1")->Interval(), 50);
  // The built module is also findable globally by its stored name.
  EXPECT_EQ(FindGlobalComponent(u"DataModule3"), module.get());
}
