// Dialog pages (Windows only): a page that is a form with controls, made through the report
// output and shown modally before the report is built. The page keeps its position, size,
// caption, colour and border and passes them to its run-time form.
#pragma once

#include <memory>

#include "report/frxDialogControl_win.h"
#include "report/frxPages.h"

class TfrxDialogPage : public TfrxPage, public TfrxDialogFormHost {
  VELMORA_CLASS(TfrxDialogPage, TfrxPage)

 public:
  // The form comes from the report output; while it is made the page's Tag is 318 when the
  // report asks for thread safety, else 0.
  explicit TfrxDialogPage(TComponent* owner);
  ~TfrxDialogPage() override;

  String GetDescription() const override;
  TWinControl* DialogForm() override { return FForm.get(); }
  TForm* Form() const { return FForm.get(); }

  // Hides the form, gives it the page's placement and window state, and connects its events to
  // the page's script events.
  void Initialize();
  // Shows the form modally with the page's border; the page follows the form's moves. The form
  // stays on top afterwards.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FForm->ModalResult(); }
  void SetModalResult(TModalResult value) { FForm->SetModalResult(value); }

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // Applied when the page is shown.
  void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // The form's client size; writing it sizes the form and takes the form's outer size.
  Extended ClientWidth() const;
  void SetClientWidth(Extended value);
  Extended ClientHeight() const;
  void SetClientHeight(Extended value);

  TPosition Position = poScreenCenter;
  TWindowState WindowState = wsNormal;
  TfrxNotifyEvent OnActivate, OnClick, OnCloseQuery, OnDeactivate, OnHide, OnKeyDown, OnKeyPress,
      OnKeyUp, OnResize, OnShow;

  static void Published(TPublished<TfrxDialogPage>& p);

 protected:
  // It refers to no other report object: its controls leave the form when they are freed.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
  void WriteLeft(Extended value) override;
  void WriteTop(Extended value) override;
  void WriteWidth(Extended value) override;
  void WriteHeight(Extended value) override;
  // The form takes the page's font too.
  void ApplyFontToChildren() override;

 private:
  // The form's place and size into the page.
  void TakeFormBounds();
  void ConnectFormEvents();
  // The form's events: each runs the page's script event, also while the engine is not running.
  void DoActivate(TObject* sender);
  void DoClick(TObject* sender);
  void DoDeactivate(TObject* sender);
  void DoHide(TObject* sender);
  void DoResize(TObject* sender);
  void DoShow(TObject* sender);
  void DoCloseQuery(TObject* sender, bool& canClose);
  void DoKeyDown(TObject* sender, WORD& key, TShiftState shift);
  void DoKeyUp(TObject* sender, WORD& key, TShiftState shift);
  void DoKeyPress(TObject* sender, Char& key);
  void DoMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void DoModify(TObject* sender);
  // Runs `eventName` with `sender` and `key` and takes the key back.
  void KeyEvent(const String& eventName, TObject* sender, WORD& key, TShiftState shift);

  std::unique_ptr<TForm> FForm;
  TFormBorderStyle FBorderStyle = bsSizeable;
  String FCaption;
  TColor FColor = clBtnFace;
  Extended FClientWidth = 0, FClientHeight = 0;
};
