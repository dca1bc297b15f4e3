// A file written under a temporary name beside the file it replaces and moved over it only once
// complete, so that an error or a stop part way leaves an earlier file of that name as it was
// and a new name with no file at all.
#pragma once

#include <memory>

#include "base/streams.h"
#include "base/ustring.h"

class TFileReplacement {
 public:
  // Creates the temporary file in the target's folder. Raises EFCreateError naming `fileName`
  // (as given) when it cannot, as for a folder that does not exist.
  explicit TFileReplacement(const String& fileName);
  // Deletes the temporary file unless it was moved into place or released.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Where the new contents go; valid until the file is moved, released or discarded.
  TStream& Stream() { return *FStream; }
  const String& FileName() const { return FFileName; }

  // Flushes the new file to the disk, with the access rights of the file it replaces, and moves
  // it over the target. False when a step fails: the new file then stays under its temporary
  // name, still owned.
  bool MoveIntoPlace();
  // MoveIntoPlace, raising EFCreateError naming the target when it fails; the temporary file is
  // deleted then.
  void Commit();
  // Closes the new file and hands it over: it stays under the returned name.
  String Release();

 private:
  // Closes and deletes the new file; the target is not touched.
  void Discard();

  String FFileName;
  String FTarget;     // FFileName expanded
  String FTemporary;  // empty once moved, discarded or released
  std::unique_ptr<TFileStream> FStream;
};
