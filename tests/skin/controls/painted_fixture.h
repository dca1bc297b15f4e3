// A default manager with an active skin built in memory, a borderless parent window that
// answers only a colour (the manager's main colour), and what the painted-control tests share:
// native child windows with a handler attached, a window printed into a 32-bit bitmap, and a
// background picture of its own coordinates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/controls/mainwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/bitmap.h"
#include "ui/forms.h"

// A control of the given kind placed on `parent`, which owns it.
template <class T>
T* AddControl(TWinControl* parent, int left, int top, int width, int height) {
  auto* c = new T(parent);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

// A window procedure a test puts over a control's own, to answer some messages itself; it
// passes the rest on with CallWindowProcW(SubclassedBelow(), ...).
inline WNDPROC& SubclassedBelow() {
  static WNDPROC below = nullptr;
  return below;
}
inline void SubclassForTest(HWND wnd, WNDPROC proc) {
  SubclassedBelow() = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

// What the window paints, frame included, when asked to print itself: a 32-bit bitmap.
inline std::unique_ptr<TBitmap> PrintedWindow(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(r.right - r.left, r.bottom - r.top);
  ::SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()),
                 PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  ::GdiFlush();
  return bmp;
}

// A background picture of its own coordinates: each pixel's red and green are its x and y.
inline TBitmap& CoordinatePicture() {
  static TBitmap bmp;
  if (bmp.Empty()) {
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) ::SetPixelV(bmp.Canvas()->Handle(), x, y, RGB(x, y, 0));
  }
  return bmp;
}

class PaintedControls : public testing::Test {
 protected:
  static constexpr TColor ParentColor = 0x336699;

  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->Palette[pcMainColor] = ParentColor;
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(20, 20, 320, 200);
    form->Show();
  }
  void TearDown() override {
    handlers.clear();
    form.reset();
    manager.reset();
  }

  // A section of one colour, font colour and number of states.
  std::int32_t Section(const char16_t* name, TColor color, TColor fontColor = 0,
                       std::int32_t states = 1, std::int32_t transparency = 0) {
    return manager->AddNewSection(name, -1, fontColor, color, transparency, states);
  }
  HWND Native(const wchar_t* className, DWORD style, const wchar_t* text, int x, int y, int w,
              int h, DWORD exStyle = 0) {
    return ::CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                             form->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  template <class T>
  T& Attach(HWND wnd, const char16_t* section = u"", TControl* control = nullptr) {
    TacSkinParams params;
    params.Control = control;
    params.SkinSection = section;
    handlers.push_back(TacMainWnd::Create<T>(wnd, nullptr, manager.get(), params, false));
    return *static_cast<T*>(handlers.back().get());
  }
  static std::unique_ptr<TBitmap> Printed(HWND wnd) { return PrintedWindow(wnd); }
  static TColor At(TBitmap& bmp, int x, int y) { return bmp.Canvas()->Pixels(x, y); }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::vector<std::unique_ptr<TacMainWnd>> handlers;
};
