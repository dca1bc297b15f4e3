// The manager's queries over its skin list: names sorted, external names, a random skin.
#include <random>

#include "base/stringlist.h"
#include "skin/engine/skinlistcontroller.h"
#include "skin/engine/skinmanager.h"

namespace {

// Picks the entries a listing includes. stUnpacked takes every entry whose mode is not smInternal,
// stPacked only the smInternal ones, and stAllSkins takes all of them. A value outside the three
// cases takes nothing.
bool Takes(TacSkinType skinType, const TacSkinListData& entry) {
  switch (skinType) {
    case stUnpacked: return entry.skSkinMode != smInternal;
    case stPacked: return entry.skSkinMode == smInternal;
    case stAllSkins: return true;
  }
  return false;
}

}  // namespace

// A TStringList argument is filled and sorted in place; any other TStrings gets a sorted local
// copy through Assign. A null list returns an empty string and touches nothing. The result is the
// first name after sorting, or empty when no entry matched.
String TsSkinManager::GetSkinNames(TStrings* list, bool createDataObject, TacSkinType skinType) {
  if (list == nullptr) return String();
  list->Clear();
  TStringList sorted;
  auto* target = dynamic_cast<TStringList*>(list);
  TStringList& names = target != nullptr ? *target : sorted;
  for (const TacSkinListData& entry : SkinListController->SkinList) {
    if (!Takes(skinType, entry)) continue;
    if (createDataObject) {
      // The caller frees the objects with the list.
      auto* data = new TacItemDrawData();
      data->ImageIndex = entry.skImageIndex;
      names.AddObject(entry.skName, data);
    } else {
      names.Add(entry.skName);
    }
  }
  names.Sort();
  if (target == nullptr) list->Assign(sorted);
  return list->Count() > 0 ? list->Strings(0) : String();
}

String TsSkinManager::GetExternalSkinNames(TStrings* list) {
  return GetSkinNames(list, false, stUnpacked);
}

String TsSkinManager::GetRandomSkin() {
  TStringList names;
  GetSkinNames(&names, false, stAllSkins);
  if (names.Count() == 0) return String();
  // Every call seeds a new generator from random_device and picks an index in 0..Count-1. One skin
  // always yields that skin.
  std::random_device seed;
  std::mt19937 generator(seed());
  return names.Strings(std::uniform_int_distribution<int>(0, names.Count() - 1)(generator));
}
