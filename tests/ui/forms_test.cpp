// Forms: placement on first show, closing with its actions, the events of showing and closing,
// focus moving between controls with OnEnter and OnExit, the keyboard (Tab, Enter, Escape and
// KeyPreview), and alignment of children.
#include <gtest/gtest.h>

#include "base/filer.h"
#include "base/streams.h"
#include "base/textform.h"
#include "ui/application.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/stored_text.h"
#include "ui/screen.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"

namespace {

// Picks the owner: a parent that has an owner and is not a form passes that owner on; otherwise
// the parent owns the control. An edit inside a panel on a form is therefore owned by the form, as
// the panel is.
template <class T>
T* Add(TWinControl* parent, int left, int top, int width, int height) {
  auto* control = new T(parent->Owner() != nullptr && dynamic_cast<TCustomForm*>(parent) == nullptr
                            ? parent->Owner()
                            : parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Records each event it handles as a line, in order. Action and CanClose are the answers it gives
// to OnClose and OnCloseQuery.
class TLog : public TObject {
 public:
  std::vector<String> Lines;
  // The sender is cast to TComponent without a check, so only components may be wired to these
  // handlers.
  void Enter(TObject* sender) { Lines.push_back(u"enter " + static_cast<TComponent*>(sender)->Name()); }
  void Exit(TObject* sender) { Lines.push_back(u"exit " + static_cast<TComponent*>(sender)->Name()); }
  void Show(TObject*) { Lines.push_back(u"show"); }
  void Hide(TObject*) { Lines.push_back(u"hide"); }
  void Click(TObject* sender) { Lines.push_back(u"click " + static_cast<TComponent*>(sender)->Name()); }
  void CloseWith(TObject*, TCloseAction& action) {
    Lines.push_back(u"close");
    action = Action;
  }
  void Query(TObject*, bool& canClose) {
    Lines.push_back(u"query");
    canClose = CanClose;
  }
  void FormKeyPress(TObject*, Char& key) {
    Lines.push_back(u"form key " + String(1, key));
    // Clearing the key swallows Enter. With KeyPreview on, the edit therefore never receives it.
    if (key == u'\r') key = 0;
  }
  void EditKeyPress(TObject*, Char& key) { Lines.push_back(u"edit key " + String(1, key)); }
  TCloseAction Action = caHide;
  bool CanClose = true;
};

// A form subclass with its own class name, so a text description naming TSinkForm can be built by
// the harness.
class TSinkForm : public TForm {
  VELMORA_CLASS(TSinkForm, TForm)

 public:
  explicit TSinkForm(TComponent* owner) : TForm(owner) {}
};

// A 300 x 100 form whose focus sink lies below its client area, with `frame` (lines of the
// form's own properties) before the size.
String SinkFormDescription(const String& frame, const String& size) {
  // `frame` lines come before `size` lines, and Sink sits at Top 130. That is below a 100-high
  // client area, and beyond it in height only, since 10 + 9 fits within 300.
  return u"object SinkForm: TSinkForm\n" + frame + size + uR"(
  object Sink: TEdit
    Left = 10
    Top = 130
    Width = 9
    Height = 21
  end
end
)";
}

}  // namespace

TEST(FormsTest, OnlyAFormThatAutoScrollsShowsScrollBarsForControlsBeyondItsClientArea) {
  const String clientSize = u"  ClientHeight = 100\n  ClientWidth = 300\n";
  const String outerSize = u"  Height = 140\n  Width = 320\n";
  struct Case {
    const char* name;
    String frame, size;
    bool scrolls;
  } cases[] = {
      {"fixed single border", u"  BorderStyle = bsSingle\n", clientSize, false},
      {"dialog border", u"  BorderStyle = bsDialog\n", clientSize, false},
      {"no border", u"  BorderStyle = bsNone\n", clientSize, false},
      {"sizeable border", u"", outerSize, true},
      {"sizeable, AutoScroll off", u"  AutoScroll = False\n", clientSize, false},
      {"fixed border, AutoScroll on", u"  AutoScroll = True\n  BorderStyle = bsSingle\n",
       outerSize, true},
  };
  TUiHarness harness;
  // Each case builds a fresh form from its description; the unique_ptr frees it before the next
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TSinkForm> form(harness.Build<TSinkForm>(SinkFormDescription(c.frame, c.size)));
    form->Show();
    harness.ProcessMessages();
    EXPECT_EQ(form->AutoScroll(), c.scrolls);
    LONG_PTR style = ::GetWindowLongPtrW(form->Handle(), GWL_STYLE);
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.scrolls);
    // Sink reaches past the client area only downwards, so no case may show a horizontal bar.
    EXPECT_FALSE(style & WS_HSCROLL);
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    // The exact 300 x 100 client size is checked only when no vertical bar takes part of the
    // width.
    if (!c.scrolls) {
      EXPECT_EQ(client.right, 300);
      EXPECT_EQ(client.bottom, 100);
    }
    // The sink takes the focus without scrolling anything into view.
    FindComponentAs<TEdit>(form.get(), u"Sink")->SetFocus();
    harness.ProcessMessages();
    if (!c.scrolls) {
      // Sink must keep Top 130 after taking the focus, which shows nothing was scrolled.
      EXPECT_EQ(FindComponentAs<TEdit>(form.get(), u"Sink")->Top(), 130);
    }
  }
}

