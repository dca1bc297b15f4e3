// The page settings dialog's controls, units and handlers.
#include "report_output/frxPreviewPageSettings_win.h"

#include "base/inifiles.h"
#include "report/frxClass.h"
#include "report/frxOutputServices.h"
#include "report/frxPages.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"
#include "report_output/frxDialogLayout_win.h"
#include "report_output/frxPrintPictures_win.h"

namespace {

// Millimetres per unit shown; 0 for a unit the dialog does not know.
Extended MillimetresPerUnit(int units) {
  // Inches count 25.4 mm each; centimetres, pixels and characters are all shown in centimetres, 10
  // mm each. Any other unit gets 0, which ToUnits turns into a shown 0 and FromUnits into 0 mm.
  switch (units) {
    case duInches:
      return 25.4L;
    case duCM:
    case duPixels:
    case duChars:
      return 10;
    default:
      return 0;
  }
}

}  // namespace

// The controls are built at once, so FormShow can caption them and fill them from the page.
TfrxPageSettingsForm::TfrxPageSettingsForm(TComponent* owner) : TForm(owner) { CreateControls(); }

TfrxPageSettingsForm::~TfrxPageSettingsForm() = default;

void TfrxPageSettingsForm::CreateControls() {
  SetBorderStyle(bsDialog);
  SetClientWidth(286);
  SetClientHeight(359);
  SetPosition(poScreenCenter);
  // With key preview on, FormKeyDown sees F1 whichever control has the focus.
  SetKeyPreview(true);
  Font()->SetName(u"Tahoma");
  Font()->SetSize(8);

  // Four groups, so that the orientation's and the scope's buttons are two choices.
  SizeL = PlaceControl<TGroupBox>(this, 8, 4, 270, 104);
  SizeCB = PlaceList(SizeL, 10, 18, 250);
  WidthL = PlaceLabel(SizeL, 10, 50);
  WidthE = PlaceControl<TEdit>(SizeL, 66, 46, 60, 21);
  UnitL1 = PlaceLabel(SizeL, 132, 50);
  HeightL = PlaceLabel(SizeL, 10, 76);
  HeightE = PlaceControl<TEdit>(SizeL, 66, 72, 60, 21);
  UnitL2 = PlaceLabel(SizeL, 132, 76);

  // Portrait is only the starting choice; FormShow checks the button that matches the page's
  // orientation.
  OrientationL = PlaceControl<TGroupBox>(this, 8, 112, 270, 66);
  PortraitRB = PlaceControl<TRadioButton>(OrientationL, 10, 18, 120, 17);
  PortraitRB->SetChecked(true);
  LandscapeRB = PlaceControl<TRadioButton>(OrientationL, 10, 40, 120, 17);
  // Both pictures sit at the same spot, and PortraitRBClick shows only the one that matches the
  // checked button.
  PortraitImg = PlaceControl<TImage>(OrientationL, 200, 20, 32, 32);
  LandscapeImg = PlaceControl<TImage>(OrientationL, 200, 20, 32, 32);
  for (auto [image, picture] : {std::pair{PortraitImg, TfrxPrintPicture::Portrait},
                                std::pair{LandscapeImg, TfrxPrintPicture::Landscape}}) {
    image->SetTransparent(true);
    image->Picture()->SetGraphic(ReadPrintPicture(picture).get());
  }

  MarginsL = PlaceControl<TGroupBox>(this, 8, 182, 270, 72);
  // The fields are references to the member pointers, so the loop's assignments set LeftL,
  // MarginLeftE and the others. For example, the left margin gets its label at (10, 22), its edit
  // at x 54 and its unit at x 108.
  struct TMargin {
    TLabel*& Label;
    TEdit*& Edit;
    TLabel*& Unit;
    int Left, Top;
  } margins[] = {{LeftL, MarginLeftE, UnitL3, 10, 18},
                 {TopL, MarginTopE, UnitL4, 10, 44},
                 {RightL, MarginRightE, UnitL5, 140, 18},
                 {BottomL, MarginBottomE, UnitL6, 140, 44}};
  for (TMargin& m : margins) {
    m.Label = PlaceLabel(MarginsL, m.Left, m.Top + 4);
    m.Label->SetWidth(40);
    m.Edit = PlaceControl<TEdit>(MarginsL, m.Left + 44, m.Top, 50, 21);
    m.Unit = PlaceLabel(MarginsL, m.Left + 98, m.Top + 4);
    m.Unit->SetWidth(24);
  }

  OtherL = PlaceControl<TGroupBox>(this, 8, 258, 270, 64);
  ApplyToCurRB = PlaceControl<TRadioButton>(OtherL, 10, 18, 250, 17);
  ApplyToCurRB->SetChecked(true);
  ApplyToAllRB = PlaceControl<TRadioButton>(OtherL, 10, 40, 250, 17);

  // FormHide reads these modal results and applies the edits only for OK.
  OKB = PlaceControl<TButton>(this, 116, 328, 75, 25);
  OKB->SetDefault(true);
  OKB->SetModalResult(mrOk);
  CancelB = PlaceControl<TButton>(this, 198, 328, 75, 25);
  CancelB->SetCancel(true);
  CancelB->SetModalResult(mrCancel);

  OnShow = TNotifyEvent(this, &TfrxPageSettingsForm::FormShow);
  OnKeyDown = TKeyEvent(this, &TfrxPageSettingsForm::FormKeyDown);
  // Both size edits share one handler, and so do both orientation buttons.
  WidthE->OnChange = TNotifyEvent(this, &TfrxPageSettingsForm::WidthEChange);
  HeightE->OnChange = TNotifyEvent(this, &TfrxPageSettingsForm::WidthEChange);
  PortraitRB->OnClick = TNotifyEvent(this, &TfrxPageSettingsForm::PortraitRBClick);
  LandscapeRB->OnClick = TNotifyEvent(this, &TfrxPageSettingsForm::PortraitRBClick);
  SizeCB->OnClick = TNotifyEvent(this, &TfrxPageSettingsForm::SizeCBClick);
}

