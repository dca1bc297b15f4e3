// The preview window over the test store: its buttons and menus per report options and
// registered filters, the status bar and page box, the zoom box, running and closing, full
// screen.
#include "report_output/frxPreviewForm_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "report/frxRegistries.h"
#include "report_output/frxExportPDF.h"
#include "report_output/preview_fixture_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "base/streams.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "ui/real_input_win.h"
#include "ui/statusbar.h"
#include "ui/stdctrls.h"

namespace {

// Export filters for the export menu.
class TTestExport : public TfrxCustomExportFilter {
  VELMORA_CLASS(TTestExport, TfrxCustomExportFilter)

 public:
  explicit TTestExport(TComponent* owner) : TfrxCustomExportFilter(owner) {}
  String GetDescription() const override { return Description; }

  String Description;
};

// Its class name is what keeps an e-mail filter out of the export menu.
class TfrxMailExport : public TTestExport {
  VELMORA_CLASS(TfrxMailExport, TTestExport)

 public:
  explicit TfrxMailExport(TComponent* owner) : TTestExport(owner) {}
};

// Tells when the component it watches is freed.
struct TFreeWatcher : TComponent {
  using TComponent::TComponent;
  bool Freed = false;
  void Notification(TComponent*, TOperation operation) override { Freed |= operation == opRemove; }
};

struct TWindowFixture : TPreviewFixture {
  explicit TWindowFixture(int pages = 3) {
    for (int i = 0; i < pages; ++i) AddPage(u"page " + IntToStr(i + 1));
  }
  ~TWindowFixture() {
    Window.reset();
    if (Modeless != nullptr && !ModelessFreed.Freed) delete Modeless;
  }

  TfrxPreviewForm& Open() {
    Window = OutputServices().CreatePreviewWindow(&Report);
    auto& form = dynamic_cast<TfrxPreviewForm&>(*Window);
    Report.PreviewOptions().Maximized = false;
    form.Init();
    form.TForm::Show();
    Harness.ProcessMessages();
    return form;
  }

  // A window of its own that frees itself once closed, as the report opens one that is not
  // modal; ModelessFreed tells when it is gone.
  TfrxPreviewForm& OpenModeless() {
    std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&Report);
    Modeless = dynamic_cast<TfrxPreviewForm*>(window.get());
    Report.PreviewOptions().Maximized = false;
    Modeless->Init();
    Modeless->FreeNotification(&ModelessFreed);
    window->Show(std::move(window));
    Harness.ProcessMessages();
    return *Modeless;
  }

  std::unique_ptr<TfrxPreviewWindow> Window;
  TfrxPreviewForm* Modeless = nullptr;
  TFreeWatcher ModelessFreed{nullptr};
};

// Input queued as the system queues it, handled by the next look at the queue.
void PostKey(TWinControl* control, WORD virtualKey) {
  ::PostMessageW(control->Handle(), WM_KEYDOWN, virtualKey, 1);
  ::PostMessageW(control->Handle(), WM_KEYUP, virtualKey, 1 | (LPARAM{3} << 30));
}
void PostClick(TControl* control) {
  const LPARAM at = MAKELPARAM(control->Left() + control->Width() / 2,
                               control->Top() + control->Height() / 2);
  ::PostMessageW(control->Parent()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(control->Parent()->Handle(), WM_LBUTTONUP, 0, at);
}

// An export without a dialog that runs `AtFirstPage` as it starts its first page, counts the
// pages it starts, and runs `AtFinish` at its end.
class TWatchedExport : public TfrxCustomExportFilter {
  VELMORA_CLASS(TWatchedExport, TfrxCustomExportFilter)

 public:
  explicit TWatchedExport(TComponent* owner) : TfrxCustomExportFilter(owner) { ShowDialog = false; }
  void StartPage(TfrxReportPage*, int) override {
    if (++Pages == 1) AtFirstPage();
  }
  void Finish() override { AtFinish(); }

  std::function<void()> AtFirstPage, AtFinish;
  int Pages = 0;
};

std::vector<String> Captions(const TMenuItem* root) {
  std::vector<String> captions;
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Visible()) captions.push_back(root->Items(i)->Caption());
  return captions;
}

}  // namespace

