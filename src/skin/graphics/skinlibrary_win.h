// The skinning library's start-up and shut-down: once per process, before the first window,
// its units start in a fixed order (optional system entry points looked up, the PNG picture
// class registered); shut-down undoes them in reverse order. Units of the layers above this
// one join at their places before the start-up runs.
#pragma once

// Where a unit of an upper layer starts: first of all, or just before the system routines are
// looked up.
enum class TSkinLibraryPlace { First, BeforeSystemRoutines };
// Adding the same start routine again changes nothing.
void AddSkinLibraryUnit(TSkinLibraryPlace place, void (*start)(), void (*stop)());

void StartSkinLibrary();
void StopSkinLibrary();
