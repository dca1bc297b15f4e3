// The preview window: its controls and menus, Init from the report's options, the status bar,
// the zoom and page boxes, full screen, closing and drill-down expansion.
#include "report_output/frxPreviewForm_win.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/strutils.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxRegistries.h"
#include "report/frxRes.h"
#include "report/frxRes_win.h"
#include "report/frxUtils.h"
#include "report_output/frxCtrls_win.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/flipchildren.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/statusbar.h"
#include "ui/stdctrls.h"
#include "ui/storeddesc.h"

namespace {

// ZoomCB holds six percentages at indexes 0 to 5, then "page width" and "whole page" at 6 and 7.
constexpr int kPageWidthItem = 6;
constexpr int kWholePageItem = 7;
// The caption of StoppedPanel, shown by ShowStopped.
constexpr char16_t kStoppedText[] = u"Stopped before its end: this report is incomplete.";

// Minimized as the application minimizes itself: its main form on the task bar, or its own
// window.
bool ApplicationMinimized() {
  TCustomForm* main = Application->MainForm();
  // An unallocated main window counts as not minimized.
  if (Application->MainFormOnTaskBar() && main != nullptr)
    return main->HandleAllocated() && ::IsIconic(main->Handle());
  return ::IsIconic(Application->Handle()) != FALSE;
}

std::unique_ptr<TMenuItem> MenuItem(const String& caption, int image = -1) {
  // Created without an owner. Callers hand the item to a menu with Add.
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(caption);
  item->SetImageIndex(image);
  return item;
}

}  // namespace

TfrxPreviewForm::~TfrxPreviewForm() = default;

// Registers the form's event handlers under the names the stored layout uses to find them.
void TfrxPreviewForm::Published(TPublished<TfrxPreviewForm>& p) {
  p.Method(u"FormCreate", &TfrxPreviewForm::FormCreate);
  p.Method(u"FormKeyDown", &TfrxPreviewForm::FormKeyDown);
  p.Method(u"FormKeyPress", &TfrxPreviewForm::FormKeyPress);
  p.Method(u"FormCloseQuery", &TfrxPreviewForm::FormCloseQuery);
  p.Method(u"FormClose", &TfrxPreviewForm::FormClose);
  p.Method(u"FormResize", &TfrxPreviewForm::FormResize);
}

// A caption id of 0 leaves the button without a caption, and a null click leaves it without a
// handler. Buttons are appended in call order, which BuildRightMenu later follows.
TToolButton* TfrxPreviewForm::AddButton(int image, int caption, int hint,
                                        void (TfrxPreviewForm::*click)(TObject*),
                                        TToolButtonStyle style) {
  auto* button = new TToolButton(this);
  button->SetStyle(style);
  button->SetImageIndex(image);
  // The hint is always set, since BuildRightMenu uses it as the menu caption and skips buttons
  // whose hint is empty.
  if (caption != 0) button->SetCaption(ResourceStringById(caption));
  button->SetHint(ResourceStringById(hint));
  if (click != nullptr) button->OnClick = TNotifyEvent(this, click);
  ToolBar->Add(button);
  return button;
}

TToolButton* TfrxPreviewForm::AddSeparator() {
  auto* separator = new TToolButton(this);
  separator->SetStyle(tbsSeparator);
  ToolBar->Add(separator);
  return separator;
}

