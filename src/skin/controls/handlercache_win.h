// What every window handler paints into its skin data's cache: the section with its border (or
// the plain dialog look), a disabled edit's text, the disabled look, and the border element's
// rounded corners taken from the parent's background.
#pragma once

#include <cstdint>

#include "ui/win32.h"

class TBitmap;
class TsCommonData;
class TacHandlerBase;

// Renders the whole window into the cache while BGChanged is set. A parent that cannot give
// its background yet leaves the cache dirty and the skin data updating.
void PrepareHandlerCache(TsCommonData* data, HWND wnd, bool simple);
// The key-colour corners of the section's border element in the cache, from the parent
// background under the handler's window (its WndPos and WndSize).
void PaintBorderCorners(TsCommonData* data, std::int32_t state, const TacHandlerBase* handler);
// The dialog look of a handled window: the window colour framed in the default manager's border
// colour; False (nothing painted) when there is no such colour.
bool PaintDialogModeCache(TBitmap& cache);
// Whether the section can look hot: it has more than one state or border frame, and with
// applyHoverRules the control kind and the manager allow hovering.
bool CanShowHotState(const TsCommonData* data, bool applyHoverRules);
