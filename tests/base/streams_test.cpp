// Streams: positions and seeks, exact transfers, copying, memory growth, files and their errors.
#include "base/streams.h"

#include <gtest/gtest.h>

#include "scratch_dir.h"

namespace {

// The text runs up to Size, so zero bytes inside the stream appear in the result.
String Text(TCustomMemoryStream& s) {
  return AsciiToString(
      std::string_view(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())));
}

// WriteBuffer writes the whole text at the current position.
void Put(TStream& s, std::string_view text) {
  s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

class StreamFiles : public ::testing::Test {
 protected:
  String Path(const char* name) const { return FDir / AsciiToString(name); }

  TScratchDir FDir;
};

}  // namespace

// From position 0: 3 from the start gives 3, +2 gives 5, -1 gives 4, 0 from the end gives 10, -4
// from the end gives 6, and 12 from the start moves past the end without growing the stream.
TEST(MemoryStream, SeeksFromEachOrigin) {
  TMemoryStream s;
  Put(s, "0123456789");
  struct Case {
    std::int64_t offset;
    TSeekOrigin origin;
    std::int64_t expected;
  } cases[] = {
      {3, soBeginning, 3}, {2, soCurrent, 5}, {-1, soCurrent, 4},
      {0, soEnd, 10},      {-4, soEnd, 6},    {12, soBeginning, 12},
  };
  s.SetPosition(0);
  for (const auto& c : cases) {
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << c.origin;
    EXPECT_EQ(s.Position(), c.expected);
  }
  EXPECT_EQ(s.Size(), 10);
}

// From position 1 only two of the three bytes remain: Read returns 2, but ReadBuffer, which needs
// all 3, raises.
TEST(MemoryStream, ReadingPastTheEndRaisesTheReadError) {
  TMemoryStream s;
  Put(s, "abc");
  s.SetPosition(1);
  char buffer[8] = {};
  EXPECT_EQ(s.Read(buffer, 8), 2);  // a plain Read just stops short
  EXPECT_EQ(s.Read(buffer, 8), 0);
  s.SetPosition(1);
  try {
    s.ReadBuffer(buffer, 3);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), u"Stream read error");
  }
  // A negative position reads nothing rather than reaching before the memory.
  s.SetPosition(-1);
  EXPECT_EQ(s.Read(buffer, 1), 0);
  EXPECT_THROW(s.ReadBuffer(buffer, 1), EReadError);
}

// Shrinking to 2 pulls the position back from 6 to 2; writing at 4 then fills bytes 2 and 3 with
// zeros.
TEST(MemoryStream, WritingPastTheEndZeroFillsTheGap) {
  TMemoryStream s;
  Put(s, "abcdef");
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  s.SetPosition(4);
  Put(s, "x");
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(Text(s), String(u"ab\0\0x", 5));  // the old "cd" must not come back
  // Growing with SetSize zero-fills the new bytes as well.
  s.SetSize(7);
  EXPECT_EQ(Text(s), String(u"ab\0\0x\0\0", 7));
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, GrowsAcrossManySmallWrites) {
  TMemoryStream s;
  for (int i = 0; i < 100000; ++i) Put(s, "xy");
  EXPECT_EQ(s.Size(), 200000);
  EXPECT_EQ(s.Memory()[199999], 'y');
}

// A count of 0 first rewinds the source, so everything is copied even though the source stood at
// 7.
TEST(StreamCopy, CopyFromCopiesACountOrTheWholeSource) {
  TMemoryStream source;
  Put(source, "0123456789");

  source.SetPosition(7);
  TMemoryStream whole;
  EXPECT_EQ(whole.CopyFrom(source, 0), 10);  // 0 = everything, from the start
  EXPECT_EQ(Text(whole), u"0123456789");

  source.SetPosition(2);
  TMemoryStream part;
  Put(part, ">");
  // A positive count copies from the source's current position: "234" from position 2, appended
  // after ">", leaving the source at 5.
  EXPECT_EQ(part.CopyFrom(source, 3), 3);
  EXPECT_EQ(Text(part), u">234");
  EXPECT_EQ(source.Position(), 5);

  TMemoryStream tooMuch;
  // Only 5 bytes remain after position 5, so a request for 6 raises.
  EXPECT_THROW(tooMuch.CopyFrom(source, 6), EReadError);
}

