// A file written beside its target and moved over it once complete.
#include "base/file_replacement.h"

#include <utility>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/files_os.h"

namespace {

EFCreateError CannotCreate(const String& fileName) {
  return EFCreateError(u"Cannot create file \"" + fileName + u"\"");
}

}  // namespace

TFileReplacement::TFileReplacement(const String& fileName)
    : FFileName(fileName), FTarget(ExpandFileName(fileName)) {
  // Beside the target, so that the final move stays on one volume and cannot be half done. The
  // temporary name means nothing to the user: errors name the file asked for.
  try {
    FTemporary = CreateTempFileName(ExtractFilePath(FTarget), u"tmp");
  } catch (const EFCreateError&) {
    throw CannotCreate(FFileName);
  }
  try {
    FStream = std::make_unique<TFileStream>(FTemporary, fmOpenReadWrite | fmShareExclusive);
  } catch (const EFOpenError&) {
    DeleteFile(FTemporary);
    throw CannotCreate(FFileName);
  }
}

TFileReplacement::~TFileReplacement() { Discard(); }

bool TFileReplacement::MoveIntoPlace() {
  // Once a move has failed the file is closed, and nothing vouches for its flush any more.
  if (FTemporary.empty() || !FStream) return false;
  const bool written = FinishWrittenFile(FStream->Handle(), FTarget);
  FStream.reset();
  if (!written || !ReplaceFileWith(FTarget, FTemporary)) return false;
  FTemporary.clear();
  return true;
}

void TFileReplacement::Commit() {
  if (MoveIntoPlace()) return;
  Discard();
  throw CannotCreate(FFileName);
}

void TFileReplacement::Discard() {
  FStream.reset();
  if (!FTemporary.empty()) DeleteFile(std::exchange(FTemporary, String()));
}

String TFileReplacement::Release() {
  FStream.reset();
  return std::exchange(FTemporary, String());
}
