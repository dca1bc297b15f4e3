// Messages of the control library: the message record, the numbers of the component messages
// (CM_*) and reflected notifications (CN_*), window methods that can be chained and compared,
// and dispatch of a message to the handler a class declares for its number.
#pragma once

#include <cstdint>
#include <span>

#include "base/typinfo.h"
#include "ui/win32.h"

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// The signed point a mouse message carries in its LParam.
inline int LParamX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
inline int LParamY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// A window procedure as a method of an object. Methods compare equal when they are the same
// member function of the same object, which is what lets a hook tell whether it is still the
// one in place.
VELMORA_EVENT(TWndMethod, void(TMessage& Message));

// Component messages: sent between controls of the library, never by the system.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;
constexpr UINT CM_FLOAT = CM_BASE + 58;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;

// Notifications a parent reflects to the child control they concern, at CN_BASE + the
// original message number.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;

// Dispatch by message number. A class lists its handlers with VELMORA_MESSAGES; Dispatch looks
// for the number in the class's table, then in its ancestors' tables, and hands messages that
// no class handles to DefaultHandler.
//
//   class TEdit : public TWinControl {
//     VELMORA_CLASS(TEdit, TWinControl)
//     VELMORA_MESSAGES(VELMORA_ON(CN_COMMAND, CNCommand), VELMORA_ON(WM_SETFOCUS, WMSetFocus))
//     void CNCommand(TMessage& message);
//     ...
//   };
//
// A handler passes a message on to its ancestors' handling with Inherited(message).
using TMessageMethod = void (TObject::*)(TMessage&);

struct TMessageEntry {
  UINT Msg;
  TMessageMethod Method;
};

struct TMessageTable {
  const TMessageTable* Parent;
  std::span<const TMessageEntry> Entries;
};

// The handler for `msg` in `table` or the nearest ancestor table; nullptr when none has one.
TMessageMethod FindMessageMethod(const TMessageTable* table, UINT msg);

// Declares the class's message table and the Inherited helper of its handlers. The class needs
// a base that declares `virtual const TMessageTable* MessageTable() const`.
#define VELMORA_MESSAGES(...)                                                              \
 public:                                                                                   \
  static const TMessageTable* ClassMessageTable() {                                        \
    static const TMessageEntry entries[] = {__VA_ARGS__};                                  \
    static const TMessageTable table{inherited::ClassMessageTable(), entries};             \
    return &table;                                                                         \
  }                                                                                        \
  const TMessageTable* MessageTable() const override { return ClassMessageTable(); }      \
                                                                                           \
 protected:                                                                                \
  void Inherited(TMessage& message) { DispatchFrom(inherited::ClassMessageTable(), message); } \
                                                                                           \
 private:

#define VELMORA_ON(msg, method) \
  TMessageEntry { msg, static_cast<TMessageMethod>(&TSelf::method) }
