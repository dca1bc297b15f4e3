// The preview's find-text dialog (Windows), built from its stored layout: the text to find,
// case sensitivity and "search from beginning". It remembers the last confirmed text.
#pragma once

#include "ui/forms.h"

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;

class TfrxSearchDialog : public TForm {
  VELMORA_CLASS(TfrxSearchDialog, TForm)

 public:
  explicit TfrxSearchDialog(TComponent* owner) : TForm(owner) {}

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

  TPanel* ReplacePanel = nullptr;
  TLabel* ReplaceL = nullptr;
  TEdit* ReplaceE = nullptr;
  TLabel* TextL = nullptr;
  TEdit* TextE = nullptr;
  TButton* OkB = nullptr;
  TButton* CancelB = nullptr;
  TGroupBox* SearchL = nullptr;
  TCheckBox* CaseCB = nullptr;
  TCheckBox* TopCB = nullptr;

  static void Published(TPublished<TfrxSearchDialog>& p);

 protected:
  void Loaded() override;
};

// The text of the last search confirmed in the dialog.
String& LastSearchText();
