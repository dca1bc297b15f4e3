// Showing a checkbook's registration number.
#include "app/unit9_checkbook_number.h"

TForm9* Form9 = nullptr;
