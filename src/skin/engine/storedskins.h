// The skins a manager stores inside itself: each item keeps a packed skin container, written to
// and read from stored descriptions byte for byte as its "Data".
#pragma once

#include <functional>
#include <memory>

#include "base/collection.h"
#include "base/graphtypes.h"
#include "base/streams.h"
#include "base/ustring.h"

class TBitmap;
class TsSkinManager;

class TsStoredSkin : public TCollectionItem {
  VELMORA_CLASS(TsStoredSkin, TCollectionItem)

 public:
  explicit TsStoredSkin(TCollection* collection);
  ~TsStoredSkin() override;

  // Copies another stored skin: its container and every property but OrigName.
  void Assign(const TPersistent* source) override;

  String Name;
  TBitmap* MasterBitmap() const { return FMasterBitmap.get(); }
  void SetMasterBitmap(TBitmap* value);
  TColor Shadow1Color = 0;
  std::int32_t Shadow1Offset = 0;
  std::int32_t Shadow1Blur = -1;
  std::int32_t Shadow1Transparency = 0;
  TColor BorderColor = 0xFF00FF;
  double Version = 0;
  String Author;
  String Description;

  TMemoryStream PackedData;
  String OrigName;

  static void Published(TPublished<TsStoredSkin>& p);

 protected:
  void DefineProperties(TFiler& filer) override;

 private:
  std::unique_ptr<TBitmap> FMasterBitmap;
};

class TsStoredSkins : public TCollection {
  VELMORA_CLASS(TsStoredSkins, TCollection)

 public:
  explicit TsStoredSkins(TsSkinManager* owner);

  TsStoredSkin* Items(int index) const { return static_cast<TsStoredSkin*>(TCollection::Items(index)); }
  // The first item named exactly skinName, else -1.
  int IndexOf(const String& skinName) const;
  // Another collection is not taken over: items come through the collection or the form data.
  void Assign(const TPersistent* source) override;
  TsSkinManager* Owner() const { return FOwner; }

  // After items changed: the manager raises its OnSkinListChanged.
  std::function<void()> OnChanged;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TsSkinManager* FOwner;
};
