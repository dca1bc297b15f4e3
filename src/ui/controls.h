// TControl, the root of every visual control: parent, bounds and alignment, visibility and
// enabling, colour and font with their parent links, caption, hint, cursor, mouse and key
// events, the WindowProc chain and dispatch of messages; and TGraphicControl, a control
// without a window of its own that its parent paints.
#pragma once

#include <memory>
#include <vector>

#include "base/component.h"
#include "base/graphtypes.h"
#include "ui/canvas.h"
#include "base/colors.h"
#include "base/drawingtools.h"
#include "ui/messages.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TWndProcNode;

VELMORA_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
VELMORA_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign,
             bdRightToLeftReadingOnly);
VELMORA_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle);
VELMORA_ENUM(TDragKind, dkDrag, dkDock);
VELMORA_ENUM(TShiftStateFlag, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble);
VELMORA_SET(TShiftState, TShiftStateFlag);

// What a control is doing now.
VELMORA_ENUM(TControlStateFlag, csLButtonDown, csClicked, csPalette, csReadingState,
             csAlignmentNeeded, csFocusing, csCreating, csPaintCopy, csCustomPaint,
             csDestroyingHandle, csDocking);
VELMORA_SET(TControlState, TControlStateFlag);

// What a control class is like.
VELMORA_ENUM(TControlStyleFlag, csAcceptsControls, csCaptureMouse, csDesignInteractive,
             csClickEvents, csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth,
             csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
             csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint,
             csParentBackground);
VELMORA_SET(TControlStyle, TControlStyleFlag);

// Mouse cursors: 0 is the default, negative values the system's shapes; streamed by name.
enum TCursor : int {};
constexpr TCursor crDefault = TCursor(0);
constexpr TCursor crNone = TCursor(-1);
constexpr TCursor crArrow = TCursor(-2);
constexpr TCursor crCross = TCursor(-3);
constexpr TCursor crIBeam = TCursor(-4);
constexpr TCursor crSizeNESW = TCursor(-6);
constexpr TCursor crSizeNS = TCursor(-7);
constexpr TCursor crSizeNWSE = TCursor(-8);
constexpr TCursor crSizeWE = TCursor(-9);
constexpr TCursor crUpArrow = TCursor(-10);
constexpr TCursor crHourGlass = TCursor(-11);
constexpr TCursor crNo = TCursor(-18);
constexpr TCursor crAppStart = TCursor(-19);
constexpr TCursor crHelp = TCursor(-20);
constexpr TCursor crHandPoint = TCursor(-21);
constexpr TCursor crSizeAll = TCursor(-22);
const TTypeInfo* TypeInfoFor(TCursor*);

VELMORA_EVENT(TMouseEvent, void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y));
VELMORA_EVENT(TMouseMoveEvent, void(TObject* Sender, TShiftState Shift, int X, int Y));
VELMORA_EVENT(TMouseWheelEvent, void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                     TPoint MousePos, bool& Handled));
VELMORA_EVENT(TKeyEvent, void(TObject* Sender, WORD& Key, TShiftState Shift));
VELMORA_EVENT(TKeyPressEvent, void(TObject* Sender, Char& Key));
VELMORA_EVENT(TCanResizeEvent,
              void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize));

// The shift state of a key message's moment / of the mouse keys in a mouse message's wParam.
TShiftState KeyboardStateToShiftState();
TShiftState KeysToShiftState(WPARAM keys);

