// The print dialog's controls, lists and handlers.
#include "report_output/frxPrintDialog_win.h"

#include <algorithm>

#include "base/files.h"
#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxClass.h"
#include "report/frxOutputServices.h"
#include "report/frxPreviewBase.h"
#include "report/frxPrinter.h"
#include "report/frxRes.h"
#include "report/frxRes_win.h"
#include "report_output/frxDialogLayout_win.h"
#include "report_output/frxPrintPictures_win.h"
#include "ui/application.h"
#include "ui/imagelist.h"
#include "ui/screen.h"

namespace {

// Paper number that PrintModeCBClick presets when a mode other than the default is picked; it is
// matched against the printer's paper numbers, not against list positions.
constexpr int kA4 = 9;
// The copies range is shared by the up-down's limits and by CopiesOf's clamp, so spun and typed
// values obey the same bounds.
constexpr int kMinCopies = 1;
constexpr int kMaxCopies = 1000;

// The number of copies typed, held to the up-down's range; any number of digits is taken, and
// an empty box raises the conversion error.
int CopiesOf(const String& text) {
  String digits = Trim(text);
  // Only a pure run of digits is shortened here; text with any other character goes to StrToInt as
  // it stands.
  if (!digits.empty() &&
      std::all_of(digits.begin(), digits.end(), [](Char c) { return c >= u'0' && c <= u'9'; })) {
    // Drops leading zeros but keeps the last digit. "0042" becomes "42" because the first non-zero
    // is at 2. "000" becomes "0" because the npos from find_first_not_of is held to size - 1 = 2.
    digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
    // Five or more significant digits already exceed 1000, so such a run returns the maximum
    // however long it is, without reaching the int conversion.
    if (digits.size() > 4) return kMaxCopies;
  }
  // The clamp maps "0" to 1 and "1500" to 1000.
  return std::clamp(StrToInt(digits), kMinCopies, kMaxCopies);
}

}  // namespace

TfrxPrintDialog::TfrxPrintDialog(TComponent* owner) : TForm(owner) {
  CreateControls();
  FormCreate();
}

TfrxPrintDialog::~TfrxPrintDialog() = default;

