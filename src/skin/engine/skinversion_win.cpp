// The notices of skin loading: versions the library does not fully support, and load errors.
// Both show while the standard dialogs are left unskinned, so that the box itself shows with
// whatever skin is half loaded.
#include "skin/engine/skinmanager.h"
#include "ui/dialogs.h"

namespace {

// Takes srStdDialogs out of the manager's rules for its lifetime.
class TStdDialogsUnskinned {
 public:
  explicit TStdDialogsUnskinned(TsSkinManager& manager)
      : FManager(manager), FHad(manager.SkinningRules().Contains(srStdDialogs)) {
    TacSkinningRules rules = manager.SkinningRules();
    rules.Exclude(srStdDialogs);
    manager.SetSkinningRules(rules);
  }
  ~TStdDialogsUnskinned() {
    if (!FHad) return;
    TacSkinningRules rules = FManager.SkinningRules();
    rules.Include(srStdDialogs);
    FManager.SetSkinningRules(rules);
  }

 private:
  TsSkinManager& FManager;
  bool FHad;
};

}  // namespace

void TsSkinManager::CheckVersion(double version) {
  if (version < 8.45) {
    if (ComponentState().Contains(csDesigning))
      ShowMessage(u"You are using an old version of the \"" + FSkinName + u"\" skin. " +
                  u"Please, update skins to latest or contact the TesseraSkin support for upgrading of "
                  u"existing skin.\r\n\r\nThis notification occurs in design-time only for your "
                  u"information and will not occur in real-time.");
  } else if (version > 12.99) {
    TStdDialogsUnskinned unskinned(*this);
    ShowWarningMessage(
        u"This version of the skin has not complete support by used TesseraSkin package release.\r\n"
        u"Components must be updated to latest version for using this skin.");
  }
}

void TsSkinManager::ShowLoadError(const String& text) {
  TStdDialogsUnskinned unskinned(*this);
  const bool changed = Options()->GetBoolOption(TacOptions::ChangeSysColors);
  Options()->SetBoolOption(TacOptions::ChangeSysColors, false);
  struct TRestore {
    TacOptions* Options;
    bool Value;
    ~TRestore() { Options->SetBoolOption(TacOptions::ChangeSysColors, Value); }
  } restore{Options(), changed};
  ShowErrorMessage(text);
}
