// The report engine's start-up and shut-down: what its units prepare once per process before
// any form loads (the built-in text table, ...), and free again at exit.
#pragma once

// Runs the start-up steps once per process, however often it is called, and arranges the
// shut-down to run at exit.
void StartReportEngine();
// Undoes the start-up in reverse order; a later StartReportEngine starts it afresh.
void StopReportEngine();

// The steps only the Windows build has (property editors, the hidden parent form of dialog
// controls), run inside the start-up and the shut-down.
void StartPlatformParts();
void StopPlatformParts();
