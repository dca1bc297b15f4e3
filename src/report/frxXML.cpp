// The report engine's XML document: escaping, items, reader, writer and the document itself.
#include "report/frxXML.h"

namespace {

const String kInvalidFileFormat = u"Invalid file format";

bool NeedsReference(Char c) {
  return c == 0 || c == '\n' || c == '\r' || c == '"' || c == '&' || c == '<' || c == '>';
}

void AppendDecimal(String& out, unsigned value) {
  Char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<Char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

void AppendCodePoint(String& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<Char>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<Char>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<Char>(0xDC00 + (cp & 0x3FF)));
  }
}

bool IsAsciiAlphaNumeric(Char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigit(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code of a numeric reference's body ("65" or "x41"). Codes past U+10FFFF cannot become
// UTF-16, so they make the file invalid rather than turning into some other character.
char32_t ReferenceCode(StringView body) {
  const bool hex = !body.empty() && (body[0] == 'x' || body[0] == 'X');
  const StringView digits = hex ? body.substr(1) : body;
  const unsigned base = hex ? 16 : 10;
  if (digits.empty()) throw EConvertError(u"'" + String(body) + u"' is not a valid integer value");
  std::uint64_t code = 0;
  for (Char c : digits) {
    const int d = HexDigit(c);
    if (d < 0 || static_cast<unsigned>(d) >= base)
      throw EConvertError(u"'" + String(body) + u"' is not a valid integer value");
    code = code * base + d;
    if (code > 0x10FFFF) throw TfrxInvalidXMLException(kInvalidFileFormat);
  }
  return static_cast<char32_t>(code);
}

struct NamedEntity {
  StringView name;  // between "&" and ";"
  Char value;
};
constexpr NamedEntity kNamedEntities[] = {{u"quot", '"'}, {u"amp", '&'}, {u"lt", '<'}, {u"gt", '>'}};

}  // namespace

String EncodeXMLText(StringView text) {
  String out;
  out.reserve(text.size() + 16);
  for (Char c : text) {
    if (NeedsReference(c)) {
      out += u"&#";
      AppendDecimal(out, c);
      out.push_back(';');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

String DecodeXMLText(StringView text) {
  const size_t amp = text.find('&');
  if (amp == StringView::npos) return String(text);
  String out(text.substr(0, amp));
  out.reserve(text.size());
  size_t i = amp;
  while (i < text.size()) {
    const Char c = text[i];
    if (c != '&') {
      out.push_back(c);
      ++i;
      continue;
    }
    const StringView rest = text.substr(i + 1);
    if (!rest.empty() && rest[0] == '#') {
      size_t end = 1;
      while (end < rest.size() && IsAsciiAlphaNumeric(rest[end])) ++end;
      if (end < rest.size() && rest[end] == ';') {
        AppendCodePoint(out, ReferenceCode(rest.substr(1, end - 1)));
        i += end + 2;
        continue;
      }
    }
    const NamedEntity* entity = nullptr;
    for (const NamedEntity& e : kNamedEntities) {
      if (rest.size() > e.name.size() && rest.starts_with(e.name) && rest[e.name.size()] == ';') {
        entity = &e;
        break;
      }
    }
    if (entity != nullptr) {
      out.push_back(entity->value);
      i += entity->name.size() + 2;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}