TEST(PreviewWindow, ButtonsFollowTheReportsButtonSet) {
  using B = TfrxPreviewButtons;
  const B system{pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup,
                 pbTools, pbEdit, pbNavigator, pbExportQuick};
  struct Case {
    const char* name;
    B buttons;
    bool zoom, fullScreen, navigator, sep2, close;
  } cases[] = {
      {"system", system, true, true, true, true, true},
      {"no zoom", system - B{pbZoom}, false, false, true, true, true},
      {"no full screen", system + B{pbNoFullScreen}, true, false, true, true, true},
      {"no navigator", system - B{pbNavigator}, true, true, false, true, true},
      {"no page setup or edit", system - B{pbPageSetup, pbEdit}, true, true, true, false, true},
      {"no close", system + B{pbNoClose}, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    TWindowFixture f;
    f.Report.PreviewOptions().Buttons = c.buttons;
    TfrxPreviewForm& w = f.Open();
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(w.PrintB->Visible());
    EXPECT_TRUE(w.SaveB->Visible());
    EXPECT_FALSE(w.EmailB->Visible());
    EXPECT_EQ(w.ZoomPlusB->Visible(), c.zoom);
    EXPECT_EQ(w.Sep3->Visible(), c.zoom);
    EXPECT_EQ(w.Sep1->Visible(), c.zoom);
    EXPECT_EQ(w.FullScreenBtn->Visible(), c.fullScreen);
    EXPECT_EQ(w.FirstB->Visible(), c.navigator);
    EXPECT_EQ(w.Sep4->Visible(), c.navigator);
    EXPECT_EQ(w.Sep5->Visible(), c.navigator);
    EXPECT_EQ(w.Sep2->Visible(), c.sep2);
    EXPECT_EQ(w.CancelB->Visible(), c.close);
  }
}

TEST(PreviewWindow, TheExportAndRightMenusListTheFiltersAndTheCommands) {
  TWindowFixture f;
  TTestExport html(nullptr);
  html.Description = u"HTML file";
  TfrxMailExport mail(nullptr);
  mail.Description = u"E-mail";
  TfrxPreviewForm& w = f.Open();
  const std::vector<String> exports = Captions(w.ExportPopup->Items());
  ASSERT_GE(exports.size(), 3u);
  EXPECT_EQ(exports[0], u"Prepared Report...");
  EXPECT_EQ(exports[1], u"-");
  EXPECT_NE(std::find(exports.begin(), exports.end(), u"HTML file..."), exports.end());
  EXPECT_EQ(std::find(exports.begin(), exports.end(), u"E-mail..."), exports.end());
  for (int i = 0; i < w.ExportPopup->Items()->Count(); ++i) {
    const TMenuItem* item = w.ExportPopup->Items()->Items(i);
    if (item->Caption() == u"HTML file...") {
      EXPECT_EQ(ExportFilters().Items(static_cast<int>(item->Tag()))->Filter, &html);
    }
  }
  // The right menu: its stored items (hidden without drill-down groups), then the tool bar's
  // commands up to the second separator.
  const std::vector<String> right = Captions(w.RightMenu->Items());
  const std::vector<String> expected{u"Print",         u"Open", u"Save",    u"Send by E-mail",
                                     u"Find",          u"-",    u"Zoom In", u"Zoom Out",
                                     u"Full Screen"};
  EXPECT_EQ(right, expected);
  const TMenuItem* save = w.RightMenu->Items()->Items(5);
  ASSERT_EQ(save->Caption(), u"Save");
  EXPECT_EQ(save->Count(), w.ExportPopup->Items()->Count());
}

TEST(PreviewWindow, TheStatusBarAndPageBoxShowThePage) {
  TWindowFixture f(12);
  TfrxPreviewForm& w = f.Open();
  w.PreviewControl()->SetPageNo(3);
  EXPECT_EQ(w.StatusBar->Panels(0).Text(), u"Page 3 of 12");
  EXPECT_EQ(w.OfNL->Caption(), u"of 12");
  EXPECT_EQ(w.PageE->Text(), u"3");
  // Panels 1 and 2 share what panel 0 leaves.
  const int half = static_cast<int>(Round((w.ClientWidth() - 200) / Extended(2)));
  EXPECT_EQ(w.StatusBar->Panels(1).Width(), half);
  EXPECT_EQ(w.StatusBar->Panels(2).Width(), half);
  w.SetMessageText(u"http://example.org", false);
  EXPECT_EQ(w.StatusBar->Panels(1).Text(), u"http://example.org");
  w.SetMessageText(u"a hint", true);
  EXPECT_EQ(w.StatusBar->Panels(2).Text(), u"a hint");
  // The first pass of two counts pages.
  f.Report.Engine()->FinalPass = false;
  f.Preview = w.PreviewControl();
  w.PreviewControl()->InternalOnProgressStart(&f.Report, ptRunning, 0);
  f.Pages.Initialize();
  f.Pages.BeginPass();
  f.Pages.AddSourcePage(f.Page);
  for (int i = 0; i < 7; ++i) {
    f.AddPage(u"x");
    w.PreviewControl()->InternalOnProgress(&f.Report, ptRunning, i);
  }
  w.PreviewControl()->SetPageNo(7);
  EXPECT_EQ(w.StatusBar->Panels(0).Text(), u"First pass: page  7");
  f.Report.Engine()->FinalPass = true;
  w.PreviewControl()->InternalOnProgressStop(&f.Report, ptRunning, 0);
  f.Preview = nullptr;
}

TEST(PreviewWindow, TheZoomBoxTakesPercentagesAndModes) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  TfrxPreview* preview = w.PreviewControl();
  for (const char16_t* text : {u"150", u"150 %"}) {
    preview->SetZoom(1);
    w.ZoomCB->SetItemIndex(-1);
    w.ZoomCB->SetText(text);
    w.ZoomCBClick(nullptr);
    f.Harness.ProcessMessages();
    EXPECT_NEAR(double(preview->Zoom()), 1.5, 1e-9) << StringToUtf8(text);
    EXPECT_EQ(w.ZoomCB->Text(), u"150%");
  }
  w.ZoomCB->SetItemIndex(6);
  w.ZoomCBClick(nullptr);
  f.Harness.ProcessMessages();
  EXPECT_EQ(preview->ZoomMode(), zmPageWidth);
  EXPECT_EQ(w.ZoomCB->Text(), IntToStr(Round(preview->Zoom() * 100)) + u"%");
  preview->SetZoom(1.5);
  w.ZoomCB->SetItemIndex(-1);
  w.ZoomCB->SetText(u"abc");
  EXPECT_THROW(w.ZoomCBClick(nullptr), EConvertError);
  EXPECT_NEAR(double(preview->Zoom()), 1.5, 1e-9);
  EXPECT_EQ(preview->SavedPageNo(), -1);  // the page is not pinned by the failed zoom
  // The zoom buttons add or take a quarter and keep the page.
  preview->SetPageNo(2);
  w.ZoomPlusB->Click();
  EXPECT_NEAR(double(preview->Zoom()), 1.75, 1e-9);
  EXPECT_EQ(preview->PageNo(), 2);
  w.ZoomMinusB->Click();
  w.ZoomMinusB->Click();
  EXPECT_NEAR(double(preview->Zoom()), 1.25, 1e-9);
  EXPECT_EQ(preview->PageNo(), 2);
}

