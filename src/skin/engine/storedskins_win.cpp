// Stored skins: the container in "Data", the descriptive properties, and the collection's look-up
// by name.
#include "skin/engine/storedskins.h"

#include "base/colors.h"
#include "base/filer.h"
#include "ui/bitmap.h"

// The master bitmap is created with the item and never released before it, so SetMasterBitmap and
// Assign always have a bitmap to assign into.
TsStoredSkin::TsStoredSkin(TCollection* collection)
    : TCollectionItem(collection), FMasterBitmap(std::make_unique<TBitmap>()) {}

TsStoredSkin::~TsStoredSkin() = default;

// The owned bitmap is assigned from value; the pointer value itself is not kept.
void TsStoredSkin::SetMasterBitmap(TBitmap* value) { FMasterBitmap->Assign(value); }

void TsStoredSkin::Assign(const TPersistent* source) {
  auto other = dynamic_cast<const TsStoredSkin*>(source);
  // Sources of any other class are handed to the base class's Assign.
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  // The container is cleared first so that the source's bytes replace the old ones instead of
  // following them.
  PackedData.Clear();
  PackedData.WriteBuffer(other->PackedData.Memory(), const_cast<TMemoryStream&>(other->PackedData).Size());
  FMasterBitmap->Assign(other->FMasterBitmap.get());
  Name = other->Name;
  Author = other->Author;
  Version = other->Version;
  BorderColor = other->BorderColor;
  Description = other->Description;
  Shadow1Blur = other->Shadow1Blur;
  Shadow1Color = other->Shadow1Color;
  Shadow1Offset = other->Shadow1Offset;
  Shadow1Transparency = other->Shadow1Transparency;
}

void TsStoredSkin::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  // Always written, so that an item read back has its container whatever it holds.
  filer.DefineBinaryProperty(
      u"Data", [this](TStream& stream) { PackedData.LoadFromStream(stream); },
      [this](TStream& stream) { PackedData.SaveToStream(stream); }, true);
}

void TsStoredSkin::Published(TPublished<TsStoredSkin>& p) {
  p.Property(u"Name", &TsStoredSkin::Name);
  p.Property(u"MasterBitmap", &TsStoredSkin::MasterBitmap, &TsStoredSkin::SetMasterBitmap);
  // These defaults equal the initial values of the fields in the class declaration.
  p.Property(u"Shadow1Color", &TsStoredSkin::Shadow1Color).Type(ColorTypeInfo()).Default(0);
  p.Property(u"Shadow1Offset", &TsStoredSkin::Shadow1Offset).Default(0);
  p.Property(u"Shadow1Blur", &TsStoredSkin::Shadow1Blur).Default(-1);
  p.Property(u"Shadow1Transparency", &TsStoredSkin::Shadow1Transparency).Default(0);
  p.Property(u"BorderColor", &TsStoredSkin::BorderColor).Type(ColorTypeInfo()).Default(0xFF00FF);
  p.Property(u"Version", &TsStoredSkin::Version);
  p.Property(u"Author", &TsStoredSkin::Author);
  p.Property(u"Description", &TsStoredSkin::Description);
}

TsStoredSkins::TsStoredSkins(TsSkinManager* owner)
    : TCollection(TsStoredSkin::StaticClass(), nullptr), FOwner(owner) {}

int TsStoredSkins::IndexOf(const String& skinName) const {
  // A linear scan, so with duplicate names the lowest index is found.
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Name == skinName) return i;
  return -1;
}

void TsStoredSkins::Assign(const TPersistent*) {}

void TsStoredSkins::Update(TCollectionItem* item) {
  // The base update runs first, so OnChanged sees the collection already updated. An empty
  // OnChanged is skipped.
  TCollection::Update(item);
  if (OnChanged) OnChanged();
}