TEST(FormsTest, AFormStoresItsClientSizeUnlessItScrolls) {
  TForm form(nullptr);
  form.SetBorderStyle(bsSingle);
  form.SetClientWidth(588);
  form.SetClientHeight(128);
  String text = StoredComponentText(&form);
  EXPECT_NE(text.find(u"ClientWidth = 588"), String::npos) << StringToUtf8(text);
  EXPECT_NE(text.find(u"ClientHeight = 128"), String::npos);
  EXPECT_EQ(text.find(u"AutoScroll"), String::npos);
  // The two leading spaces match only a property line at its own indent, not the "Width" inside
  // "ClientWidth".
  EXPECT_EQ(text.find(u"  Width ="), String::npos);

  form.SetBorderStyle(bsSizeable);
  // Switching to a sizeable border turns AutoScroll on. The outer size is then stored in place of
  // the client size.
  EXPECT_TRUE(form.AutoScroll());
  text = StoredComponentText(&form);
  EXPECT_EQ(text.find(u"ClientWidth"), String::npos) << StringToUtf8(text);
  EXPECT_NE(text.find(u"  Width ="), String::npos);

  form.SetAutoScroll(false);
  text = StoredComponentText(&form);
  // AutoScroll = False is written out because it differs from what a sizeable border sets, and the
  // client size is stored again.
  EXPECT_NE(text.find(u"AutoScroll = False"), String::npos) << StringToUtf8(text);
  EXPECT_NE(text.find(u"ClientWidth"), String::npos);
}

// The first form the application creates stays its main form: once a process.
TEST(FormsTest, OwnProcess_FormsAreCentredOnTheScreenOrOnTheMainFormOnceOnTheirFirstShow) {
  TUiHarness harness;
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(100, 50, 600, 400);
  main->SetPosition(poScreenCenter);
  main->Show();
  // A 600 x 400 form is centred on the screen, whatever its earlier Left and Top of 100 and 50.
  EXPECT_EQ(main->Left(), (Screen->Width() - 600) / 2);
  EXPECT_EQ(main->Top(), (Screen->Height() - 400) / 2);

  TForm dialog(nullptr);
  dialog.SetBounds(0, 0, 200, 100);
  dialog.SetPosition(poMainFormCenter);
  dialog.Show();
  // Centred on the main form: (600 - 200) / 2 = 200 across and (400 - 100) / 2 = 150 down.
  EXPECT_EQ(dialog.Left(), main->Left() + 200);
  EXPECT_EQ(dialog.Top(), main->Top() + 150);
  // Once placed, Position falls back to poDesigned. Showing the form again therefore keeps a Left
  // set by hand.
  EXPECT_EQ(dialog.Position(), poDesigned);

  dialog.Hide();
  dialog.SetLeft(10);
  dialog.Show();
  EXPECT_EQ(dialog.Left(), 10);  // placed only once
}

