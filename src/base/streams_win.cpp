// File streams over Win32 handles (CreateFileW with share modes) and streams over module resources.
#include <algorithm>

#include "base/streams.h"
#include "base/win_text.h"

namespace {

// THandle is an intptr_t, so a HANDLE stored in it converts back unchanged.
HANDLE Win32Handle(THandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// Reads go in pieces of at most 1 << 30 bytes each, so a 3 GiB request takes three ReadFile calls.
// A failing call, or one that reads nothing (end of file), stops the loop and returns what was
// read so far.
std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
  auto* out = static_cast<char*>(buffer);
  std::int64_t total = 0;
  // ReadFile takes 32-bit counts; larger requests go in pieces.
  while (total < count) {
    DWORD piece = static_cast<DWORD>(std::min<std::int64_t>(count - total, 1 << 30));
    DWORD done = 0;
    if (!ReadFile(Win32Handle(FHandle), out + total, piece, &done, nullptr) || done == 0) break;
    total += done;
  }
  return total;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // The table is indexed by TSeekOrigin, so its order must match soBeginning, soCurrent, soEnd. A
  // failed seek returns -1, which Position and Size then pass on.
  static constexpr DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(Win32Handle(FHandle), distance, &result, kMethod[origin])) return -1;
  return result.QuadPart;
}

// SetEndOfFile cuts or extends the file at the file pointer, so the pointer is moved to newSize
// first. It is then restored, clamped to the new size: position 100 with newSize 40 ends at 40.
void THandleStream::SetSize(std::int64_t newSize) {
  std::int64_t position = Position();
  SetPosition(newSize);
  if (!SetEndOfFile(Win32Handle(FHandle))) throw EWriteError(u"Stream write error");
  SetPosition(position > newSize ? newSize : position);
}

TFileStream::TFileStream(const String& fileName, std::uint16_t mode)
    : THandleStream(reinterpret_cast<THandle>(INVALID_HANDLE_VALUE)), FFileName(fileName) {
  // Compatibility and exclusive both share nothing.
  static constexpr DWORD kShare[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE};
  // Bits 4 to 7 select the share mode. 0 and 1 share nothing, 2 (deny write) shares reading, 3
  // (deny read) shares writing, and 4 shares both; larger values share nothing.
  unsigned shareIndex = (mode & 0xF0) >> 4;
  DWORD share = shareIndex < 5 ? kShare[shareIndex] : 0;
  HANDLE handle;
  // fmCreate sets every bit of the high byte, so it is tested as a whole. CREATE_ALWAYS truncates
  // an existing file.
  if ((mode & fmCreate) == fmCreate) {
    handle = CreateFileW(Wide(fileName), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " +
                          SystemErrorMessage(GetLastError()));
    }
  } else {
    static constexpr DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    // Access value 3 matches no mode. CreateFileW is then not called, and the error reported is
    // ERROR_INVALID_PARAMETER.
    unsigned access = mode & 3;
    handle = access > 2 ? INVALID_HANDLE_VALUE
                        : CreateFileW(Wide(fileName), kAccess[access], share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = access > 2 ? ERROR_INVALID_PARAMETER : GetLastError();
      throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + SystemErrorMessage(error));
    }
  }
  // The handle is stored only after one of the branches has succeeded.
  FHandle = reinterpret_cast<THandle>(handle);
}

// Only a handle that was opened is closed.
TFileStream::~TFileStream() {
  if (Win32Handle(FHandle) != INVALID_HANDLE_VALUE) CloseHandle(Win32Handle(FHandle));
}

// Failure at any step (find, load or lock) leaves memory null and raises EResNotFound.
TResourceStream::TResourceStream(THandle instance, const String& resName, const String& resType) {
  auto module = reinterpret_cast<HMODULE>(instance);
  HRSRC info = FindResourceW(module, Wide(resName), Wide(resType));
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  void* memory = data ? LockResource(data) : nullptr;
  if (memory == nullptr) throw EResNotFound(u"Resource " + resName + u" not found");
  // Resource memory is mapped read-only for the life of the module; Write and SetSize refuse.
  SetPointer(static_cast<Byte*>(memory), SizeofResource(module, info));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError(u"Can't write to a read-only resource stream");
}

void TResourceStream::SetSize(std::int64_t) {
  throw EStreamError(u"Can't write to a read-only resource stream");
}
