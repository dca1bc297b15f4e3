// The control adapter: which controls of a skinned form are skinned automatically, and the
// handlers it keeps for them.
#include "skin/windows/ctrladapter_win.h"

#include "base/stringlist.h"
#include "skin/controls/handlerkinds_win.h"
#include "skin/controls/speedbutton_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/frameadapter_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/frames.h"
#include "ui/stdctrls.h"

namespace {

// The control kind code of a speed button's skin data.
constexpr std::int32_t AdapterSpeedButtonCode = 230;

// A control whose tag marks it as excluded is never skinned.
bool AdapterExcludes(const TComponent* c) { return IsExcludedFromSkinning(c->Tag()); }

}  // namespace

// Scans the kinds in ascending order, skipping any without a list. It returns the first kind whose
// list holds className exactly, so a class named in two lists gets the lower kind.
std::int32_t AdapterKindOfClass(TsSkinProvider* provider, const String& className) {
  for (std::int32_t kind = 0; kind < ThirdPartyKindCount; ++kind) {
    const TStringList* list = provider->ClassListOfKind(kind);
    if (list == nullptr) continue;
    for (int i = 0; i < list->Count(); ++i)
      if (list->Strings(i) == className) return kind;
  }
  return -1;
}

// Items

TacAdapterItem::~TacAdapterItem() = default;

// Hooks only a control that has a window nothing has skinned yet, and only while a manager exists.
// The handler gets a copy of the params with Control set. When no kind lists the class, or the
// kind has no handler class, ScrollWnd stays null and AddNewItem drops the item.
void TacAdapterItem::DoHook(TWinControl* control, const TacSkinParams& skinParams) {
  TacSkinParams params = skinParams;
  TsSkinManager* manager = Adapter->Provider->FCommonData->ReadSkinManager();
  if (AdapterExcludes(control) || !control->HandleAllocated() ||
      IsWindowSkinned(control->Handle()) || manager == nullptr)
    return;
  WinCtrl = control;
  params.Control = control;
  const std::int32_t kind = AdapterKindOfClass(Adapter->Provider, control->ClassName());
  const TacHandlerClass make = HandlerClassOfKind(kind);
  if (make == nullptr) return;
  ScrollWnd = make(control->Handle(), nullptr, manager, params, true);
  if (ScrollWnd != nullptr) ScrollWnd->Adapter = Adapter;
}

// The item owns its skin data, which is marked with the speed-button kind code.
TacGraphItem::TacGraphItem(TacCtrlAdapter* adapter)
    : Adapter(adapter), SkinData(std::make_unique<TsCommonData>(this, true)) {
  SkinData->COC = AdapterSpeedButtonCode;
}

// The handler was built with a pointer to SkinData, so it is freed first. Then the data's links
// are cleared, and the data itself goes last.
TacGraphItem::~TacGraphItem() {
  Handler.reset();
  SkinData->ClearLinks();
  SkinData.reset();
}

// The handler is built from the section AddNewItem already wrote, the data's manager and a pointer
// to the data.
void TacGraphItem::DoHook(TControl* control) {
  if (AdapterExcludes(control)) return;
  Ctrl = control;
  SkinData->FOwnerControl = control;
  SkinData->FOwnerObject = control;
  Handler = std::make_unique<TacSpeedButtonHandler>(control, SkinData->SkinSection(),
                                                    SkinData->ReadSkinManager(), SkinData.get());
}

// The adapter

TacCtrlAdapter::TacCtrlAdapter(TsSkinProvider* provider) : Provider(provider) {
  RemovingAdapterItems = false;
}

// Items with dead handlers are dropped first, then all the rest are freed.
TacCtrlAdapter::~TacCtrlAdapter() {
  CleanItems();
  RemoveAllItems();
}

// Returns true only when both events leave canBeAdded set and the params keep UseSkinFontColor.
// The second event sees the first event's answer.
bool TacCtrlAdapter::AdapterEventsAllow(TComponent* control) {
  TacSkinParams params;
  bool canBeAdded = true;
  // Both are asked even when the first refused.
  Provider->OnSkinItem(control, canBeAdded, params.SkinSection);
  Provider->OnSkinItemEx(control, canBeAdded, &params);
  return canBeAdded && params.UseSkinFontColor;
}

