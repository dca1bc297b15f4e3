// The print dialog: printer, pages, copies, order, odd or even pages, duplex and print mode of
// a prepared report. It writes the choice into the report's print options and the printer list;
// cancelling it gives the printer that was current back.
#pragma once

#include "report/frxOptions.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/imagelist.h"
#include "ui/stdctrls.h"

class TfrxReport;

class TfrxPrintDialog : public TForm {
  VELMORA_CLASS(TfrxPrintDialog, TForm)

 public:
  // Made with its controls and lists, the current printer selected.
  explicit TfrxPrintDialog(TComponent* owner);
  ~TfrxPrintDialog() override;

  // Set by the caller: the report whose print options the dialog reads and writes, and the
  // duplex mode, which comes back changed on OK.
  TfrxReport* AReport = nullptr;
  TfrxDuplexMode ADuplexMode = dmNone;
  // The printer index when the dialog opened, made current again on cancel.
  int OldIndex = 0;
  // The preview's page (one-based), which "Current page" prints.
  int CurPreviewPage = 0;

  TGroupBox* Label12;
  TLabel* NameL;
  TComboBox* PrintersCB;
  TButton* PropButton;
  TLabel* WhereL;
  TLabel* WhereL1;
  TCheckBox* FileCB;
  TGroupBox* Label1;
  TRadioButton* AllRB;
  TRadioButton* CurPageRB;
  TRadioButton* PageNumbersRB;
  TEdit* PageNumbersE;
  TLabel* DescrL;
  TGroupBox* Label2;
  TLabel* CopiesL;
  TEdit* CopiesE;
  TUpDown* UpDown1;
  TCheckBox* CollateCB;
  TImage* CopiesPB;
  TGroupBox* OtherGB;
  TLabel* PrintL;
  TComboBox* PrintPagesCB;
  TLabel* OrderL;
  TComboBox* OrderCB;
  TLabel* DuplexL;
  TComboBox* DuplexCB;
  TGroupBox* ScaleGB;
  TComboBox* PrintModeCB;
  TLabel* PagSizeL;
  TComboBox* PagPageSizeCB;
  TButton* OkB;
  TButton* CancelB;
  TSaveDialog* FileDlg;

  // Handlers, as the controls run them; FormHide writes the choice back once the dialog has
  // closed (ExecutePrintDialog calls it).
  void FormShow(TObject* sender);
  void FormHide(TObject* sender);
  void PrintersCBClick(TObject* sender);
  void PropButtonClick(TObject* sender);
  void PrintModeCBClick(TObject* sender);
  void PageNumbersEEnter(TObject* sender);
  void PageNumbersRBClick(TObject* sender);
  void CollateCBClick(TObject* sender);
  void PrintersCBDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
  void PrintModeCBDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
  void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

 private:
  void CreateControls();
  void FormCreate();
  // The paper number of the sheet list's selection; 256 for "Default" or none.
  int SelectedSheet() const;
  void SelectSheet(int paper);

  std::unique_ptr<TImageList> FPrintModeImages;
};

// The print dialog for `report` (shown modally): true on OK, with `duplexMode` changed.
bool ExecutePrintDialog(TfrxReport* report, TfrxDuplexMode& duplexMode);
