// TPNGObject: the report engine's PNG picture class. It adds nothing to the window layer's PNG
// picture; reports whose stored pictures name this class keep loading.
#pragma once

#include "ui/pngimage.h"

class TPNGObject : public TPngImage {
  VELMORA_CLASS(TPNGObject, TPngImage)
};
