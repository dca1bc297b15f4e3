// Procedure bodies on frames of typed slots. A procedure whose locals (parameters, Result and
// variables) are all declared Integer, Extended or Boolean, and whose body is made of typed
// assignments and ifs alone, calling no script function but itself, keeps its locals as raw
// numbers in a frame of its own while it runs. A recursive call gets a new frame instead of
// saving and restoring the caller's variables, and its expressions read and write slots
// instead of variants. The variables are written back whenever anything else could read them:
// before any statement takes the general way and when the outermost call ends.
#pragma once

#include <memory>

class TfsProcVariable;

class TfsFrameBody {
 public:
  virtual ~TfsFrameBody() = default;
  // Runs the body of the procedure's current call, its locals read from their variables; false,
  // with nothing run, when one does not hold its type (or a host may look at variables as lines
  // run): then the general way runs it.
  virtual bool Run() = 0;
};

// The frame form of `proc`'s body, or nullptr when it cannot have one.
std::unique_ptr<TfsFrameBody> CompileFrameBody(TfsProcVariable* proc);
