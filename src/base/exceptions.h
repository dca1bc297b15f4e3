// The exception hierarchy of the class library: a root carrying a message and the class name,
// and the descendants the runtime raises. Later layers declare their own with VELMORA_EXCEPTION.
#pragma once

#include <exception>
#include <string>

#include "base/ustring.h"

class Exception : public std::exception {
 public:
  explicit Exception(String message) : FMessage(std::move(message)) {}

  const String& Message() const { return FMessage; }
  void SetMessage(String message);
  virtual const char16_t* ClassName() const { return u"Exception"; }
  // Whether this exception's class is `name` or descends from it (case-insensitive ASCII).
  bool InheritsFrom(StringView name) const;

  const char* what() const noexcept override;  // the message in UTF-8, for logs and test output

 protected:
  virtual const char16_t* ParentClassName(const char16_t* name) const;

 private:
  String FMessage;
  mutable std::string FWhat;
};

// Declares `Name` deriving from `Parent`, with constructors taking the message.
#define VELMORA_EXCEPTION(Name, Parent)                                             \
  class Name : public Parent {                                                      \
   public:                                                                          \
    using Parent::Parent;                                                           \
    const char16_t* ClassName() const override { return u"" #Name; }                \
                                                                                    \
   protected:                                                                       \
    const char16_t* ParentClassName(const char16_t* name) const override {          \
      return std::u16string_view(name) == u"" #Name ? Parent::ClassName()           \
                                                     : Parent::ParentClassName(name); \
    }                                                                               \
  }

VELMORA_EXCEPTION(EAbort, Exception);           // silent: the message loop shows nothing
VELMORA_EXCEPTION(EOutOfMemory, Exception);
VELMORA_EXCEPTION(EOutOfResources, EOutOfMemory);  // the system could not make a handle
VELMORA_EXCEPTION(EInvalidPointer, Exception);
VELMORA_EXCEPTION(EConvertError, Exception);
VELMORA_EXCEPTION(EInvalidCast, Exception);
VELMORA_EXCEPTION(EInvalidOperation, Exception);
VELMORA_EXCEPTION(EExternal, Exception);
VELMORA_EXCEPTION(EIntError, EExternal);
VELMORA_EXCEPTION(EDivByZero, EIntError);
VELMORA_EXCEPTION(ERangeError, EIntError);
VELMORA_EXCEPTION(EIntOverflow, EIntError);
VELMORA_EXCEPTION(EMathError, EExternal);
VELMORA_EXCEPTION(EZeroDivide, EMathError);
VELMORA_EXCEPTION(EOverflow, EMathError);
VELMORA_EXCEPTION(EInvalidOp, EMathError);
VELMORA_EXCEPTION(EVariantError, Exception);
VELMORA_EXCEPTION(EVariantTypeCastError, EVariantError);
VELMORA_EXCEPTION(EVariantOverflowError, EVariantError);
VELMORA_EXCEPTION(EVariantInvalidArgError, EVariantError);
VELMORA_EXCEPTION(EVariantBadIndexError, EVariantError);
VELMORA_EXCEPTION(EListError, Exception);
VELMORA_EXCEPTION(EStringListError, Exception);
VELMORA_EXCEPTION(EStreamError, Exception);
VELMORA_EXCEPTION(EFileStreamError, EStreamError);
VELMORA_EXCEPTION(EFCreateError, EFileStreamError);
VELMORA_EXCEPTION(EFOpenError, EFileStreamError);
VELMORA_EXCEPTION(EFilerError, EStreamError);
VELMORA_EXCEPTION(EReadError, EFilerError);
VELMORA_EXCEPTION(EWriteError, EFilerError);
VELMORA_EXCEPTION(EClassNotFound, EFilerError);
VELMORA_EXCEPTION(EInOutError, Exception);
VELMORA_EXCEPTION(EComponentError, Exception);
VELMORA_EXCEPTION(EPropertyError, Exception);
VELMORA_EXCEPTION(EInvalidGraphic, Exception);
VELMORA_EXCEPTION(EInvalidGraphicOperation, Exception);
VELMORA_EXCEPTION(EOSError, Exception);
VELMORA_EXCEPTION(ENotSupportedException, Exception);
// An operation a base class declares but leaves for its descendants was called on the base.
VELMORA_EXCEPTION(EAbstractError, Exception);
[[noreturn]] void AbstractError();
