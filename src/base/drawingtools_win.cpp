// The GDI side of fonts, pens and brushes: each makes its GDI object from its properties on
// first use and keeps it until a property changes.
#include <windows.h>

#include <algorithm>

#include "base/colors.h"
#include "base/drawingtools.h"
#include "base/win_text.h"

namespace {

class TGdiToolHandle final : public TToolHandle {
 public:
  explicit TGdiToolHandle(HGDIOBJ object) : FObject(object) {
    if (object == nullptr) throw EOutOfResources(u"Out of system resources");
  }
  ~TGdiToolHandle() override { ::DeleteObject(FObject); }
  TGdiToolHandle(const TGdiToolHandle&) = delete;
  TGdiToolHandle& operator=(const TGdiToolHandle&) = delete;

  HGDIOBJ Object() const { return FObject; }

 private:
  HGDIOBJ FObject;
};

// The GDI object a tool made, of the handle type the tool hands out.
template <class H>
H ObjectOf(const std::unique_ptr<TToolHandle>& slot) {
  return static_cast<H>(static_cast<const TGdiToolHandle&>(*slot).Object());
}

}  // namespace

HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpVariable ? VARIABLE_PITCH
                          : FPitch == fpFixed  ? FIXED_PITCH
                                               : DEFAULT_PITCH;
    size_t length = std::min<size_t>(FName.size(), LF_FACESIZE - 1);
    std::copy_n(Wide(FName), length, lf.lfFaceName);
    FHandle = std::make_unique<TGdiToolHandle>(::CreateFontIndirectW(&lf));
  }
  return ObjectOf<HFONT>(FHandle);
}

HPEN TPen::Handle() {
  if (!FHandle) {
    static constexpr UINT kStyles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                       PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    LOGPEN lp{};
    lp.lopnStyle = kStyles[FStyle];
    lp.lopnWidth.x = FWidth;
    lp.lopnColor = ColorToRGB(FColor);
    FHandle = std::make_unique<TGdiToolHandle>(::CreatePenIndirect(&lp));
  }
  return ObjectOf<HPEN>(FHandle);
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    LOGBRUSH lb{};
    lb.lbColor = ColorToRGB(FColor);
    switch (FStyle) {
      case bsSolid:
        lb.lbStyle = BS_SOLID;
        break;
      case bsClear:
        lb.lbStyle = BS_HOLLOW;
        break;
      default:
        static constexpr ULONG_PTR kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                                 HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
        lb.lbStyle = BS_HATCHED;
        lb.lbHatch = kHatches[FStyle - bsHorizontal];
        break;
    }
    FHandle = std::make_unique<TGdiToolHandle>(::CreateBrushIndirect(&lb));
  }
  return ObjectOf<HBRUSH>(FHandle);
}
