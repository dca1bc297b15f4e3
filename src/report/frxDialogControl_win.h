// Dialog controls of reports (Windows only): TfrxDialogControl, the base of report objects that
// own a live control of the window layer and keep it in step with their bounds, font,
// visibility, name and caption; and the hidden form that parents such controls while they
// belong to no dialog page.
#pragma once

#include <memory>

#include "report/frxClass.h"
#include "ui/forms.h"

class TCanvas;

// Script procedure names of the controls' events.
using TfrxKeyEvent = String;
using TfrxKeyPressEvent = String;
using TfrxMouseEvent = String;
using TfrxMouseMoveEvent = String;

// What the report output's dialog form offers its page: a call when the person finished moving
// or sizing it.
class TfrxModifiedForm {
 public:
  virtual ~TfrxModifiedForm() = default;
  TNotifyEvent OnModify;
};

// What a dialog page offers its controls: the form they are shown on.
class TfrxDialogFormHost {
 public:
  virtual ~TfrxDialogFormHost() = default;
  virtual TWinControl* DialogForm() = 0;
};

class TfrxDialogControl : public TfrxReportComponent {
  VELMORA_CLASS(TfrxDialogControl, TfrxReportComponent)

 public:
  explicit TfrxDialogControl(TComponent* owner) : TfrxReportComponent(owner) {}
  // Detaches from the parent first, then frees the live control.
  ~TfrxDialogControl() override;

  // The class name without "Tfrx" and then without "Control".
  String BaseName() const override;
  // A control whose caption shows its name takes the new name as caption too (never while
  // loading).
  void SetName(const String& newName) override;

  // Paints the live control at the object's absolute place; scale and offset play no part.
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;

  TControl* Control() const { return FControl.get(); }
  bool Enabled() const { return FControl->Enabled(); }
  void SetEnabled(bool value) { FControl->SetEnabled(value); }
  String Hint() const { return FControl->Hint(); }
  void SetHint(const String& value) { FControl->SetHint(value); }
  bool ShowHint() const { return FControl->ShowHint(); }
  void SetShowHint(bool value) { FControl->SetShowHint(value); }
  String Caption() const { return FControl->Caption(); }
  void SetCaption(const String& value) { FControl->SetCaption(value); }
  TColor Color() const { return FControl->Color(); }
  void SetColor(TColor value) { FControl->SetColor(value); }
  // Windowed controls only; others read true and ignore writes.
  bool TabStop() const;
  void SetTabStop(bool value);

  TfrxNotifyEvent OnClick, OnDblClick, OnEnter, OnExit;
  TfrxKeyEvent OnKeyDown, OnKeyUp;
  TfrxKeyPressEvent OnKeyPress;
  TfrxMouseEvent OnMouseDown, OnMouseUp;
  TfrxMouseMoveEvent OnMouseMove;
  // Called when the dialog page activates.
  TNotifyEvent OnActivate;

  static void Published(TPublished<TfrxDialogControl>& p);

 protected:
  // A descendant makes its control here, once, in its constructor.
  void InitControl(std::unique_ptr<TControl> control);

  void WriteParent(TfrxComponent* value) override;
  void WriteLeft(Extended value) override;
  void WriteTop(Extended value) override;
  void WriteWidth(Extended value) override;
  void WriteHeight(Extended value) override;
  void WriteVisible(bool value) override;
  void WriteParentFont(bool value) override;
  void ApplyFontToChildren() override;

  std::unique_ptr<TControl> FControl;

 private:
  void ParentControl();
};

// The hidden form of the process, made on first use (its window at once). It creates a windowed
// control's window on message WM_USER + 1 and destroys it on WM_USER + 2, the control given in
// the first message parameter.
class TParentForm : public TForm {
  VELMORA_CLASS(TParentForm, TForm)

 public:
  explicit TParentForm(TComponent* owner);

 protected:
  void WndProc(TMessage& message) override;
};

TParentForm* frxParentForm();
// Shut-down: the form's controls are detached one by one, then the form is freed.
void FreeParentForm();
