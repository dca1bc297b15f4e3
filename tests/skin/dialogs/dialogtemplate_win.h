// Modeless system dialogs made from templates in memory, as the system makes its own dialogs.
#pragma once

#include "ui/win32.h"

#include <cstdint>
#include <string>
#include <vector>

struct TDialogItem {
  std::u16string Class;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  std::u16string Text;
  short Width = 60;
  short Height = 14;
};

// The template's words: header, no menu, the standard class, the title, then each item at its
// own place one below the other.
inline std::vector<WORD> DialogTemplateWords(DWORD style, const std::u16string& title,
                                             const std::vector<TDialogItem>& items) {
  std::vector<WORD> t;
  const auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  const auto text = [&t](const std::u16string& s) {
    for (char16_t c : s) t.push_back(static_cast<WORD>(c));
    t.push_back(0);
  };
  dword(style);
  dword(0);
  t.push_back(static_cast<WORD>(items.size()));
  for (short v : {short(10), short(10), short(200), short(160)}) t.push_back(static_cast<WORD>(v));
  t.push_back(0);
  t.push_back(0);
  text(title);
  short y = 4;
  WORD id = 100;
  for (const TDialogItem& item : items) {
    if (t.size() % 2 != 0) t.push_back(0);
    dword(item.Style | WS_CHILD | WS_VISIBLE);
    dword(item.ExStyle);
    for (short v : {short(4), y, item.Width, item.Height}) t.push_back(static_cast<WORD>(v));
    t.push_back(id++);
    text(item.Class);
    text(item.Text);
    t.push_back(0);
    y = static_cast<short>(y + item.Height + 2);
  }
  return t;
}

inline INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// A top-level "#32770" window without owner; the caller destroys it.
inline HWND MakeModelessDialog(DWORD style, const std::u16string& title,
                               const std::vector<TDialogItem>& items) {
  std::vector<WORD> words = DialogTemplateWords(style, title, items);
  return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), nullptr,
                                      PlainDialogProc, 0);
}
