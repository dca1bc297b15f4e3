// Inflate streams: reading, the source position after the data, forward seeks and the rewind.
#include "base/zstreams.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// compressBound gives the largest size zlib's compress can need, and compress then lowers size to
// the bytes it actually wrote; the resize trims the buffer to that length, so the result is
// exactly one complete zlib stream.
Bytes Compress(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size, 0);
  compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
  out.resize(size);
  return out;
}

Bytes Sample(std::size_t n) {
  Bytes data;
  // The i / 300 term shifts the seven-step pattern once every 300 bytes, so the data has no short
  // period; for i = 301 the value before the narrowing cast is 2107 + 1 = 2108.
  for (std::size_t i = 0; i < n; ++i) data.push_back(static_cast<Byte>(i * 7 + i / 300));
  return data;
}

}  // namespace

TEST(ZDecompressionStream, ReadsWhatThereIsAndLeavesTheSourceAfterTheData) {
  Bytes packed = Compress(Bytes{'a', 'b', 'c', 'd'});
  TBytesStream source(Bytes{'x', 'y'} + packed + Bytes{'t', 'a', 'i', 'l'});
  // The decompressor reads from the source's current position, here the first byte of the packed
  // data.
  source.SetPosition(2);
  TZDecompressionStream z(source);
  Byte buffer[10] = {};
  EXPECT_EQ(z.Read(buffer, 10), 4);
  EXPECT_EQ(Bytes(buffer, 4), (Bytes{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(z.Read(buffer, 10), 0);
  // The source stops right after the packed bytes, so the four tail bytes stay unread even though
  // both reads asked for more than there was.
  EXPECT_EQ(source.Position(), static_cast<std::int64_t>(2 + packed.size()));
}

TEST(ZDecompressionStream, ForwardSeeksRewindAndSize) {
  Bytes data = Sample(100000);
  TBytesStream source(Bytes(3, 'p') + Compress(data));
  source.SetPosition(3);
  TZDecompressionStream z(source);
  Byte buffer[16];
  z.ReadBuffer(buffer, 10);
  EXPECT_EQ(z.Position(), 10);
  // Forward seeks are served by decompressing and dropping bytes, which is why the next read
  // returns data[15].
  EXPECT_EQ(z.Seek(15, soBeginning), 15);  // discards 5 bytes
  z.ReadBuffer(buffer, 1);
  EXPECT_EQ(buffer[0], data[15]);
  EXPECT_THROW(z.Seek(16, soBeginning), EZDecompressionError);  // the current position
  EXPECT_THROW(z.Seek(-1, soCurrent), EZDecompressionError);
  EXPECT_THROW(z.Seek(5, soEnd), EZDecompressionError);
  try {
    z.Seek(3, soBeginning);
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(e.Message(), u"Invalid ZStream operation!");
  }
  // Size at any other position than 0 would need a backward seek.
  EXPECT_THROW(z.Size(), EZDecompressionError);
  // The rewind goes back to the start of the compressed data, not of the source.
  EXPECT_EQ(z.Seek(0, soBeginning), 0);
  // At position 0, Size returns the full decompressed length and the position stays 0, so the
  // whole data can still be read afterwards.
  EXPECT_EQ(z.Size(), 100000);
  EXPECT_EQ(z.Position(), 0);
  Bytes all(data.size(), 0);
  z.ReadBuffer(all.data(), static_cast<std::int64_t>(all.size()));
  EXPECT_EQ(all, data);
  // The stream only decompresses, so any Write raises the same error type.
  EXPECT_THROW(z.Write(buffer, 1), EZDecompressionError);
}

TEST(ZDecompressionStream, CorruptDataRaisesTheZlibMessage) {
  Bytes packed = Compress(Sample(5000));
  // Keeps the first two bytes and overwrites the ten after them, so decompression fails inside the
  // compressed data.
  for (std::size_t i = 2; i < 12; ++i) packed[i] = 0xFF;
  TBytesStream source(packed);
  TZDecompressionStream z(source);
  Bytes out(5000, 0);
  try {
    z.Read(out.data(), 5000);
    FAIL() << "no error";
  } catch (const EZDecompressionError& e) {
    // The message and code are zlib's own for this failure, and the error class sits under
    // EZLibError.
    EXPECT_EQ(e.Message(), u"data error");
    EXPECT_EQ(e.ErrorCode(), Z_DATA_ERROR);
    EXPECT_TRUE(e.InheritsFrom(u"EZLibError"));
  }
  // A stream that asks for a preset dictionary fails instead of asking forever.
  TBytesStream dictionary(Bytes{0x78, 0xBB, 0, 0, 0, 1, 0x03, 0});
  TZDecompressionStream z2(dictionary);
  EXPECT_THROW(z2.Read(out.data(), 10), EZDecompressionError);
}

TEST(LZ77Decoder, StopsAfterTheStreamEndWithoutAutomaticReset) {
  Bytes data = Sample(64);
  Bytes packed = Compress(data);
  // Built with a flush mode and with automatic reset off, so once the stream end is reached a
  // further Decode does nothing.
  TLZ77Decoder decoder(Z_PARTIAL_FLUSH, false);
  decoder.DecodeInit();
  Bytes out(100, 0);
  const Byte* source = packed.data();
  Byte* dest = out.data();
  // Decode advances source and dest in place; the difference dest - out.data() is the number of
  // bytes written.
  decoder.Decode(source, dest, static_cast<std::uint32_t>(packed.size()), 100);
  EXPECT_EQ(decoder.ZLibResult(), Z_STREAM_END);
  EXPECT_EQ(dest - out.data(), 64);
  EXPECT_EQ(Bytes(out.data(), 64), data);
  const Byte* again = packed.data();
  // With the decoder already at the stream end and no reset, this call leaves the source pointer
  // where it was.
  decoder.Decode(again, dest, static_cast<std::uint32_t>(packed.size()), 36);
  EXPECT_EQ(again, packed.data());  // nothing consumed
  EXPECT_EQ(decoder.ZLibResult(), Z_STREAM_END);
  decoder.DecodeEnd();
}