// Characters typed into the box's edit reach the window's key preview: Enter applies the zoom.
TEST(PreviewWindow, EnterTypedInTheZoomBoxAppliesIt) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  w.ZoomCB->SetFocus();
  HWND edit = w.ZoomCB->EditHandle();
  ASSERT_EQ(::GetFocus(), edit);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  for (const wchar_t c : std::wstring(L"150\r")) ::SendMessageW(edit, WM_CHAR, c, 1);
  f.Harness.ProcessMessages();
  EXPECT_NEAR(double(w.PreviewControl()->Zoom()), 1.5, 1e-9);
  EXPECT_EQ(w.ZoomCB->Text(), u"150%");
}

// The zoom box as the clerk uses it: the system's mouse clicks into it or picks from its list,
// the keyboard clears what it shows and types a percentage, Enter applies it.
struct TTypedZoom {
  explicit TTypedZoom(TWindowFixture& f) : W(f.Open()) {
    W.SetBounds(0, 0, 800, 600);
    f.Harness.ProcessMessages();
  }
  // Clicks into the box, clears it from its end and types `text`, then Enter.
  void Type(const std::wstring& text) {
    ClickWithMouse(W.ZoomCB);
    PressWithKeyboard(VK_END);
    for (size_t i = W.ZoomCB->Text().size(); i > 0; --i) PressWithKeyboard(VK_BACK);
    for (wchar_t c : text) PressWithKeyboard(static_cast<WORD>(c));
    PressWithKeyboard(VK_RETURN);
  }
  // Opens the list with the box's arrow and clicks the item.
  void Pick(int index) {
    TfrxComboBox* box = W.ZoomCB;
    const TPoint arrow = box->ClientToScreen(TPoint{box->Width() - 5, box->Height() / 2});
    SendPointerTo(arrow.X, arrow.Y);
    HandleInput();
    SendLeftButton(true);
    SendLeftButton(false);
    HandleInput();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(box->Handle(), &info));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(info.hwndList, &at);
    SendPointerTo(at.x, at.y);
    HandleInput();
    SendLeftButton(true);
    SendLeftButton(false);
    HandleInput();
  }
  double Zoom() const { return double(W.PreviewControl()->Zoom()); }

  TfrxPreviewForm& W;
};