void TfrxPrintDialog::CreateControls() {
  SetBorderStyle(bsDialog);
  SetClientWidth(557);
  SetClientHeight(333);
  SetPosition(poScreenCenter);
  // Key preview lets FormKeyDown see F1 whichever control has the focus.
  SetKeyPreview(true);
  Font()->SetName(u"Tahoma");
  Font()->SetSize(8);

  Label12 = PlaceControl<TGroupBox>(this, 8, 4, 541, 93);
  NameL = PlaceLabel(Label12, 12, 24);
  PrintersCB = PlaceControl<TComboBox>(Label12, 72, 20, 329, 22);
  // Owner-drawn, so PrintersCBDrawItem paints every entry with an icon before its name.
  PrintersCB->SetStyle(csOwnerDrawFixed);
  PropButton = PlaceControl<TButton>(Label12, 412, 19, 117, 25);
  WhereL = PlaceLabel(Label12, 12, 52);
  WhereL1 = PlaceLabel(Label12, 72, 52);
  WhereL1->SetWidth(320);
  FileCB = PlaceControl<TCheckBox>(Label12, 412, 50, 117, 17);

  Label1 = PlaceControl<TGroupBox>(this, 8, 100, 265, 133);
  AllRB = PlaceControl<TRadioButton>(Label1, 12, 20, 240, 17);
  // All pages is the starting range; FormShow switches to the page-numbers button only when the
  // saved options hold a range.
  AllRB->SetChecked(true);
  CurPageRB = PlaceControl<TRadioButton>(Label1, 12, 42, 240, 17);
  PageNumbersRB = PlaceControl<TRadioButton>(Label1, 12, 64, 70, 17);
  PageNumbersE = PlaceControl<TEdit>(Label1, 84, 62, 169, 21);
  DescrL = PlaceLabel(Label1, 12, 88);
  DescrL->SetWordWrap(true);
  DescrL->SetAutoSize(false);
  DescrL->SetBounds(12, 88, 241, 39);

  Label2 = PlaceControl<TGroupBox>(this, 284, 100, 265, 99);
  CopiesL = PlaceLabel(Label2, 12, 24);
  CopiesL->SetWidth(110);
  CopiesE = PlaceControl<TEdit>(Label2, 128, 20, 53, 21);
  CopiesE->SetText(u"1");
  UpDown1 = PlaceControl<TUpDown>(Label2, 181, 20, 16, 21);
  UpDown1->SetMin(kMinCopies);
  UpDown1->SetMax(kMaxCopies);
  UpDown1->SetPosition(1);
  // Associating the edit keeps its text in step with the up-down's position when the arrows are
  // used.
  UpDown1->SetAssociate(CopiesE);
  CollateCB = PlaceControl<TCheckBox>(Label2, 128, 56, 125, 17);
  // CollateCBClick, run at the end of FormCreate, draws the picture that matches this initial
  // tick.
  CollateCB->SetChecked(true);
  CopiesPB = PlaceControl<TImage>(Label2, 12, 48, 64, 32);
  CopiesPB->SetTransparent(true);

  OtherGB = PlaceControl<TGroupBox>(this, 8, 236, 265, 89);
  PrintL = PlaceLabel(OtherGB, 12, 18);
  PrintPagesCB = PlaceList(OtherGB, 92, 14, 161);
  OrderL = PlaceLabel(OtherGB, 12, 42);
  OrderCB = PlaceList(OtherGB, 92, 38, 161);
  DuplexL = PlaceLabel(OtherGB, 12, 66);
  DuplexCB = PlaceList(OtherGB, 92, 62, 161);

  ScaleGB = PlaceControl<TGroupBox>(this, 284, 202, 265, 93);
  PrintModeCB = PlaceControl<TComboBox>(ScaleGB, 12, 16, 241, 40);
  PrintModeCB->SetStyle(csOwnerDrawFixed);
  // Items are 34 pixels high to fit the 32-pixel mode pictures, which are drawn one pixel below
  // each item's top.
  PrintModeCB->SetItemHeight(34);
  PagSizeL = PlaceLabel(ScaleGB, 12, 66);
  PagSizeL->SetWidth(84);
  PagPageSizeCB = PlaceList(ScaleGB, 100, 62, 153);
  // The sheet list and its label stay hidden until PrintModeCBClick, which FormShow runs, shows
  // them.
  PagPageSizeCB->SetVisible(false);
  PagSizeL->SetVisible(false);

  OkB = PlaceControl<TButton>(this, 392, 300, 75, 25);
  OkB->SetDefault(true);
  // Both buttons end ShowModal through their modal results, and FormHide then reads which one was
  // used.
  OkB->SetModalResult(mrOk);
  CancelB = PlaceControl<TButton>(this, 474, 300, 75, 25);
  CancelB->SetCancel(true);
  CancelB->SetModalResult(mrCancel);
  // Owned by the form; FormHide runs it only when the print-to-file box is ticked.
  FileDlg = new TSaveDialog(this);

  OnShow = TNotifyEvent(this, &TfrxPrintDialog::FormShow);
  OnKeyDown = TKeyEvent(this, &TfrxPrintDialog::FormKeyDown);
  PrintersCB->OnClick = TNotifyEvent(this, &TfrxPrintDialog::PrintersCBClick);
  PrintersCB->OnDrawItem = TDrawItemEvent(this, &TfrxPrintDialog::PrintersCBDrawItem);
  PropButton->OnClick = TNotifyEvent(this, &TfrxPrintDialog::PropButtonClick);
  PrintModeCB->OnClick = TNotifyEvent(this, &TfrxPrintDialog::PrintModeCBClick);
  PrintModeCB->OnDrawItem = TDrawItemEvent(this, &TfrxPrintDialog::PrintModeCBDrawItem);
  PageNumbersE->OnEnter = TNotifyEvent(this, &TfrxPrintDialog::PageNumbersEEnter);
  PageNumbersRB->OnClick = TNotifyEvent(this, &TfrxPrintDialog::PageNumbersRBClick);
  CollateCB->OnClick = TNotifyEvent(this, &TfrxPrintDialog::CollateCBClick);
}

