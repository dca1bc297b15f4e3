/*
 * Works out once per band which children are report components and whether each is also a
 * TfrxStretcheable or a TfrxSubreport. All bands' entries go into one flat FObjects array, and
 * each band keeps a TBand record of its Start and Count. When TfrxComponent::ObjectListsStamp
 * changes, every band is forgotten. FLast lets repeated asks for the same band skip the scan.
 */
#include "report/frxPrintableObjects.h"

#include "report/frxClass.h"
#include "report/frxPages.h"
#include "report/frxView.h"

std::span<const TfrxPrintable> TfrxPrintableObjects::Of(const TfrxComponent* band) {
  const std::uint64_t stamp = TfrxComponent::ObjectListsStamp();
  // The buffers are only cleared, not released. Every band is then worked out again on its next
  // ask.
  if (stamp != FStamp) {
    // Kept for their capacity: reports that move objects on every row start over often.
    FBands.clear();
    FObjects.clear();
    FStamp = stamp;
    FLast = 0;
  }
  if (FLast < FBands.size() && FBands[FLast].Band == band)
    return {FObjects.data() + FBands[FLast].Start, FBands[FLast].Count};
  for (std::size_t i = 0; i < FBands.size(); ++i)
    if (FBands[i].Band == band) {
      FLast = i;
      return {FObjects.data() + FBands[i].Start, FBands[i].Count};
    }

  // A new band's entries are appended after all earlier bands', so its slice is start to size.
  // push_back may reallocate FObjects, which is why a returned span lasts only until the next
  // call.
  const std::size_t start = FObjects.size();
  for (TfrxComponent* child : band->Objects()) {
    const TClass type = child->ClassType();
    // Children that are not report components get no entry, so Count can be 0 and the span empty.
    if (!type->InheritsFrom(TfrxReportComponent::StaticClass())) continue;
    FObjects.push_back({static_cast<TfrxReportComponent*>(child),
                        type->InheritsFrom(TfrxStretcheable::StaticClass())
                            ? static_cast<TfrxStretcheable*>(child)
                            : nullptr,
                        type->InheritsFrom(TfrxSubreport::StaticClass())
                            ? static_cast<TfrxSubreport*>(child)
                            : nullptr});
  }
  FLast = FBands.size();
  FBands.push_back({band, start, FObjects.size() - start});
  return {FObjects.data() + start, FObjects.size() - start};
}