TEST(FormsTest, ClientSizeHoldsBeforeAndAfterTheWindowExists) {
  TForm form(nullptr);
  form.SetBorderStyle(bsSingle);
  form.SetClientWidth(981);
  form.SetClientHeight(671);
  EXPECT_EQ(form.ClientWidth(), 981);
  EXPECT_EQ(form.ClientHeight(), 671);
  // The outer width exceeds the client width by the frame, even before any window exists.
  EXPECT_GT(form.Width(), 981);
  form.HandleNeeded();
  RECT client;
  ::GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, 981);
  EXPECT_EQ(client.bottom, 671);
}

TEST(FormsTest, ConstraintsLimitTheSizeTheSystemOffersAndZeroLeavesItsOwn) {
  TForm form(nullptr);
  form.Constraints()->SetMinWidth(200);
  form.Constraints()->SetMinHeight(150);
  form.Constraints()->SetMaxWidth(400);
  form.HandleNeeded();
  MINMAXINFO info{};
  info.ptMinTrackSize = {100, 100};
  info.ptMaxTrackSize = {2000, 2000};
  ::SendMessageW(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 150);
  EXPECT_EQ(info.ptMaxTrackSize.x, 400);
  // Only constraints that were set change the values the system offers. MaxHeight is still zero,
  // so 2000 passes through.
  EXPECT_EQ(info.ptMaxTrackSize.y, 2000) << "no maximum height set";
}

TEST(FormsTest, BorderPropertiesGiveTheWindowItsStyles) {
  TForm form(nullptr);
  form.SetBorderStyle(bsSingle);
  form.SetBorderIcons({biSystemMenu, biMinimize});
  form.HandleNeeded();
  LONG_PTR style = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  // Without biMaximize there is no maximise box, and a single border gives no sizing frame.
  EXPECT_FALSE(style & WS_THICKFRAME);

  form.SetBorderStyle(bsNone);
  style = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
}

TEST(FormsTest, CloseRunsCloseQueryAndOnCloseAndFollowsTheAction) {
  TUiHarness harness;
  TLog log;
  TForm form(nullptr);
  form.OnClose = TCloseEvent(&log, &TLog::CloseWith);
  form.OnCloseQuery = TCloseQueryEvent(&log, &TLog::Query);
  form.OnHide = TNotifyEvent(&log, &TLog::Hide);

  form.Show();
  log.CanClose = false;
  form.Close();
  EXPECT_TRUE(form.Visible());
  // A refusing OnCloseQuery stops the close before OnClose runs, so only "query" is logged.
  EXPECT_EQ(log.Lines, (std::vector<String>{u"query"}));

  log.CanClose = true;
  // With caNone, both handlers run but the form stays shown.
  log.Action = caNone;
  form.Close();
  EXPECT_TRUE(form.Visible());

  log.Action = caHide;
  log.Lines.clear();
  form.Close();
  EXPECT_FALSE(form.Visible());
  // With caHide, the order is query, then close, then the hide event.
  EXPECT_EQ(log.Lines, (std::vector<String>{u"query", u"close", u"hide"}));
}

TEST(FormsTest, CloseWithCaFreeReleasesTheFormAfterTheMessagesBeingHandled) {
  TUiHarness harness;
  TLog log;
  auto* form = new TForm(nullptr);
  auto* owned = new TTimer(form);
  bool freed = false;
  struct TWatcher : TComponent {
    bool* Freed;
    TWatcher(bool* freed) : TComponent(nullptr), Freed(freed) {}
    void Notification(TComponent*, TOperation operation) override {
      if (operation == opRemove) *Freed = true;
    }
  } watcher(&freed);
  // The watcher receives opRemove when the form's owned timer is freed, which reveals when the
  // form itself is freed.
  owned->FreeNotification(&watcher);
  log.Action = caFree;
  form->OnClose = TCloseEvent(&log, &TLog::CloseWith);
  form->Show();
  form->Close();
  // The free is deferred: nothing happens until pending messages are handled.
  EXPECT_FALSE(freed);
  harness.ProcessMessages();
  EXPECT_TRUE(freed);
}