TEST(PreviewWindow, APercentageTypedIntoTheZoomBoxIsTheZoom) {
  TWindowFixture f;
  TTypedZoom zoom(f);
  zoom.Type(L"150");
  EXPECT_NEAR(zoom.Zoom(), 1.5, 1e-9) << "Enter after a click into the box";
  EXPECT_EQ(zoom.W.ZoomCB->Text(), u"150%");

  // A choice from the list holds only until the clerk types: the typed digits are the zoom.
  for (int item : {1, 6}) {
    SCOPED_TRACE(item);
    zoom.Pick(item);
    EXPECT_NE(zoom.Zoom(), 0.8);
    zoom.Type(L"80");
    EXPECT_NEAR(zoom.Zoom(), 0.8, 1e-9);
    EXPECT_EQ(zoom.W.ZoomCB->Text(), u"80%");
  }
}

TEST(PreviewWindow, ThePreviewFillsTheWindowWithoutABorder) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  EXPECT_EQ(w.PreviewControl()->BorderStyle(), bsNone);
  EXPECT_EQ(::GetWindowLongPtrW(w.PreviewControl()->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
}

// Brought back from the task bar while minimized, the application comes back with the preview
// in front.
TEST(PreviewWindow, ActivatingTheMinimizedApplicationRestoresIt) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  Application->Minimize();
  f.Harness.ProcessMessages();
  ASSERT_TRUE(::IsIconic(Application->Handle()));
  ::SendMessageW(w.Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_FALSE(::IsIconic(Application->Handle()));
  EXPECT_EQ(::GetActiveWindow(), w.Handle());
  // Losing the activation changes nothing.
  ::SendMessageW(w.Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(::IsIconic(Application->Handle()));
}

TEST(PreviewWindow, EscapeCancelsARunAndClosesAfterIt) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  TfrxPreview* preview = w.PreviewControl();
  preview->InternalOnProgressStart(&f.Report, ptRunning, 0);
  f.Pages.Initialize();
  f.Pages.BeginPass();
  f.Pages.AddSourcePage(f.Page);
  f.AddPage(u"x");
  preview->InternalOnProgress(&f.Report, ptRunning, 0);
  EXPECT_EQ(w.CancelB->Caption(), u"Cancel");
  EXPECT_FALSE(w.PrintB->Enabled());
  EXPECT_FALSE(w.FindB->Enabled());
  f.Harness.PressKey(preview, VK_ESCAPE);
  EXPECT_TRUE(f.Report.Terminated);
  EXPECT_TRUE(w.Visible());
  w.Close();  // refused while running
  EXPECT_TRUE(w.Visible());
  f.Report.Terminated = false;
  preview->InternalOnProgressStop(&f.Report, ptRunning, 0);
  EXPECT_EQ(w.CancelB->Caption(), u"Close");
  EXPECT_TRUE(w.PrintB->Enabled());
  EXPECT_TRUE(w.SaveB->Enabled());
  f.Harness.PressKey(preview, VK_ESCAPE);
  EXPECT_FALSE(w.Visible());
}

// A run stopped before its end leaves its pages, and the window says, under its toolbar, that they
// are not the whole report, until a run starts again or pages are opened from a file.
TEST(PreviewWindow, PagesOfAStoppedRunAreToldIncompleteUntilOthersShow) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  TfrxPreview* preview = w.PreviewControl();
  const auto run = [&](bool stopped) {
    preview->InternalOnProgressStart(&f.Report, ptRunning, 0);
    EXPECT_FALSE(w.StoppedPanel->Visible()) << "told stopped while it runs";
    f.Report.Terminated = stopped;
    preview->InternalOnProgressStop(&f.Report, ptRunning, 0);
    f.Harness.ProcessMessages();
  };
  run(true);
  EXPECT_TRUE(w.StoppedPanel->Visible());
  EXPECT_EQ(w.StoppedPanel->Caption(), u"Stopped before its end: this report is incomplete.");
  EXPECT_EQ(w.StoppedPanel->Top(), w.ToolBar->Top() + w.ToolBar->Height());
  EXPECT_TRUE(w.Visible()) << "a stop closed the window";
  run(false);
  EXPECT_FALSE(w.StoppedPanel->Visible());

  run(true);
  const std::string prepared =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages><page0/>"
      "</previewpages><sourcepages><TfrxReportPage/></sourcepages><dictionary/></preparedreport>";
  TBytesStream stream(Bytes(prepared.begin(), prepared.end()));
  preview->LoadFromStream(stream);
  EXPECT_FALSE(w.StoppedPanel->Visible()) << "pages opened are told stopped";
}

