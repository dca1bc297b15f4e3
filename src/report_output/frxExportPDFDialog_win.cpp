// The PDF export's options dialog, the exchange of its values with the filter, the save dialog
// that names the file, and the shell that opens the finished file.
#include "report_output/frxExportPDFDialog_win.h"

#include <initializer_list>

#include "base/codepages.h"
#include "base/files.h"
#include "base/numbers.h"
#include "report/frxClass.h"
#include "report/frxRes.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxExportPDFDialog.h"
#include "report_output/frxPreview_win.h"
#include "ui/application.h"
#include "ui/flipchildren.h"
#include "ui/storeddesc.h"
#include "ui/win32.h"

// Registers the dialog's event handlers under these names. Anything that binds an event by name
// finds it here, so a name changes only together with the binding that uses it.
void TfrxPDFExportDialog::Published(TPublished<TfrxPDFExportDialog>& p) {
  using D = TfrxPDFExportDialog;
  p.Method(u"FormCreate", &D::FormCreate);
  p.Method(u"PageNumbersEChange", &D::PageNumbersEChange);
  p.Method(u"PageNumbersEKeyPress", &D::PageNumbersEKeyPress);
  p.Method(u"FormKeyDown", &D::FormKeyDown);
  p.Method(u"PDFACBClick", &D::PDFACBClick);
}

// Runs after the form's base loading. It points each control field at the child component of the
// same name. The other methods dereference these fields without checking them, so every name
// listed must exist on the form.
void TfrxPDFExportDialog::Loaded() {
  TForm::Loaded();
  auto find = [this](auto*& field, const char16_t* name) {
    // decltype(field) is a reference to a pointer, so stripping the reference and then the pointer
    // gives the control class that FindComponentAs looks up. A field's declared type therefore
    // needs no change here.
    field = FindComponentAs<std::remove_pointer_t<std::remove_reference_t<decltype(field)>>>(this, name);
  };
  find(PageControl1, u"PageControl1");
  find(ExportPage, u"ExportPage");
  find(InfoPage, u"InfoPage");
  find(SecurityPage, u"SecurityPage");
  find(ViewerPage, u"ViewerPage");
  find(OkB, u"OkB");
  find(CancelB, u"CancelB");
  find(SaveDialog1, u"SaveDialog1");
  find(GroupPageRange, u"GroupPageRange");
  find(GroupQuality, u"GroupQuality");
  find(DocInfoGB, u"DocInfoGB");
  find(SecGB, u"SecGB");
  find(PermGB, u"PermGB");
  find(ViewerGB, u"ViewerGB");
  find(AllRB, u"AllRB");
  find(CurPageRB, u"CurPageRB");
  find(PageNumbersRB, u"PageNumbersRB");
  find(PageNumbersE, u"PageNumbersE");
  find(DescrL, u"DescrL");
  find(Label2, u"Label2");
  find(PDFACB, u"PDFACB");
  find(EmbeddedCB, u"EmbeddedCB");
  find(BackgrCB, u"BackgrCB");
  find(PrintOptCB, u"PrintOptCB");
  find(OutlineCB, u"OutlineCB");
  find(TransparentCB, u"TransparentCB");
  find(OpenCB, u"OpenCB");
  find(Quality, u"Quality");
  find(TitleL, u"TitleL");
  find(AuthorL, u"AuthorL");
  find(SubjectL, u"SubjectL");
  find(KeywordsL, u"KeywordsL");
  find(CreatorL, u"CreatorL");
  find(ProducerL, u"ProducerL");
  find(TitleE, u"TitleE");
  find(AuthorE, u"AuthorE");
  find(SubjectE, u"SubjectE");
  find(KeywordsE, u"KeywordsE");
  find(CreatorE, u"CreatorE");
  find(ProducerE, u"ProducerE");
  find(OwnPassL, u"OwnPassL");
  find(UserPassL, u"UserPassL");
  find(OwnPassE, u"OwnPassE");
  find(UserPassE, u"UserPassE");
  find(PrintCB, u"PrintCB");
  find(ModCB, u"ModCB");
  find(CopyCB, u"CopyCB");
  find(AnnotCB, u"AnnotCB");
  find(HideToolbarCB, u"HideToolbarCB");
  find(HideMenubarCB, u"HideMenubarCB");
  find(HideWindowUICB, u"HideWindowUICB");
  find(FitWindowCB, u"FitWindowCB");
  find(CenterWindowCB, u"CenterWindowCB");
  find(PrintScalingCB, u"PrintScalingCB");
}