// The toolbar is built in code. Its order fixes the right-click menu: BuildRightMenu mirrors the
// buttons up to the second separator (Sep2), so print, open, save, PDF, e-mail and find come
// first, then a line, then zoom in, zoom out and full screen.
void TfrxPreviewForm::FormCreate(TObject*) {
  SetCaption(ResourceStringById(100));
  ToolBar = new TToolBar(this);
  ToolBar->SetParent(this);
  ToolBar->SetImages(ReadPreviewButtonImages());
  ToolBar->SetBorderWidth(2);
  ToolBar->SetButtonHeight(23);
  ExportPopup = new TPopupMenu(this);
  ExportPopup->SetImages(ReadPreviewButtonImages());
  // Its one item is popped up by a right-click on the designer button.
  HiddenMenu = new TPopupMenu(this);
  {
    auto showTemplate = MenuItem(u"Show template");
    showTemplate->OnClick = TNotifyEvent(this, &TfrxPreviewForm::ShowTemplateClick);
    HiddenMenu->Items()->Add(std::move(showTemplate));
  }
  RightMenu = new TPopupMenu(this);
  RightMenu->SetImages(ReadPreviewButtonImages());
  {
    // The two drill-down items and their line come first in the right-click menu, and
    // UpdateControls shows them only when the report has drill-down groups.
    auto collapse = MenuItem(ResourceStringById(601), 13);
    collapse->OnClick = TNotifyEvent(this, &TfrxPreviewForm::CollapseAllClick);
    CollapseMI = collapse.get();
    RightMenu->Items()->Add(std::move(collapse));
    auto expand = MenuItem(ResourceStringById(600), 14);
    expand->OnClick = TNotifyEvent(this, &TfrxPreviewForm::ExpandAllClick);
    ExpandMI = expand.get();
    RightMenu->Items()->Add(std::move(expand));
    auto line = MenuItem(u"-");
    N1 = line.get();
    RightMenu->Items()->Add(std::move(line));
  }

  // The arguments are image index, caption id and hint id.
  PrintB = AddButton(2, 101, 102, &TfrxPreviewForm::PrintBClick);
  OpenB = AddButton(0, 103, 104, &TfrxPreviewForm::OpenBClick);
  SaveB = AddButton(1, 105, 106, nullptr, tbsDropDown);
  SaveB->SetDropdownMenu(ExportPopup);
  // PDF and e-mail stay hidden until Init finds their filters.
  PdfB = AddButton(24, 0, 151, &TfrxPreviewForm::PdfBClick);
  PdfB->SetVisible(false);
  EmailB = AddButton(23, 0, 152, &TfrxPreviewForm::EmailBClick);
  EmailB->SetVisible(false);
  FindB = AddButton(4, 109, 110, &TfrxPreviewForm::FindBClick);
  Sep1 = AddSeparator();
  ZoomPlusB = AddButton(15, 124, 125, &TfrxPreviewForm::ZoomPlusBClick);
  // A panel rather than a separator, so BuildRightMenu's cast skips it and does not count it.
  Sep3 = new TfrxTBPanel(this);
  Sep3->SetWidth(56);
  ToolBar->Add(Sep3);
  ZoomCB = new TfrxComboBox(this);
  ZoomCB->SetParent(Sep3);
  ZoomCB->SetBounds(2, 1, 49, 21);
  ZoomCB->SetListWidth(100);
  ZoomCB->SetHint(ResourceStringById(119));
  for (const char16_t* item : {u"25%", u"50%", u"75%", u"100%", u"150%", u"200%"})
    ZoomCB->Items()->Add(item);
  ZoomCB->Items()->Add(ReportResources().Get(u"zmPageWidth"));
  ZoomCB->Items()->Add(ReportResources().Get(u"zmWholePage"));
  // The starting text matches index 3, which ZoomCBClick reads as 100 %.
  ZoomCB->SetText(u"100%");
  ZoomCB->OnSelect = TNotifyEvent(this, &TfrxPreviewForm::ZoomCBClick);
  ZoomMinusB = AddButton(16, 126, 127, &TfrxPreviewForm::ZoomMinusBClick);
  FullScreenBtn = AddButton(22, 0, 150, &TfrxPreviewForm::FullScreenBtnClick);
  Sep2 = AddSeparator();
  OutlineB = AddButton(12, 128, 129, &TfrxPreviewForm::OutlineBClick, tbsCheck);
  ThumbB = AddButton(5, 130, 131, &TfrxPreviewForm::ThumbBClick, tbsCheck);
  PageSettingsB = AddButton(7, 120, 121, &TfrxPreviewForm::PageSettingsBClick);
  DesignerB = AddButton(21, 132, 133, &TfrxPreviewForm::DesignerBClick);
  DesignerB->OnMouseUp = TMouseEvent(this, &TfrxPreviewForm::DesignerBMouseUp);
  Sep5 = AddSeparator();
  FirstB = AddButton(8, 134, 135, &TfrxPreviewForm::FirstBClick);
  PriorB = AddButton(9, 136, 137, &TfrxPreviewForm::PriorBClick);
  // Holds the page box and the "of N" label, and its width is refitted in PreviewPageChanged.
  Sep4 = new TfrxTBPanel(this);
  Sep4->SetWidth(73);
  ToolBar->Add(Sep4);
  PageE = new TEdit(this);
  PageE->SetParent(Sep4);
  PageE->SetBounds(2, 2, 37, 19);
  PageE->SetHint(ResourceStringById(142));
  OfNL = new TLabel(this);
  OfNL->SetParent(Sep4);
  OfNL->SetBounds(48, 5, 20, 13);
  NextB = AddButton(10, 138, 139, &TfrxPreviewForm::NextBClick);
  LastB = AddButton(11, 140, 141, &TfrxPreviewForm::LastBClick);
  frTBPanel1 = new TfrxTBPanel(this);
  frTBPanel1->SetWidth(35);
  ToolBar->Add(frTBPanel1);
  CancelB = new TSpeedButton(this);
  CancelB->SetFlat(true);
  CancelB->SetWidth(68);
  CancelB->SetCaption(ReportResources().Get(u"clClose"));
  CancelB->OnClick = TNotifyEvent(this, &TfrxPreviewForm::CancelBClick);
  ToolBar->Add(CancelB);

  // A warning strip shown by ShowStopped when a run ends early.
  StoppedPanel = new TPanel(this);
  StoppedPanel->SetParent(this);
  StoppedPanel->SetVisible(false);
  StoppedPanel->SetAlign(alTop);
  StoppedPanel->SetHeight(26);
  StoppedPanel->SetBevelOuter(bvNone);
  StoppedPanel->SetParentBackground(false);
  StoppedPanel->SetColor(TColor(RGB(255, 216, 112)));  // amber, as a warning
  StoppedPanel->Font()->SetStyle(StoppedPanel->Font()->Style().Include(fsBold));
  StoppedPanel->SetCaption(kStoppedText);

  StatusBar = new TStatusBar(this);
  StatusBar->SetParent(this);
  // Panel 0 shows the page status, panel 1 messages and panel 2 hints, and FormResize shares the
  // width after panel 0 between the last two.
  StatusBar->AddPanel(200);
  StatusBar->AddPanel(50);
  StatusBar->AddPanel(50);
  if (Screen->PixelsPerInch() > 96) StatusBar->SetHeight(24);
  // The hook puts StatusBarWndProc before the status bar's own window procedure.
  FStatusBarOldWindowProc = std::make_unique<TWindowProcHook>(
      StatusBar, TWndMethod(this, &TfrxPreviewForm::StatusBarWndProc));

  FPreview = new TfrxPreview(this);
  FPreview->SetParent(this);
  FPreview->SetAlign(alClient);
  FPreview->SetBorderStyle(bsNone);
  FPreview->OnPageChanged = TfrxPageChangedEvent(this, &TfrxPreviewForm::PreviewPageChanged);
  FPreview->OnDblClick = TNotifyEvent(this, &TfrxPreviewForm::PreviewDblClick);
  SetActiveControl(FPreview);
  // Digits only.
  ::SetWindowLongPtrW(PageE->Handle(), GWL_STYLE,
                      ::GetWindowLongPtrW(PageE->Handle(), GWL_STYLE) | ES_NUMBER);
  // Wheel messages go to the form and are passed on to the preview.
  OnMouseWheel = TMouseWheelEvent(this, &TfrxPreviewForm::FormMouseWheel);
}

