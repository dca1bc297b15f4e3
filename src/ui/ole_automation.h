// Late-bound OLE Automation: creating an automation object by its programmatic identifier and
// getting, putting and calling its members by name with variant arguments. The spreadsheet
// export and the script engine's late-bound access both go through here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "base/exceptions.h"
#include "base/variant.h"

VELMORA_EXCEPTION(EOleError, Exception);
VELMORA_EXCEPTION(EOleSysError, EOleError);   // a failed system call, with its code
VELMORA_EXCEPTION(EOleException, EOleSysError);  // the server's own error, with its description

// The automation object registered under `progId` ("Excel.Application"), held in a variant of
// the Dispatch kind. Raises EOleSysError when no such class is registered or it cannot start.
Variant CreateOleObject(StringView progId);

// A system automation object as a variant of the Dispatch kind; the variant takes its own
// reference.
struct IDispatch;
Variant VarFromIDispatch(IDispatch* dispatch);

// Members by name, matched by the server (automation ignores letter case). Arguments go from
// left to right; an argument made with VarByRef is passed by reference and receives what the
// server writes into it.
Variant OleGet(const Variant& object, StringView name, std::span<Variant> args = {});
void OlePut(const Variant& object, StringView name, std::span<Variant> args, const Variant& value);
void OlePut(const Variant& object, StringView name, const Variant& value);
Variant OleCall(const Variant& object, StringView name, std::span<Variant> args = {});

// What a dispatch call gave back: the system's result code (negative on failure), the result
// value when one was asked for, and the server's exception information when the code is the
// exception code (DISP_E_EXCEPTION).
struct TOleInvokeResult {
  std::int32_t Code = 0;
  Variant Result;
  String Source;
  String Description;
  String HelpFile;
  std::int32_t ExceptionCode = 0;  // the server's own code for the exception, when it gives one

  bool Failed() const { return Code < 0; }
};

// The call itself, for callers that compose their own messages: `flags` are the dispatch flags
// (DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF); with a
// put flag the last of `args` is the value to store, passed as the named property-put argument.
// A failure is returned, not raised; a value that holds no automation object raises the
// variant conversion error.
TOleInvokeResult OleInvoke(const Variant& object, StringView name, std::uint16_t flags,
                           std::span<Variant> args, bool wantResult);
// The system's text for a result code; may be empty.
String OleSystemErrorText(std::int32_t code);

// Initializes COM for the calling thread for as long as it lives.
class TOleInitializer {
 public:
  TOleInitializer();
  ~TOleInitializer();
  TOleInitializer(const TOleInitializer&) = delete;
  TOleInitializer& operator=(const TOleInitializer&) = delete;

 private:
  bool FInitialized;
};
