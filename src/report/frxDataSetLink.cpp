// A report object's link to a dataset by object and by name.
#include "report/frxDataSetLink.h"

#include "report/frxClass.h"
#include "report/frxDataSet.h"

// Unhooks the old dataset's free notification unless the holder keeps its own, then links the new
// dataset and copies its user name; a null dataset leaves the stored name empty.
void TfrxDataSetLink::SetDataSet(TfrxDataSet* value) {
  if (FDataSet != nullptr && !FKeepNotifications) FDataSet->RemoveFreeNotification(FHolder);
  FDataSet = value;
  FDataSetName = value != nullptr ? value->UserName() : String();
  if (FDataSet != nullptr) FDataSet->FreeNotification(FHolder);
}

String TfrxDataSetLink::DataSetName() const {
  return FDataSet != nullptr ? FDataSet->UserName() : FDataSetName;
}

// The holder's lookup gets the current dataset along with the name. The name is stored after
// linking, overwriting the user name SetDataSet copied, so a name with no matching dataset is kept
// for DataSetName.
void TfrxDataSetLink::SetDataSetName(const String& value) {
  SetDataSet(FHolder->FindDataSet(FDataSet, value));
  FDataSetName = value;
}

// Only the removal of the linked dataset clears the link; the stored name stays.
void TfrxDataSetLink::Removed(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}
