// TCustomForm and TForm: top-level windows built from their stored descriptions, with position,
// border, modal showing and ModalResult, closing with its actions, activation, the active control
// and the focus changes among the controls of the form (OnEnter/OnExit), and the multiple-document
// styles: an MDI form with its client window, and MDI child forms living in that client.
#pragma once

#include <memory>
#include <vector>

#include "ui/scrollbox.h"

class TIcon;
class TMainMenu;
class TMenuItem;

VELMORA_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
             poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter);
VELMORA_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
VELMORA_SET(TBorderIcons, TBorderIcon);
VELMORA_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
VELMORA_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized);
VELMORA_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize);
// What a form is going through: being built from its description, OnShow or OnHide running, shown
// modally, an MDI child whose window exists.
VELMORA_ENUM(TFormStateFlag, fsCreating, fsShowing, fsModal, fsCreatedMDIChild);
VELMORA_SET(TFormState, TFormStateFlag);
using TFormBorderStyle = TBorderStyle;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;
constexpr TModalResult mrClose = mrYesToAll + 1;

VELMORA_EVENT(TCloseEvent, void(TObject* Sender, TCloseAction& Action));

// Limits of a form's outer size that sizing it with the mouse keeps to; 0 sets no limit.
class TSizeConstraints : public TPersistent {
  VELMORA_CLASS(TSizeConstraints, TPersistent)

 public:
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int value) { FMinWidth = value; }
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int value) { FMinHeight = value; }
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int value) { FMaxWidth = value; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int value) { FMaxHeight = value; }
  void Assign(const TPersistent* source) override;

  static void Published(TPublished<TSizeConstraints>& p);

 private:
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};
VELMORA_EVENT(TCloseQueryEvent, void(TObject* Sender, bool& CanClose));

class TCustomForm : public TScrollingWinControl {
  VELMORA_CLASS(TCustomForm, TScrollingWinControl)
  VELMORA_MESSAGES(VELMORA_ON(WM_PAINT, WMPaint), VELMORA_ON(WM_CLOSE, WMClose),
                   VELMORA_ON(WM_ACTIVATE, WMActivate),
                   VELMORA_ON(CM_SHOWINGCHANGED, CMShowingChanged),
                   VELMORA_ON(CM_DIALOGKEY, CMDialogKey), VELMORA_ON(CM_RELEASE, CMRelease),
                   VELMORA_ON(CM_ICONCHANGED, CMIconChanged), VELMORA_ON(WM_SIZE, WMSize),
                   VELMORA_ON(WM_MDIACTIVATE, WMMDIActivate),
                   VELMORA_ON(WM_GETMINMAXINFO, WMGetMinMaxInfo),
                   VELMORA_ON(WM_COMMAND, WMCommand))

 public:
  // A form without controls; AfterConstruction builds it from its stored description.
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Reads the stored description of the form's class (and of each ancestor form class that has
  // one), binding event handlers by name, then runs OnCreate. Application->CreateForm calls it.
  void AfterConstruction();