class TControl : public TComponent {
  VELMORA_CLASS(TControl, TComponent)

 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // The window control this one is shown in; setting it inserts the control into the new
  // parent's list and removes it from the old one's.
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  // Bounds scaled by m / d (MulDiv), and the font too unless it follows the parent's; a window
  // control scales its children as well.
  virtual void ChangeScale(int m, int d);
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
  // The client area in the control's own coordinates.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Right; }
  int ClientHeight() const { return ClientRect().Bottom; }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // The screen position of the client area's top left.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(TPoint point);
  TPoint ScreenToClient(TPoint point);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  // Whether dragging moves the control or docks it elsewhere.
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind value) { FDragKind = value; }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  void Show();
  void Hide();
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) { FFont->Assign(value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);

  // The caption or text: a window control's window text once it has a window.
  String Caption() const { return GetText(); }
  void SetCaption(const String& value) { SetText(value); }
  String Text() const { return GetText(); }
  void SetText(const String& value);

  // Right-to-left reading (Arabic texts), followed from the parent while ParentBiDiMode.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value);
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  // DrawText flags for this control's text: left and right swapped under right-to-left
  // alignment, DT_RTLREADING added under right-to-left reading.
  UINT DrawTextBiDiModeFlags(UINT flags) const;
  UINT DrawTextBiDiModeFlagsReadingOnly() const;

  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  // Shown where the person asks for a context menu (a right click) on a window control; it must
  // outlive the control or be taken away first.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }

  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }

  // The form the control stands on, nullptr when it stands on none.
  TCustomForm* ParentForm() const;
  // The mouse is captured for this control (a graphic control captures through its parent).
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // Messages. WindowProc is where every message to the control enters; it starts as WndProc and
  // can be replaced by a hook that passes messages on (see TWindowProcHook).
  const TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(const TWndMethod& value) { FWindowProc = value; }
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& message);
  // Calls the handler the class declares for the message's number, else DefaultHandler.
  void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);
  static const TMessageTable* ClassMessageTable();
  virtual const TMessageTable* MessageTable() const { return ClassMessageTable(); }

  virtual void Invalidate();
  virtual void Update();
  void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // Runs OnClick as a user's click does.
  virtual void Click();
  virtual void DblClick();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;
  // Asked before the size changes: it may change the new size, or refuse it.
  TCanResizeEvent OnCanResize;

  // Stored descriptions: a control's parent is the component it is stored in.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  static void Published(TPublished<TControl>& p);

 protected:
  void DispatchFrom(const TMessageTable* table, TMessage& message);

  virtual String GetText() const;
  virtual void SetTextBuffer(const String& value);
  virtual void Resize();
  virtual void Changed();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // The control's size may not fall below or rise above what the class allows; OnCanResize has
  // the last word.
  virtual bool CanResize(int& newWidth, int& newHeight);
  virtual void AdjustSize() {}
  // Called when the bounds change while the parent aligns, with the parent asked to align.
  void RequestAlign();
  // Colour and font followed from the parent.
  void ParentFontChanged();
  void ParentColorChanged();
  // Whether the control is drawn now (visible up the parent chain, with windows).
  virtual bool IsShowing() const;
  void InvalidateControl(bool isVisible, bool isOpaque);
  void SendCancelMode();
  void Loaded() override;

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TDragKind FDragKind = dkDrag;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  String FText;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TPopupMenu* FPopupMenu = nullptr;
  TControlState FControlState;
  TControlStyle FControlStyle;
  TWndMethod FWindowProc;

 private:
  std::vector<std::shared_ptr<TWndProcNode>> FWndProcNodes;  // see TWindowProcHook

  void DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& message, TMouseButton button);
  void FontChanged(TObject* sender);

  void WMLButtonDown(TMessage& message);
  void WMRButtonDown(TMessage& message);
  void WMMButtonDown(TMessage& message);
  void WMLButtonDblClk(TMessage& message);
  void WMRButtonDblClk(TMessage& message);
  void WMMButtonDblClk(TMessage& message);
  void WMLButtonUp(TMessage& message);
  void WMRButtonUp(TMessage& message);
  void WMMButtonUp(TMessage& message);
  void WMMouseMove(TMessage& message);
  void WMCancelMode(TMessage& message);
  void WMGetText(TMessage& message);
  void WMGetTextLength(TMessage& message);
  void WMSetText(TMessage& message);
  void CMVisibleChanged(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMColorChanged(TMessage& message);
  void CMParentFontChanged(TMessage& message);
  void CMParentColorChanged(TMessage& message);
  void CMParentShowHintChanged(TMessage& message);
  void CMHitTest(TMessage& message);

  friend class TWinControl;
  friend class TWindowProcHook;
};

// Replaces a control's WindowProc with `method` for the hook's lifetime; CallPrevious passes a
// message to the procedure that was in place below the hook. Hooks may be removed in any order:
// removing one that other hooks were installed over links them to the procedure below it. When
// something other than a hook has replaced WindowProc over this one (and keeps calling it), the
// hook's place stays in the chain as a pass-through until the control is destroyed.
class TWindowProcHook {
 public:
  TWindowProcHook(TControl* control, const TWndMethod& method);
  ~TWindowProcHook();
  TWindowProcHook(const TWindowProcHook&) = delete;
  TWindowProcHook& operator=(const TWindowProcHook&) = delete;

  void CallPrevious(TMessage& message) const;

 private:
  std::shared_ptr<TWndProcNode> FNode;
};

// Sets a variable for a scope and gives it back its old value on every path.
template <class T>
class TScopedValue {
 public:
  TScopedValue(T& variable, T value) : FVariable(variable), FOld(variable) { variable = value; }
  ~TScopedValue() { FVariable = FOld; }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& FVariable;
  T FOld;
};

// A canvas on a control's client area: a graphic control paints through its parent's device
// context, clipped and moved to the control's bounds.
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : FControl(control) {}
  ~TControlCanvas() override;

  TControl* Control() const { return FControl; }
  void FreeHandle();

  // Draws on a given device context (a paint message's) for its lifetime.
  class TPaintScope {
   public:
    TPaintScope(TControlCanvas& canvas, HDC dc);
    ~TPaintScope();
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;

   private:
    TControlCanvas& FCanvas;
  };

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl;
  HWND FWindow = nullptr;
  HDC FDC = nullptr;
};

class TGraphicControl : public TControl {
  VELMORA_CLASS(TGraphicControl, TControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_PAINT, WMPaint))

 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  // Draws the control on Canvas, in client coordinates.
  virtual void Paint() {}

 private:
  void WMPaint(TMessage& message);

  std::unique_ptr<TControlCanvas> FCanvas;
};
