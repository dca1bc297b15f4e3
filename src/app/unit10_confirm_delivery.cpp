// Confirming a delivery found by number.
#include "app/unit10_confirm_delivery.h"

TForm10* Form10 = nullptr;
