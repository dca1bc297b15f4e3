// OS/2: versions 0 to 5 by their own layouts; later versions keep the version-5 fields and
// carry the rest as bytes.
#include "report_output/truetype_os2.h"

#include <type_traits>

namespace {

// The layout of `version` for a table of `length` bytes. Version 0 exists in the original
// 68-byte form, without the typographic and Windows metrics, and in the 78-byte form.
std::size_t LayoutSize(std::uint16_t version, std::size_t length) {
  switch (version) {
    case 0:
      return length >= 78 ? 78 : 68;
    case 1:
      return 86;
    case 2:
    case 3:
    case 4:
      return 96;
    default:
      return 100;
  }
}

// Calls `field` for each field of the layout in order, while it lies inside `size` bytes.
template <class F>
void VisitFields(OS2WindowsMetrics& m, std::size_t size, F&& field) {
  std::size_t at = 0;
  auto visit = [&](auto&... fields) {
    auto one = [&](auto& f) {
      if (at + sizeof(f) <= size) field(f);
      at += sizeof(f);
    };
    (one(fields), ...);
  };
  visit(m.Version, m.xAvgCharWidth, m.usWeightClass, m.usWidthClass, m.fsType, m.ySubscriptXSize,
        m.ySubscriptYSize, m.ySubscriptXOffset, m.ySubscriptYOffset, m.ySuperscriptXSize,
        m.ySuperscriptYSize, m.ySuperscriptXOffset, m.ySuperscriptYOffset, m.yStrikeoutSize,
        m.yStrikeoutPosition, m.sFamilyClass, m.panose, m.ulUnicodeRange1, m.ulUnicodeRange2,
        m.ulUnicodeRange3, m.ulUnicodeRange4, m.achVendID, m.fsSelection, m.usFirstCharIndex,
        m.usLastCharIndex, m.sTypoAscender, m.sTypoDescender, m.sTypoLineGap, m.usWinAscent,
        m.usWinDescent, m.ulCodePageRange1, m.ulCodePageRange2, m.sxHeight, m.sCapHeight,
        m.usDefaultChar, m.usBreakChar, m.usMaxContext, m.usLowerOpticalPointSize,
        m.usUpperOpticalPointSize);
}

}  // namespace

void OS2WindowsMetricsClass::Load(const TTrueTypeView& font) {
  const TTrueTypeView bytes = View(font);
  const std::uint16_t version = bytes.UInt16(0, "version");
  FLayoutSize = LayoutSize(version, bytes.Size());
  RequireLayout(FLayoutSize);
  win_metrix = {};
  const Byte* p = bytes.Data();
  VisitFields(win_metrix, FLayoutSize, [&](auto& f) {
    using T = std::remove_reference_t<decltype(f)>;
    if constexpr (std::is_array_v<T>) {
      for (auto& b : f) b = *p++;
    } else {
      f = T(sizeof(T) == 2 ? GetUInt16(p) : GetUInt32(p));
      p += sizeof(T);
    }
  });
  FTail.assign(bytes.Data() + FLayoutSize, bytes.Size() - FLayoutSize);
}

void OS2WindowsMetricsClass::Save(const TTrueTypeView&, Bytes& out) const {
  OS2WindowsMetrics fields = win_metrix;
  VisitFields(fields, FLayoutSize, [&](auto& f) {
    using T = std::remove_reference_t<decltype(f)>;
    if constexpr (std::is_array_v<T>) {
      out.append(f, sizeof(T));
    } else if constexpr (sizeof(T) == 2) {
      AppendUInt16(out, std::uint16_t(f));
    } else {
      AppendUInt32(out, std::uint32_t(f));
    }
  });
  out += FTail;
}
