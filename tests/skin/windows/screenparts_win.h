// What the screen shows held against what a provider painted: a part of the screen and a part of
// a window image, each written to a picture file in the test program's scratch folder for
// ImageMagick's compare.
#pragma once

#include "ui/win32.h"

#include <gtest/gtest.h>

#include "base/scratch_dir.h"
#include "ui/bitmap.h"
#include "ui/windowcapture.h"

inline String ScreenPart(const RECT& area, const char16_t* name) {
  const String file = ProgramScratchFile(name);
  EXPECT_TRUE(CaptureScreenImage(area, file));
  return file;
}

// The part r of a window image (colours only).
inline String ImagePart(TBitmap& image, const TRect& r, const char16_t* name) {
  TBitmap part;
  part.SetPixelFormat(pf24bit);
  part.SetSize(r.Right - r.Left, r.Bottom - r.Top);
  ::BitBlt(part.Canvas()->Handle(), 0, 0, r.Right - r.Left, r.Bottom - r.Top,
           image.Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
  const String file = ProgramScratchFile(name);
  part.SaveToFile(file);
  return file;
}

// The bare desktop in an area of the given size: the screen's top right corner, where no test
// form lies.
inline String BareScreenPart(std::int32_t width, std::int32_t height, const char16_t* name) {
  const std::int32_t right = ::GetSystemMetrics(SM_CXSCREEN);
  return ScreenPart({right - width, 0, right, height}, name);
}
