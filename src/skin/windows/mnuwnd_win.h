// TacMnuWnd: the handler of a pop-up menu window while skinned pop-ups are on. The menu painter
// paints the items and keeps one background per open pop-up; the handler keeps the window
// invisible until its first frame paint, copies the 3-pixel frame from that background (or from
// its own cache), fills the client from its cache and gives the window the menu opacity. When the
// last pop-up closes, every menu handler goes.
#pragma once

#include <cstdint>

#include "skin/controls/scrollwnd_win.h"

class TacMnuWnd : public TacScrollWnd {
  VELMORA_CLASS(TacMnuWnd, TacScrollWnd)

 public:
  bool Shown = false;  // the window has had its first frame paint
  bool bFlag = false;  // the handler itself is making the window layered
  // 1 once the menu painter said, while the window shows, that it sets the border and region;
  // 0 again after each erase.
  std::int32_t RgnChanged = 0;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // The whole window rendered from the handler's section when the cache is dirty.
  void PrepareCache();

 protected:
  friend class TacMainWnd;
  TacMnuWnd() = default;

 private:
  void HandleMenuDestroy(TMessage& message);
  void HandleMenuCommand(TMessage& message);
  void EraseMenuBackground(TMessage& message);
  void HideUntilPainted(TMessage& message);
  void PaintMenuFrame();
};

// The class atom of the system's pop-up menu windows.
constexpr ATOM PopupMenuClassAtom = 0x8000;

// A pop-up menu window just created gets a menu handler (section "MAINMENU", the default
// manager), kept in MenuWndHandlers, when the default manager skins pop-ups and the window is
// not skinned yet. The handler made, else nil.
TacMnuWnd* SkinMenuWindow(HWND wnd);
// Frees every menu handler and empties MenuWndHandlers.
void FreeMenuWndHandlers();
