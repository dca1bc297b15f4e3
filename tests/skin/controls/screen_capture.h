// Screen captures of windows left for captures_check.py, which compares each with the image the
// skin maker expects: the folder VELMORA_SKIN_CAPTURES_DIR names, and a window's picture there.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/colors.h"
#include "base/files.h"
#include "base/ustring.h"
#include "skin/engine/skinmanager.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/win32.h"

// The window as the screen shows it, frame included, as a 32-bit picture.
inline std::unique_ptr<TBitmap> CaptureWholeWindow(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(r.right - r.left, r.bottom - r.top);
  HDC dc = ::GetWindowDC(wnd);
  ::BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
  ::ReleaseDC(wnd, dc);
  ::GdiFlush();  // the pixels are read from memory next
  return bmp;
}

// The folder the captures go to, made when missing; empty when no checker runs.
inline String SkinCapturesFolder() {
  const char* dir = std::getenv("VELMORA_SKIN_CAPTURES_DIR");
  if (dir == nullptr) return String();
  const String folder = IncludeTrailingPathDelimiter(AsciiToString(dir));
  ForceDirectories(folder);
  return folder;
}

// The window as the screen shows it, frame included, as a 24-bit picture named after its scene;
// a text reference of an earlier run goes with the earlier capture.
inline void SaveSkinCapture(HWND wnd, const String& folder, const String& scene) {
  DeleteFile(folder + scene + u".text");
  DeleteFile(folder + scene + u".text.bmp");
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

// What of the window lies above its children: its client width, down to the top of its highest
// child (its whole height without children), in window coordinates.
inline TRect AboveChildren(HWND wnd) {
  RECT whole{};
  ::GetWindowRect(wnd, &whole);
  LONG top = whole.bottom - whole.top;
  for (HWND child = ::GetWindow(wnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    ::GetWindowRect(child, &r);
    top = std::min(top, r.top - whole.top);
  }
  return {0, 0, whole.right - whole.left, top};
}

// The reference of a text area of a capture: the text laid out in r and drawn by DrawTextW in
// `font` and `color` over `background`, as <scene>.text.bmp, and where it lies in the capture
// (window coordinates, "left top right bottom") as <scene>.text. Only the part of r inside
// `visible` is kept when one is given (a layout may reach past the window's edge).
inline void SaveTextReference(const String& folder, const String& scene, const TRect& r, HFONT font,
                              TColor color, TColor background, const String& text, UINT format,
                              const TRect& visible = {}) {
  const bool clipped = visible.Right > visible.Left && visible.Bottom > visible.Top;
  const TRect cut = clipped ? TRect{std::max(r.Left, visible.Left), std::max(r.Top, visible.Top),
                                    std::min(r.Right, visible.Right), std::min(r.Bottom, visible.Bottom)}
                            : r;
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(cut.Right - cut.Left, cut.Bottom - cut.Top);
  HDC dc = bmp.Canvas()->Handle();
  RECT whole{0, 0, bmp.Width(), bmp.Height()};
  HBRUSH brush = ::CreateSolidBrush(ColorToRGB(background));
  ::FillRect(dc, &whole, brush);
  ::DeleteObject(brush);
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ColorToRGB(color));
  RECT area{r.Left - cut.Left, r.Top - cut.Top, r.Right - cut.Left, r.Bottom - cut.Top};
  ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &area, format);
  ::SelectObject(dc, old);
  bmp.SaveToFile(folder + scene + u".text.bmp");
  const std::string where = std::to_string(cut.Left) + " " + std::to_string(cut.Top) + " " +
                            std::to_string(cut.Right) + " " + std::to_string(cut.Bottom) + "\n";
  WriteFileAtomically(folder + scene + u".text", Bytes(where.begin(), where.end()));
}

// The manager takes the skin maker's "Captures" skin (or another of its capture skins), without
// the cross-fade of a skin change (the controls paint nothing while one runs). Whether the skin
// is active.
inline bool LoadCapturesSkin(TsSkinManager& manager, const String& name = u"Captures") {
  manager.AnimEffects()->SkinChanging->FActive = false;
  manager.SetSkinDirectory(ExpandFileName(AsciiToString(VELMORA_TEST_SKINS "/captures")));
  manager.SetSkinName(name);
  return manager.CommonSkinData.Active;
}
