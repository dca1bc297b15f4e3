// The page settings dialog: paper size, orientation and margins of one prepared page, shown in
// the measurement unit the report's settings store names, for this page or for all pages.
#pragma once

#include "base/typinfo.h"
#include "report/frxPrinter.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TfrxReport;
class TfrxReportPage;

VELMORA_ENUM(TfrxDesignerUnits, duCM, duInches, duPixels, duChars);

class TfrxPageSettingsForm : public TForm {
  VELMORA_CLASS(TfrxPageSettingsForm, TForm)

 public:
  explicit TfrxPageSettingsForm(TComponent* owner);
  ~TfrxPageSettingsForm() override;

  TfrxReportPage* Page() const { return FPage; }
  void SetPage(TfrxReportPage* value) { FPage = value; }
  TfrxReport* Report() const { return FReport; }
  void SetReport(TfrxReport* value) { FReport = value; }
  // "Apply to all pages" is chosen: the report's pages take the settings and it prepares again.
  bool NeedRebuild() const { return ApplyToAllRB->Checked(); }

  TGroupBox* SizeL;
  TComboBox* SizeCB;
  TLabel* WidthL;
  TEdit* WidthE;
  TLabel* UnitL1;
  TLabel* HeightL;
  TEdit* HeightE;
  TLabel* UnitL2;
  TGroupBox* OrientationL;
  TRadioButton* PortraitRB;
  TImage* PortraitImg;
  TRadioButton* LandscapeRB;
  TImage* LandscapeImg;
  TGroupBox* MarginsL;
  TLabel* LeftL;
  TEdit* MarginLeftE;
  TLabel* UnitL3;
  TLabel* TopL;
  TEdit* MarginTopE;
  TLabel* UnitL4;
  TLabel* RightL;
  TEdit* MarginRightE;
  TLabel* UnitL5;
  TLabel* BottomL;
  TEdit* MarginBottomE;
  TLabel* UnitL6;
  TGroupBox* OtherL;
  TRadioButton* ApplyToCurRB;
  TRadioButton* ApplyToAllRB;
  TButton* OKB;
  TButton* CancelB;

  // Handlers, as the controls run them; FormHide writes the page back once the dialog has
  // closed (the preview's PageSetupDlg calls it, so that a bad number reaches its caller).
  void FormShow(TObject* sender);
  void FormHide(TObject* sender);
  void PortraitRBClick(TObject* sender);
  void SizeCBClick(TObject* sender);
  void WidthEChange(TObject* sender);
  void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

 private:
  void CreateControls();
  // Millimetres in the unit shown, and back.
  String ToUnits(Extended millimetres) const;
  Extended FromUnits(const TEdit* edit) const;
  TPrinterOrientation ChosenOrientation() const;
  int SelectedPaper() const;

  TfrxReportPage* FPage = nullptr;
  TfrxReport* FReport = nullptr;
  int FUnits = duCM;
  bool FUpdating = false;
  // The orientation the edits show their sizes in.
  TPrinterOrientation FShownOrientation = poPortrait;
};
