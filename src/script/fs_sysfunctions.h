// The first binding module of every script: the built-in types and constants, the string and
// array indexing helpers, the variables except blocks fill, and the standard function library.
#pragma once

#include "script/fs_script.h"

class TfsSysFunctions : public TfsRTTIModule {
  VELMORA_CLASS(TfsSysFunctions, TfsRTTIModule)

 public:
  explicit TfsSysFunctions(TfsScript* script);

 private:
  // Every function's call: dispatched on its upper-case name.
  Variant CallMethod(TObject* instance, TClass classType, const String& methodName,
                     TfsMethodHelper* caller);

  String FCatConv = u"ctConv";
  String FCatDate = u"ctDate";
  String FCatFormat = u"ctFormat";
  String FCatMath = u"ctMath";
  String FCatOther = u"ctOther";
  String FCatStr = u"ctString";
};

// The platform's side of two functions: a message box on Windows (through the dialog service),
// the text and a line feed on standard output on the host; and automation objects by program
// identifier, which the host cannot create (it raises Exception naming the class).
void fsShowMessage(const String& message);
Variant fsCreateOleObject(const String& className);
