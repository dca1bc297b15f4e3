// The designer's position of non-visual data components in stored descriptions.
#include "data/design_position.h"

#include "base/filer.h"

void TDesignPosition::Define(TFiler& filer) {
  filer.DefineProperty(
      u"Left", [this](TReader& reader) { Left = reader.ReadInteger(); },
      [this](TWriter& writer) { writer.WriteInteger(Left); }, Left != 0);
  filer.DefineProperty(
      u"Top", [this](TReader& reader) { Top = reader.ReadInteger(); },
      [this](TWriter& writer) { writer.WriteInteger(Top); }, Top != 0);
}