void TfrxPrintDialog::FormCreate() {
  SetCaption(Res(u"200"));
  Label12->SetCaption(Res(u"201"));
  NameL->SetCaption(Res(u"212"));
  PropButton->SetCaption(Res(u"209"));
  WhereL->SetCaption(Res(u"208"));
  FileCB->SetCaption(Res(u"210"));
  Label1->SetCaption(Res(u"202"));
  AllRB->SetCaption(Res(u"3"));
  CurPageRB->SetCaption(Res(u"4"));
  PageNumbersRB->SetCaption(Res(u"5"));
  DescrL->SetCaption(Res(u"9"));
  Label2->SetCaption(Res(u"205"));
  CopiesL->SetCaption(Res(u"203"));
  CollateCB->SetCaption(Res(u"204"));
  OtherGB->SetCaption(Res(u"207"));
  PrintL->SetCaption(Res(u"206"));
  OrderL->SetCaption(Res(u"211"));
  DuplexL->SetCaption(Res(u"216"));
  ScaleGB->SetCaption(Res(u"213"));
  PagSizeL->SetCaption(Res(u"214"));
  OkB->SetCaption(Res(u"1"));
  CancelB->SetCaption(Res(u"2"));
  FileDlg->Title = Res(u"507");
  FileDlg->Filter = Res(u"510");

  // Each list's item order is its enum's order. FormShow and FormHide cast item indices straight
  // to and from TfrxPrintPages, TfrxDuplexMode and TfrxPrintMode, and OrderCB index 1 means
  // reverse.
  for (const char16_t* key : {u"poDirect", u"poReverse"}) OrderCB->Items()->Add(Res(key));
  OrderCB->SetItemIndex(0);
  for (const char16_t* key : {u"ppAll", u"ppOdd", u"ppEven"}) PrintPagesCB->Items()->Add(Res(key));
  PrintPagesCB->SetItemIndex(0);
  for (const char16_t* key : {u"dupDefault", u"dupVert", u"dupHorz", u"dupSimpl"})
    DuplexCB->Items()->Add(Res(key));
  DuplexCB->SetItemIndex(0);
  for (const char16_t* key : {u"pmDefault", u"pmSplit", u"pmJoin", u"pmScale"})
    PrintModeCB->Items()->Add(Res(key));
  // Images are added in the same order as the mode items, so PrintModeCBDrawItem can draw image
  // number index for item number index.
  FPrintModeImages = std::make_unique<TImageList>(nullptr, 64, 32);
  for (TfrxPrintPicture mode : {TfrxPrintPicture::ModeDefault, TfrxPrintPicture::ModeSplit,
                                TfrxPrintPicture::ModeJoin, TfrxPrintPicture::ModeScale}) {
    std::unique_ptr<TBitmap> picture = ReadPrintPicture(mode);
    FPrintModeImages->AddMasked(picture.get(), picture->TransparentColor());
  }
  PrintModeCB->SetItemIndex(0);

  // Above 96 dpi the printer items get taller to fit the scaled text.
  if (Screen != nullptr && Screen->PixelsPerInch() > 96) PrintersCB->SetItemHeight(19);
  TfrxPrinterList& printers = ReportPrinters();
  // Names are copied in the list's order, so a combo index is also a printer-list index.
  PrintersCB->Items()->Assign(&printers.Printers());
  PrintersCB->SetItemIndex(printers.PrinterIndex());
  // Fills the port label and the sheet list for the current printer. It also passes the combo's
  // index back to the list, where -1 selects the default printer.
  PrintersCBClick(nullptr);
  // Read after that call, so the index saved for cancel is the one it settled on.
  OldIndex = printers.PrinterIndex();
  CollateCBClick(nullptr);
}

void TfrxPrintDialog::FormShow(TObject*) {
  // The digits-only style belongs to the edit's window, which exists now.
  ::SetWindowLongPtrW(CopiesE->Handle(), GWL_STYLE,
                      ::GetWindowLongPtrW(CopiesE->Handle(), GWL_STYLE) | ES_NUMBER);
  const TfrxPrintOptions& options = AReport->PrintOptions();
  // The box is then filled from the up-down's position rather than from options.Copies, so the two
  // controls agree.
  UpDown1->SetPosition(options.Copies);
  CopiesE->SetText(IntToStr(UpDown1->Position()));
  CollateCB->SetChecked(options.Collate);
  PageNumbersE->SetText(options.PageNumbers);
  // Otherwise the All button, checked when the controls were made, stays selected; the
  // current-page choice is not restored.
  if (!options.PageNumbers.empty()) PageNumbersRB->SetChecked(true);
  PrintPagesCB->SetItemIndex(static_cast<int>(options.PrintPages));
  OrderCB->SetItemIndex(options.Reverse ? 1 : 0);
  PrintModeCB->SetItemIndex(static_cast<int>(options.PrintMode));
  DuplexCB->SetItemIndex(static_cast<int>(ADuplexMode));
  // Shows the sheet list and may preset A4. The saved sheet is applied after this, or the preset
  // would replace it.
  PrintModeCBClick(nullptr);
  // A saved sheet missing from this printer's list leaves no sheet selected, which SelectedSheet
  // reads as the custom paper.
  if (options.PrintMode != pmDefault) SelectSheet(options.PrintOnSheet);
}

