// Pictures of whole windows for the skinned window animations: a provider form rendered with
// its frame and client area, and a layered window that shows a copy of any window over it.
#pragma once

#include <memory>

#include "ui/win32.h"

class TBitmap;
class TacGlowForm;
class TacProviderBase;

// The form as a 32-bit picture of its frame cache's size: the frame from the cache, the client
// area and its controls printed over it; opaque unless a border window (whose shadow it carries)
// shows it. Nil without a cache. With freeCache the provider's cache is freed afterwards.
std::unique_ptr<TBitmap> MakeFormImage(TacProviderBase& provider, bool freeCache);
// A topmost layered window over wnd showing what wnd shows now, with the transparent corners of
// its skin section (and of the title's, for a window with a caption) cut away.
std::unique_ptr<TacGlowForm> CreateSnapshotForm(HWND wnd);
