// Throughput of the hashes and ciphers of the report output layer over a 64 MiB buffer, in
// MB/s (10^6 bytes per second) so that the figures compare with `openssl speed`.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "report_output/crypto_aes.h"
#include "report_output/crypto_cpu.h"
#include "report_output/crypto_hash.h"
#include "report_output/md5.h"
#include "report_output/rc4.h"

namespace {

constexpr std::size_t kSize = std::size_t(64) << 20;

// Best of three runs, to keep a stray interruption out of the figure.
void Measure(const char* name, const std::function<void()>& run) {
  double best = 0;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const double rate = double(kSize) / seconds.count() / 1e6;
    if (rate > best) best = rate;
  }
  std::printf("%-26s %9.1f MB/s\n", name, best);
}

}  // namespace

int main() {
  Bytes data(kSize, 0);
  for (std::size_t i = 0; i < kSize; ++i) data[i] = Byte(i * 131 + 7);
  Bytes out(kSize, 0);
  Byte digest[64];
  Byte sink = 0;  // printed at the end, so that no result can be optimized away

  Measure("MD5 (TfrxMD5)", [&] {
    MD5OfBuffer(data.data(), kSize, digest);
    sink ^= digest[0];
  });
  for (bool cpu : {true, false}) {
    // Objects made while this is off use the portable code even where the processor could help.
    TCryptoCpu::Allowed = cpu;
    const std::string suffix = cpu ? "" : " portable";
    // Only SHA-1 has a second implementation.
    const std::vector<const char16_t*> hashes =
        cpu ? std::vector<const char16_t*>{u"MD5", u"SHA1", u"Whirlpool", u"Jenkins"}
            : std::vector<const char16_t*>{u"SHA1"};
    for (const char16_t* name : hashes) {
      Measure(("TCrypto " + StringToUtf8(name) + suffix).c_str(), [&] {
        std::unique_ptr<TCryptoHash> hash = TCryptoHash::Create(name);
        hash->Push(data.data(), kSize);
        hash->GetDigest(digest, hash->DigestSize());
        sink ^= digest[0];
      });
    }
    for (std::size_t keyBytes : {16, 32}) {
      const TCryptoAES aes(Bytes(keyBytes, 0x5A));
      const std::string name = "AES-" + std::to_string(keyBytes * 8) + suffix;
      Measure((name + " encrypt").c_str(), [&] {
        for (std::size_t at = 0; at < kSize; at += 16)
          aes.Encrypt(out.data() + at, data.data() + at);
        sink ^= out[kSize - 1];
      });
      Measure((name + " decrypt").c_str(), [&] {
        for (std::size_t at = 0; at < kSize; at += 16)
          aes.Decrypt(out.data() + at, data.data() + at);
        sink ^= out[kSize - 1];
      });
    }
  }
  Measure("RC4", [&] {
    TfrxRC4 rc4;
    rc4.Start(data.data(), 16);
    rc4.Crypt(data.data(), out.data(), kSize);
    sink ^= out[kSize - 1];
  });
  std::printf("(check byte %02x)\n", sink);
  return 0;
}
