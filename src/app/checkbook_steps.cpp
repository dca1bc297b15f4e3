// The checkbook dialogs' shared steps.
#include "app/checkbook_steps.h"

#include "app/delivery.h"
#include "app/unit1_main_window.h"
#include "app/unit3_data_module.h"
#include "base/numbers.h"

void UpdateRemainingQuantity() { Form1->Edit9->SetText(DataModule3->RemainingQuantity(false)); }

void ForgetWaitingEntry(int id) {
  UpdateRemainingQuantity();
  Form1->HideDeliveryPanelFor(id);
}

bool DeliverCheckbook(const String& registrationNumber) {
  const int id = StrToInt(registrationNumber);
  const bool delivered = DeliverCheckbookEntry(id);
  // Refreshing and forgetting run even when nothing was delivered, so the grid, the quantity box
  // and the panel also drop an entry that another counter already delivered or removed.
  TDataModule3::Refresh(DataModule3->carnet);
  ForgetWaitingEntry(id);
  return delivered;
}
