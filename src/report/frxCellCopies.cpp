// Cross-tab cell copies: made or filled again, handed to the master band, taken back.
#include "report/frxCellCopies.h"

#include <algorithm>

#include "report/frxClass.h"
#include "report/frxXMLSerializer.h"

TfrxCellCopies::TfrxCellCopies(TfrxReport* report) : FReport(report) {}

TfrxCellCopies::~TfrxCellCopies() = default;

TfrxComponent* TfrxCellCopies::Make(TfrxComponent* source, TfrxComponent* parent) {
  if (FSerializer == nullptr) {
    FSerializer = std::make_unique<TfrxXMLSerializer>(nullptr);
    FSerializer->SetOwner(FReport);
  }
  const TClass type = source->ClassType();
  // The kept copies come back in the order they were made: the next row asks for the same
  // classes in the same order, so the match is nearly always the last one.
  auto kept = std::find_if(FKept.rbegin(), FKept.rend(),
                           [type](const auto& copy) { return copy->ClassType() == type; });
  if (kept != FKept.rend()) {
    // The parent owns it from here, also when filling it fails.
    TfrxComponent* copy = kept->release();
    FKept.erase(std::next(kept).base());
    copy->SetParent(parent);
    if (FSerializer->CopyObjectAgain(source, copy)) {
      FInUse.push_back({copy, true});
      return copy;
    }
    // This source takes the walk, which gives only a new object what it should.
    copy->SetParent(nullptr);
    FKept.emplace_back(copy);
  }
  // Not owned by the report: freeing a copy then tells no other object of the report.
  auto copy = static_cast<TfrxComponent*>(type->CreateInstance(nullptr));
  copy->SetParent(parent);
  const bool refillable = FSerializer->CopyObjectAgain(source, copy);
  if (!refillable) FSerializer->CopyObject(source, copy);
  FInUse.push_back({copy, refillable});
  return copy;
}

bool TfrxCellCopies::Release(TfrxComponent* copy) {
  // Taken back last made first.
  auto found = std::find_if(FInUse.rbegin(), FInUse.rend(),
                            [copy](const TInUse& item) { return item.Copy == copy; });
  if (found == FInUse.rend()) return false;
  const bool refillable = found->Refillable;
  FInUse.erase(std::next(found).base());
  if (!refillable) {
    delete copy;
    return true;
  }
  copy->SetParent(nullptr);
  FKept.emplace_back(copy);
  return true;
}

void TfrxCellCopies::Clear() {
  FKept.clear();
  FInUse.clear();
  FSerializer.reset();
}
