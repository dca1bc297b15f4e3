// The main window: entering a checkbook request by account number, searching the register by
// account number or name, the register grid with its delivery panel, and the way to the dialogs.
#pragma once

#include "data/adodb.h"
#include "data/dbgrids.h"
#include "report/frxClass.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TForm1 : public TForm {
  VELMORA_CLASS(TForm1, TForm)

 public:
  explicit TForm1(TComponent* owner) : TForm(owner) {}

  // The delivery panel: the registration number with its label and the "LIVRER" button.
  void ShowDeliveryPanel(bool visible);
  // Hides the panel when it offers the entry `id`.
  void HideDeliveryPanelFor(int id);

  void FormShow(TObject* Sender);
  void Edit1Enter(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, Char& Key);
  void SpeedButton1Click(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void Edit6Change(TObject* Sender);
  void DBGrid1CellClick(TColumn* Column);
  void DBGrid1DblClick(TObject* Sender);
  void DBGrid1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void SpeedButton2Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void SpeedButton7Click(TObject* Sender);
  void SpeedButton12Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void SpeedButton10Click(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton6Click(TObject* Sender);   // "CARNETS SAISIES"
  void SpeedButton9Click(TObject* Sender);   // "CARNETS LIVRES"
  void SpeedButton11Click(TObject* Sender);  // "LISTE CARNETS NON LIVRES"
  void SpeedButton8Click(TObject* Sender);   // telephone numbers

  TLabel* Label11 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* Edit1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TDateTimePicker* DateTimePicker1 = nullptr;
  TDateTimePicker* DateTimePicker2 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  TEdit* Edit6 = nullptr;
  TLabel* Label12 = nullptr;
  TEdit* Edit8 = nullptr;
  TPanel* Panel6 = nullptr;
  TSpeedButton* SpeedButton2 = nullptr;
  TSpeedButton* SpeedButton7 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TEdit* Edit9 = nullptr;
  TTimer* Timer1 = nullptr;
  TProgressBar* ProgressBar1 = nullptr;
  TEdit* Edit2 = nullptr;   // the search number after normalisation
  TEdit* Edit3 = nullptr;   // the count of an account's entries
  TEdit* Edit5 = nullptr;   // account number of the entry in the delivery panel
  TEdit* Edit10 = nullptr;  // obs of the entry last read
  TADOQuery* carnets_saisies = nullptr;
  TfrxReport* Rapport_nbr_carnets_saisies = nullptr;
  TADOQuery* carnets_livrees = nullptr;
  TfrxReport* Rapport_nbr_carnets_livrees = nullptr;
  TADOQuery* carnetsNonLivree = nullptr;
  TfrxReport* Rapport_carnetsNonLivree = nullptr;
  TADOQuery* Liste_Num_Tel = nullptr;
  TfrxReport* Rapport_Liste_Num_Tel = nullptr;

  static void Published(TPublished<TForm1>& p);

 protected:
  void Loaded() override;

 private:
  bool CurrentRowHasAccount() const;
};

extern TForm1* Form1;
