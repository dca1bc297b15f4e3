// Compression: the zlib stream wrapper, whole-buffer inflate, gzip members, stream checksums.
#include "report/frxZLib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

#include "report/frxGZip.h"
#include "report/frxUtils.h"
#include "report/report_fixtures.h"
#include "test_util.h"

namespace {

// Deterministic pseudo-random bytes from the classic C-library linear congruential step, seeded
// with 7. Each byte takes bits 16 to 23 of the state, because the low bits of such a generator
// repeat quickly. Deflate finds almost nothing to shrink in the result.
Bytes Noise(size_t size) {
  Bytes out(size, 0);
  std::uint32_t seed = 7;
  for (Byte& b : out) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<Byte>(seed >> 16);
  }
  return out;
}

// Inflates with zlib itself, independently of the code under test. The buffer holds one byte more
// than `size`, so a stream that decodes to too much never comes back exactly `size` long. The
// result is trimmed to the length zlib reports.
Bytes Uncompress(const Bytes& zlibStream, size_t size) {
  Bytes out(size + 1, 0);
  uLongf outSize = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &outSize, zlibStream.data(), static_cast<uLong>(zlibStream.size())), Z_OK);
  out.resize(outSize);
  return out;
}

}  // namespace

TEST(ZCompression, EachLevelWritesAZLibStreamWithItsHeader) {
  // Incompressible input at level 0 and 1 fills several 64 KiB output blocks.
  const Bytes data = Noise(200000);
  // zlib's header level field puts levels 0 and 1 in the same fastest class, so both expect 0x78
  // 0x01.
  struct Case {
    TZCompressionLevel level;
    Byte header[2];
  } cases[] = {{zcNone, {0x78, 0x01}}, {zcFastest, {0x78, 0x01}}, {zcDefault, {0x78, 0x9C}}, {zcMax, {0x78, 0xDA}}};
  for (const Case& c : cases) {
    TBytesStream source(data);
    // The destination already holds two bytes and stands at its end, so the compressed stream must
    // begin at position 2 rather than overwrite them.
    TBytesStream dest(Bytes{'%', 'P'});
    dest.Seek(0, soEnd);
    int blocks = 0;
    {
      TZCompressionStream z(dest, c.level);
      z.OnProgress = [&blocks](TCustomZStream&) { ++blocks; };
      z.CopyFrom(source, 0);
      // A current-position seek reports the count of uncompressed bytes taken in, not the count of
      // bytes written.
      EXPECT_EQ(z.Seek(0, soCurrent), 200000);
      z.Finish();
    }
    const Bytes out = dest.GetBytes();
    ASSERT_GT(out.size(), 4u);
    EXPECT_EQ(out.substr(0, 2), (Bytes{'%', 'P'}));  // written at the destination's position
    EXPECT_EQ(out[2], c.header[0]) << c.level;
    EXPECT_EQ(out[3], c.header[1]) << c.level;
    EXPECT_EQ(Uncompress(out.substr(2), data.size()), data) << c.level;
    // Even at the default level, 200000 barely compressible bytes exceed three 64 KiB blocks
    // (196608 bytes).
    if (c.level != zcMax) {
      EXPECT_GE(blocks, 3) << c.level;
    }
  }
}

// The source stands at 100, yet the round trip must return every byte, so DeflateStream reads from
// the source's start.
TEST(ZCompression, DeflateStreamCompressesTheWholeSourceFromItsStart) {
  const Bytes data = ReadReportFixture("payload.bin");
  TBytesStream source(data);
  source.Seek(100, soBeginning);
  TMemoryStream dest;
  DeflateStream(source, dest, zcFastest);
  Bytes packed(static_cast<size_t>(dest.Size()), 0);
  dest.SetPosition(0);
  dest.ReadBuffer(packed.data(), dest.Size());
  EXPECT_EQ(Uncompress(packed, data.size()), data);
  EXPECT_LT(packed.size(), data.size());
}

