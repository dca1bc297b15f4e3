// File streams on POSIX: descriptors opened with open(2). Share modes have no POSIX equivalent and
// are not enforced here; the Windows build honours them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/files_os.h"
#include "base/streams.h"

namespace {

int Descriptor(THandle handle) { return static_cast<int>(handle); }

}  // namespace

std::int64_t THandleStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  ssize_t n = ::read(Descriptor(FHandle), buffer, static_cast<size_t>(count));
  return n < 0 ? 0 : n;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return ::lseek(Descriptor(FHandle), offset, kWhence[origin]);
}

void THandleStream::SetSize(std::int64_t newSize) {
  std::int64_t position = Position();
  if (::ftruncate(Descriptor(FHandle), newSize) != 0) {
    throw EWriteError(u"Stream write error");
  }
  if (position > newSize) SetPosition(newSize);
}

TFileStream::TFileStream(const String& fileName, std::uint16_t mode)
    : THandleStream(-1), FFileName(fileName) {
  std::string path = StringToUtf8(fileName);
  if ((mode & fmCreate) == fmCreate) {
    FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) {
      throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + SystemErrorText(LastSystemError()));
    }
    return;
  }
  static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
  int access = mode & 3;
  FHandle = access > 2 ? -1 : ::open(path.c_str(), kAccess[access] | O_CLOEXEC);
  int error = access > 2 ? EINVAL : errno;
  // open(2) succeeds on a directory for reading; as a stream it is no file.
  struct stat info;
  if (FHandle >= 0 && ::fstat(Descriptor(FHandle), &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(Descriptor(FHandle));
    FHandle = -1;
    error = EISDIR;
  }
  if (FHandle < 0) {
    throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + SystemErrorText(static_cast<TSystemError>(error)));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(Descriptor(FHandle));
}
