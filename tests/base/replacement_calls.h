// Stands in for the system's calls of file replacements while it lives, and puts the system's
// back after: for what no disk gives on demand.
#pragma once

#include "base/file_replacement.h"

class TReplacementCallsStandIn {
 public:
  TReplacementCallsStandIn() : FSystem(FileReplacementCalls()) {}
  ~TReplacementCallsStandIn() { FileReplacementCalls() = FSystem; }
  TReplacementCallsStandIn(const TReplacementCallsStandIn&) = delete;
  TReplacementCallsStandIn& operator=(const TReplacementCallsStandIn&) = delete;

  // The system's calls, for a stand-in that makes them too.
  const TFileReplacementCalls& System() const { return FSystem; }
  TFileReplacementCalls& Calls() { return FileReplacementCalls(); }

 private:
  TFileReplacementCalls FSystem;
};