// The compression stream only accepts writes: reading and absolute seeking raise
// EZCompressionError. Ten thousand zeros pack into very little, which lifts the rate above 90.
TEST(ZCompression, ReadingSeekingAndRatesAreGuarded) {
  TMemoryStream dest;
  TZCompressionStream z(dest, zcDefault);
  EXPECT_EQ(z.CompressionRate(), 0);
  char buffer[4];
  EXPECT_EQ(MessageOf<EZCompressionError>([&] { z.Read(buffer, 4); }), u"Invalid ZStream operation!");
  EXPECT_EQ(MessageOf<EZCompressionError>([&] { z.Seek(0, soBeginning); }), u"Invalid ZStream operation!");
  const Bytes zeros(10000, 0);
  z.WriteBuffer(zeros.data(), 10000);
  z.Finish();
  EXPECT_GT(z.CompressionRate(), 90);
}

// Fixtures packed at levels 0, 1, default and 9 all inflate to the same payload, with or without
// 10 as the third argument.
TEST(ZCompression, InflateBufferReadsZLibStreamsOfEveryLevel) {
  const Bytes data = ReadReportFixture("payload.bin");
  for (const char* name : {"payload.level0.zz", "payload.level1.zz", "payload.leveldefault.zz", "payload.level9.zz"}) {
    const Bytes packed = ReadReportFixture(name);
    EXPECT_EQ(InflateBuffer(packed.data(), packed.size()), data) << name;
    EXPECT_EQ(InflateBuffer(packed.data(), packed.size(), 10), data) << name;
  }
  const Bytes packed = ReadReportFixture("payload.level9.zz");
  // Without its last 20 bytes the stream never ends, which zlib reports as a buffer error. A
  // damaged trailer fails the check as a data error.
  EXPECT_EQ(MessageOf<EZDecompressionError>([&] { InflateBuffer(packed.data(), packed.size() - 20); }), u"buffer error");
  Bytes corrupt = packed;
  corrupt[packed.size() - 2] ^= 0xFF;  // the Adler-32 trailer
  EXPECT_EQ(MessageOf<EZDecompressionError>([&] { InflateBuffer(corrupt.data(), corrupt.size()); }), u"data error");
  // A header asking for a preset dictionary, with and without the dictionary's id.
  for (const Bytes& header : {Bytes{0x78, 0x20}, Bytes{0x78, 0x20, 0, 0, 0, 1, 0x03, 0x00}})
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { InflateBuffer(header.data(), header.size()); }),
              header.size() == 2 ? u"buffer error" : u"need dictionary");
}

// The fourth argument caps the output. A cap of exactly the payload's size succeeds whatever the
// third argument is, and one byte less raises a buffer error. The gzip path keeps the same cap and
// leaves the destination empty when it is hit.
TEST(ZCompression, InflateBufferStopsAtTheCallersLimit) {
  const Bytes data = ReadReportFixture("payload.bin");
  const Bytes packed = ReadReportFixture("payload.level9.zz");
  EXPECT_EQ(InflateBuffer(packed.data(), packed.size(), 0, data.size()), data);
  EXPECT_EQ(InflateBuffer(packed.data(), packed.size(), data.size() + 100, data.size()), data);
  EXPECT_EQ(MessageOf<EZDecompressionError>([&] { InflateBuffer(packed.data(), packed.size(), 0, data.size() - 1); }),
            u"buffer error");
  const Bytes member = ReadReportFixture("payload.gz");
  TBytesStream source(member);
  TMemoryStream dest;
  std::string name;
  EXPECT_EQ(MessageOf<EZDecompressionError>([&] { GZipDecompressStream(source, dest, name, data.size() - 1); }),
            u"buffer error");
  EXPECT_EQ(dest.Size(), 0);
}

// Reading starts at the source's position, past the two leading bytes. Writing appends after '>'.
// The caller's stale name is replaced by the one stored in the member.
TEST(GZip, MemberInflatesExactlyWithItsName) {
  const Bytes member = ReadReportFixture("payload.gz");
  TBytesStream source(Bytes{'x', 'y'} + member);
  source.SetPosition(2);
  TBytesStream dest(Bytes{'>'});
  dest.Seek(0, soEnd);
  std::string fileName = "stale";
  GZipDecompressStream(source, dest, fileName);
  EXPECT_EQ(fileName, "1");
  EXPECT_EQ(dest.GetBytes(), Bytes{'>'} + ReadReportFixture("payload.bin"));
}

