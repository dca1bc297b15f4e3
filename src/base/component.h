// TComponent: named objects in an ownership tree (an owner frees what it owns), with free
// notification between components that refer to each other, state flags for streaming and
// design, and the hooks the filer uses to walk and rebuild trees. Also the process-wide list of
// root components (forms, data modules) that stored references may name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/persistent.h"

class TComponent;
class TReader;
class TWriter;

VELMORA_ENUM(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning,
             csAncestor, csFixups, csInline);
VELMORA_SET(TComponentState, TComponentStateFlag);

VELMORA_ENUM(TOperation, opInsert, opRemove);

using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
  VELMORA_CLASS(TComponent, TPersistent)

 public:
  // What the class factory passes to the constructor of every component class.
  using TConstructorArg = TComponent*;

  // Joins `owner`'s components (when given), which will free this one.
  explicit TComponent(TComponent* owner);
  // Tells every component that asked for free notification, frees the owned components, and
  // leaves the owner.
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const {
    return FLinks == nullptr ? 0 : static_cast<int>(FLinks->Components.size());
  }
  // Raises EListError for an index out of range.
  TComponent* Components(int index) const;
  // Position among the owner's components; -1 without an owner.
  int ComponentIndex() const;
  // An owned component by name, ignoring ASCII case; nullptr when none.
  TComponent* FindComponent(StringView name) const;
  // Moves `component` under this owner (leaving its previous owner), checking its name.
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees the owned components, last first; each is marked as being destroyed (with what it
  // owns) before it goes.
  void DestroyComponents();
  // Marks this component and everything it owns as being destroyed.
  void Destroying();

  const String& Name() const { return FName; }
  // Raises EComponentError for an invalid identifier or a name another component of the same
  // owner has.
  virtual void SetName(const String& newName);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t value) { FTag = value; }
  TComponentState ComponentState() const { return FComponentState; }

  // Links the two components: whichever is destroyed first calls Notification(itself,
  // opRemove) on the other. RemoveFreeNotification drops the link without a call.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Design and ancestry flags, set on this component and everything it owns.
  void SetDesigning(bool value);
  void SetAncestor(bool value);
  void SetInline(bool value);

  String GetNamePath() const override;
  TPersistent* GetOwner() const override { return FOwner; }

  // Streaming hooks. GetChildren lists the components stored inside this one's description
  // (a form: its components; a panel: its controls). Children are read with GetChildOwner as
  // their owner (nullptr: the root) and GetChildParent as their parent.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent);
  virtual void SetChildOrder(TComponent* child, int order);
  // Reads this component's properties and children (TReader::ReadData) / writes its whole
  // description (TWriter::WriteData).
  virtual void ReadState(TReader& reader);
  virtual void WriteState(TWriter& writer);

  static void Published(TPublished<TComponent>& p);

 protected:
  // Sent to the owner tree when a component joins or leaves it, and to every component that
  // asked for free notification. On opRemove the base clears each published component
  // reference to `component` held by this object, its nested objects and the items of its
  // collections (through their setters), so a freed component is never left referenced;
  // overrides call the base.
  virtual void Notification(TComponent* component, TOperation operation);
  // After the filer has read this component and resolved its references.
  virtual void Loaded();
  // Where the designer placed a non-visual component: the "Left" and "Top" of its stored
  // description, kept and written back. Controls publish their own Left and Top, which the
  // reader finds first and which leave these at 0, so they are never written twice.
  void DefineProperties(TFiler& filer) override;
  virtual void ValidateRename(TComponent* component, const String& curName, const String& newName);
  // True where every reference to another component that this object holds (its own, its
  // nested objects' and its collection items', published or not) is linked by
  // FreeNotification, and its Notification has nothing to do for other components. Its owner
  // then leaves it out when telling its tree of a component being freed, so that freeing
  // objects one at a time does not visit all their siblings. Answer for the exact class
  // (ClassType() == StaticClass()): a derived class may hold references of its own.
  virtual bool ReferencesLinked() const { return false; }
  // Marks only this component as being destroyed, for an owner whose components never ask one
  // another's state while they go: its DestroyComponents then marks each one just before it
  // goes, and a tree larger than the caches is walked once instead of twice.
  void DestroyingOwnerOnly() { FComponentState.Include(csDestroying); }

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void UnIndexName(TComponent* component);
  // Tells the owned components that may hold an unlinked reference that `component` is being
  // freed.
  void TellFreed(TComponent* component);
  // The owned components by name, ignoring ASCII case: open addressing over one array, so that
  // indexing a component allocates nothing of its own and an owner frees its index as one block
  // (a node per name cost more than the components themselves when a large tree was freed). A
  // component is found by its own name, which it must not change while indexed.
  class TNameIndex {
   public:
    TComponent* Find(StringView name) const;
    // Does nothing when a component of the same name is indexed already.
    void Insert(TComponent* component);
    // Only `component` itself leaves, not another of its name.
    void Erase(TComponent* component);
    void Clear();

   private:
    struct TSlot {
      TComponent* Component = nullptr;
      std::uint32_t Hash = 0;
      bool Removed = false;  // a free slot that lookups pass over
    };
    static std::uint32_t HashOf(StringView name);
    static bool SameName(StringView a, StringView b);
    void Grow();
    std::vector<TSlot> FSlots;  // a power of two long, at most half of them live or removed
    size_t FLive = 0, FUsed = 0;
  };
  void SetStateFlag(TComponentStateFlag flag, bool value, bool owned);

  // What only some components need: most objects of a large tree own nothing and link with
  // nothing, and freeing them should touch no more than their own few cache lines.
  struct TLinks {
    std::vector<TComponent*> Components;
    // The owned components by name, so that finding one does not walk them all.
    TNameIndex NameIndex;
    // The owned components TellFreed reaches: made from Components on the first component
    // freed, then kept, leaving out those that need not hear (ReferencesLinked, owning none).
    std::unique_ptr<std::vector<TComponent*>> FreeListeners;
    std::vector<TComponent*> FreeNotifies;
    int DesignLeft = 0;
    int DesignTop = 0;
  };
  // Made on first use; kept until the component goes.
  TLinks& Links();

  TComponent* FOwner = nullptr;
  String FName;
  std::intptr_t FTag = 0;
  std::unique_ptr<TLinks> FLinks;
  TComponentState FComponentState;
  bool FInFreeListeners = false;  // listed in the owner's FreeListeners
  bool FTellingFreed = false;     // TellFreed is walking FreeListeners
  bool FGlobalRoot = false;

  friend class TReader;
  friend class TWriter;
  friend void GlobalFixupReferences();
  friend void RegisterGlobalRoot(TComponent* root);
  friend void UnRegisterGlobalRoot(TComponent* root);
};

// Root components (forms, data modules) in which stored references such as
// "DataModule3.DataSource1" are looked up. A registered root leaves the list when destroyed.
void RegisterGlobalRoot(TComponent* root);
void UnRegisterGlobalRoot(TComponent* root);
// A registered root by name, ignoring ASCII case; nullptr when none.
TComponent* FindGlobalComponent(StringView name);
