// Scroll bars, tool bars and status bars: values read from a description, the steps a scroll
// bar takes and reports, the order and effect of a tool bar's drawing events, and status-bar
// panels drawn by the application.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/scrollbar.h"
#include "ui/statusbar.h"
#include "ui/toolbar.h"

namespace {

class TBarsForm : public TForm {
  VELMORA_CLASS(TBarsForm, TForm)

 public:
  explicit TBarsForm(TComponent* owner) : TForm(owner) {}

  std::vector<String> Log;

  void ScrollBar1Change(TObject*) {
    Log.push_back(u"change " + IntToStr(FindComponentAs<TScrollBar>(this, u"ScrollBar1")->Position()));
  }
  void ScrollBar1Scroll(TObject*, TScrollCode code, int& pos) {
    Log.push_back(u"scroll " + IntToStr(static_cast<int>(code)) + u" " + IntToStr(pos));
    if (pos == 7) pos = 8;  // the handler may move the step's target
  }

  static void Published(TPublished<TBarsForm>& p) {
    p.Method(u"ScrollBar1Change", &TBarsForm::ScrollBar1Change);
    p.Method(u"ScrollBar1Scroll", &TBarsForm::ScrollBar1Scroll);
  }
};

const char16_t* const kBarsForm = uR"(object BarsForm: TBarsForm
  Left = 0
  Top = 0
  ClientHeight = 200
  ClientWidth = 300
  object ScrollBar1: TScrollBar
    Left = 20
    Top = 10
    Width = 17
    Height = 150
    Kind = sbVertical
    LargeChange = 5
    Max = 40
    Min = 2
    PageSize = 10
    Position = 3
    SmallChange = 2
    OnChange = ScrollBar1Change
    OnScroll = ScrollBar1Scroll
  end
end
)";

TEST(ScrollBarControl, ADescribedBarStepsAsItsChangesSayWithinItsRange) {
  TUiHarness harness;
  std::unique_ptr<TBarsForm> form(harness.Build<TBarsForm>(kBarsForm));
  form->Show();
  auto* bar = FindComponentAs<TScrollBar>(form.get(), u"ScrollBar1");
  EXPECT_TRUE(::GetWindowLongW(bar->Handle(), GWL_STYLE) & SBS_VERT);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  ::GetScrollInfo(bar->Handle(), SB_CTL, &si);
  EXPECT_EQ(si.nMin, 2);
  EXPECT_EQ(si.nMax, 40);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 3);
  form->Log.clear();

  const struct {
    int Code;
    int Position;  // after the step
  } steps[] = {
      {SB_LINEDOWN, 5}, {SB_PAGEDOWN, 10}, {SB_LINEUP, 8}, {SB_PAGEUP, 3},
      {SB_TOP, 2},      {SB_BOTTOM, 31},   // the page ends at Max
      {SB_ENDSCROLL, 31},
  };
  for (const auto& s : steps) {
    ::SendMessageW(form->Handle(), WM_VSCROLL, static_cast<WPARAM>(s.Code),
                   reinterpret_cast<LPARAM>(bar->Handle()));
    EXPECT_EQ(bar->Position(), s.Position) << s.Code;
  }
  // The handler turned no step's target; a change was told only where the position moved.
  EXPECT_EQ(form->Log.front(), u"scroll 1 5");
  EXPECT_EQ(form->Log[1], u"change 5");
  EXPECT_EQ(form->Log.back(), u"scroll 8 31");

  // A step the handler moves lands where it says.
  bar->SetPosition(5);
  ::SendMessageW(form->Handle(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar->Handle()));
  EXPECT_EQ(bar->Position(), 8);
  EXPECT_THROW(bar->SetMax(1), EInvalidOperation);
  EXPECT_THROW(bar->SetPageSize(40), EInvalidOperation);
  EXPECT_EQ(bar->Max(), 40);
}

// Records the drawing events and draws the buttons it is asked to.
class TToolBarDrawLog : public TObject {
 public:
  std::vector<String> Log;
  bool DrawButtons = true;

  void Background(TToolBar*, const TRect&, TCustomDrawStage stage, bool&) {
    Log.push_back(u"bar " + IntToStr(static_cast<int>(stage)));
  }
  void Button(TToolBar* bar, TToolButton* button, TCustomDrawState state, TCustomDrawStage,
              TTBCustomDrawFlags&, bool& defaultDraw) {
    Log.push_back(u"button " + IntToStr(button->Index()) +
                  (state.Contains(cdsMarked) ? u" marked" : u""));
    if (!DrawButtons) return;
    defaultDraw = false;
    bar->Canvas()->Brush()->SetColor(clFuchsia);
    bar->Canvas()->FillRect(button->BoundsRect());
  }
};

