// The shared behaviour of pictures: files, transparency flag and change notification.
#include "ui/graphic.h"

#include "base/filer.h"

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed(this);
}

void TGraphic::SetModified(bool value) {
  // Setting true goes through Changed, which also fires OnChange. Setting false only clears the
  // flag, with no notification.
  if (value)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const String& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream);
}

bool TGraphic::Equals(TGraphic* graphic) {
  if (graphic == nullptr || graphic->ClassType() != ClassType()) return false;
  // Two empty graphics of the same class are equal. One empty and one not are never equal.
  if (Empty() || graphic->Empty()) return Empty() && graphic->Empty();
  TBytesStream mine;
  TBytesStream theirs;
  // The comparison uses the bytes each side's WriteData produces, not pixel content.
  WriteData(mine);
  graphic->WriteData(theirs);
  return mine.GetBytes() == theirs.GetBytes();
}

void TGraphic::DefineProperties(TFiler& filer) {
  inherited::DefineProperties(filer);
  bool write = !Empty();
  // When the filer has an ancestor, the comparison replaces the emptiness test. An ancestor that
  // is not a TGraphic always makes the data written.
  if (TPersistent* ancestor = filer.Ancestor()) {
    auto* graphic = dynamic_cast<TGraphic*>(ancestor);
    write = graphic == nullptr || !Equals(graphic);
  }
  filer.DefineBinaryProperty(
      u"Data", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, write);
}

void TGraphic::Changed(TObject*) {
  FModified = true;
  FOnChange(this);
}
