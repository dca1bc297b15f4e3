// The link from a report object to a dataset: the dataset itself and its user name, so that a
// name read before its dataset exists is kept and the link clears when the dataset goes.
#pragma once

#include "base/component.h"
#include "base/ustring.h"

class TfrxComponent;
class TfrxDataSet;

class TfrxDataSetLink {
 public:
  // `holder` looks names up among its report's datasets and hears of a dataset's removal; it
  // passes its Notification on to Removed. A holder that hears of datasets for other reasons
  // too keeps its free notifications when the link moves on.
  explicit TfrxDataSetLink(TfrxComponent* holder, bool keepNotifications = false)
      : FHolder(holder), FKeepNotifications(keepNotifications) {}
  ~TfrxDataSetLink() { SetDataSet(nullptr); }
  TfrxDataSetLink(const TfrxDataSetLink&) = delete;
  TfrxDataSetLink& operator=(const TfrxDataSetLink&) = delete;

  TfrxDataSet* DataSet() const { return FDataSet; }
  // Takes the dataset's user name too (empty for none).
  void SetDataSet(TfrxDataSet* value);
  // The dataset's user name, or the name stored while no dataset is linked.
  String DataSetName() const;
  // Stores the name and links the dataset of that name, if any.
  void SetDataSetName(const String& value);
  void Removed(TComponent* component, TOperation operation);

 private:
  TfrxComponent* FHolder;
  bool FKeepNotifications;
  TfrxDataSet* FDataSet = nullptr;
  String FDataSetName;
};
