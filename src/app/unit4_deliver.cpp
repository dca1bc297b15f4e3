// Delivering the checkbook selected in the main window.
#include "app/unit4_deliver.h"

#include "ui/storeddesc.h"

TForm4* Form4 = nullptr;

void TForm4::Loaded() {
  TForm::Loaded();
  Edit1 = FindComponentAs<TEdit>(this, u"Edit1");
  Edit2 = FindComponentAs<TEdit>(this, u"Edit2");
}
