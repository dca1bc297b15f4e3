// The DrawTextW reference of a skinned check box's or radio button's caption, for captures_check.py:
// measured in the window's font and laid out beside the mark as the handler lays it out, in the
// text colour the skin gives the window, over the skin's main colour (or the colour of the parent
// it shows through to); the part inside the window kept.
#pragma once

#include "ui/win32.h"

#include <gtest/gtest.h>

#include "skin/controls/checkbox_win.h"
#include "skin/controls/checklayout.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "screen_capture.h"
#include "ui/controls.h"

inline void SaveCheckTextReference(const String& folder, const String& scene, TacCheckBoxWnd& handler,
                                   TControl& control, TsSkinManager& manager, TColor under = clNone) {
  const HWND wnd = handler.CtrlHandle;
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  const TRect mark = handler.CheckRect();
  const TPoint size{control.Width(), control.Height()};
  RECT measured{0, 0, CheckTextMaxWidth(size.X, mark.Right - mark.Left), 0};
  HDC dc = ::GetDC(wnd);
  HGDIOBJ old = ::SelectObject(dc, font);
  ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(control.Caption().c_str()),
              static_cast<int>(control.Caption().size()), &measured, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::ReleaseDC(wnd, dc);
  const TacCheckText text = CheckTextLayout(size, mark.Right - mark.Left,
                                            {measured.right - measured.left, measured.bottom - measured.top},
                                            false, false, false);
  SaveTextReference(folder, scene, text.Rect, font,
                    ResolveWindowFontColor(wnd, manager.GetSkinIndex(u"CHECKBOX"), &manager, 0),
                    under == clNone ? manager.GetGlobalColor() : under, control.Caption(), DT_SINGLELINE,
                    {0, 0, size.X, size.Y});
}
