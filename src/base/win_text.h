// Text at the Win32 edge, for *_win.cpp files only: String is UTF-16 like the wide API, so a
// conversion is a reinterpretation of the same code units.
#pragma once

#ifndef _WIN32
#error "base/win_text.h is for the win configuration only"
#endif

#include <windows.h>

#include "base/ustring.h"

inline const wchar_t* Wide(const String& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline wchar_t* Wide(String& text) { return reinterpret_cast<wchar_t*>(text.data()); }
inline String FromWide(const wchar_t* text) { return text ? String(reinterpret_cast<const Char*>(text)) : String(); }
inline String FromWide(const wchar_t* text, size_t length) {
  return String(reinterpret_cast<const Char*>(text), length);
}

// The system's text for an error code, without the trailing line break and full stop, so that it
// can end a sentence of ours.
String SystemErrorMessage(DWORD error);
