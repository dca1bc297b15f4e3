// TWinControl, a control with a window: handle creation from CreateParams (Win32 classes
// superclassed so that every message passes through WndProc), children and their alignment,
// tab order and focus, keyboard handling, reflection of notifications to the child they concern
// (CN_*), painting of graphic children; and TCustomControl, a window control with a canvas.
#pragma once

#include <vector>

#include "ui/controls.h"
#include "ui/objinstance.h"

struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSW WindowClass{};
  String WinClassName;
};

VELMORA_ENUM(TBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);

class TWinControl : public TControl {
  VELMORA_CLASS(TWinControl, TControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_PAINT, WMPaint), VELMORA_ON(WM_COMMAND, WMCommand),
                   VELMORA_ON(WM_NOTIFY, WMNotify), VELMORA_ON(WM_CTLCOLORBTN, WMCtlColor),
                   VELMORA_ON(WM_CTLCOLOREDIT, WMCtlColor),
                   VELMORA_ON(WM_CTLCOLORLISTBOX, WMCtlColor),
                   VELMORA_ON(WM_CTLCOLORSTATIC, WMCtlColor),
                   VELMORA_ON(WM_CTLCOLORSCROLLBAR, WMCtlColor),
                   VELMORA_ON(WM_CTLCOLORMSGBOX, WMCtlColor), VELMORA_ON(WM_CTLCOLORDLG, WMCtlColor),
                   VELMORA_ON(CN_CTLCOLOREDIT, CNCtlColor), VELMORA_ON(CN_CTLCOLORLISTBOX, CNCtlColor),
                   VELMORA_ON(CN_CTLCOLORSTATIC, CNCtlColor), VELMORA_ON(CN_CTLCOLORBTN, CNCtlColor),
                   VELMORA_ON(WM_DRAWITEM, WMDrawItem), VELMORA_ON(WM_MEASUREITEM, WMMeasureItem),
                   VELMORA_ON(WM_HSCROLL, WMScroll), VELMORA_ON(WM_VSCROLL, WMScroll),
                   VELMORA_ON(WM_ERASEBKGND, WMEraseBkgnd),
                   VELMORA_ON(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
                   VELMORA_ON(WM_SIZE, WMSize), VELMORA_ON(WM_SETCURSOR, WMSetCursor),
                   VELMORA_ON(WM_SETFOCUS, WMSetFocus), VELMORA_ON(WM_KILLFOCUS, WMKillFocus),
                   VELMORA_ON(WM_KEYDOWN, WMKeyDown), VELMORA_ON(WM_SYSKEYDOWN, WMKeyDown),
                   VELMORA_ON(WM_KEYUP, WMKeyUp), VELMORA_ON(WM_SYSKEYUP, WMKeyUp),
                   VELMORA_ON(WM_CHAR, WMChar), VELMORA_ON(WM_NCDESTROY, WMNCDestroy),
                   VELMORA_ON(WM_NCCALCSIZE, WMNCCalcSize), VELMORA_ON(WM_NCPAINT, WMNCPaint),
                   VELMORA_ON(WM_PRINTCLIENT, WMPrintClient),
                   VELMORA_ON(CN_KEYDOWN, CNKeyDown), VELMORA_ON(CN_SYSKEYDOWN, CNKeyDown),
                   VELMORA_ON(CN_KEYUP, CNKeyUp), VELMORA_ON(CN_CHAR, CNChar),
                   VELMORA_ON(CM_ENABLEDCHANGED, CMEnabledChanged),
                   VELMORA_ON(CM_SHOWINGCHANGED, CMShowingChanged),
                   VELMORA_ON(CM_VISIBLECHANGED, CMVisibleChanged),
                   VELMORA_ON(CM_FONTCHANGED, CMFontChanged),
                   VELMORA_ON(CM_COLORCHANGED, CMColorChanged),
                   VELMORA_ON(CM_DIALOGKEY, CMDialogKey), VELMORA_ON(CM_DIALOGCHAR, CMDialogChar),
                   VELMORA_ON(CM_ENTER, CMEnter), VELMORA_ON(CM_EXIT, CMExit),
                   VELMORA_ON(CM_FOCUSCHANGED, CMFocusChanged),
                   VELMORA_ON(CM_RECREATEWND, CMRecreateWnd),
                   VELMORA_ON(CM_SYSCOLORCHANGE, CMBroadcastSystemChange),
                   VELMORA_ON(CM_WININICHANGE, CMBroadcastSystemChange),
                   VELMORA_ON(CM_SYSFONTCHANGED, CMBroadcastSystemChange),
                   VELMORA_ON(WM_CONTEXTMENU, WMContextMenu),
                   VELMORA_ON(WM_MOUSEWHEEL, WMMouseWheel))

 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, created (with the parents' windows) when there is none yet.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // The window procedure of the class below the library's (the Win32 control's own, or
  // DefWindowProc); messages no handler takes go there.
  WNDPROC DefWndProc() const { return FDefWndProc; }
  // Recreates the window with the current properties, keeping the children.
  void RecreateWnd();

  // The children: those without a window first, then the window controls.
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The visible child at `point` (client coordinates), the topmost first; window children
  // count only with allowWinControls.
  TControl* ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls = false);
  // Sends the message to every child until one answers non-zero.
  void Broadcast(TMessage& message);
  void NotifyControls(UINT msg);

  // Visible here and up the parent chain, so that the window is shown.
  bool Showing() const { return FShowing; }
  bool Focused() const;
  bool CanFocus() const;
  virtual void SetFocus();

  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  // The tab order of the children and their children, window controls only.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                               bool checkParent);
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  // Alignment of the children by their Align; nested Disable/EnableAlign defer it.
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }

