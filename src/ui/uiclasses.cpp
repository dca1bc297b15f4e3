// Registration of the window layer's component classes.
#include "ui/uiclasses.h"

#include <mutex>

#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/datamodule.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/menus.h"
#include "ui/pagecontrol.h"
#include "ui/paintbox.h"
#include "ui/scrollbar.h"
#include "ui/stdctrls.h"

// Makes the window layer's component classes known to the class registry so they can be found by
// class.
void RegisterUiClasses() {
  static std::once_flag once;
  // std::call_once runs the registration exactly once, even when several threads call at once.
  // Later calls return at once. If the lambda throws, the flag stays unset and the next call tries
  // again.
  std::call_once(once, [] {
    // Each class is passed as its StaticClass in a single RegisterClasses call, so the whole list
    // is registered together.
    RegisterClasses({TForm::StaticClass(), TDataModule::StaticClass(), TLabel::StaticClass(),
                     TEdit::StaticClass(), TMemo::StaticClass(), TButton::StaticClass(),
                     TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                     TGroupBox::StaticClass(), TComboBox::StaticClass(), TListBox::StaticClass(),
                     TPanel::StaticClass(), TBevel::StaticClass(), TRadioGroup::StaticClass(),
                     TImage::StaticClass(), TTimer::StaticClass(), TScrollBox::StaticClass(),
                     TSpeedButton::StaticClass(), TDateTimePicker::StaticClass(),
                     TProgressBar::StaticClass(), TUpDown::StaticClass(),
                     TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                     TPageControl::StaticClass(), TTabSheet::StaticClass(),
                     TPaintBox::StaticClass(), TFrame::StaticClass(),
                     TStaticText::StaticClass(), TBitBtn::StaticClass(),
                     TScrollBar::StaticClass(), TMainMenu::StaticClass(),
                     TPopupMenu::StaticClass(), TMenuItem::StaticClass()});
  });
}
