// The report engine's XML document: items with raw attribute texts, the buffered tag reader and
// writer, partial loading with a swap file, and the entity escaping of attribute values.
#pragma once

#include "base/exceptions.h"
#include "base/ustring.h"

VELMORA_EXCEPTION(TfrxInvalidXMLException, Exception);

// Escapes NUL, LF, CR, '"', '&', '<' and '>' as decimal character references ("&#34;").
String EncodeXMLText(StringView text);
// Resolves decimal and hexadecimal character references and &quot; &amp; &lt; &gt;; any other
// ampersand stays. A reference that is not a number raises EConvertError, one past U+10FFFF
// raises TfrxInvalidXMLException.
String DecodeXMLText(StringView text);