  TBrush* Brush() const { return FBrush.get(); }
  TRect ClientRect() const override;
  TPoint ClientOrigin() override;
  void Invalidate() override;
  void Update() override;
  void SetBounds(int left, int top, int width, int height) override;
  void ChangeScale(int m, int d) override;
  // Paints the control and its children into `dc` with the control's top left at (x, y),
  // without the screen: every window paints into the given context.
  void PaintTo(HDC dc, int x, int y);
  // Moves the children by (dx, dy) pixels, scrolling the window's contents with them.
  void ScrollBy(int dx, int dy);

  void SetParent(TWinControl* parent) override;
  void DefaultHandler(TMessage& message) override;
  void WndProc(TMessage& message) override;
  // The children stored inside this control's description: those `root` owns.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

  // Painted into a bitmap first and copied to the screen at once, so that it does not flicker.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  // A wheel turn over the focused control; unhandled, it goes on to the parent.
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  static void Published(TPublished<TWinControl>& p);

 protected:
  virtual void CreateParams(TCreateParams& params);
  // Makes params' window class a copy of the Win32 class `className`, so that the window is a
  // native control whose procedure the library sits in front of.
  void CreateSubClass(TCreateParams& params, const wchar_t* className);
  virtual void CreateHandle();
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // Hooks after the window exists / before it goes.
  virtual void CreateWindowExtras() {}

  void MainWndProc(TMessage& message);
  virtual void PaintWindow(HDC dc);
  void PaintHandler(TMessage& message);
  void PaintControls(HDC dc, TControl* first);
  virtual void AlignControls(TControl* control, TRect& rect);
  // Narrows the area children align in (borders, captions); the whole client area by default.
  virtual void AdjustClientRect(TRect&) {}
  // A band of the control's colour inside its frame, this wide on each side: the client area,
  // where the children's coordinates start, lies within it. Published by the controls that
  // have one.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  // What the band is filled with: the control's colour.
  virtual HBRUSH BorderBandBrush();
  virtual void SetZOrder(bool topMost);
  void UpdateControlState();
  void UpdateShowing();
  void UpdateBounds();
  bool IsShowing() const override { return FShowing; }
  void Loaded() override;

