// Byte streams with 64-bit positions: the abstract TStream, memory-backed streams, file streams
// over an operating-system handle, string and byte streams, and (win only) resource streams.
#pragma once

#include <cstdint>
#include <vector>

#include "base/exceptions.h"
#include "base/typinfo.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(EResNotFound, Exception);

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// File open modes: one access mode combined (|) with one share mode; fmCreate creates or truncates.
constexpr std::uint16_t fmCreate = 0xFF00;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyRead = 0x0030;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
  VELMORA_CLASS(TStream, TObject)

 public:

  // Transfer up to `count` bytes and return how many moved (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Returns the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  // Transfer exactly `count` bytes or raise EReadError / EWriteError.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from the source's position; 0 (or less) copies the whole source from its
  // start. Returns the number of bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

  std::int64_t Position();
  void SetPosition(std::int64_t position);
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t newSize) = 0;
};

// A stream over a block of memory it does not manage itself; reads, seeks and saves.
class TCustomMemoryStream : public TStream {
  VELMORA_CLASS(TCustomMemoryStream, TStream)

 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return FSize; }

  const Byte* Memory() const { return FMemory; }
  Byte* Memory() { return FMemory; }
  void SaveToStream(TStream& stream);
  void SaveToFile(const String& fileName);

 protected:
  void SetPointer(Byte* memory, std::int64_t size);

  std::int64_t FPosition = 0;
  std::int64_t FSize = 0;

 private:
  Byte* FMemory = nullptr;
};

// A growable stream owning its memory. Writing past the end zero-fills any gap.
class TMemoryStream : public TCustomMemoryStream {
  VELMORA_CLASS(TMemoryStream, TCustomMemoryStream)

 public:
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t newSize) override;

  void Clear();
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const String& fileName);

 private:
  void Reserve(std::int64_t capacity);

  std::vector<Byte> FBuffer;
};

// A memory stream initialised from, and readable as, a byte string.
class TBytesStream : public TMemoryStream {
  VELMORA_CLASS(TBytesStream, TMemoryStream)

 public:
  explicit TBytesStream(const Bytes& bytes = {});
  Bytes GetBytes() const;
};

// A memory stream over text stored as UTF-8; DataString gives the text back.
class TStringStream : public TBytesStream {
  VELMORA_CLASS(TStringStream, TBytesStream)

 public:
  explicit TStringStream(const String& text = {});
  explicit TStringStream(const Bytes& bytes) : TBytesStream(bytes) {}
  String DataString() const;
};

// An operating-system file handle: HANDLE on win, a file descriptor on host.
using THandle = std::intptr_t;

// Reads and writes through a handle it does not own.
class THandleStream : public TStream {
  VELMORA_CLASS(THandleStream, TStream)

 public:
  explicit THandleStream(THandle handle) : FHandle(handle) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t newSize) override;

  THandle Handle() const { return FHandle; }

 protected:
  THandle FHandle;
};

// Opens or creates a file; raises EFOpenError / EFCreateError naming the file and the reason.
class TFileStream : public THandleStream {
  VELMORA_CLASS(TFileStream, THandleStream)

 public:
  TFileStream(const String& fileName, std::uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  const String& FileName() const { return FFileName; }

 private:
  String FFileName;
};

#ifdef _WIN32
// A read-only stream over a resource of a module. Names and types are strings; "#10" is the
// form for a numeric identifier (10 = raw data). A missing resource raises EResNotFound.
class TResourceStream : public TCustomMemoryStream {
  VELMORA_CLASS(TResourceStream, TCustomMemoryStream)

 public:
  TResourceStream(THandle instance, const String& resName, const String& resType);

  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t newSize) override;
};
#endif
