// A file written beside its target and moved over it once complete.
#include "base/file_replacement.h"

#include <utility>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/files_os.h"

namespace {

[[noreturn]] void RaiseCannotCreate(const String& fileName, TSystemError error) {
  throw EFCreateError(CannotCreateFileText(fileName, SystemErrorText(error)));
}

}  // namespace

String CannotCreateFileText(const String& fileName, const String& reason) {
  return u"Cannot create file \"" + fileName + u"\". " + reason;
}

TFileReplacementCalls& FileReplacementCalls() {
  static TFileReplacementCalls calls{WriteFileBytes, ReplaceFileWith};
  return calls;
}

// The new file, open on a handle of its own: for writing, then for reading. A write that falls
// short is an error of the target's: the temporary name means nothing to the user.
class TReplacementStream : public THandleStream {
 public:
  TReplacementStream(std::intptr_t handle, const String& target)
      : THandleStream(handle), FTarget(target) {}
  ~TReplacementStream() override { CloseFileHandle(FHandle); }
  TReplacementStream(const TReplacementStream&) = delete;
  TReplacementStream& operator=(const TReplacementStream&) = delete;

  std::int64_t Write(const void* buffer, std::int64_t count) override {
    const auto* bytes = static_cast<const char*>(buffer);
    std::int64_t written = 0;
    // A short write says nothing; the next one, with no room left, fails with the reason. Only a
    // call that failed has one: the last error of the thread may be any earlier call's.
    while (written < count) {
      std::int64_t n = 0;
      const TSystemError error =
          FileReplacementCalls().Write(FHandle, bytes + written, count - written, n);
      if (error != 0 || n <= 0) {
        throw EWriteError(u"Cannot write \"" + FTarget + u"\": " +
                          (error != 0 ? SystemErrorText(error) : String(u"Stream write error")));
      }
      written += n;
    }
    return written;
  }

 private:
  String FTarget;
};

TFileReplacement::TFileReplacement(const String& fileName)
    : FFileName(fileName), FTarget(ExpandFileName(fileName)) {
  // Beside the target, so that the final move stays on one volume and cannot be half done.
  std::intptr_t handle;
  if (const TSystemError error =
          CreateTempFile(ExtractFilePath(FTarget), u"tmp", FTemporary, handle)) {
    RaiseCannotCreate(FFileName, error);
  }
  FStream = std::make_unique<TReplacementStream>(handle, FFileName);
}

TFileReplacement::~TFileReplacement() {
  FStream.reset();
  if (!FTemporary.empty()) DeleteFile(FTemporary);
}

TStream& TFileReplacement::Stream() { return *FStream; }

void TFileReplacement::FinishWriting() {
  if (FStream) {
    const TSystemError error = FinishWrittenFile(FStream->Handle(), FTarget);
    FStream.reset();
    if (error != 0) RaiseCannotCreate(FFileName, error);
    FWritten = true;
  }
  // Once a move has failed the file is closed, and nothing vouches for its flush any more.
  if (!FWritten) throw EInvalidOperation(u"\"" + FFileName + u"\" is no longer being written");
}

std::unique_ptr<TStream> TFileReplacement::OpenForReading() {
  FinishWriting();
  std::intptr_t handle;
  if (const TSystemError error = OpenFileForReading(FTemporary, handle)) {
    RaiseCannotCreate(FFileName, error);
  }
  return std::make_unique<TReplacementStream>(handle, FFileName);
}

void TFileReplacement::Commit() {
  FinishWriting();
  FWritten = false;
  if (const TSystemError error = FileReplacementCalls().Move(FTarget, FTemporary)) {
    RaiseCannotCreate(FFileName, error);
  }
  FTemporary.clear();
}

String TFileReplacement::Release() {
  FStream.reset();
  FWritten = false;
  return std::exchange(FTemporary, String());
}