// Example in inches: 210 mm gives 210 / 25.4 = 8.267…, shown with two decimals as 8.27.
String TfrxPageSettingsForm::ToUnits(Extended millimetres) const {
  const Extended perUnit = MillimetresPerUnit(FUnits);
  return FloatToStrTwoDecimals(perUnit != 0 ? millimetres / perUnit : 0);
}

Extended TfrxPageSettingsForm::FromUnits(const TEdit* edit) const {
  return StrToFloatAnySeparator(edit->Text()) * MillimetresPerUnit(FUnits);
}

TPrinterOrientation TfrxPageSettingsForm::ChosenOrientation() const {
  return LandscapeRB->Checked() ? poLandscape : poPortrait;
}

// With nothing selected the paper is custom; otherwise it is the paper number stored with the item
// in FormShow.
int TfrxPageSettingsForm::SelectedPaper() const {
  const int index = SizeCB->ItemIndex();
  return index < 0 ? frxCustomPaper : NumberOf(*SizeCB->Items(), index);
}

void TfrxPageSettingsForm::FormShow(TObject*) {
  // While FUpdating is set, filling the edits does not reset the paper to custom, and SizeCBClick
  // does nothing.
  FUpdating = true;
  SetCaption(Res(u"400"));
  SizeL->SetCaption(Res(u"403"));
  WidthL->SetCaption(Res(u"401"));
  HeightL->SetCaption(Res(u"402"));
  OrientationL->SetCaption(Res(u"404"));
  PortraitRB->SetCaption(Res(u"410"));
  LandscapeRB->SetCaption(Res(u"411"));
  MarginsL->SetCaption(Res(u"409"));
  LeftL->SetCaption(Res(u"405"));
  TopL->SetCaption(Res(u"406"));
  RightL->SetCaption(Res(u"407"));
  BottomL->SetCaption(Res(u"408"));
  OtherL->SetCaption(Res(u"412"));
  ApplyToCurRB->SetCaption(Res(u"413"));
  ApplyToAllRB->SetCaption(Res(u"414"));
  OKB->SetCaption(Res(u"1"));
  CancelB->SetCaption(Res(u"2"));

  // Units come from the designer's settings and default to 0 when absent.
  FUnits = FReport->GetIniFile()->ReadInteger(u"Form5.TfrxDesignerForm", u"Units", 0);
  String unitName;
  // The unit labels read inches, or centimetres for any other known unit; an unknown unit leaves
  // them empty.
  if (FUnits == duInches)
    unitName = Res(u"uInch");
  else if (MillimetresPerUnit(FUnits) != 0)
    unitName = Res(u"uCm");
  for (TLabel* label : {UnitL1, UnitL2, UnitL3, UnitL4, UnitL5, UnitL6})
    label->SetCaption(unitName);

  // Each paper keeps its number, so that one chosen by name leads back to it.
  SizeCB->Items()->Clear();
  // Without a printer the list stays empty, and SelectedPaper then reports a custom paper.
  if (TfrxCustomPrinter* printer = ReportPrinters().Printer()) {
    for (int i = 0; i < printer->Papers().Count(); ++i)
      SizeCB->Items()->AddObject(printer->Papers()[i], NumberObject(printer->PaperNumber(i)));
    int index = printer->PaperIndex(FPage->PaperSize());
    // A page paper the printer does not list falls back to the printer's custom entry.
    if (index == -1) index = printer->PaperIndex(frxCustomPaper);
    SizeCB->SetItemIndex(index);
  }
  WidthE->SetText(ToUnits(FPage->PaperWidth()));
  HeightE->SetText(ToUnits(FPage->PaperHeight()));
  // This records the orientation the sizes are shown in, which SizeCBClick needs to decide whether
  // a custom size swaps its sides.
  FShownOrientation = FPage->Orientation();
  (FShownOrientation == poLandscape ? LandscapeRB : PortraitRB)->SetChecked(true);
  MarginLeftE->SetText(ToUnits(FPage->LeftMargin));
  MarginRightE->SetText(ToUnits(FPage->RightMargin));
  MarginTopE->SetText(ToUnits(FPage->TopMargin));
  MarginBottomE->SetText(ToUnits(FPage->BottomMargin));
  // This shows the picture for the page's orientation; its SizeCBClick call returns at once
  // because FUpdating is still set.
  PortraitRBClick(nullptr);
  FUpdating = false;
}

