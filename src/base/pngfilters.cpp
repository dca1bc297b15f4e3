// The PNG row filters undone. The pixel size is a template constant, so that the channels of a
// pixel become independent chains; 3- and 4-byte pixels, the pictures of a user interface, take
// the whole pixel in one SSE2 register for Sub, Average and Paeth, whose every pixel waits for
// the one on its left.
#include "base/pngfilters.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The Paeth predictor of the PNG standard, ties going to the left, then to the one above.
inline unsigned Paeth(unsigned a, unsigned b, unsigned c) {
  const int pa = std::abs(static_cast<int>(b) - static_cast<int>(c));
  const int pb = std::abs(static_cast<int>(a) - static_cast<int>(c));
  const int pc = std::abs(static_cast<int>(a + b) - 2 * static_cast<int>(c));
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

#if defined(__SSE2__)

// A pixel's bytes in the low bytes of a register. A 3-byte pixel is read with the next pixel's
// first byte, whose lane no operation here lets reach the others, but for the row's last pixel:
// a narrower read would stall on its way to the register.
template <std::size_t Bpp>
__m128i LoadPixel(const Byte* p, bool last) {
  std::uint32_t v = 0;
  if (last)
    std::memcpy(&v, p, Bpp);
  else
    std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(static_cast<int>(v));
}

template <std::size_t Bpp>
void StorePixel(Byte* p, __m128i pixel) {
  const auto v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixel));
  std::memcpy(p, &v, Bpp);
}

__m128i Select(__m128i mask, __m128i whereSet, __m128i elsewhere) {
  return _mm_or_si128(_mm_and_si128(mask, whereSet), _mm_andnot_si128(mask, elsewhere));
}

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Filters 1, 3 and 4 a pixel at a time; false for the others.
template <std::size_t Bpp>
bool UnfilterPixels(Byte filter, Byte* row, const Byte* previous, std::size_t count) {
  const __m128i zero = _mm_setzero_si128();
  __m128i left = zero;
  switch (filter) {
    case 1:
      for (std::size_t i = 0; i < count; i += Bpp) {
        left = _mm_add_epi8(LoadPixel<Bpp>(row + i, i + 4 > count), left);
        StorePixel<Bpp>(row + i, left);
      }
      return true;
    case 3: {
      // The floor of the mean: the rounded-up mean less the lost low bit.
      const __m128i one = _mm_set1_epi8(1);
      for (std::size_t i = 0; i < count; i += Bpp) {
        const __m128i up = LoadPixel<Bpp>(previous + i, i + 4 > count);
        const __m128i mean =
            _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), one));
        left = _mm_add_epi8(LoadPixel<Bpp>(row + i, i + 4 > count), mean);
        StorePixel<Bpp>(row + i, left);
      }
      return true;
    }
    case 4: {
      // In 16-bit lanes: with p = a + b - c, |p - a| = |b - c|, |p - b| = |a - c| and
      // |p - c| = |(b - c) + (a - c)|.
      __m128i upLeft = zero;
      for (std::size_t i = 0; i < count; i += Bpp) {
        const __m128i up = _mm_unpacklo_epi8(LoadPixel<Bpp>(previous + i, i + 4 > count), zero);
        const __m128i toB = _mm_sub_epi16(up, upLeft), toA = _mm_sub_epi16(left, upLeft);
        const __m128i pa = Abs16(toB), pb = Abs16(toA), pc = Abs16(_mm_add_epi16(toB, toA));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i predictor = Select(notA, Select(_mm_cmpgt_epi16(pb, pc), upLeft, up), left);
        const __m128i pixel = _mm_add_epi8(LoadPixel<Bpp>(row + i, i + 4 > count),
                                           _mm_packus_epi16(predictor, predictor));
        StorePixel<Bpp>(row + i, pixel);
        left = _mm_unpacklo_epi8(pixel, zero);
        upLeft = up;
      }
      return true;
    }
    default:
      return false;
  }
}

#endif

// Up: every byte plus the one above, sixteen at a time.
void UnfilterUp(Byte* row, const Byte* previous, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) {
    const __m128i sum =
        _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
  }
#endif
  for (; i < count; ++i) row[i] = static_cast<Byte>(row[i] + previous[i]);
}

template <std::size_t Bpp>
void Unfilter(Byte filter, Byte* row, const Byte* previous, std::size_t count) {
  assert(count % Bpp == 0);
#if defined(__SSE2__)
  if constexpr (Bpp == 3 || Bpp == 4)
    if (UnfilterPixels<Bpp>(filter, row, previous, count)) return;
#endif
  const std::size_t head = std::min(Bpp, count);
  switch (filter) {
    case 1:
      for (std::size_t i = Bpp; i < count; i += Bpp)
        for (std::size_t k = 0; k < Bpp; ++k)
          row[i + k] = static_cast<Byte>(row[i + k] + row[i + k - Bpp]);
      break;
    case 2:
      UnfilterUp(row, previous, count);
      break;
    case 3:
      for (std::size_t i = 0; i < head; ++i)
        row[i] = static_cast<Byte>(row[i] + (previous[i] >> 1));
      for (std::size_t i = Bpp; i < count; i += Bpp)
        for (std::size_t k = 0; k < Bpp; ++k)
          row[i + k] = static_cast<Byte>(row[i + k] + ((row[i + k - Bpp] + previous[i + k]) >> 1));
      break;
    case 4:
      for (std::size_t i = 0; i < head; ++i) row[i] = static_cast<Byte>(row[i] + previous[i]);
      for (std::size_t i = Bpp; i < count; i += Bpp)
        for (std::size_t k = 0; k < Bpp; ++k)
          row[i + k] = static_cast<Byte>(
              row[i + k] + Paeth(row[i + k - Bpp], previous[i + k], previous[i + k - Bpp]));
      break;
    default:
      break;  // None, and unknown types
  }
}

}  // namespace

void UnfilterRow(Byte filter, Byte* row, const Byte* previous, std::size_t count,
                 int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: Unfilter<1>(filter, row, previous, count); break;
    case 2: Unfilter<2>(filter, row, previous, count); break;
    case 3: Unfilter<3>(filter, row, previous, count); break;
    case 4: Unfilter<4>(filter, row, previous, count); break;
    case 6: Unfilter<6>(filter, row, previous, count); break;
    default: Unfilter<8>(filter, row, previous, count); break;
  }
}