  // Keyboard: the form sees keys first when its KeyPreview is on.
  virtual bool DoKeyDown(TMessage& message);
  virtual bool DoKeyUp(TMessage& message);
  virtual bool DoKeyPress(TMessage& message);
  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(Char& key);
  // Whether the wheel turn was handled; `mousePos` is in screen coordinates.
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual void DoEnter();
  virtual void DoExit();
  // Whether Enter, Escape, Tab or the arrows are the control's own (WM_GETDLGCODE).
  virtual bool WantsKey(WORD key);

  HWND FHandle = nullptr;
  WNDPROC FDefWndProc = nullptr;
  HWND FParentWindow = nullptr;
  std::unique_ptr<TBrush> FBrush;
  bool FTabStop = false;
  int FTabOrder = -1;
  bool FDoubleBuffered = false;

 private:
  static LRESULT CALLBACK InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  void ReflectToChild(HWND child, UINT reflected, TMessage& message);
  void AlignChildren();
  bool IsControlMouseMsg(TMessage& message);
  void RemoveFocus(bool removing);

  void WMPaint(TMessage& message);
  void WMCommand(TMessage& message);
  void WMNotify(TMessage& message);
  void WMCtlColor(TMessage& message);
  void CNCtlColor(TMessage& message);
  void WMDrawItem(TMessage& message);
  void WMMeasureItem(TMessage& message);
  void WMScroll(TMessage& message);
  void WMEraseBkgnd(TMessage& message);
  void WMWindowPosChanged(TMessage& message);
  void WMSize(TMessage& message);
  void WMSetCursor(TMessage& message);
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);
  void WMKeyDown(TMessage& message);
  void WMKeyUp(TMessage& message);
  void WMChar(TMessage& message);
  void WMNCDestroy(TMessage& message);
  void WMNCCalcSize(TMessage& message);
  void WMNCPaint(TMessage& message);
  // Fills the border band around `client` (window coordinates of dc).
  void PaintBorderBand(HDC dc, const RECT& client);
  void WMPrintClient(TMessage& message);
  void CNKeyDown(TMessage& message);
  void CNKeyUp(TMessage& message);
  void CNChar(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMShowingChanged(TMessage& message);
  void CMVisibleChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMColorChanged(TMessage& message);
  void CMDialogKey(TMessage& message);
  void CMDialogChar(TMessage& message);
  void CMEnter(TMessage& message);
  void CMExit(TMessage& message);
  void CMFocusChanged(TMessage& message);
  void CMRecreateWnd(TMessage& message);
  void CMBroadcastSystemChange(TMessage& message);
  void WMContextMenu(TMessage& message);
  void WMMouseWheel(TMessage& message);

  std::vector<TControl*> FControls;     // graphic children, in z-order from the bottom
  std::vector<TWinControl*> FWinControls;  // window children, in creation and z-order
  std::vector<TWinControl*> FTabList;
  TObjectInstance FObjectInstance;
  int FAlignLevel = 0;
  int FBorderWidth = 0;
  bool FShowing = false;
  bool FRecreating = false;

  friend class TControl;
  friend class TCustomForm;
};

// The control of one of the library's windows; nullptr for any other window.
TWinControl* FindControl(HWND window);
// The form a control stands on, nullptr when it stands on none.
TCustomForm* GetParentForm(const TControl* control);
// The control with the keyboard focus among the library's windows, or nullptr.
TWinControl* FindFocusedControl();

// A window control that paints itself on a canvas.
class TCustomControl : public TWinControl {
  VELMORA_CLASS(TCustomControl, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_PAINT, WMPaint))

 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;

 private:
  void WMPaint(TMessage& message);

  std::unique_ptr<TControlCanvas> FCanvas;
};