TEST(GZip, DamagedOrForeignInputRaisesTheDecompressionError) {
  const Bytes member = ReadReportFixture("payload.gz");
  // Each case is the valid member with one change: `flipped` toggles the low bit of one byte, and
  // `flagged` replaces the flag byte at index 3. Every flag case keeps 0x08, the name flag the
  // member really uses, and adds one more flag.
  auto flipped = [&member](size_t at) {
    Bytes b = member;
    b[at] ^= 0x01;
    return b;
  };
  auto flagged = [&member](Byte flags) {
    Bytes b = member;
    b[3] = flags;
    return b;
  };
  struct Case {
    const char* what;
    Bytes input;
    String message;
  } cases[] = {
      {"checksum in the header", flipped(5), u"data error"},
      {"compressed data", flipped(member.size() / 2), u"data error"},
      {"CRC-32 of the trailer", flipped(member.size() - 7), u"data error"},
      {"size of the trailer", flipped(member.size() - 2), u"data error"},
      {"signature", flipped(1), u"data error"},
      {"method", flipped(2), u"data error"},
      {"extra field flag", flagged(0x08 | 0x04), u"data error"},
      {"comment flag", flagged(0x08 | 0x10), u"data error"},
      {"header CRC flag", flagged(0x08 | 0x02), u"data error"},
      {"reserved flag", flagged(0x08 | 0x80), u"data error"},
      {"short input", member.substr(0, 17), u"buffer error"},
      {"empty input", Bytes(), u"buffer error"},
      {"name without end", member.substr(0, 11) + Bytes(8, 'n'), u"buffer error"},
      {"plain zlib stream", ReadReportFixture("payload.level9.zz"), u"data error"},
  };
  // Whatever the failure, nothing partial reaches the destination.
  for (const Case& c : cases) {
    TBytesStream source(c.input);
    TMemoryStream dest;
    std::string name;
    EXPECT_EQ(MessageOf<EZDecompressionError>([&] { GZipDecompressStream(source, dest, name); }), c.message)
        << c.what;
    EXPECT_EQ(dest.Size(), 0) << c.what;
  }
}

// The checksum covers the whole stream from its start and is printed as eight uppercase hex digits
// to match the text fixture. An empty stream gives 0, the CRC-32 of no bytes.
TEST(StreamChecksums, CRC32MatchesZLibAndKeepsThePosition) {
  const Bytes data = ReadReportFixture("payload.bin");
  const Bytes expected = ReadReportFixture("payload.crc32");
  TBytesStream stream(data);
  stream.SetPosition(1234);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", StreamCRC32(stream));
  EXPECT_EQ(std::string(hex), std::string(expected.begin(), expected.begin() + 8));
  EXPECT_EQ(stream.Position(), 1234);
  TMemoryStream empty;
  EXPECT_EQ(StreamCRC32(empty), 0u);
  EXPECT_EQ(StreamToHexText(empty), u"");
}

// StreamToHexText also starts at offset 0. HexTextToStream accepts either case and writes over the
// target's first bytes despite its position. It stops at the first pair that is not hex, losing
// "12" after "zz", and drops an odd final digit.
TEST(StreamHex, RoundTripsAndStopsAtTheFirstBadPair) {
  TBytesStream stream(Bytes{0x00, 0x7F, 0xA5, 0xFF});
  stream.SetPosition(3);
  EXPECT_EQ(StreamToHexText(stream), u"007FA5FF");
  TBytesStream target(Bytes{9, 9, 9, 9, 9});
  target.SetPosition(4);
  HexTextToStream(u"0aFfzz12", target);
  EXPECT_EQ(target.GetBytes(), (Bytes{0x0A, 0xFF, 9, 9, 9}));
  TMemoryStream odd;
  HexTextToStream(u"123", odd);
  EXPECT_EQ(odd.Size(), 1);
}