void TfrxPageSettingsForm::PortraitRBClick(TObject*) {
  PortraitImg->SetVisible(PortraitRB->Checked());
  LandscapeImg->SetVisible(!PortraitRB->Checked());
  SizeCBClick(nullptr);
}

void TfrxPageSettingsForm::SizeCBClick(TObject*) {
  // The guard also stops re-entry: the SetText calls below fire WidthEChange, which would
  // otherwise reset the list to custom.
  if (FUpdating) return;
  FUpdating = true;
  TfrxCustomPrinter* printer = ReportPrinters().Printer();
  const int paper = SelectedPaper();
  const Extended width = FromUnits(WidthE), height = FromUnits(HeightE);
  const TPrinterOrientation orientation = ChosenOrientation();
  if (printer != nullptr) {
    // A standard paper is measured by the printer in the orientation chosen; a custom size
    // exchanges its sides only when the orientation changes.
    if (paper == frxCustomPaper && orientation != FShownOrientation)
      printer->SetViewParams(frxCustomPaper, height, width, orientation);
    else
      printer->SetViewParams(paper, width, height, orientation);
    // The printer's measurements, in millimetres, replace the typed ones.
    WidthE->SetText(ToUnits(printer->PaperWidth()));
    HeightE->SetText(ToUnits(printer->PaperHeight()));
  }
  FShownOrientation = orientation;
  FUpdating = false;
}

void TfrxPageSettingsForm::WidthEChange(TObject*) {
  // Typing a size makes the paper a custom one (the first entry of every printer's list).
  if (!FUpdating) SizeCB->SetItemIndex(0);
}

void TfrxPageSettingsForm::FormHide(TObject*) {
  // A cancelled dialog leaves the page untouched.
  if (ModalResult() != mrOk) return;
  // Orientation, sizes and paper go through the page's setters, while the margins are written
  // straight to its fields, all converted to millimetres by FromUnits.
  FPage->SetOrientation(ChosenOrientation());
  FPage->SetPaperWidth(FromUnits(WidthE));
  FPage->SetPaperHeight(FromUnits(HeightE));
  FPage->SetPaperSize(SelectedPaper());
  FPage->LeftMargin = FromUnits(MarginLeftE);
  FPage->RightMargin = FromUnits(MarginRightE);
  FPage->TopMargin = FromUnits(MarginTopE);
  FPage->BottomMargin = FromUnits(MarginBottomE);
  // The page's children are re-aligned once the new size and margins are all set.
  FPage->AlignChildren();
}

void TfrxPageSettingsForm::FormKeyDown(TObject*, WORD& key, TShiftState) {
  // F1 opens the report resources' help for this dialog.
  if (key == VK_F1) ReportResources().Help(this);
}
