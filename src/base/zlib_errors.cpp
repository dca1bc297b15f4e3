// zlib result codes as texts.
#include "base/zlib_errors.h"

#include <zlib.h>

// One text for each zlib result code; an unknown code gives an empty string.
String ZLibErrorMessage(int code) {
  switch (code) {
    case Z_NEED_DICT: return u"need dictionary";
    case Z_STREAM_END: return u"stream end";
    case Z_OK: return u"ok";
    case Z_ERRNO: return u"file error";
    case Z_STREAM_ERROR: return u"stream error";
    case Z_DATA_ERROR: return u"data error";
    case Z_MEM_ERROR: return u"insufficient memory";
    case Z_BUF_ERROR: return u"buffer error";
    case Z_VERSION_ERROR: return u"incompatible version";
    default: return {};
  }
}

// The message is taken from the code's text, and the code itself stays available through
// ErrorCode.
EZLibError::EZLibError(int code) : Exception(ZLibErrorMessage(code)), FErrorCode(code) {}

// Asked for the parent of "EZLibError" it answers Exception's class name; any other name is passed
// on to Exception's own lookup.
const char16_t* EZLibError::ParentClassName(const char16_t* name) const {
  return std::u16string_view(name) == u"EZLibError" ? Exception::ClassName()
                                                     : Exception::ParentClassName(name);
}
