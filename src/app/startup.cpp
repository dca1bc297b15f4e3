// The creation order of the application's windows and data module, and the classes their
// stored descriptions need.
#include "app/startup.h"

#include "app/unit10_confirm_delivery.h"
#include "app/unit11_gold_cards.h"
#include "app/unit12_correct_gold_card.h"
#include "app/unit13_gold_card_number.h"
#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "app/unit4_deliver.h"
#include "app/unit5_new_holder.h"
#include "app/unit6_further_checkbook.h"
#include "app/unit7_deliver_by_number.h"
#include "app/unit8_correct_entry.h"
#include "app/unit9_checkbook_number.h"
#include "base/files.h"
#include "report_output/frxOutputStartup.h"
#include "script/fs_startup.h"
#include "skin/controls/controlsstartup_win.h"
#include "skin/dialogs/autoskin_win.h"
#include "skin/engine/enginestartup.h"
#include "skin/graphics/skinlibrary_win.h"
#include "skin/windows/startupunits_win.h"
#include "ui/application.h"
#include "ui/uiclasses.h"

namespace {

// The file the data module's connection string names, in the current directory.
constexpr char16_t kRegisterFile[] = u"VELMORA.mdb";

template <class T>
void Destroy(T*& reference) {
  delete reference;
  reference = nullptr;
}

}  // namespace

void RegisterApplicationClasses() {
  RegisterUiClasses();
  RegisterDataClasses();
  RegisterDataControlClasses();
  // The skinning library's start-up registers the picture class under which the logos and the
  // splash pictures are stored.
  RegisterSkinEngineStartup();
  RegisterSkinControlsStartup();
  RegisterSkinWindowsStartup();
  RegisterSkinDialogsStartup();
  StartSkinLibrary();
  // The reports' scripts need the compiler messages, languages and binding modules.
  StartScriptEngine();
  // The report engine starts first, inside the report output's start-up.
  StartReportOutput();
}

void StartApplication() {
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle(u"VELMORA");
  try {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    try {
      Application->CreateForm(DataModule3);
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(u"Impossible d'ouvrir la base de donn\u00E9es \"" +
                           ExpandFileName(kRegisterFile) + u"\" :\n" + e.Message());
    }
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
    Application->CreateForm(Form8);
    Application->CreateForm(Form9);
    Application->CreateForm(Form10);
    Application->CreateForm(Form11);
    Application->CreateForm(Form12);
    Application->CreateForm(Form13);
    Application->CreateForm(Form14);
  } catch (...) {
    DestroyApplicationForms();
    throw;
  }
}

void DestroyApplicationForms() {
  Destroy(Form14);
  Destroy(Form13);
  Destroy(Form12);
  Destroy(Form11);
  Destroy(Form10);
  Destroy(Form9);
  Destroy(Form8);
  Destroy(Form7);
  Destroy(Form6);
  Destroy(Form5);
  Destroy(Form4);
  Destroy(DataModule3);
  Destroy(Form2);
  Destroy(Form1);
}
