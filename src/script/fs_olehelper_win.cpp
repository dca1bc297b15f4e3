// Late-bound calls through the system's automation interface.
#include "script/fs_olehelper.h"

#include "base/numbers.h"
#include "ui/ole_automation.h"
#include "ui/win32.h"

#include <oleauto.h>

Variant TfsOLEHelper::DispatchInvoke(std::vector<Variant>& args, TfsDispatchCall call) {
  // The count includes a write's value, so a property write can carry at most 63 arguments besides
  // it.
  if (args.size() > static_cast<size_t>(kMaxDispatchArgs))
    throw Exception(u"Too many values for the automation member " + FName + u": " +
                    IntToStr(static_cast<int>(args.size())) + u", at most " +
                    IntToStr(kMaxDispatchArgs));
  // Put and PutRef replace the method flag rather than adding to it; only a result-wanting method
  // call combines two flags.
  std::uint16_t flags = DISPATCH_METHOD;
  if (call == TfsDispatchCall::Put) flags = DISPATCH_PROPERTYPUT;
  if (call == TfsDispatchCall::PutRef) flags = DISPATCH_PROPERTYPUTREF;
  // A method asked for its result may be a parameterised property read: the same path serves.
  const bool wantResult = FNeedResult && call == TfsDispatchCall::Method;
  if (wantResult) flags |= DISPATCH_PROPERTYGET;
  const TOleInvokeResult outcome = OleInvoke(FParentValue, FName, flags, args, wantResult);
  if (!outcome.Failed()) return outcome.Result;
  // The code is reinterpreted as unsigned 32 bits before widening, so a negative code prints as
  // eight hex digits (-1 gives FFFFFFFF) rather than a sign-extended value.
  String message = u"OLE error " +
                   IntToHex(static_cast<std::int64_t>(static_cast<std::uint32_t>(outcome.Code)), 8) +
                   u": " + FName + u": " + OleSystemErrorText(outcome.Code);
  // Each of the server's fields is added on its own line only when the server supplied it.
  if (!outcome.Source.empty()) message += u"\r\nSource        ::  " + outcome.Source;
  if (!outcome.Description.empty()) message += u"\r\nDescription ::  " + outcome.Description;
  if (!outcome.HelpFile.empty()) message += u"\r\nHelp File     ::  " + outcome.HelpFile;
  throw Exception(message);
}
