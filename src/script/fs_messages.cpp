// The compiler messages and their default texts.
#include "script/fs_messages.h"

#include <array>
#include <iterator>

// These start empty; the default texts are written only by ResetScriptMessages.
String SLangNotFound;
String SInvalidLanguage;
String SIdRedeclared;
String SUnknownType;
String SIncompatibleTypes;
String SIdUndeclared;
String SClassRequired;
String SIndexRequired;
String SStringError;
String SClassError;
String SArrayRequired;
String SVarRequired;
String SNotEnoughParams;
String STooManyParams;
String SLeftCantAssigned;
String SForError;
String SEventError;

namespace {

// Pairs a message's key and variable with the text ResetScriptMessages writes into it.
struct TDefault {
  TfsMessage Message;
  const char16_t* Text;
};

// The order here is the order ScriptMessages reports, matching the declarations in the header.
const TDefault kDefaults[] = {
    {{u"SLangNotFound", &SLangNotFound}, u"Language '%s' not found"},
    {{u"SInvalidLanguage", &SInvalidLanguage}, u"Invalid language definition"},
    {{u"SIdRedeclared", &SIdRedeclared}, u"Identifier redeclared: "},
    {{u"SUnknownType", &SUnknownType}, u"Unknown type: "},
    {{u"SIncompatibleTypes", &SIncompatibleTypes}, u"Incompatible types"},
    {{u"SIdUndeclared", &SIdUndeclared}, u"Undeclared identifier: "},
    {{u"SClassRequired", &SClassRequired}, u"Class type required"},
    {{u"SIndexRequired", &SIndexRequired}, u"Index required"},
    {{u"SStringError", &SStringError}, u"Strings doesn't have properties or methods"},
    {{u"SClassError", &SClassError}, u"Class %s does not have a default property"},
    {{u"SArrayRequired", &SArrayRequired}, u"Array type required"},
    {{u"SVarRequired", &SVarRequired}, u"Variable required"},
    {{u"SNotEnoughParams", &SNotEnoughParams}, u"Not enough actual parameters"},
    {{u"STooManyParams", &STooManyParams}, u"Too many actual parameters"},
    {{u"SLeftCantAssigned", &SLeftCantAssigned}, u"Left side cannot be assigned to"},
    {{u"SForError", &SForError}, u"For loop variable must be numeric variable"},
    {{u"SEventError", &SEventError}, u"Event handler must be a procedure"},
};

// Built once at static initialisation by copying only the Message half of each entry, so
// ScriptMessages can expose a span of TfsMessage without the default texts.
const std::array<TfsMessage, std::size(kDefaults)> kMessages = [] {
  std::array<TfsMessage, std::size(kDefaults)> messages{};
  for (size_t i = 0; i < std::size(kDefaults); ++i) messages[i] = kDefaults[i].Message;
  return messages;
}();

}  // namespace

// For example, Quoted(u"x") gives 'x', ready to append to a text such as SUnknownType.
String Quoted(const String& name) { return u"'" + name + u"'"; }

std::span<const TfsMessage> ScriptMessages() { return kMessages; }

void ResetScriptMessages() {
  // Writes through each Text pointer, so it also overwrites texts that were earlier replaced from
  // a string table.
  for (const TDefault& d : kDefaults) *d.Message.Text = d.Text;
}