TEST(FormsTest, OnDestroyRunsWhenTheOwnerFreesTheForm) {
  TLog log;
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* form = new TForm(owner.get());
  // OnDestroy is wired to TLog::Show, so a logged "show" means OnDestroy ran.
  form->OnDestroy = TNotifyEvent(&log, &TLog::Show);
  owner.reset();
  EXPECT_EQ(log.Lines, (std::vector<String>{u"show"}));
}

TEST(FormsTest, ShowAndHideEventsRunAroundTheWindow) {
  TUiHarness harness;
  TLog log;
  TForm form(nullptr);
  form.OnShow = TNotifyEvent(&log, &TLog::Show);
  form.OnHide = TNotifyEvent(&log, &TLog::Hide);
  form.Show();
  EXPECT_TRUE(::IsWindowVisible(form.Handle()));
  form.Hide();
  EXPECT_FALSE(::IsWindowVisible(form.Handle()));
  EXPECT_EQ(log.Lines, (std::vector<String>{u"show", u"hide"}));
}

TEST(FormsTest, FocusWalksOutOfAndIntoNestedControls) {
  TUiHarness harness;
  TLog log;
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* panel = Add<TPanel>(&form, 0, 0, 200, 100);
  panel->SetName(u"Panel1");
  auto* inside = Add<TEdit>(panel, 10, 10, 100, 21);
  inside->SetName(u"Edit1");
  auto* outside = Add<TEdit>(&form, 10, 150, 100, 21);
  outside->SetName(u"Edit2");
  for (TWinControl* c : std::initializer_list<TWinControl*>{panel, inside, outside}) {
    c->OnEnter = TNotifyEvent(&log, &TLog::Enter);
    c->OnExit = TNotifyEvent(&log, &TLog::Exit);
  }
  form.Show();
  inside->SetFocus();
  harness.ProcessMessages();
  log.Lines.clear();
  outside->SetFocus();
  harness.ProcessMessages();
  // Leaving Edit1 for a control outside Panel1 exits the inner control first, then its container,
  // and only then enters Edit2.
  EXPECT_EQ(log.Lines, (std::vector<String>{u"exit Edit1", u"exit Panel1", u"enter Edit2"}));
  EXPECT_EQ(form.ActiveControl(), outside);

  log.Lines.clear();
  inside->SetFocus();
  harness.ProcessMessages();
  // Coming back runs in reverse: the outer container is entered before the control inside it.
  EXPECT_EQ(log.Lines, (std::vector<String>{u"exit Edit2", u"enter Panel1", u"enter Edit1"}));
}

TEST(FormsTest, TabMovesTheFocusInTabOrder) {
  TUiHarness harness;
  TForm form(nullptr);
  auto* first = Add<TEdit>(&form, 10, 10, 100, 21);
  auto* third = Add<TEdit>(&form, 10, 40, 100, 21);
  auto* second = Add<TEdit>(&form, 10, 70, 100, 21);
  // `second` was created third; taking tab order 1 pushes `third` to 2.
  second->SetTabOrder(1);
  auto* skipped = Add<TButton>(&form, 10, 100, 75, 25);
  skipped->SetTabStop(false);
  EXPECT_EQ(third->TabOrder(), 2);
  form.Show();
  first->SetFocus();
  harness.PressKey(first, VK_TAB);
  EXPECT_EQ(form.ActiveControl(), second);
  harness.PressKey(second, VK_TAB);
  EXPECT_EQ(form.ActiveControl(), third);
  // `skipped` has TabStop off, so Tab from `third` wraps around to `first`.
  harness.PressKey(third, VK_TAB);
  EXPECT_EQ(form.ActiveControl(), first);
}

