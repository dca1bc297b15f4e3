// Delivering a checkbook found by registration or account number.
#include "app/unit7_deliver_by_number.h"

TForm7* Form7 = nullptr;
