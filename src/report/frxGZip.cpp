// Whole-stream compression: a zlib stream from a stream, and one gzip member unpacked.
#include "report/frxGZip.h"

#include <zlib.h>

namespace {

constexpr Byte kFlagText = 0x01;
constexpr Byte kFlagName = 0x08;
constexpr int kHeaderSize = 10;
constexpr int kTrailerSize = 8;

std::uint32_t LittleEndian32(const Byte* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

void DeflateStream(TStream& source, TStream& dest, TZCompressionLevel level) {
  TZCompressionStream compressor(dest, level);
  compressor.CopyFrom(source, 0);
  compressor.Finish();
}

void GZipDecompressStream(TStream& source, TStream& dest, std::string& fileName,
                          std::size_t maxSize) {
  fileName.clear();
  const std::int64_t available = source.Size() - source.Position();
  if (available < kHeaderSize + kTrailerSize) throw EZDecompressionError(u"buffer error");
  Bytes member(static_cast<size_t>(available), 0);
  source.ReadBuffer(member.data(), available);

  const Byte* header = member.data();
  if (header[0] != 0x1F || header[1] != 0x8B || header[2] != 8)
    throw EZDecompressionError(u"data error");
  // Only the stored name is understood; skipping other fields by guesswork would misread data.
  const Byte flags = header[3];
  if ((flags & ~(kFlagText | kFlagName)) != 0) throw EZDecompressionError(u"data error");
  const size_t dataEnd = member.size() - kTrailerSize;
  size_t pos = kHeaderSize;
  if (flags & kFlagName) {
    while (pos < dataEnd && member[pos] != 0) fileName.push_back(static_cast<char>(member[pos++]));
    if (pos == dataEnd) throw EZDecompressionError(u"buffer error");
    ++pos;
  }

  // A zlib stream around the raw deflate data, its Adler-32 trailer taken from the header, so
  // that inflate checks the data as it goes.
  Bytes zlibStream{0x78, 0xDA};
  zlibStream.append(member, pos, dataEnd - pos);
  zlibStream.append(header + 4, 4);
  const Bytes data = InflateBuffer(zlibStream.data(), zlibStream.size(), 0, maxSize);

  const Byte* trailer = member.data() + dataEnd;
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32_z(0, data.data(), data.size()));
  if (LittleEndian32(trailer) != crc || LittleEndian32(trailer + 4) != static_cast<std::uint32_t>(data.size()))
    throw EZDecompressionError(u"data error");
  dest.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
}
