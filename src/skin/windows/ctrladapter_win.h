// TacCtrlAdapter: a skinned form's child controls skinned automatically. The adapter walks the
// form's components and child controls, decides for each whether it may be skinned (the tag,
// the class-name lists of the control kinds, the provider's events) and hooks it with the
// handler its kind names; speed buttons get a speed-button handler, labels the skin's font
// colour through the provider, and a form placed inside the form a provider of its own. It owns
// the handlers it made and frees them when the form is unskinned or goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/persistent.h"
#include "skin/controls/mainwnd_win.h"
#include "skin/engine/seam.h"

class TControl;
class TSpeedButton;
class TWinControl;
class TsCommonData;
class TsSkinProvider;
class TacSpeedButtonHandler;
class TacCtrlAdapter;

// Set while an adapter frees all its handlers at once: a handler freed then leaves its
// control's window procedure and standard parameters alone unless its skin is being removed.
inline bool RemovingAdapterItems = false;

// One windowed control and the handler the adapter made for it.
class TacAdapterItem : public TPersistent {
  VELMORA_CLASS(TacAdapterItem, TPersistent)

 public:
  TacAdapterItem(TacCtrlAdapter* adapter, TWinControl* ctrl) : WinCtrl(ctrl), Adapter(adapter) {}
  ~TacAdapterItem() override;
  // Makes the handler of the first kind whose class list names the control's class.
  void DoHook(TWinControl* control, const TacSkinParams& skinParams);

  TWinControl* WinCtrl;
  std::unique_ptr<TacMainWnd> ScrollWnd;  // nil when no handler was made
  TacCtrlAdapter* Adapter;
};

// One speed button, its skin state and its handler.
class TacGraphItem : public TPersistent {
  VELMORA_CLASS(TacGraphItem, TPersistent)

 public:
  explicit TacGraphItem(TacCtrlAdapter* adapter);
  ~TacGraphItem() override;
  void DoHook(TControl* control);

  TacCtrlAdapter* Adapter;
  TControl* Ctrl = nullptr;
  std::unique_ptr<TsCommonData> SkinData;
  std::unique_ptr<TacSpeedButtonHandler> Handler;
};

class TacCtrlAdapter : public TPersistent {
  VELMORA_CLASS(TacCtrlAdapter, TPersistent)

 public:
  explicit TacCtrlAdapter(TsSkinProvider* provider);
  ~TacCtrlAdapter() override;

  // Scans a container (nil: the provider's form) and everything in it.
  void AddAllItems(TWinControl* ownerCtrl);
  void AddNewItem(TWinControl* ctrl) { AddNewItem(ctrl, DefaultSection); }
  void AddNewItem(TWinControl* ctrl, const String& skinSection);
  void AddNewItem(TSpeedButton* ctrl);
  bool IsControlSupported(TComponent* control);
  // Drops the items whose handler is gone (their control's window was destroyed).
  void CleanItems();
  void RemoveAllItems();
  // Frees the item; the last one takes its slot.
  void RemoveItem(std::int32_t index);
  // Gives the message to every live handler; their answers are dropped.
  void WndProc(TMessage& message);

  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  TacAdapterItem* GetItem(std::int32_t index) const;
  std::int32_t IndexOf(const TWinControl* ctrl) const;

  bool bFlag = false;  // set while AddAllItems runs
  String DefaultSection;
  std::vector<std::unique_ptr<TacAdapterItem>> Items;
  std::vector<std::unique_ptr<TacGraphItem>> GraphItems;
  TsSkinProvider* Provider;

 private:
  // The provider's events asked about a graphic control, a frame or a form.
  bool AdapterEventsAllow(TComponent* control);
  void ScanContainer(TWinControl* ownerCtrl);
};

// The kind whose class list names className exactly (the provider's own lists when it has any,
// else the manager's); -1 when none does.
std::int32_t AdapterKindOfClass(TsSkinProvider* provider, const String& className);
