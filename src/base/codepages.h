// Text in byte encodings: conversion between String and ANSI code pages, and TEncoding (ANSI,
// UTF-8, UTF-16 little- and big-endian) with the byte-order-mark rules used to load text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(EEncodingError, Exception);

using BytesView = std::basic_string_view<Byte>;

// Code pages by their Windows numbers; cpSystemAnsi stands for the system's ANSI code page.
constexpr std::uint32_t cpSystemAnsi = 0;
constexpr std::uint32_t cpUtf8 = 65001;

// GetACP() on win; 1252 on host.
std::uint32_t SystemAnsiCodePage();

// Bytes in a code page to text and back. Characters the code page lacks become '?'.
// A code page this system cannot convert raises EEncodingError "Invalid code page" (on host:
// 1250, 1251, 1252, 1256, 28591 and UTF-8 are known).
String AnsiToString(std::string_view bytes, std::uint32_t codePage = cpSystemAnsi);
std::string StringToAnsi(StringView text, std::uint32_t codePage = cpSystemAnsi);

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(BytesView bytes);

class TEncoding {
 public:
  virtual ~TEncoding() = default;

  virtual Bytes GetBytes(StringView text) const = 0;
  virtual String GetString(BytesView bytes) const = 0;
  // The byte-order mark written before text in this encoding (empty for ANSI).
  virtual Bytes GetPreamble() const = 0;
  virtual std::uint32_t CodePage() const = 0;

  // Shared instances, never freed.
  static const TEncoding* ANSI();
  static const TEncoding* UTF8();
  static const TEncoding* Unicode();  // UTF-16 little-endian
  static const TEncoding* BigEndianUnicode();
  static const TEncoding* Default() { return ANSI(); }

  // Decides how to decode a text file's bytes and returns the length of the byte-order mark to
  // skip. A given `encoding` is kept (its own mark is skipped when present). Without one, a
  // UTF-8, UTF-16LE or UTF-16BE mark decides; without a mark the bytes are UTF-8 when they are
  // valid UTF-8 and ANSI otherwise.
  static size_t GetBufferEncoding(BytesView buffer, const TEncoding*& encoding);
};
