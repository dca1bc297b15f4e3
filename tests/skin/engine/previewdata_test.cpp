// A skin editor's preview data taken without trusting the sender's size.
#include "skin/engine/previewdata.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A block of size bytes of 0x5A whose first four bytes, when it has them, become the header the
// tests accept. Blocks shorter than four keep only the filler.
std::vector<Byte> PreviewBlock(std::size_t size) {
  std::vector<Byte> block(size, 0x5A);
  if (size >= 4) {
    block[0] = 0x00;
    block[1] = 0xA4;
    block[2] = 0;
    block[3] = 0;
  }
  return block;
}

TEST(PreviewData, CopiesAtMostTheBufferAndZeroesTheRest) {
  // 0xEE marks bytes not yet written, so both copying and zeroing show up.
  std::vector<Byte> buffer(30645, 0xEE);
  const std::vector<Byte> big = PreviewBlock(40000);
  ASSERT_TRUE(TakePreviewData(7, big.data(), big.size(), buffer));
  // A 40000-byte block into a 30645-byte buffer: only the buffer's length is copied.
  EXPECT_EQ(std::vector<Byte>(big.begin(), big.begin() + 30645), buffer);

  const std::vector<Byte> small = PreviewBlock(100);
  // Reusing the buffer filled by the long block: the tail past 100 must be zeroed, not left over
  // from that copy.
  ASSERT_TRUE(TakePreviewData(7, small.data(), small.size(), buffer));
  EXPECT_EQ(std::vector<Byte>(buffer.begin(), buffer.begin() + 100), small);
  for (std::size_t i = 100; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << i;
}

TEST(PreviewData, OtherKindsSignaturesAndShortBlocksAreIgnored) {
  std::vector<Byte> buffer(64, 0xEE);
  const std::vector<Byte> block = PreviewBlock(64);
  // Kind 6 is refused; 7 is the kind these tests accept.
  EXPECT_FALSE(TakePreviewData(6, block.data(), block.size(), buffer));
  std::vector<Byte> wrong = block;
  wrong[1] = 0xA5;
  EXPECT_FALSE(TakePreviewData(7, wrong.data(), wrong.size(), buffer));
  // Three bytes could not hold the signature: reading four would pass the sender's data.
  EXPECT_FALSE(TakePreviewData(7, block.data(), 3, buffer));
  // A null block is refused like the others.
  EXPECT_FALSE(TakePreviewData(7, nullptr, 64, buffer));
  // After all these refusals the buffer must still hold only the 0xEE it started with.
  EXPECT_EQ(buffer, std::vector<Byte>(64, 0xEE)) << "nothing copied";
}

}  // namespace
