// TfrxPDFExportDialog, the PDF export's options window: four tabs of options (export, document
// information, security, viewer) read from its stored description, with the report engine's
// captions.
#pragma once

#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"

class TfrxPDFExportDialog : public TForm {
  VELMORA_CLASS(TfrxPDFExportDialog, TForm)

 public:
  explicit TfrxPDFExportDialog(TComponent* owner) : TForm(owner) {}

  void FormCreate(TObject* Sender);
  // Editing the page numbers chooses "Pages:".
  void PageNumbersEChange(TObject* Sender);
  // Only digits, ",", "-" and backspace reach the page numbers.
  void PageNumbersEKeyPress(TObject* Sender, Char& Key);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  // A PDF/A file is never encrypted: ticking PDF/A takes the security tab's passwords and
  // permissions out of use, and where passwords were typed says so, once a showing.
  void PDFACBClick(TObject* Sender);
  // The security tab's controls take input unless PDF/A is ticked.
  void UpdateSecurityControls();

  TPageControl* PageControl1 = nullptr;
  TTabSheet *ExportPage = nullptr, *InfoPage = nullptr, *SecurityPage = nullptr, *ViewerPage = nullptr;
  TButton *OkB = nullptr, *CancelB = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TGroupBox *GroupPageRange = nullptr, *GroupQuality = nullptr, *DocInfoGB = nullptr, *SecGB = nullptr,
            *PermGB = nullptr, *ViewerGB = nullptr;
  TRadioButton *AllRB = nullptr, *CurPageRB = nullptr, *PageNumbersRB = nullptr;
  TEdit* PageNumbersE = nullptr;
  TLabel *DescrL = nullptr, *Label2 = nullptr;
  TCheckBox *PDFACB = nullptr, *EmbeddedCB = nullptr, *BackgrCB = nullptr, *PrintOptCB = nullptr,
            *OutlineCB = nullptr, *TransparentCB = nullptr, *OpenCB = nullptr;
  TEdit* Quality = nullptr;
  TLabel *TitleL = nullptr, *AuthorL = nullptr, *SubjectL = nullptr, *KeywordsL = nullptr,
         *CreatorL = nullptr, *ProducerL = nullptr;
  TEdit *TitleE = nullptr, *AuthorE = nullptr, *SubjectE = nullptr, *KeywordsE = nullptr,
        *CreatorE = nullptr, *ProducerE = nullptr;
  TLabel *OwnPassL = nullptr, *UserPassL = nullptr;
  TEdit *OwnPassE = nullptr, *UserPassE = nullptr;
  TCheckBox *PrintCB = nullptr, *ModCB = nullptr, *CopyCB = nullptr, *AnnotCB = nullptr;
  TCheckBox *HideToolbarCB = nullptr, *HideMenubarCB = nullptr, *HideWindowUICB = nullptr,
            *FitWindowCB = nullptr, *CenterWindowCB = nullptr, *PrintScalingCB = nullptr;

  static void Published(TPublished<TfrxPDFExportDialog>& p);

 protected:
  void Loaded() override;

 private:
  bool FToldPdfAHasNoPassword = false;
};