void TfrxPreviewForm::FormMouseWheel(TObject*, TShiftState Shift, int WheelDelta, TPoint,
                                     bool& Handled) {
  // Ctrl is passed as the last argument, and Handled stops any further handling of the wheel.
  FPreview->MouseWheelScroll(WheelDelta, false, Shift.Contains(ssCtrl));
  Handled = true;
}

void TfrxPreviewForm::Init() {
  TfrxReport* report = FPreview->Report();
  // Reinitialises the preview with the report and pages it already holds.
  FPreview->Init(report, FPreview->PreviewPages());
  const TfrxPreviewOptions& options = report->PreviewOptions();
  if (options.Maximized) SetWindowState(wsMaximized);
  // Made again inside the MDI client of the main form (or of an MDI owner).
  if (options.MDIChild) SetFormStyle(fsMDIChild);
  // zmDefault uses the numeric Zoom, and any other mode lets the preview fit the page itself.
  if (options.ZoomMode == zmDefault)
    FPreview->SetZoom(options.Zoom);
  else
    FPreview->SetZoomMode(options.ZoomMode);
  FPreview->Workspace()->SetRTLLanguage(options.RTLPreview);

  const TfrxPreviewButtons buttons = options.Buttons;
  const auto has = [&](TfrxPreviewButton b) { return buttons.Contains(b); };
  PrintB->SetVisible(has(pbPrint));
  OpenB->SetVisible(has(pbLoad));
  // One button serves both, because its drop-down lists the native file item and the export
  // filters.
  SaveB->SetVisible(has(pbSave) || has(pbExport));
  FindB->SetVisible(has(pbFind));
  // Hidden first, then shown below only if the matching filter is found.
  PdfB->SetVisible(false);
  EmailB->SetVisible(false);
  ZoomPlusB->SetVisible(has(pbZoom));
  ZoomMinusB->SetVisible(has(pbZoom));
  Sep3->SetVisible(has(pbZoom));
  FullScreenBtn->SetVisible(has(pbZoom) && !has(pbNoFullScreen));
  Sep1->SetVisible(has(pbZoom));
  OutlineB->SetVisible(has(pbOutline));
  ThumbB->SetVisible(has(pbOutline));
  PageSettingsB->SetVisible(has(pbPageSetup));
  DesignerB->SetVisible(has(pbEdit));
  // The separator shows only if one of the two buttons beside it is visible.
  Sep2->SetVisible(PageSettingsB->Visible() || DesignerB->Visible());
  for (TControl* c : std::initializer_list<TControl*>{FirstB, PriorB, NextB, LastB, Sep4})
    c->SetVisible(has(pbNavigator));
  Sep5->SetVisible(has(pbNavigator));
  CancelB->SetVisible(!has(pbNoClose));
  ToolBar->SetShowCaptions(options.ShowCaptions);

  // Emptied so a second Init does not duplicate the entries.
  ExportPopup->Items()->Clear();
  if (has(pbSave)) {
    auto item = MenuItem(ReportResources().Get(u"clFP3files") + u"...");
    item->OnClick = TNotifyEvent(this, &TfrxPreviewForm::SaveToFileClick);
    ExportPopup->Items()->Add(std::move(item));
    // A line goes between the native item and the filters only when filters may follow.
    if (has(pbExport)) ExportPopup->Items()->Add(MenuItem(u"-"));
  }
  TfrxExportFilterCollection& filters = ExportFilters();
  for (int i = 0; i < filters.Count(); ++i) {
    TfrxCustomExportFilter* filter = filters.Items(i)->Filter;
    if (filter == nullptr) continue;
    const String className = filter->ClassName();
    // The mail filter never goes in the list, since it is reached only through the e-mail button.
    if (has(pbExport) && className != u"TfrxMailExport") {
      auto item = MenuItem(filter->GetDescription() + u"...");
      // The tag holds the filter's index, which ExportMenuClick uses to find the filter again.
      item->SetTag(i);
      item->OnClick = TNotifyEvent(this, &TfrxPreviewForm::ExportMenuClick);
      ExportPopup->Items()->Add(std::move(item));
    }
    // If several filters match, the last one wins.
    if (className == u"TfrxPDFExport") {
      FPDFExport = filter;
      PdfB->SetVisible(has(pbExportQuick));
    }
    if (!has(pbNoEmail) && className == u"TfrxMailExport") {
      FEmailExport = filter;
      EmailB->SetVisible(has(pbExportQuick));
    }
  }
  // Never offered here: no e-mail filter exists in this system.
  if (has(pbNoEmail)) EmailB->SetVisible(false);
  // A report without a name keeps the caption set in FormCreate.
  if (!report->ReportOptions().Name.empty()) SetCaption(report->ReportOptions().Name);
  // Called after visibility and ExportPopup are set, since BuildRightMenu skips hidden buttons and
  // copies the drop-down's current items.
  BuildRightMenu();
  DesignerB->SetEnabled(options.AllowEdit);
  if (UseRightToLeftAlignment()) FlipChildren(this, true);
  UpdateControls();
  // Set on both the form and the preview, so a right-click anywhere shows the same menu.
  SetPopupMenu(RightMenu);
  FPreview->SetPopupMenu(RightMenu);
}

