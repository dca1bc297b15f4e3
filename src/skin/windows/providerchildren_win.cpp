// What the skin provider does with its form's child controls: the adapter that skins them, and
// the labels it colours with the skin's font colour and gives their own colour back.
#include <algorithm>
#include <vector>

#include "skin/controls/scrollwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/ctrladapter_win.h"
#include "skin/windows/skinprovider_win.h"

TacCtrlAdapter* TsSkinProvider::CtrlAdapter() const { return static_cast<TacCtrlAdapter*>(Adapter); }

void TsSkinProvider::CreateAdapter() {
  if (Designing() || FCommonData == nullptr || !FCommonData->Skinned()) return;
  auto* adapter = new TacCtrlAdapter(this);
  Adapter = adapter;
  if (Form != nullptr) adapter->AddAllItems(nullptr);
}

void TsSkinProvider::RemoveAdapter() {
  if (Designing() || Adapter == nullptr) return;
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  AdapterWndProc(TMessage{SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREMOVED),
                          reinterpret_cast<LPARAM>(manager), 0});
  delete CtrlAdapter();
  Adapter = nullptr;
}

void TsSkinProvider::AdapterWndProc(const TMessage& message) {
  if (Designing() || Adapter == nullptr) return;
  TMessage copy = message;
  CtrlAdapter()->WndProc(copy);
}

const TStringList* TsSkinProvider::ClassListOfKind(int kind) const {
  if (kind < 0 || kind >= ThirdPartyKindCount) return nullptr;
  if (OwnThirdLists) return ThirdLists[static_cast<std::size_t>(kind)].get();
  const TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  return manager != nullptr ? manager->ThirdLists[static_cast<std::size_t>(kind)].get() : nullptr;
}

void TsSkinProvider::InitLabel(TControl* control, bool skinned) {
  auto* label = dynamic_cast<TCustomLabel*>(control);
  if (label == nullptr) return;
  const auto saved = std::find_if(SavedLabelColors.begin(), SavedLabelColors.end(),
                                  [label](const TacLabelColor& c) { return c.Control == label; });
  const TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  const bool transparentAlways =
      manager != nullptr && manager->LabelsOptions()->TransparentAlways;
  TControlStyle style = label->ControlStyle();
  if (skinned) {
    if (IsExcludedFromSkinning(label->Tag())) return;
    if (saved == SavedLabelColors.end())
      SavedLabelColors.push_back(TacLabelColor{label->Font()->Color(), label, label->ParentFont(),
                                               style.Contains(csOpaque)});
    if (label->Transparent() || transparentAlways) label->SetControlStyle(style.Exclude(csOpaque));
    const TsSkinManager* fonts = TsSkinManager::DefaultManager();
    if (fonts == nullptr) fonts = manager;
    if (fonts != nullptr) label->Font()->SetColor(fonts->GetGlobalFontColor());
    return;
  }
  // A label never coloured keeps what it has.
  if (saved == SavedLabelColors.end()) return;
  const TacLabelColor entry = *saved;
  if (!entry.ParentFont)
    label->Font()->SetColor(entry.Color);
  else if (!label->ParentFont())
    label->SetParentFont(true);
  else if (label->Parent() != nullptr)
    label->Font()->SetColor(label->Parent()->Font()->Color());
  *saved = SavedLabelColors.back();
  SavedLabelColors.pop_back();
  // Coloured, it was made transparent; its own setting comes back with its colour.
  if (entry.Opaque) label->SetControlStyle(style.Include(csOpaque));
}

void TsSkinProvider::GiveLabelsTheirColors() {
  // The adapter colours the labels the form owns and those inside its containers: each of them
  // still there gets its colour back; the entries of labels gone meanwhile are dropped.
  std::vector<TControl*> labels;
  for (int i = 0; i < Form->ComponentCount(); ++i)
    if (auto* label = dynamic_cast<TCustomLabel*>(Form->Components(i))) labels.push_back(label);
  const auto inside = [&labels](const auto& self, TWinControl* container) -> void {
    for (int i = 0; i < container->ControlCount(); ++i) {
      TControl* control = container->Controls(i);
      if (dynamic_cast<TCustomLabel*>(control) != nullptr) labels.push_back(control);
      if (auto* win = dynamic_cast<TWinControl*>(control)) self(self, win);
    }
  };
  inside(inside, Form);
  for (TControl* label : labels) InitLabel(label, false);
  SavedLabelColors.clear();
}

// The window messages that bring child controls to the adapter.
bool TsSkinProvider::ChildrenRow(TMessage& message) {
  switch (message.Msg) {
    case WM_NOTIFY: {
      CallPrevious(message);
      const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
      if (header != nullptr && header->code == static_cast<UINT>(NM_CUSTOMDRAW) &&
          Adapter != nullptr)
        CtrlAdapter()->AddAllItems(nullptr);
      return true;
    }
    case WM_PARENTNOTIFY: {
      const WORD event = LOWORD(message.WParam);
      TsSkinManager* manager = FCommonData->ReadSkinManager();
      if (ComponentState().Contains(csLoading) || Form->ComponentState().Contains(csLoading) ||
          (event != WM_CREATE && event != WM_DESTROY) || manager == nullptr ||
          !manager->SkinningRules().Contains(srThirdParty))
        return false;
      CallPrevious(message);
      if (event == WM_CREATE && Adapter != nullptr) {
        auto* child = reinterpret_cast<HWND>(message.LParam);
        if (child != nullptr && !::IsWindowVisible(child)) return true;
        if (TWinControl* control = child != nullptr ? FindControl(child) : nullptr)
          CtrlAdapter()->AddNewItem(control);
        else
          CtrlAdapter()->AddAllItems(nullptr);
      }
      // A child come or gone may change what the form's own bars scroll.
      if (FDrawNonClientArea)
        if (TacScrollWnd* bars = FormScrolls()) RefreshScrollInfo(bars, true);
      return true;
    }
    case CM_CONTROLLISTCHANGE: {
      auto* control = reinterpret_cast<TControl*>(message.WParam);
      if (control == nullptr) return false;
      CallPrevious(message);
      // Inserted or removed alike: a control already skinned is not taken twice.
      if (auto* win = dynamic_cast<TWinControl*>(control); win != nullptr && Adapter != nullptr)
        CtrlAdapter()->AddNewItem(win);
      return true;
    }
    default:
      return false;
  }
}