TEST(FormsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  TUiHarness harness;
  TLog log;
  TForm form(nullptr);
  auto* edit = Add<TEdit>(&form, 10, 10, 100, 21);
  auto* ok = Add<TButton>(&form, 10, 40, 75, 25);
  ok->SetName(u"Ok");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Add<TButton>(&form, 100, 40, 75, 25);
  cancel->SetName(u"Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  ok->OnClick = TNotifyEvent(&log, &TLog::Click);
  cancel->OnClick = TNotifyEvent(&log, &TLog::Click);
  form.SetActiveControl(edit);

  // The action runs once the form is modal. Enter in the edit clicks the default button, whose
  // mrOk ends ShowModal.
  harness.WhenModal(&form, [&] { harness.PressKey(edit, VK_RETURN); });
  EXPECT_EQ(harness.ShowModal(&form), mrOk);
  harness.WhenModal(&form, [&] { harness.PressKey(edit, VK_ESCAPE); });
  EXPECT_EQ(harness.ShowModal(&form), mrCancel);
  EXPECT_EQ(log.Lines, (std::vector<String>{u"click Ok", u"click Cancel"}));
}

TEST(FormsTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  TUiHarness harness;
  TLog log;
  TForm form(nullptr);
  auto* edit = Add<TEdit>(&form, 10, 10, 100, 21);
  form.OnKeyPress = TKeyPressEvent(&log, &TLog::FormKeyPress);
  edit->OnKeyPress = TKeyPressEvent(&log, &TLog::EditKeyPress);
  form.Show();
  edit->SetFocus();
  harness.Type(edit, u"a");
  EXPECT_EQ(log.Lines, (std::vector<String>{u"edit key a"}));

  log.Lines.clear();
  form.SetKeyPreview(true);
  harness.Type(edit, u"b\r");
  // With KeyPreview on, the form sees each key before the edit. The form's handler zeroes Enter,
  // so the edit gets only "b" and its text becomes "ab".
  EXPECT_EQ(log.Lines, (std::vector<String>{u"form key b", u"edit key b", u"form key \r"}));
  EXPECT_EQ(edit->Text(), u"ab");
}

TEST(FormsTest, AlignedChildrenShareTheClientArea) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 200);
  auto* top = Add<TPanel>(&form, 0, 0, 10, 30);
  top->SetAlign(alTop);
  auto* left = Add<TPanel>(&form, 0, 0, 50, 10);
  left->SetAlign(alLeft);
  auto* bottom = Add<TPanel>(&form, 0, 0, 10, 20);
  bottom->SetAlign(alBottom);
  auto* client = Add<TPanel>(&form, 0, 0, 10, 10);
  client->SetAlign(alClient);
  form.Show();
  // Alignment runs top, bottom, left, then client. Top takes 0..30 at full width and bottom takes
  // 180..200. Left gets 50 pixels between them, and client gets the rest.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 30));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 180, 300, 200));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 180));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 300, 180));

  form.SetBounds(0, 0, 400, 300);
  // After resizing to 400 x 300, bottom moves to 280..300, so client spans 50..400 by 30..280.
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 400, 280));
  top->SetVisible(false);
  // A hidden top panel frees its band, and client rises to 0.
  EXPECT_EQ(client->BoundsRect(), Rect(50, 0, 400, 280));
}

