// The progress window of export and print runs (Windows): a message, an optional bar and a
// Cancel button, shown without a modal loop while the form that was active stays disabled.
#pragma once

#include "report/frxOutputServices.h"
#include "ui/forms.h"

class TButton;
class TLabel;
class TProgressBar;

class TfrxProgress : public TForm, public TfrxProgressWindow {
  VELMORA_CLASS(TfrxProgress, TForm)
  VELMORA_MESSAGES(VELMORA_ON(WM_NCHITTEST, WMNCHitTest), VELMORA_ON(WM_CLOSE, WMClose))

 public:
  explicit TfrxProgress(TComponent* owner) : TForm(owner) {}
  ~TfrxProgress() override;

  void FormCreate(TObject* Sender);
  void FormHide(TObject* Sender);
  void CancelBClick(TObject* Sender);

  // Shows the window: the Cancel button when `canceled`, the bar of `maxValue` steps when
  // `progress`.
  void Execute(int maxValue, const String& message, bool canceled, bool progress) override;
  const String& Message() const { return FMessage; }
  void SetMessage(const String& value) override;
  bool Terminated() const override { return FTerminated; }
  // Setting it closes the window.
  void SetTerminated(bool value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  void Reset() { SetPosition(0); }
  // One step, while the bar has room.
  void Tick();
  bool ShowProgress() const { return FProgress; }
  void SetShowProgress(bool value);

  TLabel* LMessage = nullptr;
  TProgressBar* Bar = nullptr;
  TButton* CancelB = nullptr;

  static void Published(TPublished<TfrxProgress>& p);

 protected:
  void Loaded() override;

 private:
  void EnableActiveForm();
  // A drag anywhere moves the window.
  void WMNCHitTest(TMessage& message);
  // Alt+F4 stops the run as Cancel does: hidden, the window would leave the run going on unseen
  // with the form it stands for enabled again.
  void WMClose(TMessage& message);

  TCustomForm* FActiveForm = nullptr;
  bool FTerminated = false;
  int FPosition = 0;
  String FMessage;
  bool FProgress = false;
};

// The window the report engine's hook makes: built from its stored layout, no owner.
std::unique_ptr<TfrxProgressWindow> CreateProgressWindow();
