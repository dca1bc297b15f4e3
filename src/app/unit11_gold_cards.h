// The gold-card register: entering a card, searching by last name, delivering the card found or
// clicked, and the way to correcting or deleting one. A modal dialog, created at start-up and
// reused.
#pragma once

#include "data/adodb.h"
#include "data/dbgrids.h"
#include "report/frxClass.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm11 : public TForm {
  VELMORA_CLASS(TForm11, TForm)

 public:
  explicit TForm11(TComponent* owner) : TForm(owner) {}

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Edit1KeyPress(TObject* Sender, Char& Key);
  void Edit2KeyPress(TObject* Sender, Char& Key);
  void Edit6KeyPress(TObject* Sender, Char& Key);
  void Edit7KeyPress(TObject* Sender, Char& Key);
  void SpeedButton1Click(TObject* Sender);
  void DBGrid1CellClick(TColumn* Column);
  void Edit3Change(TObject* Sender);
  void DBGrid1DblClick(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);  // "LISTE CARTE D'OR"

  TEdit* Edit1 = nullptr;  // last name, typed in capitals
  TEdit* Edit2 = nullptr;  // first name
  TEdit* Edit4 = nullptr;  // the card number's fixed first group
  TEdit* Edit5 = nullptr;  // the card number's fixed second group
  TEdit* Edit6 = nullptr;  // third group
  TEdit* Edit7 = nullptr;  // fourth group
  TSpeedButton* SpeedButton1 = nullptr;
  TEdit* Edit8 = nullptr;  // the composed card number, hidden
  TEdit* Edit3 = nullptr;  // search text
  TDBGrid* DBGrid1 = nullptr;
  TEdit* Edit9 = nullptr;  // registration number of the card to deliver
  TPanel* Panel4 = nullptr;
  TSpeedButton* SpeedButton4 = nullptr;
  TADOQuery* Golden_Cards_Not_Livred = nullptr;
  TfrxReport* Liste_golden_cards = nullptr;
  TEdit* Edit10 = nullptr;  // status of the row last read, hidden

  static void Published(TPublished<TForm11>& p);

 protected:
  void Loaded() override;

 private:
  // The card to deliver: its number box and the "LIVRER" panel.
  void ShowDelivery(bool visible);
};

extern TForm11* Form11;
