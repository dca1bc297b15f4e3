// The copies a cross-tab makes of its master band's objects, one for every printed cell. A copy
// taken back after its row is filled again for a later cell instead of being freed: making and
// freeing a memo for every cell cost more than printing it.
#pragma once

#include <memory>
#include <vector>

class TfrxComponent;
class TfrxReport;
class TfrxXMLSerializer;

class TfrxCellCopies {
 public:
  explicit TfrxCellCopies(TfrxReport* report);
  ~TfrxCellCopies();
  TfrxCellCopies(const TfrxCellCopies&) = delete;
  TfrxCellCopies& operator=(const TfrxCellCopies&) = delete;

  // A copy of `source`'s stored properties and text, a child of `parent`: a kept copy of the
  // same class when the source's properties fill it exactly, else a new object. The parent
  // owns it until Release.
  TfrxComponent* Make(TfrxComponent* source, TfrxComponent* parent);
  // Takes back a copy Make gave, out of its parent, and keeps or frees it; false, leaving the
  // object alone, for any other object.
  bool Release(TfrxComponent* copy);
  // Frees the kept copies (at the end of a run: they link to the report's datasets).
  void Clear();

 private:
  struct TInUse {
    TfrxComponent* Copy;
    // Filled member by member: another source may fill it again.
    bool Refillable;
  };

  TfrxReport* FReport;
  std::unique_ptr<TfrxXMLSerializer> FSerializer;
  std::vector<TInUse> FInUse;
  std::vector<std::unique_ptr<TfrxComponent>> FKept;
};
