// The host side of the acting option writes: there are no forms to repaint.
#include "skin/engine/skinoptions.h"

void OptionsChanged(TsSkinManager*, TacOptionsChange) {}
