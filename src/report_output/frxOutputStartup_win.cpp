// The report output's windows behind the report engine's hooks.
#include "report/frxOutputServices.h"
#include "report_output/frxDialogForm_win.h"
#include "report_output/frxInheritError_win.h"
#include "report_output/frxOutputStartup.h"
#include "report_output/frxPassw_win.h"
#include "report_output/frxPreviewForm_win.h"
#include "report_output/frxPreview_win.h"
#include "report_output/frxPrintDialog_win.h"
#include "report_output/frxProgress_win.h"

// Two lambdas adapt signatures to the hook table: the progress window ignores its report, and the
// dialog form ignores its bool.
void StartOutputWindows() {
  TfrxOutputServices& services = OutputServices();
  services.CreatePreviewWindow = CreatePreviewWindow;
  services.CreateProgress = [](TfrxReport*) { return CreateProgressWindow(); };
  services.AskPassword = AskReportPassword;
  services.AskDuplicates = AskReportDuplicates;
  services.ExecutePrintDialog = ExecutePrintDialog;
  services.CreateDialogForm = [](TComponent* page, bool) { return CreateReportDialogForm(page); };
  services.PreviewClass = TfrxPreview::StaticClass();
}

// The same seven fields set by StartOutputWindows are set back to null, leaving the table as the
// host build has it.
void StopOutputWindows() {
  TfrxOutputServices& services = OutputServices();
  services.CreatePreviewWindow = nullptr;
  services.CreateProgress = nullptr;
  services.AskPassword = nullptr;
  services.AskDuplicates = nullptr;
  services.ExecutePrintDialog = nullptr;
  services.CreateDialogForm = nullptr;
  services.PreviewClass = nullptr;
}