// Sets every caption and the save dialog's filter and default extension from resource strings, so
// the shown text follows the loaded resources.
void TfrxPDFExportDialog::FormCreate(TObject*) {
  auto text = [](int id) { return ResourceStringById(id); };
  SetCaption(text(8700));
  ExportPage->SetCaption(text(107));
  InfoPage->SetCaption(text(8972));
  SecurityPage->SetCaption(text(8962));
  ViewerPage->SetCaption(text(8981));
  OkB->SetCaption(text(1));
  CancelB->SetCaption(text(2));
  GroupPageRange->SetCaption(text(7));
  AllRB->SetCaption(text(3));
  CurPageRB->SetCaption(text(4));
  PageNumbersRB->SetCaption(text(5));
  DescrL->SetCaption(text(9));
  GroupQuality->SetCaption(text(8));
  PDFACB->SetCaption(text(8701));
  EmbeddedCB->SetCaption(text(8702));
  PrintOptCB->SetCaption(text(8703));
  OutlineCB->SetCaption(text(8704));
  BackgrCB->SetCaption(text(8705));
  OpenCB->SetCaption(text(8706));
  DocInfoGB->SetCaption(text(8971));
  TitleL->SetCaption(text(8973));
  AuthorL->SetCaption(text(8974));
  SubjectL->SetCaption(text(8975));
  KeywordsL->SetCaption(text(8976));
  CreatorL->SetCaption(text(8977));
  ProducerL->SetCaption(text(8978));
  SecGB->SetCaption(text(8979));
  OwnPassL->SetCaption(text(8964));
  UserPassL->SetCaption(text(8965));
  PermGB->SetCaption(text(8980));
  PrintCB->SetCaption(text(8966));
  ModCB->SetCaption(text(8967));
  CopyCB->SetCaption(text(8968));
  AnnotCB->SetCaption(text(8969));
  ViewerGB->SetCaption(text(8982));
  HideToolbarCB->SetCaption(text(8983));
  HideMenubarCB->SetCaption(text(8984));
  HideWindowUICB->SetCaption(text(8985));
  FitWindowCB->SetCaption(text(8986));
  CenterWindowCB->SetCaption(text(8987));
  PrintScalingCB->SetCaption(text(8988));
  SaveDialog1->Filter = text(8707);
  SaveDialog1->DefaultExt = text(8708);
  // In a right-to-left layout the children are mirrored once, after their captions are set.
  if (UseRightToLeftAlignment()) FlipChildren(this, true);
}

// Typing in the page-number box selects the page-number option, so RunPDFExportDialog reads that
// text back as the range.
void TfrxPDFExportDialog::PageNumbersEChange(TObject*) { PageNumbersRB->SetChecked(true); }

// Only digits, commas, hyphens and backspace reach the box, enough for a range such as "1,3-5".
// Any other key is set to 0 and dropped.
void TfrxPDFExportDialog::PageNumbersEKeyPress(TObject*, Char& Key) {
  if (!((Key >= u'0' && Key <= u'9') || Key == u',' || Key == u'-' || Key == u'\b')) Key = 0;
}

// F1 opens the report resources' help for this dialog.
void TfrxPDFExportDialog::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_F1) ReportResources().Help(this);
}

// A ticked PDF/A box disables the whole security group: the passwords, their labels and the four
// permission boxes. With the box clear, they are enabled again.
void TfrxPDFExportDialog::UpdateSecurityControls() {
  const bool enabled = !PDFACB->Checked();
  for (TControl* control : std::initializer_list<TControl*>{SecGB, OwnPassL, OwnPassE, UserPassL, UserPassE,
                                                           PermGB, PrintCB, ModCB, CopyCB, AnnotCB})
    control->SetEnabled(enabled);
}

