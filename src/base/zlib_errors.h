// The errors of the zlib dependency, shared by every stream that deflates or inflates (report
// compression, PNG data), so that one exception class answers for them all.
#pragma once

#include "base/exceptions.h"

// The message is the text of the zlib result code, or a message of the caller's.
class EZLibError : public Exception {
 public:
  explicit EZLibError(int code);
  explicit EZLibError(String message, int code = 0) : Exception(std::move(message)), FErrorCode(code) {}

  int ErrorCode() const { return FErrorCode; }
  const char16_t* ClassName() const override { return u"EZLibError"; }

 protected:
  const char16_t* ParentClassName(const char16_t* name) const override;

 private:
  int FErrorCode = 0;
};

VELMORA_EXCEPTION(EZCompressionError, EZLibError);
VELMORA_EXCEPTION(EZDecompressionError, EZLibError);

// "stream end", "data error" and the like for a zlib result code; empty for an unknown code.
String ZLibErrorMessage(int code);
