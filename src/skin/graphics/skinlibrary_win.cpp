// The library's start-up order. Units that come later insert their steps at their places.
#include "skin/graphics/skinlibrary_win.h"

#include <algorithm>
#include <vector>

#include "skin/graphics/bitmapops_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/graphics/system_win.h"

namespace {
// Set by the start-up and cleared by the shut-down, so a repeated call of either does nothing
// until the other has run.
bool Started = false;

struct TUnit {
  TSkinLibraryPlace Place;
  void (*Start)();
  void (*Stop)();
};
// A function-local static, so units can be added from other units' static initialisers whatever
// their order of construction.
std::vector<TUnit>& Units() {
  static std::vector<TUnit> units;
  return units;
}

void StartUnitsAt(TSkinLibraryPlace place) {
  for (const TUnit& unit : Units())
    if (unit.Place == place) unit.Start();
}

void StopUnitsAt(TSkinLibraryPlace place) {
  // Stop routines at one place run in the reverse order of their addition.
  for (auto it = Units().rbegin(); it != Units().rend(); ++it)
    if (it->Place == place) it->Stop();
}
}  // namespace

void AddSkinLibraryUnit(TSkinLibraryPlace place, void (*start)(), void (*stop)()) {
  auto& units = Units();
  // Duplicates are found by the start routine alone; a second stop routine given with the same
  // start is dropped.
  if (std::any_of(units.begin(), units.end(), [&](const TUnit& u) { return u.Start == start; }))
    return;
  units.push_back({place, start, stop});
}

void StartSkinLibrary() {
  if (Started) return;
  Started = true;
  StartUnitsAt(TSkinLibraryPlace::First);
  StartUnitsAt(TSkinLibraryPlace::BeforeSystemRoutines);
  StartSystemRoutines();
  StartDCRoutines();
  RegisterPngGraphic();
}

void StopSkinLibrary() {
  if (!Started) return;
  Started = false;
  UnregisterPngGraphic();
  StopDCRoutines();
  StopSystemRoutines();
  StopUnitsAt(TSkinLibraryPlace::BeforeSystemRoutines);
  StopUnitsAt(TSkinLibraryPlace::First);
}