// Keeps the security controls in step with the box on every click. It then tells the person, at
// most once per dialog, that their passwords will be ignored.
void TfrxPDFExportDialog::PDFACBClick(TObject*) {
  UpdateSecurityControls();
  // The filling of the window before it shows ticks the box too: only the clerk is told.
  if (!PDFACB->Checked() || !Visible() || FToldPdfAHasNoPassword) return;
  // With both password boxes empty, no protection is being lost, so no message is shown.
  if (OwnPassE->Text().empty() && UserPassE->Text().empty()) return;
  FToldPdfAHasNoPassword = true;
  TMessageBoxRequest request;
  request.Owner = Handle();
  request.Caption = Caption();
  request.Text = u"A PDF/A file cannot be protected: it will be written without the passwords "
                 u"and permissions of the Security tab.";
  request.Flags = MB_OK | MB_ICONINFORMATION;
  DialogService().MessageBox(request);
}

// The dialog is made with the application as owner but is held by the unique_ptr, so it is
// destroyed on every return path. The filter is only read until the modal result is known.
int RunPDFExportDialog(TfrxPDFExport& filter) {
  std::unique_ptr<TfrxPDFExportDialog> dialog(static_cast<TfrxPDFExportDialog*>(
      TfrxPDFExportDialog::StaticClass()->CreateInstance(Application)));
  TfrxPDFExportDialog& d = *dialog;
  // The preview's own outline pane decides when there is one.
  if (filter.Report() != nullptr)
    if (auto* preview = dynamic_cast<TfrxPreview*>(filter.Report()->Preview()))
      filter.Outline = preview->OutlineVisible();
  // In a slave export the open-after-export choice is hidden and forced off. The filter's file
  // name is used as it stands, and the save dialog is never run.
  d.OpenCB->SetVisible(!filter.FSlaveExport);
  if (filter.FSlaveExport) filter.OpenAfterExport = false;
  if (filter.OverwritePrompt) d.SaveDialog1->Options.Include(ofOverwritePrompt);
  // A name already on the filter wins. Otherwise one is built from the report's own file name.
  if (!filter.FileName().empty() || filter.FSlaveExport) {
    d.SaveDialog1->FileName = filter.FileName();
  } else if (filter.Report() != nullptr && !filter.Report()->FileName().empty()) {
    String name = filter.Report()->FileName();
    for (Char& c : name)
      if (c == u'/') c = u'\\';
    d.SaveDialog1->FileName = ChangeFileExt(ExtractFileName(name), d.SaveDialog1->DefaultExt);
  }
  d.PDFACB->SetChecked(filter.PdfA);
  d.EmbeddedCB->SetChecked(filter.EmbeddedFonts);
  d.PrintOptCB->SetChecked(filter.PrintOptimized);
  d.OutlineCB->SetChecked(filter.Outline);
  // The outline box is enabled only when the preview shows an outline pane. The person can clear
  // it then, but can never turn an outline on.
  d.OutlineCB->SetEnabled(filter.Outline);
  d.BackgrCB->SetChecked(filter.Background);
  d.OpenCB->SetChecked(filter.OpenAfterExport);
  d.Quality->SetText(IntToStr(filter.Quality));
  // A page range already on the filter is shown and its option selected. Otherwise the form's own
  // default choice stands.
  if (!filter.FPageNumbers.empty()) {
    d.PageNumbersE->SetText(filter.FPageNumbers);
    d.PageNumbersRB->SetChecked(true);
  }
  d.UserPassE->SetText(AnsiToString(filter.UserPassword));
  d.OwnPassE->SetText(AnsiToString(filter.OwnerPassword));
  TfrxPDFEncBits flags = filter.ProtectionFlags();
  d.PrintCB->SetChecked(flags.Contains(ePrint));
  d.ModCB->SetChecked(flags.Contains(eModify));
  d.CopyCB->SetChecked(flags.Contains(eCopy));
  d.AnnotCB->SetChecked(flags.Contains(eAnnot));
  d.TitleE->SetText(filter.Title);
  d.AuthorE->SetText(filter.Author);
  d.SubjectE->SetText(filter.Subject);
  d.KeywordsE->SetText(filter.Keywords);
  d.CreatorE->SetText(filter.Creator);
  d.ProducerE->SetText(filter.Producer);
  d.HideToolbarCB->SetChecked(filter.HideToolbar);
  d.HideMenubarCB->SetChecked(filter.HideMenubar);
  d.HideWindowUICB->SetChecked(filter.HideWindowUI);
  d.FitWindowCB->SetChecked(filter.FitWindow);
  d.CenterWindowCB->SetChecked(filter.CenterWindow);
  d.PrintScalingCB->SetChecked(filter.PrintScaling);
  d.TransparentCB->SetChecked(filter.Transparency);
  // Filling the PDF/A box may not fire its click handler. Calling this here makes the security
  // controls match the box before the window shows.
  d.UpdateSecurityControls();

  int result = d.ShowModal();
  // Any result other than OK returns cancel, and the filter keeps every option it had.
  if (result != mrOk) return mrCancel;
  filter.UserPassword = StringToAnsi(d.UserPassE->Text());
  filter.OwnerPassword = StringToAnsi(d.OwnPassE->Text());
  // The permissions start empty, and only the ticked boxes are added.
  TfrxPDFEncBits chosen;
  if (d.PrintCB->Checked()) chosen.Include(ePrint);
  if (d.ModCB->Checked()) chosen.Include(eModify);
  if (d.CopyCB->Checked()) chosen.Include(eCopy);
  if (d.AnnotCB->Checked()) chosen.Include(eAnnot);
  filter.SetProtectionFlags(chosen);
  // The range is cleared first, so "all pages" leaves neither the current-page flag nor page
  // numbers set.
  filter.FPageNumbers.clear();
  filter.FCurPage = false;
  if (d.CurPageRB->Checked()) {
    filter.FCurPage = true;
  } else if (d.PageNumbersRB->Checked()) {
    filter.FPageNumbers = d.PageNumbersE->Text();
  }
  filter.PdfA = d.PDFACB->Checked();
  filter.EmbeddedFonts = d.EmbeddedCB->Checked();
  filter.PrintOptimized = d.PrintOptCB->Checked();
  filter.Outline = d.OutlineCB->Checked();
  filter.Background = d.BackgrCB->Checked();
  filter.OpenAfterExport = d.OpenCB->Checked();
  filter.Transparency = d.TransparentCB->Checked();
  // The quality text is converted back to an integer for the image quality.
  filter.Quality = StrToInt(d.Quality->Text());
  filter.Title = d.TitleE->Text();
  filter.Author = d.AuthorE->Text();
  filter.Subject = d.SubjectE->Text();
  filter.Keywords = d.KeywordsE->Text();
  filter.Creator = d.CreatorE->Text();
  filter.Producer = d.ProducerE->Text();
  filter.HideToolbar = d.HideToolbarCB->Checked();
  filter.HideMenubar = d.HideMenubarCB->Checked();
  filter.HideWindowUI = d.HideWindowUICB->Checked();
  filter.FitWindow = d.FitWindowCB->Checked();
  filter.CenterWindow = d.CenterWindowCB->Checked();
  filter.PrintScaling = d.PrintScalingCB->Checked();
  // The options are already written back at this point. Cancelling the save dialog returns cancel,
  // but the filter keeps the new options.
  if (!filter.FSlaveExport) {
    if (!filter.DefaultPath.empty()) d.SaveDialog1->InitialDir = filter.DefaultPath;
    if (!d.SaveDialog1->Execute()) return mrCancel;
    // The chosen path becomes the filter's output file.
    filter.SetFileName(d.SaveDialog1->FileName);
  }
  return mrOk;
}

// Asks the shell to open the file with its "open" verb, parented to the desktop window. The result
// of the call is not checked.
void OpenPDFWithShell(const String& fileName) {
  ShellExecute(GetDesktopWindow(), u"open", fileName, String(), String(), SW_SHOW);
}