void TfrxPreviewForm::BuildRightMenu() {
  int separators = 0;
  for (int i = 0; i < ToolBar->ItemCount(); ++i) {
    // Panels such as Sep3 and Sep4 fail the cast and are neither mirrored nor counted.
    auto* button = dynamic_cast<TToolButton*>(ToolBar->Items(i));
    if (button == nullptr) continue;
    if (button->Style() == tbsSeparator) {
      // The walk stops at the second separator.
      if (++separators == 2) break;
      RightMenu->Items()->Add(MenuItem(u"-"));
      continue;
    }
    // Check buttons (outline and thumbnails), hidden buttons and buttons without a hint are left
    // out.
    if (!button->Visible() || button->Style() == tbsCheck || button->Hint().empty()) continue;
    auto item = MenuItem(button->Hint(), button->ImageIndex());
    // The item and its button share one handler.
    item->OnClick = button->OnClick;
    if (TPopupMenu* dropdown = button->DropdownMenu()) {
      for (int k = 0; k < dropdown->Items()->Count(); ++k) {
        const TMenuItem* source = dropdown->Items()->Items(k);
        auto sub = MenuItem(source->Caption(), source->ImageIndex());
        // The copied tag lets ExportMenuClick find the same filter from the right-click copy.
        sub->SetTag(source->Tag());
        sub->OnClick = source->OnClick;
        item->Add(std::move(sub));
      }
    }
    // Pairs the button with its item so EnableControl can update both.
    FTwins.emplace_back(button, item.get());
    RightMenu->Items()->Add(std::move(item));
  }
}