// A windowed control needs a window that is not yet skinned. Frames and forms are then decided by
// the events, and other windowed controls by whether a kind lists their class. Among graphic
// controls, labels go to the events and speed buttons need a listed class and the events. Any
// other graphic control is refused.
bool TacCtrlAdapter::IsControlSupported(TComponent* control) {
  if (AdapterExcludes(control)) return false;
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    if (!win->HandleAllocated() || IsWindowSkinned(win->Handle())) return false;
    if (dynamic_cast<TFrame*>(control) != nullptr || dynamic_cast<TForm*>(control) != nullptr)
      return AdapterEventsAllow(control);
  } else if (dynamic_cast<TGraphicControl*>(control) != nullptr) {
    if (dynamic_cast<TCustomLabel*>(control) != nullptr) return AdapterEventsAllow(control);
    if (dynamic_cast<TSpeedButton*>(control) != nullptr)
      return AdapterKindOfClass(Provider, control->ClassName()) >= 0 &&
             AdapterEventsAllow(control);
    return false;
  }
  return AdapterKindOfClass(Provider, control->ClassName()) >= 0;
}

void TacCtrlAdapter::AddAllItems(TWinControl* ownerCtrl) {
  TsSkinManager* manager = Provider->FCommonData->ReadSkinManager();
  // Nothing is scanned unless the provider allows third-party skinning and the manager's rules
  // include srThirdParty. While bFlag is set, a nested call returns at once.
  if (!Provider->AllowSkin3rdParty() || bFlag || manager == nullptr ||
      !manager->SkinningRules().Contains(srThirdParty))
    return;
  bFlag = true;
  if (ownerCtrl == nullptr) ownerCtrl = Provider->Form;
  if (ownerCtrl != nullptr) ScanContainer(ownerCtrl);
  bFlag = false;
}

void TacCtrlAdapter::ScanContainer(TWinControl* ownerCtrl) {
  // Dead items are dropped first, so AddNewItem never finds a stale one.
  CleanItems();
  const auto descend = [this](TControl* control) {
    auto* win = dynamic_cast<TWinControl*>(control);
    // Only windowed controls that have a window and a parent are descended into.
    if (win == nullptr || !win->HandleAllocated() || win->Parent() == nullptr) return;
    // The guard is cleared so that the recursive scan of the child container is not refused.
    bFlag = false;
    AddAllItems(win);
  };
  // Owned components: windowed controls and labels of any label class.
  for (int i = 0; i < ownerCtrl->ComponentCount(); ++i) {
    TComponent* component = ownerCtrl->Components(i);
    if (IsControlSupported(component)) {
      if (auto* win = dynamic_cast<TWinControl*>(component))
        AddNewItem(win, String());
      else if (auto* label = dynamic_cast<TCustomLabel*>(component))
        Provider->InitLabel(label, true);
    }
    descend(dynamic_cast<TControl*>(component));
  }
  // Child controls: windowed controls, plain labels and speed buttons.
  for (int i = 0; i < ownerCtrl->ControlCount(); ++i) {
    TControl* control = ownerCtrl->Controls(i);
    if (IsControlSupported(control)) {
      if (auto* win = dynamic_cast<TWinControl*>(control))
        AddNewItem(win, String());
      else if (auto* label = dynamic_cast<TLabel*>(control))
        Provider->InitLabel(label, true);
      else if (auto* button = dynamic_cast<TSpeedButton*>(control))
        AddNewItem(button);
    }
    descend(control);
  }
}

// Refuses controls that are excluded, have no parent or are already skinned, and either event can
// veto. A frame gets a frame adapter. A form gets a nested provider with section FORM unless the
// events named one, and its DWM transitions are disabled. Any other control gets an item.
void TacCtrlAdapter::AddNewItem(TWinControl* ctrl, const String& skinSection) {
  if (!Provider->AllowSkin3rdParty() || ctrl == nullptr || AdapterExcludes(ctrl) ||
      ctrl->Parent() == nullptr || IsWindowSkinned(ctrl->Handle()))
    return;
  TacSkinParams params;
  params.SkinSection = skinSection;
  bool canBeAdded = true;
  Provider->OnSkinItem(ctrl, canBeAdded, params.SkinSection);
  if (!canBeAdded) return;
  Provider->OnSkinItemEx(ctrl, canBeAdded, &params);
  if (!canBeAdded) return;
  if (auto* frame = dynamic_cast<TFrame*>(ctrl)) {
    (new TsFrameAdapter(frame))->AfterConstruction();
    return;
  }
  if (auto* form = dynamic_cast<TForm*>(ctrl)) {
    auto* nested = new TsSkinProvider(form);
    nested->AfterConstruction();
    if (nested->FCommonData != nullptr) {
      nested->FCommonData->WriteSkinSection(params.SkinSection.empty() ? String(u"FORM")
                                                                       : params.SkinSection);
      nested->PrepareForm();
    }
    SetDwmTransitionsDisabled(form->Handle(), true, 0);
    return;
  }
  // A new control keeps its item only if a handler was made. A known control whose handler was
  // destroyed is hooked again in place.
  const std::int32_t index = IndexOf(ctrl);
  if (index < 0) {
    Items.push_back(std::make_unique<TacAdapterItem>(this, ctrl));
    Items.back()->DoHook(ctrl, params);
    if (Items.back()->ScrollWnd == nullptr) Items.pop_back();
    return;
  }
  TacAdapterItem* item = Items[static_cast<std::size_t>(index)].get();
  if (item->ScrollWnd != nullptr && item->ScrollWnd->Destroyed) {
    item->ScrollWnd.reset();
    item->DoHook(ctrl, params);
  }
}

