// A font described by the system's LOGFONTW (a font handle's, a font dialog's answer) taken into
// a TFont: face, height and style.
#pragma once

#include "base/drawingtools.h"
#include "base/win_text.h"
#include "ui/win32.h"

inline void TakeLogFont(TFont& font, const LOGFONTW& lf) {
  font.SetName(FromWide(lf.lfFaceName));
  font.SetHeight(lf.lfHeight);
  TFontStyles style;
  if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (lf.lfItalic) style.Include(fsItalic);
  if (lf.lfUnderline) style.Include(fsUnderline);
  if (lf.lfStrikeOut) style.Include(fsStrikeOut);
  font.SetStyle(style);
}
