// The dialog asking what to do with objects of the same name when a report inherits another
// (Windows), built from its stored layout; its texts are looked up under keys the string tables
// do not hold, so they show the keys.
#pragma once

#include "report/frxOutputServices.h"
#include "ui/forms.h"

class TButton;
class TImageList;
class TLabel;
class TPaintBox;
class TRadioButton;

class TfrxInheritErrorForm : public TForm {
  VELMORA_CLASS(TfrxInheritErrorForm, TForm)

 public:
  explicit TfrxInheritErrorForm(TComponent* owner) : TForm(owner) {}

  void FormCreate(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);

  TLabel* MessageL = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TRadioButton* DeleteRB = nullptr;
  TRadioButton* RenameRB = nullptr;
  TButton* OkB = nullptr;
  TButton* CancelB = nullptr;
  // Its picture comes from the program's resource "frxInheritError".
  TImageList* ImageList1 = nullptr;

  static void Published(TPublished<TfrxInheritErrorForm>& p);

 protected:
  void Loaded() override;
};

// The dialog shown modally: delete or rename the duplicates, or cancel.
TfrxDuplicatesAnswer AskReportDuplicates();
