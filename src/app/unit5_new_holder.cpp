// A new holder's name and telephone for the account entered in the main window.
#include "app/unit5_new_holder.h"

TForm5* Form5 = nullptr;
