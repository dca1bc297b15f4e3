// Ownership, naming, free notification and state flags of components; the global root list.
#include "base/component.h"

#include <algorithm>
#include <mutex>

#include "base/collection.h"
#include "base/filer.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "base/vectorutils.h"

namespace {

struct TGlobalRoots {
  std::mutex Lock;
  std::vector<TComponent*> Roots;
};

TGlobalRoots& GlobalRoots() {
  static TGlobalRoots roots;
  return roots;
}

// Clears the published references to `component` held by `instance`, its nested objects and
// its collections' items. Nesting is shallow; the depth limit only guards against a property
// that leads back up.
void ClearReferences(TPersistent* instance, TComponent* component, int depth) {
  if (depth > 8) return;
  TClass componentClass = TComponent::StaticClass();
  for (const TPropInfo* prop : instance->ClassType()->Properties()) {
    if (prop->Kind() != tkClass) continue;
    TObject* value = prop->GetObject(instance);
    if (prop->PropType()->ClassType()->InheritsFrom(componentClass)) {
      if (value == component && prop->IsWritable()) prop->SetObject(instance, nullptr);
    } else if (auto collection = dynamic_cast<TCollection*>(value)) {
      for (int i = 0; i < collection->Count(); ++i)
        ClearReferences(collection->Items(i), component, depth + 1);
    } else if (auto nested = dynamic_cast<TPersistent*>(value)) {
      ClearReferences(nested, component, depth + 1);
    }
  }
}

// Inlined by force: out of line, the compiler takes a function that does nothing but prefetch for
// one without effect and drops every call to it.
[[gnu::always_inline]] inline void PrefetchForDestruction(
    const std::vector<TComponent*>& components) {
  // A tree larger than the caches is read from memory as it is freed, one object after another
  // at the speed of the memory's latency. Asking early for what the destructors will touch (the
  // first lines of an object a few places ahead, and the name of one half as far, whose pointer
  // that earlier request has brought in) lets those reads overlap.
  constexpr size_t kAhead = 8, kLines = 8;
  if (components.size() <= kAhead) return;
  const auto ahead = reinterpret_cast<const char*>(components[components.size() - 1 - kAhead]);
  for (size_t line = 0; line < kLines; ++line) __builtin_prefetch(ahead + 64 * line, 1);
  __builtin_prefetch(components[components.size() - 1 - kAhead / 2]->Name().data(), 1);
}

}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  if (FLinks != nullptr && !FLinks->FreeNotifies.empty()) {
    // Copy: each notified component drops its link back, which edits FreeNotifies.
    const std::vector<TComponent*> notifies = FLinks->FreeNotifies;
    const auto& linked = FLinks->FreeNotifies;
    for (TComponent* c : notifies) {
      if (std::find(linked.begin(), linked.end(), c) == linked.end()) continue;
      c->Notification(this, opRemove);
      RemoveFreeNotification(c);
    }
  }
  DestroyComponents();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
  if (FGlobalRoot) UnRegisterGlobalRoot(this);
  if (FComponentState.Contains(csFixups)) RemoveFixupReferences(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FLinks->Components[index];
}

TComponent::TLinks& TComponent::Links() {
  if (FLinks == nullptr) FLinks = std::make_unique<TLinks>();
  return *FLinks;
}

int TComponent::ComponentIndex() const {
  if (FOwner == nullptr) return -1;
  const auto& list = FOwner->FLinks->Components;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(StringView name) const {
  return name.empty() || FLinks == nullptr ? nullptr : FLinks->NameIndex.Find(name);
}

void TComponent::InsertComponent(TComponent* component) {
  ValidateRename(component, u"", component->FName);
  if (component->FOwner != nullptr) component->FOwner->RemoveComponent(component);
  Insert(component);
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  Remove(component);
  Notification(component, opRemove);
}

void TComponent::Insert(TComponent* component) {
  TLinks& links = Links();
  links.Components.push_back(component);
  component->FOwner = this;
  if (!component->FName.empty()) links.NameIndex.Insert(component);
  if (links.FreeListeners != nullptr) {
    links.FreeListeners->push_back(component);
    component->FInFreeListeners = true;
  }
  // Owning one now, this component passes word of frees on to it again.
  if (links.Components.size() == 1 && FOwner != nullptr &&
      FOwner->FLinks->FreeListeners != nullptr && !FInFreeListeners) {
    FOwner->FLinks->FreeListeners->push_back(this);
    FInFreeListeners = true;
  }
}

void TComponent::Remove(TComponent* component) {
  if (FLinks == nullptr) {
    component->FOwner = nullptr;
    return;
  }
  EraseLast(FLinks->Components, component);
  if (component->FInFreeListeners) {
    EraseLast(*FLinks->FreeListeners, component);
    component->FInFreeListeners = false;
  }
  UnIndexName(component);
  component->FOwner = nullptr;
}

void TComponent::UnIndexName(TComponent* component) {
  if (!component->FName.empty() && FLinks != nullptr) FLinks->NameIndex.Erase(component);
}

std::uint32_t TComponent::TNameIndex::HashOf(StringView name) {
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a over the upper-case letters
  for (Char c : name) {
    if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - 32);
    hash = (hash ^ c) * 1099511628211u;
  }
  // The slot is taken from the low bits, which FNV mixes poorly: fold the high ones in.
  return static_cast<std::uint32_t>((hash * 0x9E3779B97F4A7C15u) >> 32);
}

