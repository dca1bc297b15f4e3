// The preview window (Windows): a report's prepared pages in a preview control under a tool bar
// of its commands, with a zoom box, a page box, a status bar for page counts, hyperlinks and
// hints, a right-click menu and full-screen mode. The report engine opens it through its hook.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "report/frxOutputServices.h"
#include "report_output/frxPreview_win.h"
#include "ui/forms.h"
#include "ui/toolbar.h"

class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;
class TfrxComboBox;
class TfrxTBPanel;

class TfrxPreviewForm : public TForm, public TfrxPreviewWindow, public TfrxPreviewHost {
  VELMORA_CLASS(TfrxPreviewForm, TForm)
  VELMORA_MESSAGES(VELMORA_ON(WM_USER + 1, WMUpdateZoom), VELMORA_ON(WM_SYSCOMMAND, WMSysCommand),
                   VELMORA_ON(WM_ACTIVATEAPP, WMActivateApp), VELMORA_ON(WM_CLOSE, WMClose))

 public:
  explicit TfrxPreviewForm(TComponent* owner) : TForm(owner) {}
  ~TfrxPreviewForm() override;

  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, Char& Key);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                      bool& Handled);

  // The report engine's side.
  TfrxCustomPreview* Preview() override { return FPreview; }
  // Buttons, menus and view from the report's preview options and the registered filters.
  void Init() override;
  void ShowModal() override;
  void Show(std::unique_ptr<TfrxPreviewWindow> self) override;
  void SetMessageText(const String& value, bool isHint) override;
  void Close() override { TForm::Close(); }

  // The preview's side.
  void UpdateZoom() override;
  void UpdateControls() override;
  void SetCloseCaption(const String& caption) override;
  void ClearStatusMessage() override;
  void ShowStopped(bool stopped) override;
  void SetOutlineDown(bool down) override;
  void SetThumbnailDown(bool down) override;
  bool Closing() const override;

  void SwitchToFullScreen();
  // Applies the zoom box: a percentage, "Page width" or "Whole page".
  void ZoomCBClick(TObject* Sender);
  bool FullScreen() const { return FFullScreen; }
  bool FreeOnClose() const { return FFreeOnClose; }
  TfrxPreview* PreviewControl() const { return FPreview; }
  TfrxReport* Report() const { return FPreview->Report(); }

  TToolBar* ToolBar = nullptr;
  TToolButton *PrintB = nullptr, *OpenB = nullptr, *SaveB = nullptr, *PdfB = nullptr,
              *EmailB = nullptr, *FindB = nullptr, *Sep1 = nullptr, *ZoomPlusB = nullptr,
              *ZoomMinusB = nullptr, *FullScreenBtn = nullptr, *Sep2 = nullptr,
              *OutlineB = nullptr, *ThumbB = nullptr, *PageSettingsB = nullptr,
              *DesignerB = nullptr, *Sep5 = nullptr, *FirstB = nullptr, *PriorB = nullptr,
              *NextB = nullptr, *LastB = nullptr;
  TfrxTBPanel *Sep3 = nullptr, *Sep4 = nullptr, *frTBPanel1 = nullptr;
  TfrxComboBox* ZoomCB = nullptr;
  TEdit* PageE = nullptr;
  TLabel* OfNL = nullptr;
  TSpeedButton* CancelB = nullptr;
  TStatusBar* StatusBar = nullptr;
  // Under the toolbar while the pages are those of a preparation stopped before its end.
  TPanel* StoppedPanel = nullptr;
  TPopupMenu *ExportPopup = nullptr, *HiddenMenu = nullptr, *RightMenu = nullptr;
  TMenuItem *CollapseMI = nullptr, *ExpandMI = nullptr, *N1 = nullptr;

  static void Published(TPublished<TfrxPreviewForm>& p);

 protected:
  void DoShow() override;

 private:
  TToolButton* AddButton(int image, int caption, int hint, void (TfrxPreviewForm::*click)(TObject*),
                         TToolButtonStyle style = tbsButton);
  TToolButton* AddSeparator();
  void BuildRightMenu();
  void EnableControl(TToolButton* button, bool enabled);
  bool HasDrillDownGroups() const;
  void SetDrillDown(bool expand);
  void PreviewPageChanged(TObject* Sender, int PageNo);
  void PreviewDblClick(TObject* Sender);
  void WMUpdateZoom(TMessage& message);
  void WMSysCommand(TMessage& message);
  // The caption's close and Alt+F4 act as the Close button: while the report prepares or a
  // print or export runs they stop it and the window stays.
  void WMClose(TMessage& message);
  // The application activated while minimized comes back, this window in front.
  void WMActivateApp(TMessage& message);
  // A system colour change goes straight to the default window procedure; every other message
  // to the status bar's own.
  void StatusBarWndProc(TMessage& message);

  void PrintBClick(TObject*);
  void OpenBClick(TObject*);
  void SaveBClick(TObject*);
  void PdfBClick(TObject*);
  void EmailBClick(TObject*);
  void FindBClick(TObject*) { FPreview->Find(); }
  void ZoomPlusBClick(TObject*);
  void ZoomMinusBClick(TObject*);
  void FullScreenBtnClick(TObject*) { SwitchToFullScreen(); }
  void OutlineBClick(TObject*);
  void ThumbBClick(TObject*);
  void PageSettingsBClick(TObject*) { FPreview->PageSetupDlg(); }
  void DesignerBClick(TObject*) { FPreview->Edit(); }
  void ShowTemplateClick(TObject*) { FPreview->DesignTemplate(); }
  // The right button opens the hidden menu at the button's top left.
  void DesignerBMouseUp(TObject*, TMouseButton Button, TShiftState, int, int);
  void FirstBClick(TObject*) { FPreview->First(); }
  void PriorBClick(TObject*) { FPreview->Prior(); }
  void NextBClick(TObject*) { FPreview->Next(); }
  void LastBClick(TObject*) { FPreview->Last(); }
  void CancelBClick(TObject*);
  void SaveToFileClick(TObject*) { FPreview->SaveToFile(); }
  void ExportMenuClick(TObject* Sender);
  void CollapseAllClick(TObject*) { SetDrillDown(false); }
  void ExpandAllClick(TObject*) { SetDrillDown(true); }
  void PageEClick();

  TfrxPreview* FPreview = nullptr;
  bool FFreeOnClose = false;
  // Set once OnClose has accepted the close.
  bool FClosing = false;
  // The user closed the window (its X, Alt+F4) while the report prepared: the run was stopped,
  // and the window closes once it has.
  bool FCloseWhenStopped = false;
  bool FFullScreen = false;
  TFormBorderStyle FOldBS = bsSizeable;
  TWindowState FOldState = wsNormal;
  TfrxCustomExportFilter* FPDFExport = nullptr;
  TfrxCustomExportFilter* FEmailExport = nullptr;
  std::unique_ptr<TWindowProcHook> FStatusBarOldWindowProc;
  // The menu twin of every tool button in the right menu.
  std::vector<std::pair<TToolButton*, TMenuItem*>> FTwins;
};

// The window the report engine's hook makes: built from its stored layout, owned by the
// application, its preview holding the report and the report's prepared pages.
std::unique_ptr<TfrxPreviewWindow> CreatePreviewWindow(TfrxReport* report);
