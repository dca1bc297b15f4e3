// Data sources and data links: who hears about a dataset's changes.
#include "data/datasource.h"

#include <algorithm>

#include "data/dataset.h"

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

// SetDataSource(nullptr) removes the link from FDataLinks, so the loop ends, and each link's
// UpdateActive tells it that it has become inactive.
TDataSource::~TDataSource() {
  Destroying();
  SetDataSet(nullptr);
  while (!FDataLinks.empty()) FDataLinks.back()->SetDataSource(nullptr);
}

// Keeps the dataset's FDataSources in step with FDataSet, and asks for free notification so
// Notification can drop the pointer when the dataset is destroyed.
void TDataSource::SetDataSet(TDataSet* value) {
  if (value == FDataSet) return;
  if (FDataSet != nullptr) {
    std::erase(FDataSet->FDataSources, this);
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = value;
  if (FDataSet != nullptr) {
    FDataSet->FDataSources.push_back(this);
    FDataSet->FreeNotification(this);
  }
  ActiveChanged();
}

void TDataSource::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  ActiveChanged();
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == FDataSet) SetDataSet(nullptr);
  inherited::Notification(component, operation);
}

void TDataSource::ActiveChanged() {
  // Loops over a copy because a link's handler may call SetDataSource and change FDataLinks during
  // the loop.
  for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) link->UpdateActive();
}

void TDataSource::DataSetChanged() {
  // A disabled source passes on neither changes nor scrolls.
  if (!FEnabled) return;
  for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) {
    if (link->Active()) link->DataSetChanged();
  }
}

void TDataSource::DataSetScrolled(int distance) {
  if (!FEnabled) return;
  for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) {
    if (link->Active()) link->DataSetScrolled(distance);
  }
}

void TDataSource::Published(TPublished<TDataSource>& p) {
  p.Property(u"DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  p.Property(u"Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
}

TDataLink::~TDataLink() {
  // Unlinks itself so the source never calls a destroyed link.
  if (FDataSource != nullptr) std::erase(FDataSource->FDataLinks, this);
}

void TDataLink::SetDataSource(TDataSource* value) {
  if (value == FDataSource) return;
  if (FDataSource != nullptr) std::erase(FDataSource->FDataLinks, this);
  FDataSource = value;
  if (FDataSource != nullptr) FDataSource->FDataLinks.push_back(this);
  UpdateActive();
}

TDataSet* TDataLink::DataSet() const { return FDataSource != nullptr ? FDataSource->DataSet() : nullptr; }

void TDataLink::UpdateActive() {
  // Every condition must hold; losing any one makes the link inactive.
  const bool active = FDataSource != nullptr && FDataSource->Enabled() && DataSet() != nullptr &&
                      DataSet()->Active();
  if (active == FActive) {
    // Reopened while inactive links were told nothing, or a new result behind an active link.
    if (active) DataSetChanged();
    return;
  }
  // FActive is set before the handler runs, so ActiveChanged sees the new Active().
  FActive = active;
  ActiveChanged();
}