void TfrxPrintDialog::FormHide(TObject*) {
  TfrxPrinterList& printers = ReportPrinters();
  // The print routine hands the printer the options' file name: the choice goes there too, and
  // an unticked box prints on the printer, whatever an earlier print chose.
  TfrxCustomPrinter* printer = printers.Printer();
  String fileName;
  if (ModalResult() == mrOk) {
    if (FileCB->Checked()) {
      // Cancelling the save dialog turns the OK into a cancel, so nothing is written and the
      // printer choice is undone.
      if (FileDlg->Execute()) {
        // Whatever extension is typed, the file gets .prn: "report.txt" becomes "report.prn".
        fileName = ChangeFileExt(FileDlg->FileName, u".prn");
      } else {
        SetModalResult(mrCancel);
      }
    }
  }
  // PrintersCBClick switches the list's printer as soon as one is picked, so a cancel must put the
  // opening printer back.
  if (ModalResult() != mrOk) {
    printers.SetPrinterIndex(OldIndex);
    return;
  }
  if (printer != nullptr) printer->SetFileName(fileName);
  AReport->PrintOptions().PrnOutFileName = fileName;
  TfrxPrintOptions& options = AReport->PrintOptions();
  // Read from the box rather than the up-down, so typed text is converted and clamped by CopiesOf.
  options.Copies = CopiesOf(CopiesE->Text());
  options.Collate = CollateCB->Checked();
  // All pages is stored as an empty range, and the current page as the preview's single page
  // number, such as "3".
  if (AllRB->Checked())
    options.PageNumbers.clear();
  else if (CurPageRB->Checked())
    options.PageNumbers = IntToStr(CurPreviewPage);
  else
    options.PageNumbers = PageNumbersE->Text();
  // A combo with nothing selected reports -1, which max turns into the first item.
  options.PrintPages = static_cast<TfrxPrintPages>(std::max(PrintPagesCB->ItemIndex(), 0));
  ADuplexMode = static_cast<TfrxDuplexMode>(std::max(DuplexCB->ItemIndex(), 0));
  options.Reverse = OrderCB->ItemIndex() == 1;
  options.PrintMode = static_cast<TfrxPrintMode>(std::max(PrintModeCB->ItemIndex(), 0));
  // Default, or no sheet, is stored as the custom paper number.
  options.PrintOnSheet = SelectedSheet();
}

int TfrxPrintDialog::SelectedSheet() const {
  const int index = PagPageSizeCB->ItemIndex();
  // Each item carries its paper number as an object set in PrintersCBClick. "Default" carries the
  // custom paper number, so index 0 and no selection give the same result.
  return index < 0 ? frxCustomPaper : NumberOf(*PagPageSizeCB->Items(), index);
}

void TfrxPrintDialog::SelectSheet(int paper) {
  // The first item with that paper number wins; a paper not in the list clears the selection.
  for (int i = 0; i < PagPageSizeCB->Items()->Count(); ++i)
    if (NumberOf(*PagPageSizeCB->Items(), i) == paper) {
      PagPageSizeCB->SetItemIndex(i);
      return;
    }
  PagPageSizeCB->SetItemIndex(-1);
}

void TfrxPrintDialog::PrintersCBClick(TObject*) {
  // A sheet chosen for one printer stays chosen on another printer that has it.
  const int chosen = PagPageSizeCB->ItemIndex() > 0 ? SelectedSheet() : -1;
  TfrxPrinterList& printers = ReportPrinters();
  // Selecting in the list initializes that printer. The change stays live until FormHide keeps it
  // or restores OldIndex.
  printers.SetPrinterIndex(PrintersCB->ItemIndex());
  TfrxCustomPrinter* printer = printers.Printer();
  WhereL1->SetCaption(printer != nullptr ? printer->Port() : String());

  // The printer's papers without the custom size, each with its paper number, after "Default".
  TStrings* sheets = PagPageSizeCB->Items();
  sheets->Clear();
  // Default comes first, so index 0 always means the custom paper number.
  sheets->AddObject(Res(u"pgDefault"), NumberObject(frxCustomPaper));
  if (printer != nullptr)
    for (int i = 0; i < printer->Papers().Count(); ++i)
      if (printer->PaperNumber(i) != frxCustomPaper)
        sheets->AddObject(printer->Papers()[i], NumberObject(printer->PaperNumber(i)));
  // Without a carried sheet, a printer, or that paper on the new printer, Default is selected.
  if (chosen == -1 || printer == nullptr || printer->PaperIndex(chosen) == -1)
    PagPageSizeCB->SetItemIndex(0);
  else
    SelectSheet(chosen);
}