void TfrxPreviewForm::EnableControl(TToolButton* button, bool enabled) {
  // Also releases a pressed state, and updates every menu twin of the button.
  button->SetEnabled(enabled);
  button->SetDown(false);
  for (auto& [b, item] : FTwins)
    if (b == button) item->SetEnabled(enabled);
}

bool TfrxPreviewForm::HasDrillDownGroups() const {
  const TfrxReport* report = FPreview->Report();
  if (report == nullptr) return false;
  // AllObjects is called through a const_cast because it is only available on a non-const report.
  for (TfrxComponent* obj : const_cast<TfrxReport*>(report)->AllObjects())
    if (auto* group = dynamic_cast<TfrxGroupHeader*>(obj); group != nullptr && group->DrillDown)
      return true;
  return false;
}

void TfrxPreviewForm::UpdateControls() {
  const bool idle = !FPreview->Running();
  // Page-dependent buttons need a finished run and at least one page, while Open needs only a
  // finished run.
  const bool pages = idle && FPreview->PageCount() > 0;
  for (TToolButton* b : {PrintB, SaveB, PdfB, EmailB, FindB, PageSettingsB}) EnableControl(b, pages);
  EnableControl(OpenB, idle);
  const TfrxReport* report = FPreview->Report();
  // Needs the preview's report to be present and its AllowEdit option set.
  EnableControl(DesignerB, idle && report != nullptr &&
                               const_cast<TfrxReport*>(report)->PreviewOptions().AllowEdit);
  const bool drill = idle && HasDrillDownGroups();
  // The expand and collapse items and their line show only when the report has a drill-down group.
  for (TMenuItem* item : {ExpandMI, CollapseMI, N1}) item->SetVisible(drill);
  // The flag is cleared before the close is posted, so the close is requested once per stopped
  // run.
  if (idle && FCloseWhenStopped) {
    FCloseWhenStopped = false;
    // From the message loop, as the user's own close comes: the run that stopped is still on
    // the stack here.
    ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
  }
}

void TfrxPreviewForm::ShowStopped(bool stopped) {
  // Below the toolbar: among strips at the top the one nearer the edge comes first.
  if (stopped) StoppedPanel->SetTop(ToolBar->Top() + ToolBar->Height());
  // Hiding the strip leaves its position unchanged.
  StoppedPanel->SetVisible(stopped);
}

void TfrxPreviewForm::PreviewPageChanged(TObject*, int PageNo) {
  const int count = FPreview->PageCount();
  const TfrxCustomPreviewPages* pages = FPreview->PreviewPages();
  const TfrxCustomEngine* engine = pages != nullptr ? pages->Engine() : nullptr;
  // While the first pass of a two-pass run is going, the status shows only the number of pages
  // made so far, and the "of N" label keeps its last value.
  if (FPreview->Running() && engine != nullptr && !engine->FinalPass) {
    StatusBar->Panels(0).SetText(ReportResources().Get(u"clFirstPass") + u" " + IntToStr(count));
  } else {
    StatusBar->Panels(0).SetText(Format(ReportResources().Get(u"clPageOf"), {PageNo, count}));
    OfNL->SetCaption(Format(ReportResources().Get(u"clOf"), {count}));
    // The panel is resized to end 4 pixels after the label, so it fits however many digits N has.
    Sep4->SetWidth(OfNL->Left() + OfNL->Width() + 4);
  }
  PageE->SetText(IntToStr(PageNo));
}