  void Show();
  void Hide() { SetVisible(false); }
  void SetVisible(bool value) override;
  // Closes as the user's close box does: CloseQuery, OnClose with its action.
  void Close();
  // Whether the form may close: OnCloseQuery's answer.
  virtual bool CloseQuery();
  // Frees the form once the messages being handled are done.
  void Release();
  // Shows the form and handles messages until ModalResult is set; returns it.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  bool Modal() const { return FModal; }
  TFormState FormState() const;
  bool Active() const { return FActive; }

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // A sizeable frame scrolls what lies beyond the client area, a fixed one does not (its
  // focus sinks may lie outside on purpose); setting the border style sets AutoScroll so.
  void SetBorderStyle(TFormBorderStyle value);
  // An AutoScroll read from a stored description holds over the border style's choice.
  void SetAutoScroll(bool value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  // The band of the form's colour inside its frame; the client area shrinks by it on each side.
  using TWinControl::BorderWidth;
  using TWinControl::SetBorderWidth;
  TFormStyle FormStyle() const { return FFormStyle; }
  // An MDI child lives in the client window of its owner when that is an MDI form, else in the
  // application's main form's; without such a form its window cannot be made. A child is shown
  // once created, and closing it minimizes it (with biMinimize) unless OnClose says otherwise.
  void SetFormStyle(TFormStyle value);
  // An MDI form's client window, where its children live; nullptr for other forms and before
  // the form's window exists.
  HWND ClientHandle() const { return FClientHandle; }
  // An MDI form's children whose windows exist, the front one first.
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int index) const;
  TCustomForm* ActiveMDIChild() const;
  // An MDI form's children arranged by its client window: side by side, each under the one
  // before, or overlapping down from the top left. Other forms have nothing to arrange.
  void Tile();
  void Cascade();
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  // Kept for the stored description: the design's screen resolution and text height, and
  // whether OnCreate ran before the description was read (it never does here).
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool value);
  int AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(int value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(const TSizeConstraints* value) { FConstraints->Assign(value); }
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(const TIcon* value);
  // Before the window exists the client size follows from the bounds and the border style.
  TRect ClientRect() const override;

  // The control that has, or gets when the form is activated, the focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  void FocusControl(TWinControl* control);
  void DefocusControl(TWinControl* control, bool removing);
  // Called when a control of the form receives the focus: runs OnExit and OnEnter along the
  // controls left and entered; false when one of them moved the focus elsewhere.
  bool SetFocusedControl(TWinControl* control);
  void SetFocus() override;
  // Ends the modes of the active control (a dropped-down list) when another control is clicked.
  void SendCancelMode(TControl* sender);

  TCanvas* Canvas() const { return FCanvas.get(); }
  // The menu bar the form's window shows; nullptr for none.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  // An MDI form's menu item under which its children are listed; nullptr for none.
  TMenuItem* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TMenuItem* value);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;

 protected:
  // What a description stores: AutoScroll when it differs from the border style's choice, and
  // the client size of a form that does not scroll, the outer size of one that does.
  bool IsAutoScrollStored() const;
  bool IsFormSizeStored() const { return AutoScroll(); }
  bool IsClientSizeStored() const { return !IsFormSizeStored(); }
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  void CreateWindowExtras() override;
  void DestroyWindowHandle() override;
  // The frame and child procedures of the system's MDI support take what the form leaves.
  void DefaultHandler(TMessage& message) override;
  // An MDI form's client window takes what its aligned controls leave.
  void AlignControls(TControl* control, TRect& rect) override;
  void PaintWindow(HDC dc) override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Its controls, then the components it owns that stand on no parent (timers, queries).
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 private:
  void FrameStyles(DWORD& style, DWORD& exStyle) const;
  // The MDI form an MDI child's window is made in: nullptr / EInvalidOperation when there is none.
  TCustomForm* MDIParent() const;
  TCustomForm* FindMDIParent() const;
  std::vector<TCustomForm*> MDIChildList() const;
  void PlaceOnShow();
  void CloseModal();
  void SetWindowFocus();
  void SetActive(bool value);
  void ApplyAlphaBlend();
  void IconChanged(TObject* sender);

  void WMPaint(TMessage& message);
  void WMClose(TMessage& message);
  void WMActivate(TMessage& message);
  void CMShowingChanged(TMessage& message);
  void CMDialogKey(TMessage& message);
  void CMRelease(TMessage& message);
  void CMIconChanged(TMessage& message);
  void WMSize(TMessage& message);
  void WMMDIActivate(TMessage& message);
  void WMGetMinMaxInfo(TMessage& message);
  // A menu-bar command clicks its item; other commands go to the controls.
  void WMCommand(TMessage& message);
  // Gives the window the menu bar of Menu.
  void ApplyMenu();
  // Merges an MDI child's menu into its parent's menu bar while the child is active, and takes
  // it out again.
  void MergeMenu(bool merge);

  TPosition FPosition = poDesigned;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  HWND FClientHandle = nullptr;
  TWindowState FWindowState = wsNormal;
  bool FKeyPreview = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FOldCreateOrder = false;
  bool FAlphaBlend = false;
  int FAlphaBlendValue = 255;
  std::unique_ptr<TSizeConstraints> FConstraints = std::make_unique<TSizeConstraints>();
  std::unique_ptr<TIcon> FIcon;
  std::unique_ptr<TControlCanvas> FCanvas;
  TMainMenu* FMenu = nullptr;
  TMenuItem* FWindowMenu = nullptr;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FActive = false;
  bool FShowingNow = false;  // OnShow or OnHide runs
  bool FCreating = false;    // AfterConstruction runs: a stored Visible waits for its end
  bool FAutoScrollRead = false;  // the description being read gave AutoScroll
  bool FVisibleAfterCreate = false;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  int FFocusCount = 0;
};

class TForm : public TCustomForm {
  VELMORA_CLASS(TForm, TCustomForm)

 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}

  static void Published(TPublished<TForm>& p);
};