bool TComponent::TNameIndex::SameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    Char x = a[i], y = b[i];
    if (x != y && ((x | 32) != (y | 32) || (x | 32) < u'a' || (x | 32) > u'z')) return false;
  }
  return true;
}

TComponent* TComponent::TNameIndex::Find(StringView name) const {
  if (FLive == 0) return nullptr;
  const std::uint32_t hash = HashOf(name);
  const size_t mask = FSlots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Component == nullptr) {
      if (!slot.Removed) return nullptr;
    } else if (slot.Hash == hash && SameName(slot.Component->FName, name)) {
      return slot.Component;
    }
  }
}

void TComponent::TNameIndex::Insert(TComponent* component) {
  if ((FUsed + 1) * 2 > FSlots.size()) Grow();
  const std::uint32_t hash = HashOf(component->FName);
  const size_t mask = FSlots.size() - 1;
  TSlot* reuse = nullptr;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    TSlot& slot = FSlots[i];
    if (slot.Component == nullptr) {
      if (slot.Removed) {
        if (reuse == nullptr) reuse = &slot;
        continue;
      }
      if (reuse == nullptr) {
        reuse = &slot;
        ++FUsed;
      }
      break;
    }
    if (slot.Hash == hash && SameName(slot.Component->FName, component->FName)) return;
  }
  *reuse = {component, hash, false};
  ++FLive;
}

void TComponent::TNameIndex::Erase(TComponent* component) {
  if (FLive == 0) return;
  const size_t mask = FSlots.size() - 1;
  for (size_t i = HashOf(component->FName) & mask;; i = (i + 1) & mask) {
    TSlot& slot = FSlots[i];
    if (slot.Component == component) {
      slot = {nullptr, 0, true};
      --FLive;
      return;
    }
    if (slot.Component == nullptr && !slot.Removed) return;
  }
}

void TComponent::TNameIndex::Clear() {
  std::vector<TSlot>().swap(FSlots);
  FLive = FUsed = 0;
}

void TComponent::TNameIndex::Grow() {
  // Room for twice the live names at most a quarter full; removed slots are dropped.
  size_t size = 16;
  while (size < (FLive + 1) * 4) size *= 2;
  std::vector<TSlot> old(size);
  old.swap(FSlots);
  FLive = FUsed = 0;
  const size_t mask = FSlots.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.Component == nullptr) continue;
    size_t i = slot.Hash & mask;
    while (FSlots[i].Component != nullptr) i = (i + 1) & mask;
    FSlots[i] = slot;
    ++FLive;
    ++FUsed;
  }
}

void TComponent::DestroyComponents() {
  if (FLinks == nullptr) return;
  auto& components = FLinks->Components;
  // Going away with everything it owns: the names and listeners need no unlisting one by one.
  if (FComponentState.Contains(csDestroying)) {
    FLinks->NameIndex.Clear();
    if (FLinks->FreeListeners != nullptr)
      for (TComponent* c : *FLinks->FreeListeners) c->FInFreeListeners = false;
    FLinks->FreeListeners.reset();
  }
  while (!components.empty()) {
    PrefetchForDestruction(components);
    TComponent* instance = components.back();
    Remove(instance);
    instance->Destroying();
    delete instance;
  }
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  if (FLinks != nullptr)
    for (TComponent* c : FLinks->Components) c->Destroying();
}

void TComponent::SetName(const String& newName) {
  if (FName == newName) return;
  if (!newName.empty() && !IsValidIdent(newName))
    throw EComponentError(u"'" + newName + u"' is not a valid component name");
  if (FOwner != nullptr)
    FOwner->ValidateRename(this, FName, newName);
  else
    ValidateRename(nullptr, FName, newName);
  if (FOwner != nullptr) FOwner->UnIndexName(this);
  FName = newName;
  if (FOwner != nullptr && !FName.empty()) FOwner->FLinks->NameIndex.Insert(this);
}