void TacCtrlAdapter::AddNewItem(TSpeedButton* ctrl) {
  // A speed button that answers the is-skinned skin command with 1 is skipped.
  if (!Provider->AllowSkin3rdParty() || ctrl == nullptr || AdapterExcludes(ctrl) ||
      ctrl->Parent() == nullptr ||
      ctrl->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_ISSKINNED), 0) == 1)
    return;
  TacSkinParams params;
  params.SkinSection = u"SPEEDBUTTON";
  params.UseSkinColor = false;
  bool canBeAdded = true;
  Provider->OnSkinItem(ctrl, canBeAdded, params.SkinSection);
  if (!canBeAdded) return;
  Provider->OnSkinItemEx(ctrl, canBeAdded, &params);
  if (!canBeAdded) return;
  TacGraphItem* item = nullptr;
  // The whole list is scanned, and the last item for this button is used.
  for (const auto& g : GraphItems)
    if (g->Ctrl == ctrl) item = g.get();
  const bool fresh = item == nullptr;
  if (fresh) {
    GraphItems.push_back(std::make_unique<TacGraphItem>(this));
    item = GraphItems.back().get();
    item->Ctrl = ctrl;
  }
  // The section follows the button's look, whatever the events said.
  item->SkinData->WriteSkinSection(ctrl->Flat() ? u"SPEEDBUTTON_SMALL" : u"SPEEDBUTTON");
  if (fresh) {
    item->DoHook(ctrl);
    // pop_back removes exactly the item just appended, since a fresh item always goes at the end.
    if (item->Handler == nullptr) GraphItems.pop_back();
  } else if (item->Handler != nullptr && item->Handler->Destroyed) {
    item->Handler.reset();
    item->DoHook(ctrl);
  }
}

// An item counts as dead when it is null, has no handler, or its handler reports Destroyed.
void TacCtrlAdapter::CleanItems() {
  std::erase_if(Items, [](const std::unique_ptr<TacAdapterItem>& item) {
    return item == nullptr || item->ScrollWnd == nullptr || item->ScrollWnd->Destroyed;
  });
  std::erase_if(GraphItems, [](const std::unique_ptr<TacGraphItem>& item) {
    return item == nullptr || item->Handler == nullptr || item->Handler->Destroyed;
  });
}

void TacCtrlAdapter::RemoveAllItems() {
  // The global flag blocks re-entry, and handlers read it while they are being freed. Items are
  // freed from the back.
  if (RemovingAdapterItems) return;
  RemovingAdapterItems = true;
  while (!Items.empty()) Items.pop_back();
  // A speed button's handler knows when its button goes, so it never touches a freed one.
  while (!GraphItems.empty()) GraphItems.pop_back();
  RemovingAdapterItems = false;
}

void TacCtrlAdapter::RemoveItem(std::int32_t index) {
  // Out-of-range indexes are ignored. Order is not kept: removing index 0 from A, B, C leaves C,
  // B.
  if (index < 0 || index >= Count()) return;
  Items[static_cast<std::size_t>(index)] = std::move(Items.back());
  Items.pop_back();
}

void TacCtrlAdapter::WndProc(TMessage& message) {
  // Handlers whose control has no parent are skipped.
  for (const auto& item : Items)
    if (item->ScrollWnd != nullptr && !item->ScrollWnd->Destroyed && item->WinCtrl != nullptr &&
        item->WinCtrl->Parent() != nullptr)
      item->ScrollWnd->ProcessMessage(message.Msg, message.WParam, message.LParam);
}

TacAdapterItem* TacCtrlAdapter::GetItem(std::int32_t index) const {
  return index >= 0 && index < Count() ? Items[static_cast<std::size_t>(index)].get() : nullptr;
}

std::int32_t TacCtrlAdapter::IndexOf(const TWinControl* ctrl) const {
  // Linear search by pointer; returns -1 when the control has no item.
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i]->WinCtrl == ctrl) return static_cast<std::int32_t>(i);
  return -1;
}
