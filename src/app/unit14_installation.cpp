// The installation settings' controls, bound once the stored description is read.
#include "app/unit14_installation.h"

#include "ui/storeddesc.h"

TForm14* Form14 = nullptr;

void TForm14::Loaded() {
  TForm::Loaded();
  ComboBox1 = FindComponentAs<TComboBox>(this, u"ComboBox1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
  ComboBox2 = FindComponentAs<TComboBox>(this, u"ComboBox2");
  Edit4 = FindComponentAs<TEdit>(this, u"Edit4");
}
