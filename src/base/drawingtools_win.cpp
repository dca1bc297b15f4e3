// The GDI side of fonts, pens and brushes: each makes its GDI object from its properties on
// first use and keeps it until a property changes; fonts of one description share theirs.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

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
H ObjectOf(const std::shared_ptr<TToolHandle>& slot) {
  return static_cast<H>(static_cast<const TGdiToolHandle&>(*slot).Object());
}

// GDI fonts by description, shared by every font that asks for one. Drawing changes fonts for
// each object it draws, and making and realising a GDI font costs more than drawing its text, so
// a released font is kept until the pool fills; then the ones no font holds any more go.
class TFontPool {
 public:
  std::shared_ptr<TGdiToolHandle> Get(const LOGFONTW& lf) {
    std::lock_guard<std::mutex> guard(FLock);
    auto found = FFonts.find(TKey{lf});
    if (found != FFonts.end()) return found->second;
    if (FFonts.size() >= kKept) DropUnused();
    auto font = std::make_shared<TGdiToolHandle>(::CreateFontIndirectW(&lf));
    FFonts.emplace(TKey{lf}, font);
    return font;
  }

 private:
  static constexpr size_t kKept = 256;

  // The whole description, compared as bytes: fonts build it from zeros.
  struct TKey {
    LOGFONTW Font;
    bool operator==(const TKey& other) const {
      return std::memcmp(&Font, &other.Font, sizeof(Font)) == 0;
    }
  };
  // Eight bytes a step: a canvas asks for its font at each object it draws, and a step a byte
  // took longer than the rest of finding the font.
  struct THash {
    size_t operator()(const TKey& key) const {
      const auto* bytes = reinterpret_cast<const unsigned char*>(&key.Font);
      std::uint64_t hash = 14695981039346656037ull;
      size_t i = 0;
      for (; i + 8 <= sizeof(key.Font); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * 1099511628211ull;
      }
      for (; i < sizeof(key.Font); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
      return static_cast<size_t>(hash ^ (hash >> 29));
    }
  };

  // A font that only the pool holds is selected into no canvas: a canvas holds the font it
  // leaves selected.
  void DropUnused() {
    std::erase_if(FFonts, [](const auto& entry) { return entry.second.use_count() == 1; });
  }

  std::mutex FLock;
  std::unordered_map<TKey, std::shared_ptr<TGdiToolHandle>, THash> FFonts;
};

TFontPool& FontPool() {
  // Never destroyed: fonts of static lifetime may let go of theirs after it would be.
  static TFontPool* pool = new TFontPool;
  return *pool;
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
    FHandle = FontPool().Get(lf);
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
    FHandle = std::make_shared<TGdiToolHandle>(::CreatePenIndirect(&lp));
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
    FHandle = std::make_shared<TGdiToolHandle>(::CreateBrushIndirect(&lb));
  }
  return ObjectOf<HBRUSH>(FHandle);
}
