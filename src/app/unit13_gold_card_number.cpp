// Showing a gold card's registration number.
#include "app/unit13_gold_card_number.h"

TForm13* Form13 = nullptr;
