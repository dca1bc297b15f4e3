// The compiler's seventeen messages: process-wide texts that the report engine replaces from
// its string table, so every use reads the variable, never a literal. Texts ending in ": " are
// completed with the offending name; "%s" is a format placeholder.
#pragma once

#include <span>

#include "base/ustring.h"

extern String SLangNotFound;
extern String SInvalidLanguage;
extern String SIdRedeclared;
extern String SUnknownType;
extern String SIncompatibleTypes;
extern String SIdUndeclared;
extern String SClassRequired;
extern String SIndexRequired;
extern String SStringError;
extern String SClassError;
extern String SArrayRequired;
extern String SVarRequired;
extern String SNotEnoughParams;
extern String STooManyParams;
extern String SLeftCantAssigned;
extern String SForError;
extern String SEventError;

// A name as the messages that end in ": " take it: in single quotes.
String Quoted(const String& name);

// Each message with its key ("SLangNotFound"), in the order above, for replacing all of them
// from a table of texts.
struct TfsMessage {
  const char16_t* Key;
  String* Text;
};
std::span<const TfsMessage> ScriptMessages();

// Sets every message to the script engine's own text.
void ResetScriptMessages();
