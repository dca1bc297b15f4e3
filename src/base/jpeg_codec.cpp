// The libjpeg edge. This file includes no Windows header: the library's own `boolean` type
// would clash with the one the Windows headers declare.
#include "base/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "base/numbers.h"

namespace {

// Virtual arrays (progressive and multi-scan pictures) may use this much; a damaged header that
// claims a huge picture then fails instead of allocating gigabytes.
constexpr long kMaxLibraryMemory = 256L << 20;

struct TErrorManager {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char Text[JMSG_LENGTH_MAX];
  int Code;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
  err->Code = cinfo->err->msg_code;
  (*cinfo->err->format_message)(cinfo, err->Text);
  std::longjmp(err->Jump, 1);
}

// Level -1 is a warning about damaged data (a truncated file among them): the picture would come
// out partly grey, so it is an error here. Stray bytes between markers are harmless and common.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code != JWRN_EXTRANEOUS_DATA) ErrorExit(cinfo);
}

void SetUp(TErrorManager& err) {
  jpeg_std_error(&err.Pub);
  err.Pub.error_exit = ErrorExit;
  err.Pub.emit_message = EmitMessage;
}

[[noreturn]] void RaiseJpegError(const TErrorManager& err) {
  throw EJPEG(u"JPEG error #" + IntToStr(err.Code) + u": " + AsciiToString(err.Text));
}

// What a session changes after setjmp lives on the heap: automatic variables changed between
// setjmp and longjmp have no defined value afterwards.
struct TDecodeState {
  TJpegPixels Pixels;
  std::vector<Byte> Scan;
};

struct TEncodeState {
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  ~TEncodeState() { std::free(Buffer); }
};

void StoreRow(TDecodeState& state, const j_decompress_ptr cinfo) {
  TJpegPixels& p = state.Pixels;
  std::size_t offset = p.Rows.size();
  p.Rows.resize(offset + static_cast<std::size_t>(p.Stride));
  Byte* row = p.Rows.data() + offset;
  const Byte* in = state.Scan.data();
  if (cinfo->out_color_space == JCS_CMYK) {
    // Adobe's inverted CMYK, the form such files practically always have.
    for (int x = 0; x < p.Width; ++x, in += 4, row += 3) {
      int k = in[3];
      row[0] = static_cast<Byte>(in[2] * k / 255);
      row[1] = static_cast<Byte>(in[1] * k / 255);
      row[2] = static_cast<Byte>(in[0] * k / 255);
    }
  } else {
    std::copy(in, in + static_cast<std::ptrdiff_t>(p.Width) * p.BytesPerPixel, row);
  }
}

}  // namespace

TJpegPixels DecodeJpeg(const Bytes& data, bool indexed) {
  auto state = std::make_unique<TDecodeState>();
  jpeg_decompress_struct cinfo{};
  TErrorManager err{};
  SetUp(err);
  cinfo.err = &err.Pub;
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    RaiseJpegError(err);
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);

  TJpegPixels& p = state->Pixels;
  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk) {
    cinfo.out_color_space = JCS_CMYK;
  } else if (indexed && cinfo.num_components == 1) {
    cinfo.out_color_space = JCS_GRAYSCALE;
    p.BytesPerPixel = 1;
    for (int i = 0; i < 256; ++i) p.ColorMap.push_back({Byte(i), Byte(i), Byte(i)});
  } else if (indexed) {
    cinfo.out_color_space = JCS_RGB;
    cinfo.quantize_colors = TRUE;
    cinfo.desired_number_of_colors = 256;
    p.BytesPerPixel = 1;
  } else {
    cinfo.out_color_space = JCS_EXT_BGR;
  }
  jpeg_start_decompress(&cinfo);
  if (cinfo.quantize_colors) {
    for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
      p.ColorMap.push_back({cinfo.colormap[0][i], cinfo.colormap[1][i], cinfo.colormap[2][i]});
  }
  p.Width = static_cast<int>(cinfo.output_width);
  p.Height = static_cast<int>(cinfo.output_height);
  p.Stride = ((p.Width * p.BytesPerPixel + 3) / 4) * 4;
  state->Scan.resize(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = state->Scan.data();
    jpeg_read_scanlines(&cinfo, &row, 1);
    StoreRow(*state, &cinfo);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return std::move(state->Pixels);
}

Bytes EncodeJpeg(const Byte* firstRow, std::ptrdiff_t stride, int width, int height, int quality) {
  auto state = std::make_unique<TEncodeState>();
  jpeg_compress_struct cinfo{};
  TErrorManager err{};
  SetUp(err);
  cinfo.err = &err.Pub;
  if (setjmp(err.Jump)) {
    jpeg_destroy_compress(&cinfo);
    RaiseJpegError(err);
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &state->Buffer, &state->Size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW row = const_cast<Byte*>(firstRow + y * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return Bytes(state->Buffer, state->Size);
}
