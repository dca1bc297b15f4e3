// Showing a gold card's registration number.
#include "app/unit13_gold_card_number.h"

#include "ui/storeddesc.h"

TForm13* Form13 = nullptr;

void TForm13::Loaded() {
  TForm::Loaded();
  Panel1 = FindComponentAs<TPanel>(this, u"Panel1");
}
