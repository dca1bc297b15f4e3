// The AES block cipher: one 16-byte block at a time with a 128, 192 or 256-bit key, without
// chaining or padding.
#pragma once

#include <cstdint>

#include "base/exceptions.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(ECryptoAESException, Exception);
VELMORA_EXCEPTION(ECryptoAESInvalidKeyLength, ECryptoAESException);

class TCryptoAES {
 public:
  // Expands a key of 16, 24 or 32 bytes (10, 12 or 14 rounds); any other length raises
  // ECryptoAESInvalidKeyLength.
  explicit TCryptoAES(const Bytes& key);

  // One block of 16 bytes; `output` may be `input`.
  void Encrypt(void* output, const void* input) const;
  void Decrypt(void* output, const void* input) const;

 private:
  using TRoundKey = Byte[16];

  int FNr;
  bool FUseCpu;  // the processor's AES instructions in place of the round tables
  // FW: the expanded key, one 16-byte round key per round. FDW: the same keys for the equivalent
  // inverse cipher, in reverse order, the inner ones run through InvMixColumns.
  alignas(16) TRoundKey FW[15];
  alignas(16) TRoundKey FDW[15];
};
