// Start-up: the windows and the data module come from the program's resources in their fixed
// order with their captions and frames; a register that cannot be opened stops the start-up with
// one error naming the file and leaves no window behind.
#include "app/register_windows.h"

#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "base/streams.h"
#include "skin/engine/skinhooks.h"
#include "skin/engine/skinmanager.h"
#include "test_util.h"
#include "ui/application.h"
#include "ui/screen.h"

namespace {

// A null Caption means the caption is not compared (Form1's prefix is checked separately), and a
// zero ClientWidth means the size is not compared in the look test.
struct TWindowLook {
  const char16_t* Name;
  const char16_t* Caption;
  int ClientWidth, ClientHeight;
};

// In creation order; the data module comes third.
const TWindowLook kWindows[] = {
    {u"Form1", nullptr, 981, 671},
    {u"Form2", u"", 862, 322},
    {u"DataModule3", nullptr, 0, 0},
    {u"Form4", u"LIVRER UN CARNET", 588, 128},
    {u"Form5", u"SAISIR NOM, PRENOM ET TEL", 534, 142},
    {u"Form6", u"SAVE CARNET", 534, 105},
    {u"Form7", u"LIVRER UN CARNET", 580, 144},
    {u"Form8", u"MODIFICATION", 663, 138},
    {u"Form9", u"N\u00B0 ENREGISTREMENT DU CARNET DE CHEQUE", 534, 142},
    {u"Form10", u"LIVRER UN CARNET", 588, 128},
    {u"Form11", u"CARTE D'OR", 925, 425},
    {u"Form12", u"MODIFIER / SUPPRIMER DES INFORMATIONS", 542, 174},
    {u"Form13", u"N\u00B0 ENREGISTREMENT  DE LA CARTE D'OR", 534, 133},
    {u"Form14", u"Form14", 560, 234},
};

// Walks the application's components in the application's own order and keeps only the names that
// appear in kWindows, so any other components do not upset the comparison.
std::vector<String> OurRootsInOrder() {
  std::vector<String> names;
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    const String& name = Application->Components(i)->Name();
    for (const TWindowLook& w : kWindows)
      if (name == w.Name) names.push_back(name);
  }
  return names;
}

}  // namespace

TEST_F(RegisterWindows, WindowsAndTheDataModuleComeInTheirOrderWithTheirLook) {
  std::vector<String> expected;
  for (const TWindowLook& w : kWindows) expected.push_back(w.Name);
  EXPECT_EQ(OurRootsInOrder(), expected);
  // Form1 is the main form, the application title is VELMORA, and the main form has its own task
  // bar button.
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_EQ(Application->Title(), u"VELMORA");
  EXPECT_TRUE(Application->MainFormOnTaskBar());

  for (const TWindowLook& w : kWindows) {
    SCOPED_TRACE(StringToUtf8(w.Name));
    auto* form = dynamic_cast<TCustomForm*>(Application->FindComponent(w.Name));
    // Found by name, the data module is not a TCustomForm, so dynamic_cast gives nullptr.
    if (String(w.Name) == u"DataModule3") {
      EXPECT_EQ(form, nullptr);
      continue;
    }
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Font()->Name(), u"Tahoma");
    if (w.Caption != nullptr) {
      EXPECT_EQ(form->Caption(), w.Caption);
    }
    if (w.ClientWidth != 0) {
      EXPECT_EQ(form->ClientWidth(), w.ClientWidth);
      EXPECT_EQ(form->ClientHeight(), w.ClientHeight);
    }
    // There are three kinds of frame. Form1 has a single border with system menu and minimize and
    // is centred on the screen. Form2 has no border and is centred on the screen. All the others
    // except Form14 have a single border with a system menu only and are centred on the main form.
    if (form == Form1) {
      EXPECT_EQ(form->BorderStyle(), bsSingle);
      EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
      EXPECT_EQ(form->Position(), poScreenCenter);
    } else if (form == Form2) {
      EXPECT_EQ(form->BorderStyle(), bsNone);
      EXPECT_EQ(form->Position(), poScreenCenter);
    } else if (form != Form14) {
      EXPECT_EQ(form->BorderStyle(), bsSingle);
      EXPECT_EQ(form->BorderIcons(), TBorderIcons{biSystemMenu});
      EXPECT_EQ(form->Position(), poMainFormCenter);
    }
  }
  // Only the first 17 characters of Form1's caption are fixed here.
  EXPECT_EQ(Form1->Caption().substr(0, 17), u"VELMORA  [ VELM ]");
  EXPECT_TRUE(DataModule3->ADOConnection1->Connected());
}

