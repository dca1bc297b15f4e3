// Correcting a register entry chosen by a double click in the main grid.
#include "app/unit8_correct_entry.h"

#include "ui/storeddesc.h"

TForm8* Form8 = nullptr;

void TForm8::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  Edit3 = FindComponentAs<TEdit>(this, u"Edit3");
  Edit5 = FindComponentAs<TEdit>(this, u"Edit5");
}
