// The gold-card register.
#include "app/unit11_gold_cards.h"

TForm11* Form11 = nullptr;