TEST(PreviewWindow, F11GoesFullScreenAndBack) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  TfrxPreview* preview = w.PreviewControl();
  f.Harness.PressKey(preview, VK_F11);
  EXPECT_TRUE(w.FullScreen());
  EXPECT_FALSE(w.ToolBar->Visible());
  EXPECT_FALSE(w.StatusBar->Visible());
  EXPECT_EQ(w.BorderStyle(), bsNone);
  EXPECT_EQ(w.WindowState(), wsMaximized);
  f.Harness.PressKey(preview, VK_F11);
  EXPECT_FALSE(w.FullScreen());
  EXPECT_TRUE(w.ToolBar->Visible());
  EXPECT_EQ(w.BorderStyle(), bsSizeable);
  EXPECT_EQ(w.WindowState(), wsNormal);
}

TEST(PreviewWindow, OpensAtOneHundredPercentOnPageOne) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  f.Harness.ProcessMessages();
  EXPECT_EQ(w.ZoomCB->Text(), u"100%");
  EXPECT_EQ(w.StatusBar->Panels(0).Text(), u"Page 1 of 3");
  // For a look: VELMORA_SCREENSHOT=<file.bmp> keeps the window's picture.
  if (const char* file = std::getenv("VELMORA_SCREENSHOT")) {
    w.Repaint();
    f.Harness.Snapshot(&w)->SaveToFile(Utf8ToString(file));
  }
}