void TfrxPreviewForm::SetMessageText(const String& value, bool isHint) {
  // An empty hint is skipped when panel 2 is already empty, which saves a repaint.
  const int panel = isHint ? 2 : 1;
  if (!(isHint && value.empty() && StatusBar->Panels(2).Text().empty()))
    StatusBar->Panels(panel).SetText(value);
  // Lets pending messages, painting among them, run before the caller continues.
  Application->ProcessMessages();
}

void TfrxPreviewForm::UpdateZoom() {
  // A box without its window would lose the text when the window is made.
  ZoomCB->HandleNeeded();
  // Zoom 1.25 shows as "125%".
  ZoomCB->SetText(IntToStr(Round(FPreview->Zoom() * 100)) + u"%");
}

void TfrxPreviewForm::WMUpdateZoom(TMessage&) { UpdateZoom(); }

// Saves the current page so the zoom change keeps it in view, applies a fit mode or a typed
// percentage, restores the page, and posts WM_USER + 1 to the window so it is handled from the
// message loop after this handler.
void TfrxPreviewForm::ZoomCBClick(TObject*) {
  if (FPreview->CanFocus()) FPreview->SetFocus();
  FPreview->SetSavedPageNo(FPreview->PageNo());
  // A bad zoom text must not leave the page pinned: the saved page goes on every path.
  struct TForgetSavedPage {
    TfrxPreview* Preview;
    // Clears the saved page even when the zoom text throws.
    ~TForgetSavedPage() { Preview->SetSavedPageNo(-1); }
  } forget{FPreview};
  const int index = ZoomCB->ItemIndex();
  // The mode is used only when the text still equals the item's caption, since the text may have
  // been edited after the item was selected.
  if (index == kPageWidthItem && ZoomCB->Text() == ZoomCB->Items()->Strings(index)) {
    FPreview->SetZoomMode(zmPageWidth);
  } else if (index == kWholePageItem && ZoomCB->Text() == ZoomCB->Items()->Strings(index)) {
    FPreview->SetZoomMode(zmWholePage);
  } else {
    String text = ZoomCB->Text();
    // The first "%" becomes a space and every space is then removed, so " 150 %" becomes "150" and
    // gives zoom 1.5.
    const size_t percent = text.find(u'%');
    if (percent != String::npos) text[percent] = u' ';
    text.erase(std::remove(text.begin(), text.end(), u' '), text.end());
    if (!text.empty()) {
      // A bad number raises the conversion error and leaves the zoom as it was.
      const Extended zoom = StrToFloatAnySeparator(text) / 100;
      // Reached only with non-empty text, so an empty box changes nothing.
      FPreview->SetZoom(zoom);
    }
  }
  ::PostMessageW(Handle(), WM_USER + 1, 0, 0);
  // Goes back to the page saved at the start.
  FPreview->SetPageNo(FPreview->SavedPageNo());
}

void TfrxPreviewForm::ZoomPlusBClick(TObject*) {
  // With no item selected, ZoomCBClick takes the numeric path.
  ZoomCB->SetItemIndex(-1);
  // Zoom 1.0 becomes the text "125" and then zoom 1.25.
  ZoomCB->SetText(IntToStr(Round((FPreview->Zoom() + 0.25) * 100)));
  ZoomCBClick(nullptr);
}

void TfrxPreviewForm::ZoomMinusBClick(TObject*) {
  ZoomCB->SetItemIndex(-1);
  // Zoom 1.0 becomes the text "75" and then zoom 0.75.
  ZoomCB->SetText(IntToStr(Round((FPreview->Zoom() - 0.25) * 100)));
  ZoomCBClick(nullptr);
}

void TfrxPreviewForm::PageEClick() {
  // The box's ES_NUMBER style allows only digits to be typed.
  FPreview->SetPageNo(StrToInt(PageE->Text()));
  if (FPreview->CanFocus()) FPreview->SetFocus();
}

