// A component tree written as the text of a form description, as the stored windows hold it.
#pragma once

#include "base/filer.h"
#include "base/streams.h"
#include "base/textform.h"
#include "base/ustring.h"

inline String StoredComponentText(TComponent* root) {
  TBytesStream binary;
  TWriter(binary).WriteRootComponent(root);
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(binary, text);
  return text.DataString();
}
