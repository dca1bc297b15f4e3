// Screen captures of windows left for captures_check.py, which compares each with the image the
// skin maker expects: the folder VELMORA_SKIN_CAPTURES_DIR names, and a window's picture there.
#pragma once

#include <cstdlib>

#include "base/files.h"
#include "base/ustring.h"
#include "skin/engine/skinmanager.h"
#include "ui/bitmap.h"
#include "ui/win32.h"

// The folder the captures go to, made when missing; empty when no checker runs.
inline String SkinCapturesFolder() {
  const char* dir = std::getenv("VELMORA_SKIN_CAPTURES_DIR");
  if (dir == nullptr) return String();
  const String folder = IncludeTrailingPathDelimiter(AsciiToString(dir));
  ForceDirectories(folder);
  return folder;
}

// The window as the screen shows it, frame included, as a 24-bit picture named after its scene.
inline void SaveSkinCapture(HWND wnd, const String& folder, const String& scene) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(r.right - r.left, r.bottom - r.top);
  HDC dc = ::GetWindowDC(wnd);
  ::BitBlt(bmp.Canvas()->Handle(), 0, 0, bmp.Width(), bmp.Height(), dc, 0, 0, SRCCOPY);
  ::ReleaseDC(wnd, dc);
  bmp.SaveToFile(folder + scene + u".bmp");
}

// The manager takes the skin maker's "Captures" skin, without the cross-fade of a skin change
// (the controls paint nothing while one runs). Whether the skin is active.
inline bool LoadCapturesSkin(TsSkinManager& manager) {
  manager.AnimEffects()->SkinChanging->FActive = false;
  manager.SetSkinDirectory(ExpandFileName(AsciiToString(VELMORA_TEST_SKINS "/captures")));
  manager.SetSkinName(u"Captures");
  return manager.CommonSkinData.Active;
}