TEST(ToolBarDrawing, TheBackgroundComesFirstThenOneEventPerVisibleButton) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  auto* bar = new TToolBar(&form);
  bar->SetParent(&form);
  TToolButton* buttons[3];
  for (auto*& b : buttons) {
    b = new TToolButton(&form);
    bar->Add(b);
  }
  buttons[1]->SetVisible(false);
  buttons[2]->SetMarked(true);
  TToolBarDrawLog log;
  bar->OnAdvancedCustomDraw = TTBAdvancedCustomDrawEvent(&log, &TToolBarDrawLog::Background);
  bar->OnAdvancedCustomDrawButton =
      TTBAdvancedCustomDrawBtnEvent(&log, &TToolBarDrawLog::Button);
  form.Show();
  log.Log.clear();
  auto shot = harness.Snapshot(bar);
  EXPECT_EQ(log.Log, (std::vector<String>{u"bar 0", u"button 0", u"button 2 marked"}));
  // What the event drew stays: the button did not paint over it.
  const TRect r = buttons[0]->BoundsRect();
  EXPECT_EQ(shot->Canvas()->Pixels(r.Left + 3, r.Top + 3), clFuchsia);

  // Without the button event the buttons paint themselves again.
  bar->OnAdvancedCustomDrawButton = nullptr;
  shot = harness.Snapshot(bar);
  EXPECT_NE(shot->Canvas()->Pixels(r.Left + 3, r.Top + 3), clFuchsia);
}

class TClickCount : public TObject {
 public:
  int Count = 0;
  void Clicked(TObject*) { ++Count; }
};

// The mouse pressed and released on a tool button clicks it once: a push button's handler runs
// once, a check button goes down (clicked twice it would stay up), a disabled one does nothing.
TEST(ToolBarButtons, OneClickOfTheMouseClicksTheButtonOnce) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  auto* bar = new TToolBar(&form);
  bar->SetParent(&form);
  const struct {
    const char* Name;
    TToolButtonStyle Style;
    bool Enabled;
    int Clicks;
    bool Down;
  } cases[] = {
      {"push", tbsButton, true, 1, false},
      {"check", tbsCheck, true, 1, true},
      {"disabled", tbsButton, false, 0, false},
  };
  std::vector<std::pair<TToolButton*, std::unique_ptr<TClickCount>>> buttons;
  for (const auto& c : cases) {
    auto* button = new TToolButton(&form);
    button->SetStyle(c.Style);
    button->SetEnabled(c.Enabled);
    auto count = std::make_unique<TClickCount>();
    button->OnClick = TNotifyEvent(count.get(), &TClickCount::Clicked);
    bar->Add(button);
    buttons.emplace_back(button, std::move(count));
  }
  form.Show();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    harness.Click(buttons[i].first);
    EXPECT_EQ(buttons[i].second->Count, cases[i].Clicks);
    EXPECT_EQ(buttons[i].first->Down(), cases[i].Down);
  }
}

class TPanelDrawLog : public TObject {
 public:
  std::vector<int> Drawn;
  void Draw(TStatusBar* bar, TStatusPanel panel, const TRect& r) {
    Drawn.push_back(panel.Index());
    bar->Canvas()->Brush()->SetColor(clLime);
    bar->Canvas()->FillRect(r);
  }
};

TEST(StatusBarPanels, AnOwnerDrawnPanelIsDrawnByTheApplicationAndTheSimplePanelHidesThePanels) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  bar->SetSizeGrip(false);
  bar->AddPanel(100);
  bar->AddPanel(100);
  bar->Panels(0).SetText(u"Ready");
  bar->Panels(1).SetStyle(psOwnerDraw);
  bar->Panels(1).SetAlignment(taRightJustify);
  TPanelDrawLog log;
  bar->OnDrawPanel = TDrawPanelEvent(&log, &TPanelDrawLog::Draw);
  form.Show();
  auto shot = harness.Snapshot(bar);
  EXPECT_EQ(log.Drawn.back(), 1);
  EXPECT_EQ(shot->Canvas()->Pixels(150, bar->Height() / 2), clLime);
  EXPECT_EQ(::GetWindowLongW(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP, 0);

  bar->SetSimpleText(u"Printing");
  bar->SetSimplePanel(true);
  EXPECT_EQ(::SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0), TRUE);
  log.Drawn.clear();
  shot = harness.Snapshot(bar);
  EXPECT_TRUE(log.Drawn.empty());
  EXPECT_NE(shot->Canvas()->Pixels(150, bar->Height() / 2), clLime);
}

// The bar's border band is the system's face colour even on a form of another colour, and the
// panels start inside it.
TEST(StatusBarPanels, TheBorderBandIsTheBarsFaceAroundItsPanels) {
  TUiHarness harness;
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 120);
  form.SetColor(0x2040C0);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  bar->SetSizeGrip(false);
  bar->SetHeight(30);
  bar->AddPanel(100);
  bar->Panels(0).SetStyle(psOwnerDraw);
  TPanelDrawLog log;
  bar->OnDrawPanel = TDrawPanelEvent(&log, &TPanelDrawLog::Draw);
  bar->SetBorderWidth(4);
  form.Show();
  RECT client{};
  ::GetClientRect(bar->Handle(), &client);
  EXPECT_EQ(client.right, bar->Width() - 8);
  EXPECT_EQ(client.bottom, bar->Height() - 8);
  ::RedrawWindow(bar->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  harness.ProcessMessages();
  HDC dc = ::GetWindowDC(bar->Handle());
  EXPECT_EQ(::GetPixel(dc, 2, bar->Height() / 2), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(::GetPixel(dc, 50, 1), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(::GetPixel(dc, 50, bar->Height() / 2), static_cast<COLORREF>(ColorToRGB(clLime)));
  ::ReleaseDC(bar->Handle(), dc);
}

}  // namespace
