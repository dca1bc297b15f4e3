// TDataSource joins a dataset to data-aware controls; each control holds a TDataLink to the
// source and hears through it when the dataset opens, closes, moves or changes.
#pragma once

#include <vector>

#include "base/component.h"

class TDataLink;
class TDataSet;

class TDataSource : public TComponent {
  VELMORA_CLASS(TDataSource, TComponent)

 public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* value);
  // A disabled source tells its links that there is no data.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);

  static void Published(TPublished<TDataSource>& p);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TDataLink;
  friend class TDataSet;
  void ActiveChanged();
  void DataSetChanged();
  void DataSetScrolled(int distance);

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  std::vector<TDataLink*> FDataLinks;
};

// A control's connection to a data source. Descendants override the notifications they need.
class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* value);
  // The source's dataset; nullptr without one.
  TDataSet* DataSet() const;
  // Whether there is data to show: a source that is enabled, over a dataset that is open.
  bool Active() const { return FActive; }

 protected:
  // The link became active or inactive (the dataset opened or closed, the source changed).
  virtual void ActiveChanged() {}
  // The records changed as a whole (reopened, filtered, controls enabled again).
  virtual void DataSetChanged() {}
  // The current record moved by `distance` records.
  virtual void DataSetScrolled(int /*distance*/) {}

 private:
  friend class TDataSource;
  void UpdateActive();

  TDataSource* FDataSource = nullptr;
  bool FActive = false;
};