void TfrxPreviewForm::SwitchToFullScreen() {
  if (!FFullScreen) {
    StatusBar->Hide();
    ToolBar->Hide();
    // The border style and state are saved before full screen changes them, and restored on the
    // way back.
    FOldBS = BorderStyle();
    FOldState = WindowState();
    SetBorderStyle(bsNone);
    SetWindowState(wsMaximized);
    FFullScreen = true;
  } else {
    // The state is restored before the border, the reverse of the order they were changed in.
    SetWindowState(FOldState);
    SetBorderStyle(FOldBS);
    FFullScreen = false;
    StatusBar->Show();
    ToolBar->Show();
  }
}

void TfrxPreviewForm::PreviewDblClick(TObject*) {
  // A double click only leaves full screen and never enters it.
  if (FFullScreen) SwitchToFullScreen();
}

void TfrxPreviewForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Escape acts as the Close button: it stops a busy preview or closes the window.
  if (Key == VK_ESCAPE) CancelBClick(nullptr);
  if (Key == VK_F11) SwitchToFullScreen();
  if (Key == VK_F1) ReportResources().Help(this);
}

void TfrxPreviewForm::FormKeyPress(TObject*, Char& Key) {
  // Enter in the zoom box or the page box applies it, and Key = 0 consumes the key.
  if (Key != u'\r') return;
  if (ActiveControl() == ZoomCB) {
    ZoomCBClick(nullptr);
    Key = 0;
  } else if (ActiveControl() == PageE) {
    PageEClick();
    Key = 0;
  }
}

// Refused while the report prepares or a print or export runs: their loops pump messages and go
// on using the window and its preview afterwards.
void TfrxPreviewForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !FPreview->Busy(); }

void TfrxPreviewForm::FormClose(TObject*, TCloseAction& Action) {
  // FFreeOnClose is set only by Show, so a modal window is not freed here.
  if (FFreeOnClose) Action = caFree;
  // Any action other than caNone marks the window as closing.
  FClosing = Action != caNone;
  if (TfrxReport* report = Report()) report->OnClosePreview(this);
}

void TfrxPreviewForm::DoShow() {
  // A window hidden by its close and shown again is open again.
  FClosing = false;
  // The flag is cleared before the inherited show runs its handlers.
  TForm::DoShow();
}

// A modal window with a result already set counts as closing before its loop ends.
bool TfrxPreviewForm::Closing() const { return FClosing || (Modal() && ModalResult() != mrNone); }

void TfrxPreviewForm::FormResize(TObject*) {
  // Skipped until FormCreate has built the bar with its three panels.
  if (StatusBar == nullptr || StatusBar->PanelCount() < 3) return;
  // With client width 600 and panel 0 at 200, panels 1 and 2 each get 200.
  const int half = static_cast<int>(Round((ClientWidth() - StatusBar->Panels(0).Width()) / Extended(2)));
  StatusBar->Panels(1).SetWidth(half);
  StatusBar->Panels(2).SetWidth(half);
}

void TfrxPreviewForm::SetCloseCaption(const String& caption) { CancelB->SetCaption(caption); }

void TfrxPreviewForm::ClearStatusMessage() { StatusBar->Panels(1).SetText(u""); }

void TfrxPreviewForm::SetOutlineDown(bool down) { OutlineB->SetDown(down); }

void TfrxPreviewForm::SetThumbnailDown(bool down) { ThumbB->SetDown(down); }

void TfrxPreviewForm::PrintBClick(TObject*) {
  FPreview->Print();
  // The form is enabled again after printing, whatever the print left it as.
  SetEnabled(true);
}

void TfrxPreviewForm::OpenBClick(TObject*) {
  FPreview->LoadFromFile();
  const String& name = FPreview->Report()->ReportOptions().Name;
  // Falls back to the same default caption as FormCreate.
  SetCaption(name.empty() ? ResourceStringById(100) : name);
}

void TfrxPreviewForm::SaveBClick(TObject*) {}

void TfrxPreviewForm::DesignerBMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbRight) return;
  // The hidden menu opens at the button's top left corner, in screen coordinates.
  const TPoint at = DesignerB->ClientToScreen({0, 0});
  HiddenMenu->Popup(at.X, at.Y);
}