void TComponent::ValidateRename(TComponent* component, const String& curName,
                                const String& newName) {
  if (component == nullptr || SameText(curName, newName)) return;
  TComponent* other = FindComponent(newName);
  if (other != nullptr && other != component)
    throw EComponentError(u"A component named " + newName + u" already exists");
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  auto& notifies = Links().FreeNotifies;
  if (std::find(notifies.begin(), notifies.end(), component) != notifies.end()) return;
  notifies.push_back(component);
  component->FreeNotification(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (FLinks != nullptr && std::erase(FLinks->FreeNotifies, component) > 0)
    component->RemoveFreeNotification(this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr) {
    RemoveFreeNotification(component);
    ClearReferences(this, component, 0);
    // Those that linked their references heard of a freed component from it; one that only
    // leaves for another owner is still told to every component.
    if (component->FComponentState.Contains(csDestroying)) {
      TellFreed(component);
      return;
    }
  }
  if (FLinks == nullptr) return;
  // Walk down by index: a notified component may free others of this owner.
  const auto& components = FLinks->Components;
  for (size_t i = components.size(); i-- > 0;) {
    if (i >= components.size()) continue;
    components[i]->Notification(component, operation);
  }
}

void TComponent::TellFreed(TComponent* component) {
  if (FLinks == nullptr) return;  // owns nothing to tell
  if (FLinks->FreeListeners == nullptr) {
    FLinks->FreeListeners = std::make_unique<std::vector<TComponent*>>(FLinks->Components);
    for (TComponent* c : FLinks->Components) c->FInFreeListeners = true;
  }
  auto& listeners = *FLinks->FreeListeners;
  auto needless = [](const TComponent* c) {
    return c->ComponentCount() == 0 && c->ReferencesLinked();
  };
  // Unlisted only outside a walk of the list, which goes on by index.
  if (!FTellingFreed)
    std::erase_if(listeners, [&](TComponent* c) {
      if (!needless(c)) return false;
      c->FInFreeListeners = false;
      return true;
    });
  struct TWalk {
    bool& Flag;
    bool Was;
    ~TWalk() { Flag = Was; }
  } walk{FTellingFreed, FTellingFreed};
  FTellingFreed = true;
  // Walk down by index: a notified component may free others of this owner.
  for (size_t i = listeners.size(); i-- > 0;) {
    if (i >= listeners.size()) continue;
    TComponent* c = listeners[i];
    if (!needless(c)) c->Notification(component, opRemove);
  }
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetStateFlag(TComponentStateFlag flag, bool value, bool owned) {
  if (value)
    FComponentState.Include(flag);
  else
    FComponentState.Exclude(flag);
  if (owned && FLinks != nullptr)
    for (TComponent* c : FLinks->Components) c->SetStateFlag(flag, value, true);
}

void TComponent::SetDesigning(bool value) { SetStateFlag(csDesigning, value, true); }

void TComponent::SetAncestor(bool value) { SetStateFlag(csAncestor, value, true); }

void TComponent::SetInline(bool value) { SetStateFlag(csInline, value, false); }

String TComponent::GetNamePath() const { return FName; }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::SetChildOrder(TComponent*, int) {}

void TComponent::ReadState(TReader& reader) { reader.ReadData(this); }

void TComponent::WriteState(TWriter& writer) { writer.WriteData(this); }

void TComponent::Published(TPublished<TComponent>& p) {
  p.Property(u"Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  p.Property(u"Tag", &TComponent::FTag).Default(0);
}

// Global roots

void RegisterGlobalRoot(TComponent* root) {
  TGlobalRoots& roots = GlobalRoots();
  std::lock_guard lock(roots.Lock);
  if (root->FGlobalRoot) return;
  roots.Roots.push_back(root);
  root->FGlobalRoot = true;
}

void UnRegisterGlobalRoot(TComponent* root) {
  TGlobalRoots& roots = GlobalRoots();
  std::lock_guard lock(roots.Lock);
  std::erase(roots.Roots, root);
  root->FGlobalRoot = false;
}

TComponent* FindGlobalComponent(StringView name) {
  TGlobalRoots& roots = GlobalRoots();
  std::lock_guard lock(roots.Lock);
  for (TComponent* root : roots.Roots)
    if (SameText(root->Name(), name)) return root;
  return nullptr;
}

void TComponent::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  filer.DefineProperty(
      u"Left", [this](TReader& reader) { Links().DesignLeft = reader.ReadInteger(); },
      [this](TWriter& writer) { writer.WriteInteger(FLinks->DesignLeft); },
      FLinks != nullptr && FLinks->DesignLeft != 0);
  filer.DefineProperty(
      u"Top", [this](TReader& reader) { Links().DesignTop = reader.ReadInteger(); },
      [this](TWriter& writer) { writer.WriteInteger(FLinks->DesignTop); },
      FLinks != nullptr && FLinks->DesignTop != 0);
}
