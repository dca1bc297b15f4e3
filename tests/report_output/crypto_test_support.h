// Hex text <-> bytes for the hash and cipher tests, and a fixture that runs a test with and
// without the processor's cryptographic instructions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/ustring.h"
#include "report_output/crypto_cpu.h"

inline std::string ToHex(const Byte* data, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += kHex[data[i] >> 4];
    hex += kHex[data[i] & 15];
  }
  return hex;
}

inline std::string ToHex(const Bytes& data) { return ToHex(data.data(), data.size()); }

inline Bytes FromHex(std::string_view hex) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(Byte(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
  return bytes;
}

inline Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The parameter says whether the processor's instructions may be used; where it has none, both
// runs test the portable code.
class CryptoCpuPaths : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { TCryptoCpu::Allowed = GetParam(); }
  void TearDown() override { TCryptoCpu::Allowed = true; }
};

inline std::string CpuPathName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "Cpu" : "Portable";
}
