// A further checkbook for an account entered once.
#include "app/unit6_further_checkbook.h"

TForm6* Form6 = nullptr;
