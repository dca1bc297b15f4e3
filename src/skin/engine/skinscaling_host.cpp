// The host side of the scale-mode write: no windows to rescale, the mode is only stored.
#include "skin/engine/skinoptions.h"

void ScaleModeWritten(TacOptions& options, TsSkinManager*, TacScaleMode value) {
  options.StoreScaleMode(value);
}
