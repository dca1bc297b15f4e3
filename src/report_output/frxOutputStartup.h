// The report output's start-up: after the report engine's own, it registers the export texts
// and fills the engine's table of hooks with this layer's windows; shut-down empties the table.
#pragma once

// Runs once per process however often it is called (the report engine's start-up first), and
// arranges the shut-down to run at exit.
void StartReportOutput();
void StopReportOutput();

// The hooks only the Windows build fills, run inside the start-up and the shut-down.
void StartOutputWindows();
void StopOutputWindows();