TEST(FormsTest, BorderWidthTakesABandOfTheFormsColourFromTheClientArea) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBorderStyle(bsSingle);
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  form.SetColor(0x2040C0);
  auto* client = Add<TPanel>(&form, 0, 0, 10, 10);
  client->SetAlign(alClient);
  client->SetColor(0x00FF00);
  const int width = form.Width();
  form.SetBorderWidth(6);
  // A border width of 6 on each side shrinks the 200 x 100 client area to 188 x 88, even before
  // any window exists.
  EXPECT_EQ(form.ClientWidth(), 188) << "before the window exists";
  form.Show();
  EXPECT_EQ(form.Width(), width) << "the window keeps its size";
  RECT inside;
  ::GetClientRect(form.Handle(), &inside);
  EXPECT_EQ(inside.right, 188);
  EXPECT_EQ(inside.bottom, 88);
  EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 188, 88));
  ::RedrawWindow(form.Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  harness.ProcessMessages();
  // The band's pixels, left of and above the client area, in window coordinates.
  POINT origin{0, 0};
  ::ClientToScreen(form.Handle(), &origin);
  RECT window;
  ::GetWindowRect(form.Handle(), &window);
  // Offset of the client origin within the window rectangle, so that window-DC pixels can be
  // addressed relative to the client area.
  const int x = origin.x - window.left, y = origin.y - window.top;
  HDC dc = ::GetWindowDC(form.Handle());
  // GetPixel returns 0x00BBGGRR, the same layout as TColor. x - 3 lies within the 6-pixel band on
  // the left, and y - 1 lies just above the client area.
  EXPECT_EQ(::GetPixel(dc, x - 3, y + 20), 0x2040C0u);
  EXPECT_EQ(::GetPixel(dc, x + 20, y - 1), 0x2040C0u);
  EXPECT_EQ(::GetPixel(dc, x + 20, y + 20), 0x00FF00u);
  ::ReleaseDC(form.Handle(), dc);

  form.SetBorderWidth(0);
  ::GetClientRect(form.Handle(), &inside);
  EXPECT_EQ(inside.right, 200);
  EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 200, 100));
}

TEST(FormsTest, TheScreensAlignLevelCountsFormsLayingOutTheirControls) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 200);
  auto* client = Add<TPanel>(&form, 0, 0, 10, 10);
  client->SetAlign(alClient);
  std::vector<int> levels;
  struct TSeen : TObject {
    std::vector<int>* Levels;
    void Resized(TObject*) { Levels->push_back(Screen->AlignLevel()); }
  } seen;
  seen.Levels = &levels;
  client->OnResize = TNotifyEvent(&seen, &TSeen::Resized);
  form.Show();
  levels.clear();
  form.SetBounds(0, 0, 400, 300);
  ASSERT_FALSE(levels.empty());
  // While the form lays out its controls, the align level is 1; it returns to 0 afterwards.
  for (int level : levels) EXPECT_EQ(level, 1);
  EXPECT_EQ(Screen->AlignLevel(), 0);
}

TEST(FormsTest, ScreenListsFormsInCreationOrder) {
  TForm first(nullptr), second(nullptr);
  int a = -1, b = -1;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    if (Screen->Forms(i) == &first) a = i;
    if (Screen->Forms(i) == &second) b = i;
  }
  EXPECT_GE(a, 0);
  // Forms created one after another sit at adjacent indices of the screen's list.
  EXPECT_EQ(b, a + 1);
}

TEST(FormsTest, ARangeScrollsAControlThatDoesNotAutoScroll) {
  TUiHarness harness;
  TForm form(nullptr);
  auto box = new TScrollBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 100, 100);
  box->SetBorderStyle(bsNone);
  box->SetAutoScroll(false);
  form.Show();
  box->VertScrollBar()->SetRange(400);
  box->VertScrollBar()->SetPosition(50);
  EXPECT_EQ(box->VertScrollBar()->Position(), 50);
  box->VertScrollBar()->SetPosition(1000);  // held to range - page
  // A position past the end is held to the range minus the page, where the page is the client
  // height; with no border, that is 400 - 100.
  EXPECT_EQ(box->VertScrollBar()->Position(), 400 - box->ClientRect().Bottom);
  box->VertScrollBar()->SetVisible(false);
  // Hiding the bar resets its position to 0.
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

TEST(FormsTest, AFreedFormIsNoLongerTheActiveFormWhateverItsWindowSaysAsItGoes) {
  // Destroying the window of an active form with a focused control sends it focus and
  // activation messages after the form left the screen's list.
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 200, 100);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  form->Show();
  form->SetActiveControl(edit);
  Application->ProcessMessages();
  delete form;
  Application->ProcessMessages();
  // Even with those late messages, the screen must report no active form once the form is freed.
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
}
