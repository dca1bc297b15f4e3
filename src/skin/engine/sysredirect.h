// With the ChangeSysColors option the default manager redirects GetSysColor, GetSysColorBrush
// and CreatePen of the whole process to its skin's palette, so that code drawing in system
// colours (standard controls included) draws in the skin's. The host side has no such
// functions and does nothing.
#pragma once

class TacOptions;

// Each redirection is installed only when it is not, and removed only when it is.
void InstallSysColorRedirects();
void RemoveSysColorRedirects();
bool SysColorRedirectsInstalled();
// The brushes handed out for the skin's colours; made again when next asked.
void FreeSysColorBrushes();
// A write of ChangeSysColors: for the default manager's options, outside loading and design,
// switches the redirections on or off.
void ChangeSysColorsWritten(const TacOptions& options, bool value);
