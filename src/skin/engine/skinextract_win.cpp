// The manager's internal skins written out as packed files, byte for byte as stored.
#include "base/files.h"
#include "skin/engine/skinmanager.h"

// Each stored skin whose name equals nameOfSkin exactly is extracted, so same-named skins all
// write to one path. A missing destination is reported once per match and is not created on this
// path.
void TsSkinManager::ExtractInternalSkin(const String& nameOfSkin, const String& destDir) {
  bool found = false;
  for (int i = 0; i < FInternalSkins->Count(); ++i) {
    if (FInternalSkins->Items(i)->Name != nameOfSkin) continue;
    found = true;
    if (DirectoryExists(destDir))
      ExtractByIndex(i, destDir);
    else
      ShowErrorMessage(u"Directory does not exists.");
  }
  if (!found) ShowErrorMessage(u"Skin does not exists.");
}

// An out-of-range index returns silently. The file is dir + name + " extracted.asz": for example
// "C:\Skins\" with "Aero" gives "C:\Skins\Aero extracted.asz". The directory and its parents are
// made when absent.
void TsSkinManager::ExtractByIndex(int index, const String& destDir) {
  if (index < 0 || index >= FInternalSkins->Count()) return;
  const String dir = IncludeTrailingPathDelimiter(destDir);
  if (!DirectoryExists(dir) && !ForceDirectories(dir)) {
    ShowErrorMessage(dir + u" directory creation error.");
    return;
  }
  TsStoredSkin* skin = FInternalSkins->Items(index);
  skin->PackedData.SaveToFile(dir + skin->Name + u" extracted.asz");
}