// Each form is shown by itself and messages are processed so the handle carries its final style
// and size, then the form is hidden again. GetClientRect starts at 0,0, so right and bottom are
// the client width and height.
TEST_F(RegisterWindows, EveryWindowShowsItsWholeClientAreaWithoutScrollBars) {
  ShowMainWindow();
  for (const TWindowLook& w : kWindows) {
    auto* form = dynamic_cast<TCustomForm*>(Application->FindComponent(w.Name));
    if (form == nullptr) continue;  // the data module has no window
    SCOPED_TRACE(StringToUtf8(w.Name));
    if (form != Form1) form->Show();
    Harness.ProcessMessages();
    LONG_PTR style = ::GetWindowLongPtrW(form->Handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_HSCROLL);
    EXPECT_FALSE(style & WS_VSCROLL);
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, w.ClientWidth);
    EXPECT_EQ(client.bottom, w.ClientHeight);
    if (form != Form1) form->Hide();
  }
}

// The installation values can be read without Form14 ever being shown, and all four controls are
// disabled.
TEST_F(RegisterWindows, InstallationSettingsAreReadableFromTheStartAndNeverShown) {
  EXPECT_EQ(Form14->ComboBox1->Text(), u"BUREAU DE POSTE CENTRAL");
  EXPECT_EQ(Form14->Edit2->Text(), u"16000");
  EXPECT_EQ(Form14->ComboBox2->Text(),
            u"\u0645\u0643\u062A\u0628 \u0627\u0644\u0628\u0631\u064A\u062F "
            u"\u0627\u0644\u0645\u0631\u0643\u0632\u064A");
  EXPECT_EQ(Form14->Edit4->Text(), u"16000");
  for (TControl* control :
       {static_cast<TControl*>(Form14->ComboBox1), static_cast<TControl*>(Form14->Edit2),
        static_cast<TControl*>(Form14->ComboBox2), static_cast<TControl*>(Form14->Edit4)})
    EXPECT_FALSE(control->Enabled());
  EXPECT_FALSE(Form14->Visible());
}

// The program makes no skin manager: no hook hands its windows to the automatic skinning, and
// none of them carries skin data.
TEST_F(RegisterWindows, OwnProcess_TheProgramLeavesNoSkinManagerNoHookAndNoSkinData) {
  ShowMainWindow();
  EXPECT_EQ(TsSkinManager::DefaultManager(), nullptr);
  EXPECT_EQ(SkinHookHandle(), nullptr);
  const std::vector<HWND> windows = AllThreadWindows();
  // The count makes sure the property check below runs over the program's windows and not over an
  // empty list.
  EXPECT_GT(windows.size(), 14u);
  for (HWND wnd : windows) EXPECT_EQ(::GetPropW(wnd, L"ACSDATA"), nullptr);
}

TEST(StartUp, ARegisterThatCannotBeOpenedStopsWithOneErrorNamingTheFileAndNoWindowLeft) {
  // A function-local static, so the classes are registered only once per process even when the
  // test is repeated.
  static const bool registered = (RegisterApplicationClasses(), true);
  (void)registered;
  TUiHarness harness;
  const String savedDir = GetCurrentDir();

  TScratchDir missing;
  // A register with a password other than the one the program opens with.
  TScratchRegister otherPassword({}, u"another123");
  TScratchDir notADatabase;
  {
    TFileStream text(notADatabase / u"VELMORA.mdb", fmCreate);
    // 14 is the length of "not a register" without its terminator.
    text.WriteBuffer("not a register", 14);
  }
  struct {
    const char* Case;
    String Folder;
    String Reason;  // the engine's own words
  } cases[] = {
      {"missing file", missing.Path(), u"Could not find file '" + missing / u"VELMORA.mdb" + u"'."},
      {"wrong password", otherPassword.Folder(), u"Not a valid password."},
      {"not a register", notADatabase.Path(),
       u"Unrecognized database format '" + notADatabase / u"VELMORA.mdb" + u"'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    ASSERT_TRUE(SetCurrentDir(c.Folder));
    // The expected message uses the full path that the relative name resolves to from the folder
    // just made current.
    const String file = ExpandFileName(u"VELMORA.mdb");
    EXPECT_EQ(MessageOf<EDatabaseError>([] { StartApplication(); }),
              u"Impossible d'ouvrir la base de donn\u00E9es \"" + file + u"\" :\n" + c.Reason);
    // After each failure no window, form or data module is left, and no dialog was shown: the
    // error is raised, not displayed.
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DataModule3, nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_TRUE(harness.Dialogs().empty());
  }
  // Puts back the folder the test started in, so that later tests resolve relative paths from it.
  SetCurrentDir(savedDir);
}