TEST(StreamCopy, CopiesMoreThanOneChunk) {
  TMemoryStream source;
  std::string big(200000, 'q');
  big[150000] = 'Z';
  Put(source, big);
  TMemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), 200000);
  EXPECT_EQ(target.Memory()[150000], 'Z');
}

TEST(StringAndBytesStreams, HoldTheirContent) {
  // In UTF-8, "Caf" takes 3 bytes, the accented e 2, the space 1 and the Arabic letter 2, making
  // 8.
  TStringStream text(u"Caf\u00E9 \u0628");
  EXPECT_EQ(text.Size(), 8);  // UTF-8
  EXPECT_EQ(text.Position(), 0);
  EXPECT_EQ(text.DataString(), u"Caf\u00E9 \u0628");
  text.Seek(0, soEnd);
  Put(text, "!");
  EXPECT_EQ(text.DataString(), u"Caf\u00E9 \u0628!");

  TBytesStream bytes(Bytes{1, 2, 3});
  Byte b = 0;
  bytes.ReadBuffer(&b, 1);
  EXPECT_EQ(b, 1);
  // Writing after reading one byte replaces the second byte in place.
  bytes.WriteBuffer("\x09", 1);
  EXPECT_EQ(bytes.GetBytes(), (Bytes{1, 9, 3}));
  EXPECT_EQ(TBytesStream().GetBytes(), Bytes()) << "nothing written: no memory either";
}

TEST_F(StreamFiles, WritesReopensAndTruncates) {
  String path = Path("data.bin");
  {
    TFileStream out(path, fmCreate);
    Put(out, "hello world");
    EXPECT_EQ(out.FileName(), path);
  }
  {
    TFileStream io(path, fmOpenReadWrite);
    EXPECT_EQ(io.Size(), 11);
    EXPECT_EQ(io.Seek(0, soEnd), 11);
    io.SetPosition(6);
    char word[5];
    io.ReadBuffer(word, 5);
    EXPECT_EQ(std::string(word, 5), "world");
    // Truncating to 5 pulls the position back from 11 to 5, so the "!" lands right after "hello".
    io.SetSize(5);
    EXPECT_EQ(io.Position(), 5);
    Put(io, "!");
  }
  TMemoryStream back;
  back.LoadFromFile(path);
  EXPECT_EQ(Text(back), u"hello!");
  char more;
  back.SetPosition(6);
  EXPECT_THROW(back.ReadBuffer(&more, 1), EReadError);

  back.SaveToFile(Path("copy.bin"));
  TFileStream copy(Path("copy.bin"), fmOpenRead);
  EXPECT_EQ(copy.Size(), 6);
}

// The message is the quoted file name, then a reason from the system with its final period
// removed.
TEST_F(StreamFiles, OpenAndCreateFailuresNameTheFileAndTheReason) {
  String missing = Path("missing.txt");
  try {
    TFileStream s(missing, fmOpenRead);
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    String prefix = u"Cannot open file \"" + missing + u"\". ";
    EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix) << e.what();
    EXPECT_GT(e.Message().size(), prefix.size()) << "no reason given";
    EXPECT_NE(e.Message().back(), u'.');
  }
  String noFolder = Path("no/such/folder/x.txt");
  try {
    TFileStream s(noFolder, fmCreate);
    FAIL() << "created a file in a missing folder";
  } catch (const EFCreateError& e) {
    String prefix = u"Cannot create file \"" + noFolder + u"\". ";
    EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix) << e.what();
  }
  TMemoryStream m;
  EXPECT_THROW(m.LoadFromFile(missing), EFOpenError);
  // Opening a folder as a file also fails with EFOpenError.
  EXPECT_THROW(TFileStream(FDir.Path(), fmOpenRead), EFOpenError);  // a folder
}