void TfrxPreviewForm::PdfBClick(TObject*) {
  // Null when Init found no PDF filter.
  if (FPDFExport != nullptr) FPreview->Export(FPDFExport);
}

void TfrxPreviewForm::EmailBClick(TObject*) {
  if (FEmailExport != nullptr) FPreview->Export(FEmailExport);
}

void TfrxPreviewForm::OutlineBClick(TObject*) { FPreview->SetOutlineVisible(OutlineB->Down()); }

void TfrxPreviewForm::ThumbBClick(TObject*) { FPreview->SetThumbnailVisible(ThumbB->Down()); }

void TfrxPreviewForm::CancelBClick(TObject*) {
  // While busy, the button stops the run and the window stays open.
  if (FPreview->Busy())
    FPreview->Cancel();
  else
    Close();
}

void TfrxPreviewForm::ExportMenuClick(TObject* Sender) {
  // The tag is the filter's index set in Init.
  const auto index = static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag());
  FPreview->Export(ExportFilters().Items(index)->Filter);
  SetEnabled(true);
}

void TfrxPreviewForm::SetDrillDown(bool expand) {
  TfrxReport* report = FPreview->Report();
  if (report == nullptr) return;
  // All flags are set before a single refresh rebuilds the pages.
  FPreview->Lock();
  for (TfrxComponent* obj : report->AllObjects())
    if (auto* group = dynamic_cast<TfrxGroupHeader*>(obj); group != nullptr && group->DrillDown)
      group->ExpandDrillDown = expand;
  // Cleared so that no saved state of a group overrides the new flag.
  report->DrillState().Clear();
  FPreview->RefreshReport();
  // Collapsing goes back to the top, since the old position may no longer exist.
  if (!expand) FPreview->SetPosition(0, 0);
}

void TfrxPreviewForm::WMSysCommand(TMessage& message) {
  // A modal preview minimized from its menu minimizes the application.
  if ((message.WParam & 0xFFF0) == SC_MINIMIZE && ModalResult() == mrNone && Modal()) {
    // The application minimizes itself, and Result 0 stops the default handling.
    Application->Minimize();
    message.Result = 0;
    return;
  }
  // The low four bits of WParam are masked before the test, as system commands require.
  Inherited(message);
}

// The window's X and Alt+F4 ask for the window to go: while the report prepares, the run stops
// first (the window cannot close meanwhile) and the window closes once it has. Escape and the
// Close button only stop the run, and the pages made so far stay.
void TfrxPreviewForm::WMClose(TMessage&) {
  // The flag makes UpdateControls close the window once the run stops.
  if (FPreview->Running()) FCloseWhenStopped = true;
  CancelBClick(nullptr);
}

void TfrxPreviewForm::WMActivateApp(TMessage& message) {
  Inherited(message);
  // A nonzero WParam means the application is being activated.
  if (message.WParam != 0 && ApplicationMinimized()) {
    // Restores the application and brings this window forward.
    Application->Restore();
    ::SetActiveWindow(Handle());
  }
}

void TfrxPreviewForm::StatusBarWndProc(TMessage& message) {
  // This one message goes to the default procedure, skipping the status bar's own handler.
  if (message.Msg == WM_SYSCOLORCHANGE) {
    message.Result = ::DefWindowProcW(StatusBar->Handle(), message.Msg, message.WParam,
                                      message.LParam);
    return;
  }
  // Every other message goes to the status bar's previous procedure.
  FStatusBarOldWindowProc->CallPrevious(message);
}

void TfrxPreviewForm::ShowModal() { TForm::ShowModal(); }

void TfrxPreviewForm::Show(std::unique_ptr<TfrxPreviewWindow> self) {
  // The window frees itself when closed.
  static_cast<void>(self.release());
  // Ownership has been given up here, so FormClose frees the window with caFree.
  FFreeOnClose = true;
  TForm::Show();
  // A window of its own on the task bar; an MDI child stays inside its parent.
  if (FormStyle() != fsMDIChild)
    ::SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                        ::GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

std::unique_ptr<TfrxPreviewWindow> CreatePreviewWindow(TfrxReport* report) {
  // The caller owns the window until Show releases it.
  auto window = std::make_unique<TfrxPreviewForm>(Application);
  window->AfterConstruction();
  // The preview is given the report's own prepared pages.
  window->PreviewControl()->SetReportAndPages(report, report->PreviewPages());
  return window;
}