TEST(PreviewWindow, AModelessWindowFreesItselfWhenClosed) {
  TWindowFixture f;
  struct TCloseWatcher : TObject {
    TObject* Sender = nullptr;
    void Closed(TObject* sender) { Sender = sender; }
  } closed;
  f.Report.OnClosePreview = TNotifyEvent(&closed, &TCloseWatcher::Closed);
  TfrxPreviewForm& form = f.OpenModeless();
  EXPECT_TRUE(form.FreeOnClose());
  EXPECT_NE(::GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  form.Close();
  EXPECT_EQ(closed.Sender, &form) << "OnClosePreview with the window";
  f.Harness.ProcessMessages();
  EXPECT_TRUE(f.ModelessFreed.Freed);
}

// A report freed while its modeless window is open: the window lets go of it at once, so that
// nothing calls into the freed report when the window goes at a later message.
TEST(PreviewWindow, AReportFreedBeforeItsModelessWindowLeavesNothingThatCallsIt) {
  TUiHarness harness;
  RegisterUiClasses();
  StartReportOutput();
  auto report = std::make_unique<TfrxReport>(nullptr);
  report->PreviewOptions().Modal = false;
  report->PreviewOptions().Maximized = false;
  report->ShowPreparedReport();
  auto* preview = dynamic_cast<TfrxPreview*>(report->Preview());
  ASSERT_NE(preview, nullptr) << "no modeless window";
  TFreeWatcher freed{nullptr};
  preview->FreeNotification(&freed);
  harness.ProcessMessages();
  ASSERT_EQ(preview->Report(), report.get());

  report.reset();
  ASSERT_FALSE(freed.Freed) << "the window went with the report";
  EXPECT_EQ(preview->Report(), nullptr) << "the window still points to the freed report";
  EXPECT_EQ(preview->PreviewPages(), nullptr);
  harness.ProcessMessages();
  EXPECT_TRUE(freed.Freed) << "the window closed by its report's end stayed";
}

// A window that frees itself once closed would be freed by the export loop's own pumping, and the
// loop would go on with it: its close and its Escape stop the export instead, and it stays.
TEST(PreviewWindow, ItsCloseOrEscapeDuringAnExportStopsTheExportAndTheWindowStays) {
  const struct {
    const char* Name;
    void (*Give)(TfrxPreviewForm&);
  } cases[] = {
      {"its own close", [](TfrxPreviewForm& w) { ::PostMessageW(w.Handle(), WM_CLOSE, 0, 0); }},
      {"Escape", [](TfrxPreviewForm& w) { PostKey(w.PreviewControl(), VK_ESCAPE); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWindowFixture f(4);
    TfrxPreviewForm& form = f.OpenModeless();
    TWatchedExport filter(nullptr);
    bool freedDuringExport = true;
    filter.AtFirstPage = [&] { c.Give(form); };
    filter.AtFinish = [&] { freedDuringExport = f.ModelessFreed.Freed; };
    form.PreviewControl()->Export(&filter);
    ASSERT_FALSE(freedDuringExport);
    EXPECT_TRUE(f.Report.Terminated);
    EXPECT_LT(filter.Pages, 4) << "the export went on";
    f.Harness.ProcessMessages();
    ASSERT_FALSE(f.ModelessFreed.Freed);
    EXPECT_TRUE(form.Visible());
    // It answers again: the same input now closes it.
    c.Give(form);
    f.Harness.ProcessMessages();
    EXPECT_TRUE(f.ModelessFreed.Freed);
  }
}

// A click on the PDF button waiting behind the Escape that closes the window: the export's dialog
// would pump the window's release and free it under the export.
TEST(PreviewWindow, AClickQueuedBehindTheClosingEscapeStartsNoExport) {
  TWindowFixture f;
  TfrxPDFExport pdf(nullptr);  // registered as it is made: the PDF button shows
  TfrxPreviewForm& form = f.OpenModeless();
  ASSERT_TRUE(form.PdfB->Visible());
  PostKey(form.PreviewControl(), VK_ESCAPE);
  PostClick(form.PdfB);
  EXPECT_EQ(f.Harness.ModalShownBy([] {}), nullptr)
      << "the export's dialog opened over a closing window";
  EXPECT_TRUE(f.ModelessFreed.Freed);
}

// The MDI form is the application's main form here: once a process.
TEST(PreviewWindow, OwnProcess_AnMdiChildPreviewOpensInsideTheMainForm) {
  TWindowFixture f;
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetFormStyle(fsMDIForm);
  main->Show();
  f.Report.PreviewOptions().MDIChild = true;
  std::unique_ptr<TfrxPreviewWindow> window = OutputServices().CreatePreviewWindow(&f.Report);
  auto* form = dynamic_cast<TfrxPreviewForm*>(window.get());
  ASSERT_NE(form, nullptr);
  form->Init();
  window->Show(std::move(window));
  f.Harness.ProcessMessages();
  EXPECT_EQ(::GetParent(form->Handle()), main->ClientHandle());
  EXPECT_EQ(main->ActiveMDIChild(), form);
  EXPECT_EQ(::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  delete form;
}

namespace {

// The first and last columns of `bmp` with a dark pixel; {-1, -1} when none has one.
std::pair<int, int> InkColumns(TBitmap& bmp) {
  std::pair<int, int> span{-1, -1};
  for (int x = 0; x < bmp.Width(); ++x)
    for (int y = 0; y < bmp.Height(); ++y) {
      const TColor c = bmp.Canvas()->Pixels(x, y);
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 128) {
        if (span.first < 0) span.first = x;
        span.second = x;
        break;
      }
    }
  return span;
}

}  // namespace

// The box's edit once read "100‹": the system's edit, narrower than the room left of the flat
// button, cut the percent sign. What the screen shows is compared with the text drawn whole.
TEST(PreviewWindow, TheZoomBoxShowsItsWholeText) {
  TWindowFixture f;
  TfrxPreviewForm& w = f.Open();
  f.Harness.ProcessMessages();
  ASSERT_EQ(w.ZoomCB->Text(), u"100%");
  HWND edit = w.ZoomCB->EditHandle();
  RECT client{};
  ::GetClientRect(edit, &client);
  TBitmap shown;
  shown.SetPixelFormat(pf32bit);
  shown.SetSize(client.right, client.bottom);
  HDC dc = ::GetDC(edit);
  ::BitBlt(shown.Canvas()->Handle(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(edit, dc);
  TBitmap whole;
  whole.SetPixelFormat(pf32bit);
  whole.SetSize(200, client.bottom);
  HDC memory = whole.Canvas()->Handle();
  RECT all{0, 0, 200, client.bottom};
  ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SelectObject(memory, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
  ::SetBkMode(memory, TRANSPARENT);
  ::TextOutW(memory, 10, 0, L"100%", 4);
  ::GdiFlush();
  const auto onScreen = InkColumns(shown);
  const auto drawn = InkColumns(whole);
  ASSERT_GE(onScreen.first, 0);
  EXPECT_EQ(onScreen.second - onScreen.first, drawn.second - drawn.first);
  // And the text ends left of the button's separator.
  RECT box{};
  ::GetWindowRect(w.ZoomCB->Handle(), &box);
  POINT end{onScreen.second, 0};
  ::ClientToScreen(edit, &end);
  EXPECT_LT(end.x - box.left, (box.right - box.left) - 11 - 4);
}
