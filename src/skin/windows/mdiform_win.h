// TsMDIForm: the companion a skin provider makes for an MDI parent form. It keeps the skinned
// handler of the form's MDI client window while the provider is skinned, and carries the actions
// of a maximized MDI child's buttons in the parent's menu line.
#pragma once

#include <memory>

#include "base/persistent.h"
#include "ui/win32.h"

class TCustomForm;
class TacMainWnd;
class TObject;
class TsSkinProvider;

class TsMDIForm : public TPersistent {
  VELMORA_CLASS(TsMDIForm, TPersistent)

 public:
  // The provider's form gets its window (and so its client window).
  explicit TsMDIForm(TsSkinProvider* provider);
  ~TsMDIForm() override;

  // Attaches the client handler unless one is attached.
  void ConnectToClient();
  // Drops the client handler and, while the provider is skinned, attaches a new one.
  void RefreshMDIScrolls();
  void DestroyScrolls();
  // The provider's menu line repainted, where the active child's icon and buttons show.
  void UpdateMDIIconItem();
  // The system command to the form's active MDI child; without an active child nothing happens.
  void CloseClick(TObject* sender);
  void MinClick(TObject* sender);
  void RestoreClick(TObject* sender);

  TCustomForm* FForm = nullptr;
  std::unique_ptr<TacMainWnd> ListSW;  // the client window's handler, nil while unskinned
  TsSkinProvider* SkinProvider;

 private:
  void SendToActiveChild(WPARAM command);
};

// The MDI parent's frame drawn again after its children changed (the menu line with the child's
// icon and buttons, the client area); with updateNow at once.
void UpdateMDIParentFrame(bool updateNow);