void TfrxPrintDialog::PropButtonClick(TObject*) {
  TfrxCustomPrinter* printer = ReportPrinters().Printer();
  if (printer == nullptr) return;
  printer->PropertiesDlg();
  // The device mode's duplex as a TfrxDuplexMode: 1 simplex, 2 vertical, 3 horizontal.
  int duplex = printer->Duplex();
  // Device value 1 becomes 3 (the simplex item), 2 becomes 1 and 3 becomes 2. A value of 0 or -1
  // gives -1 or -2 and leaves the combo as it was.
  duplex = duplex == 1 ? 3 : duplex - 1;
  if (duplex > 0) {
    ADuplexMode = static_cast<TfrxDuplexMode>(duplex);
    // The duplex item index equals the enum value, since the list was filled in enum order.
    DuplexCB->SetItemIndex(duplex);
  }
}

void TfrxPrintDialog::PrintModeCBClick(TObject*) {
  // No selection counts as the default mode.
  const bool byDefault = PrintModeCB->ItemIndex() <= 0;
  PagSizeL->SetVisible(true);
  PagPageSizeCB->SetVisible(true);
  // Only modes other than the default use a chosen sheet, so the list is editable just for them.
  PagPageSizeCB->SetEnabled(!byDefault);
  if (byDefault) {
    PagPageSizeCB->SetItemIndex(0);
  } else if (PagPageSizeCB->ItemIndex() == 0) {
    TfrxCustomPrinter* printer = ReportPrinters().Printer();
    SelectSheet(printer != nullptr && printer->PaperIndex(kA4) != -1 ? kA4 : -1);
  }
}

// Clicking into the range box picks the range option, so the typed numbers are what FormHide
// stores.
void TfrxPrintDialog::PageNumbersEEnter(TObject*) { PageNumbersRB->SetChecked(true); }

void TfrxPrintDialog::PageNumbersRBClick(TObject*) {
  // Focus moves only when the form is showing and the edit can take it, since SetFocus on a hidden
  // or disabled control fails.
  if (Visible() && PageNumbersE->CanFocus()) PageNumbersE->SetFocus();
}

void TfrxPrintDialog::CollateCBClick(TObject*) {
  // The picture is read from the resources again on each change.
  CopiesPB->Picture()->SetGraphic(
      ReadPrintPicture(CollateCB->Checked() ? TfrxPrintPicture::Collated
                                            : TfrxPrintPicture::Uncollated)
          .get());
}

void TfrxPrintDialog::PrintersCBDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState) {
  TCanvas& canvas = *PrintersCB->Canvas();
  // Each item is cleared and given the same icon, with its name drawn 24 pixels in to clear the
  // icon.
  canvas.FillRect(rect);
  ReadPreviewButtonImages()->Draw(canvas, rect.Left + 2, rect.Top, 2);
  canvas.TextOut(rect.Left + 24, rect.Top + 1, PrintersCB->Items()->Strings(index));
}

void TfrxPrintDialog::PrintModeCBDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState) {
  TCanvas& canvas = *PrintModeCB->Canvas();
  canvas.FillRect(rect);
  // Image number index matches item number index because both were added in mode order; the text
  // starts at 74, past the 64-pixel picture.
  FPrintModeImages->Draw(canvas, rect.Left + 2, rect.Top + 1, index);
  canvas.TextOut(rect.Left + 74, rect.Top + 10, PrintModeCB->Items()->Strings(index));
}

void TfrxPrintDialog::FormKeyDown(TObject*, WORD& key, TShiftState) {
  if (key == VK_F1) ReportResources().Help(this);
}

bool ExecutePrintDialog(TfrxReport* report, TfrxDuplexMode& duplexMode) {
  TfrxPrintDialog dialog(Application);
  dialog.AReport = report;
  dialog.ADuplexMode = duplexMode;
  // Without preview pages, CurPreviewPage stays 0.
  if (TfrxCustomPreviewPages* pages = report->PreviewPages())
    dialog.CurPreviewPage = pages->FCurPreviewPage;
  dialog.ShowModal();
  // Written back here rather than while the window hides, so that an error (an empty copies
  // box) ends the print request instead of being shown and passed over; a cancelled file
  // dialog shows in the result.
  dialog.FormHide(nullptr);
  // FormHide may have turned the OK into a cancel when the file dialog was cancelled.
  if (dialog.ModalResult() != mrOk) return false;
  // The duplex mode goes back only on OK; a cancel leaves the caller's value untouched.
  duplexMode = dialog.ADuplexMode;
  return true;
}
