// Correcting or deleting a gold card.
#include "app/unit12_correct_gold_card.h"

TForm12* Form12 = nullptr;
