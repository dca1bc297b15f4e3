// The shared answers to the library message and to the ordinary window messages, on the test
// form of the skin-state tests.
#include "skin/engine/skindispatch.h"

#include <gtest/gtest.h>

#include "skin/engine/commondata.h"
#include "skin/engine/graphicchildren.h"
#include "skin/engine/seam.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/colormath.h"
#include "skin_state_fixture.h"
#include "ui/extctrls.h"
#include "ui/gdi_handles.h"
#include "ui/menus.h"

namespace {

// Builds a library message whose wParam carries the command in its high word, where the handlers
// below read it with >> 16 and HIWORD, and an optional value in its low word. The result starts at
// 0.
TMessage Command(std::uint32_t command, LPARAM lParam = 0, std::uint32_t low = 0) {
  return TMessage{SM_SKINCMD, SkinCommandWParam(command, low), lParam, 0};
}

// Command numbers the table does not handle return false and leave the result untouched. So do
// messages that are not SM_SKINCMD, even with no data.
TEST_F(SkinState, CommandsOutsideTheTableAreLeftAlone) {
  TsCommonData data(buttonControl, false);
  for (std::uint32_t command : {0u, 5u, 71u, 99u}) {
    TMessage message = Command(command);
    message.Result = 1234;
    EXPECT_FALSE(DispatchSkinCommand(message, &data)) << command;
    EXPECT_EQ(message.Result, 1234) << command;
  }
  TMessage other{WM_SIZE, 0, 0, 0};
  EXPECT_FALSE(DispatchSkinCommand(other, &data));
  EXPECT_FALSE(DispatchSkinCommand(other, nullptr));
}

// A skin change from a manager other than the control's own still counts as handled (true), but
// the section index is not re-read. Only the fixture's own manager brings the index back to
// BUTTON's.
TEST_F(SkinState, SkinChangesOfAnotherManagerChangeNothing) {
  TsCommonData data(buttonControl, false);
  data.WriteSkinSection(u"BUTTON");
  TsSkinManager other(nullptr);
  TMessage message = Command(SKINCMD_SKINCHANGED, reinterpret_cast<LPARAM>(&other));
  // A value that no section has, so that a re-read shows.
  data.SkinIndex = 42;
  EXPECT_TRUE(DispatchSkinCommand(message, &data));
  EXPECT_EQ(data.SkinIndex, 42);
  message.LParam = reinterpret_cast<LPARAM>(manager.get());
  EXPECT_TRUE(DispatchSkinCommand(message, &data));
  EXPECT_EQ(data.SkinIndex, button);
}

TEST_F(SkinState, RemovingTheSkinGivesTheSystemColoursBack) {
  TsCommonData editData(editControl, false);
  editData.WriteSkinSection(u"EDIT");
  editControl->SetColor(0x202020);
  editControl->Font()->SetColor(0x000020);
  TMessage message = Command(SKINCMD_SKINREMOVED, reinterpret_cast<LPARAM>(manager.get()));
  // Returning false lets the control's own handler see the removal after the shared one.
  EXPECT_FALSE(DispatchSkinCommand(message, &editData)) << "the control's own handler runs too";
  // The edit's colours go back to the system window colours, the section is dropped, and FUpdating
  // is left set.
  EXPECT_EQ(editControl->Color(), clWindow);
  EXPECT_EQ(editControl->Font()->Color(), clWindowText);
  EXPECT_EQ(editData.SkinIndex, -1);
  EXPECT_TRUE(editData.FUpdating);

  // A label inside the panel: removing the skin from the panel also resets the font colour of its
  // graphic children.
  auto label = new TLabel(form.get());
  label->SetParent(panelControl);
  label->Font()->SetColor(0x0000FF);
  TsCommonData panelData(panelControl, false);
  panelData.WriteSkinSection(u"PANEL");
  EXPECT_FALSE(DispatchSkinCommand(message, &panelData));
  EXPECT_EQ(label->Font()->Color(), clWindowText);
}

TEST_F(SkinState, BackgroundColourOfASeeThroughControlIsItsParents) {
  // At full transparency the answer is the parent form's colour. clBtnFace comes back as the
  // system colour value, not turned into RGB.
  manager->gd[button].Props[0].Transparency = 100;
  form->SetColor(clBtnFace);
  TsCommonData data(buttonControl, false);
  data.WriteSkinSection(u"BUTTON");
  TMessage message = Command(SKINCMD_GETBGCOLOR);
  EXPECT_TRUE(DispatchSkinCommand(message, &data));
  EXPECT_EQ(static_cast<TColor>(message.Result), clBtnFace) << "a system colour stays one";
  // With no transparency the answer is the section's own colour, 0x101010 in the fixture's BUTTON
  // section.
  manager->gd[button].Props[0].Transparency = 0;
  message = Command(SKINCMD_GETBGCOLOR);
  DispatchSkinCommand(message, &data);
  EXPECT_EQ(static_cast<TColor>(message.Result), 0x101010u);
}

// A container without a window that answers the background colour itself.
class TAnsweringPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // Answers SKINCMD_GETBGCOLOR with 0x00AA00 straight from its window procedure, so it can answer
  // without a window handle. Every other message goes to TPanel.
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_SKINCMD && m.WParam >> 16 == SKINCMD_GETBGCOLOR) {
      m.Result = 0x00AA00;
      return;
    }
    TPanel::WndProc(m);
  }
};

TEST_F(SkinState, APartlySeeThroughControlAsksAParentWithoutAWindowToo) {
  // The parent on the stack owns the child and is checked to have no handle, so the colour request
  // must reach it without a window.
  TAnsweringPanel parent(nullptr);
  auto* child = new TPanel(&parent);
  child->SetParent(&parent);
  TsCommonData data(child, false);
  data.WriteSkinSection(u"BUTTON");
  manager->gd[button].Props[0].Transparency = 50;
  ASSERT_FALSE(parent.HandleAllocated());
  TMessage message = Command(SKINCMD_GETBGCOLOR);
  EXPECT_TRUE(DispatchSkinCommand(message, &data));
  // At transparency 50 the result mixes the parent's 0x00AA00 with the section's 0x101010 by
  // weight 127, which is half of 255 rounded down.
  EXPECT_EQ(static_cast<TColor>(message.Result), MixColorsByWeight(0x00AA00, 0x101010, 127));
}

TEST_F(SkinState, RecordsAndValues) {
  TsCommonData data(panelControl, false);
  data.WriteSkinSection(u"PANEL");
  // An lParam of 0 names no section, so the result is 0 and the section stays as it was.
  TMessage message = Command(SKINCMD_SETSECTION, 0);
  EXPECT_TRUE(DispatchSkinCommand(message, &data));
  EXPECT_EQ(message.Result, 0);
  String name = u"BUTTON";
  // With a pointer to a String, the section is looked up by that name and the result is 1.
  message = Command(SKINCMD_SETSECTION, reinterpret_cast<LPARAM>(&name));
  DispatchSkinCommand(message, &data);
  EXPECT_EQ(message.Result, 1);
  EXPECT_EQ(data.SkinIndex, button);

  // The handler writes only the record's second int, the section index, and the first keeps its
  // -5.
  std::int32_t record[2] = {-5, -5};
  message = Command(SKINCMD_GETSKININDEX, reinterpret_cast<LPARAM>(record));
  EXPECT_TRUE(DispatchSkinCommand(message, &data));
  EXPECT_EQ(record[0], -5);
  EXPECT_EQ(record[1], button);

  TRect bounds;
  message = Command(SKINCMD_GETBOUNDS, reinterpret_cast<LPARAM>(&bounds));
  DispatchSkinCommand(message, &data);
  EXPECT_EQ(bounds, panelControl->BoundsRect());

  auto child = new TButton(form.get());
  child->SetParent(panelControl);
  TsCommonData childData(child, false);
  commands.clear();
  message = Command(SKINCMD_SETSCALE, 150);
  // SETSCALE stores the percentage from lParam and returns false, so the control also gets the
  // message.
  EXPECT_FALSE(DispatchSkinCommand(message, &data));
  EXPECT_EQ(data.ScalePercent, 150);
  message = Command(SKINCMD_GETSCALE);
  DispatchSkinCommand(message, &data);
  EXPECT_EQ(message.Result, 150);

  message = Command(SKINCMD_GETSKINDATA);
  DispatchSkinCommand(message, &data);
  // GETSKINDATA answers a pointer to the TsCommonData itself, and ISSKINNED answers 1 for a
  // control that has a section.
  EXPECT_EQ(message.Result, reinterpret_cast<LRESULT>(&data));
  message = Command(SKINCMD_ISSKINNED);
  DispatchSkinCommand(message, &data);
  EXPECT_EQ(message.Result, 1);
}

// Resizing a panel whose section has a gradient sends each child exactly one
// SKINCMD_REPAINTIFMOVED. The size message still returns false, so normal sizing goes on.
TEST_F(SkinState, SizingAGradientSectionTellsTheChildren) {
  const std::int32_t panel = manager->GetSkinIndex(u"PANEL");
  manager->gd[panel].Props[0].GradientPercent = 50;
  std::vector<std::uint32_t> childCommands;
  auto child = new TButton(form.get());
  child->SetParent(panelControl);
  // Records into childCommands the skin commands that the child receives.
  TCommandCounter counter(child, childCommands);
  TsCommonData data(panelControl, false);
  data.WriteSkinSection(u"PANEL");
  TMessage size{WM_SIZE, 0, 0, 0};
  EXPECT_FALSE(HandleCommonWindowMessage(size, &data));
  EXPECT_EQ(std::count(childCommands.begin(), childCommands.end(), SKINCMD_REPAINTIFMOVED), 1);
}

TEST_F(SkinState, MouseEntryAndExit) {
  // The glow routine is replaced with a recorder that returns glow id 3, and put back at the end
  // so later tests get the real one.
  TSkinLayerRoutines saved = SkinLayerRoutines();
  std::vector<String> glows;
  SkinLayerRoutines().ShowGlowWindow = [&](const TRect&, const String& section, const String&,
                                           TsCommonData*, HWND, Byte, std::int32_t) {
    glows.push_back(section);
    return 3;
  };
  // A GlowCount of 1 makes entry ask for a glow with the section's name.
  manager->gd[button].GlowCount = 1;
  form->Show();
  TsCommonData data(buttonControl, false);
  data.WriteSkinSection(u"BUTTON");
  TMessage enter{CM_MOUSEENTER, 0, 0, 0};
  HandleCommonWindowMessage(enter, &data);
  EXPECT_TRUE(data.FMouseAbove);
  EXPECT_EQ(manager->ActiveControl(), buttonControl->Handle());
  EXPECT_EQ(glows, std::vector<String>{u"BUTTON"});
  EXPECT_EQ(data.GlowID, 3);

  TsCommonData noHover(panelControl, false);
  noHover.WriteSkinSection(u"PANEL");
  // COC 19 is in the set of kinds that take no hover state, so entering leaves FMouseAbove false.
  noHover.COC = 19;
  HandleCommonWindowMessage(enter, &noHover);
  EXPECT_FALSE(noHover.FMouseAbove) << "a kind of the no-hover set";

  ::SetCursorPos(2000, 2000);
  // The cursor was moved far away first, so the leave is not refused by a cursor still over the
  // control. The glow id goes back to -1.
  TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
  HandleCommonWindowMessage(leave, &data);
  EXPECT_FALSE(data.FMouseAbove);
  EXPECT_EQ(data.GlowID, -1);
  SkinLayerRoutines() = saved;
  form->Hide();
}

// Records the menus the manager's menu painter is asked to hook.
class TMenusDouble : public TacMenusBase {
 public:
  // Keeps a reference to the caller's vector, which must outlive the double.
  explicit TMenusDouble(std::vector<std::pair<TObject*, bool>>& hooked) : FHooked(hooked) {}
  void InitItems(bool) override {}
  void UpdateMenus() override {}
  // Each hook request appends the menu and the flag that was passed.
  void HookPopupMenu(TObject* menu, bool active) override { FHooked.emplace_back(menu, active); }
  TacMenuInfo GetMenuInfo(TObject*, std::int32_t, std::int32_t, TCanvas*, HWND) override {
    return {};
  }
  void DrawWndBorder(HWND, TBitmap*) override {}

 private:
  std::vector<std::pair<TObject*, bool>>& FHooked;
};

TEST_F(SkinState, AContextMenuRequestHooksTheControlsPopupMenu) {
  TSkinLayerRoutines saved = SkinLayerRoutines();
  std::vector<std::pair<TObject*, bool>> hooked;
  // The menu painter factory is replaced only while painted is built, then restored. That way
  // painted has a TMenusDouble and the fixture's manager has no painter.
  SkinLayerRoutines().CreateSkinableMenus = [&](TsSkinManager*) {
    return std::unique_ptr<TacMenusBase>(std::make_unique<TMenusDouble>(hooked));
  };
  TsSkinManager painted(nullptr);
  SkinLayerRoutines() = saved;
  // Inactive, so a hook carries false.
  painted.SetActive(false);
  TsCommonData data(editControl, false);
  data.WriteSkinManager(&painted);
  // Position (-1, -1) is what Windows sends when the context menu is asked for from the keyboard.
  TMessage request{WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1), 0};
  EXPECT_FALSE(HandleCommonWindowMessage(request, &data));
  EXPECT_TRUE(hooked.empty()) << "no pop-up menu";

  TPopupMenu menu(form.get());
  editControl->SetPopupMenu(&menu);
  // Each request still returns false, so the control's own context menu handling goes on.
  EXPECT_FALSE(HandleCommonWindowMessage(request, &data));
  EXPECT_EQ(hooked, (std::vector<std::pair<TObject*, bool>>{{&menu, false}}))
      << "hooked with the manager's Active flag";
  data.WriteSkinManager(manager.get());
  EXPECT_FALSE(HandleCommonWindowMessage(request, &data));
  EXPECT_EQ(hooked.size(), 1u) << "a manager without a menu painter hooks nothing";
  // Cleared before the stack menu goes out of scope, so the edit does not keep a pointer to it.
  editControl->SetPopupMenu(nullptr);
}

TEST_F(SkinState, FocusSwapsTheEditColours) {
  form->Show();
  TsCommonData data(editControl, false);
  data.COC = 2;
  data.WriteSkinSection(u"EDIT");
  // Applies the first state's colour, 0x202020, before any focus change.
  data.Loaded(true);
  EXPECT_EQ(editControl->Color(), 0x202020u);
  TMessage focus{WM_SETFOCUS, 0, 0, 0};
  HandleCommonWindowMessage(focus, &data);
  EXPECT_TRUE(data.FFocused);
  EXPECT_EQ(editControl->Color(), 0x212121u) << "the second state's colour";
  ::SetFocus(buttonControl->Handle());
  // Focus has really moved to the button before the kill-focus message, as it would in use.
  TMessage kill{WM_KILLFOCUS, 0, 0, 0};
  HandleCommonWindowMessage(kill, &data);
  EXPECT_FALSE(data.FFocused);
  EXPECT_EQ(editControl->Color(), 0x202020u);
  form->Hide();
}

TEST_F(SkinState, PrintingAnUnskinnedPanelPaintsItsLabelsInsideItsEdge) {
  auto label = new TLabel(form.get());
  label->SetParent(panelControl);
  label->SetBounds(0, 0, 20, 10);
  label->SetTransparent(false);
  label->SetColor(clRed);
  ::SetWindowLongPtrW(panelControl->Handle(), GWL_EXSTYLE,
                      ::GetWindowLongPtrW(panelControl->Handle(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  TsCommonData data(panelControl, false);
  // NOSUCHSECTION matches no section, so the panel is not skinned and the shared handler paints
  // it.
  data.WriteSkinSection(u"NOSUCHSECTION");
  ASSERT_FALSE(data.Skinned());

  TScreenDC screen;
  TDCHandle dc(::CreateCompatibleDC(screen.Get()));
  TBitmapHandle bitmap(::CreateCompatibleBitmap(screen.Get(), 100, 50));
  TSelectGuard selected(dc.Get(), bitmap.Get());
  RECT all{0, 0, 100, 50};
  ::FillRect(dc.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // The DC travels in wParam, and PRF_CLIENT asks for the client area.
  TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT, 0};
  EXPECT_TRUE(HandleCommonWindowMessage(print, &data));
  // The client edge takes 2 pixels on each side, so the 20 x 10 label lands at x 2 to 21 and y 2
  // to 11, and (22, 12) lies just outside it.
  EXPECT_EQ(::GetPixel(dc.Get(), 1, 1), RGB(255, 255, 255)) << "the edge is left alone";
  EXPECT_EQ(::GetPixel(dc.Get(), 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(dc.Get(), 21, 11), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(dc.Get(), 22, 12), RGB(255, 255, 255));

  data.WriteSkinSection(u"PANEL");
  EXPECT_FALSE(HandleCommonWindowMessage(print, &data)) << "a skinned control paints itself";
}

// The pixels of a rectangle of a DC, read into a bitmap of their own.
std::vector<COLORREF> PixelsOf(HDC dc, const TRect& r) {
  // Reads row by row, left to right, so two rectangles of the same size compare pixel for pixel.
  std::vector<COLORREF> pixels;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) pixels.push_back(::GetPixel(dc, x, y));
  return pixels;
}

TEST_F(SkinState, GraphicChildrenPaintedOnScreenAsPaintToDrawsThem) {
  // clFuchsia is the key colour, so the third label is expected to leave the screen untouched.
  const TColor colours[] = {clRed, clBlue, clFuchsia};
  std::vector<TLabel*> labels;
  for (int i = 0; i < 3; ++i) {
    auto label = new TLabel(form.get());
    label->SetParent(panelControl);
    label->SetBounds(2 + 25 * i, 2, 22, 16);
    label->SetTransparent(false);
    label->SetColor(colours[i]);
    label->SetCaption(u"Ab");
    labels.push_back(label);
  }
  form->Show();
  form->Update();
  const HWND wnd = panelControl->Handle();
  // Paints straight onto the panel's window DC: first all green, then the graphic children on top.
  HDC screen = ::GetDC(wnd);
  RECT all{0, 0, panelControl->Width(), panelControl->Height()};
  TBrushHandle green(::CreateSolidBrush(RGB(0, 128, 0)));
  ::FillRect(screen, &all, green.Get());
  PaintGraphicChildren(screen, panelControl, true, TPoint{0, 0});
  ::GdiFlush();
  TScreenDC reference;
  TDCHandle memory(::CreateCompatibleDC(reference.Get()));
  TBitmapHandle bitmap(::CreateCompatibleBitmap(reference.Get(), all.right, all.bottom));
  TSelectGuard selected(memory.Get(), bitmap.Get());
  // PaintTo gives the reference picture, which the first two labels must match pixel for pixel.
  panelControl->PaintTo(memory.Get(), 0, 0);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(PixelsOf(screen, labels[i]->BoundsRect()) == PixelsOf(memory.Get(), labels[i]->BoundsRect()))
        << "label " << i;
  const TRect keyed = labels[2]->BoundsRect();
  EXPECT_EQ(::GetPixel(screen, keyed.Left + 1, keyed.Top + 1), RGB(0, 128, 0))
      << "the key colour leaves the screen as it was";
  ::ReleaseDC(wnd, screen);
  form->Hide();
}

// A scroll handler whose horizontal skinned bar, 17 pixels high, shows below the client area;
// the control answers SKINCMD_GETHANDLER with it.
class TScrollBarsDouble : public TObject, public TacHandlerBase {
 public:
  // Hooks the control's window procedure so that Answer sees its messages before the previous
  // procedure does.
  explicit TScrollBarsDouble(TControl* control)
      : FHook(control, TWndMethod(this, &TScrollBarsDouble::Answer)) {}
  void AfterCreation() override {}
  LRESULT CallPrevWndProc(HWND, UINT, WPARAM, LPARAM&) override { return 0; }
  LRESULT ProcessMessage(UINT, WPARAM, LPARAM) override { return 0; }
  // Only the horizontal bar is reported visible, 17 pixels high.
  bool ScrollVisible(bool horizontal) const override { return horizontal; }
  std::int32_t ScrollBarMetric(bool) const override { return 17; }

 private:
  // Answers SKINCMD_GETHANDLER with this object as a TacHandlerBase pointer and passes every other
  // message to the procedure it replaced.
  void Answer(TMessage& message) {
    if (message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_GETHANDLER)
      message.Result = reinterpret_cast<LRESULT>(static_cast<TacHandlerBase*>(this));
    else
      FHook.CallPrevious(message);
  }
  TWindowProcHook FHook;
};

TEST_F(SkinState, TheMouseOverASkinnedScrollBarKeepsTheControlHot) {
  form->Show();
  const HWND wnd = editControl->Handle();
  RECT client{};
  ::GetClientRect(wnd, &client);
  POINT below{client.right / 2, client.bottom + 1};  // on the edge, where the bar lies
  ::ClientToScreen(wnd, &below);
  // Runs once without the handler and once with it. With the handler, the cursor lies on the
  // reported horizontal bar, so the leave keeps the control hot.
  for (bool withBars : {false, true}) {
    std::unique_ptr<TScrollBarsDouble> bars;
    if (withBars) bars = std::make_unique<TScrollBarsDouble>(editControl);
    TsCommonData data(editControl, false);
    data.WriteSkinSection(u"EDIT");
    data.FMouseAbove = true;
    ::SetCursorPos(below.x, below.y);
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    HandleCommonWindowMessage(leave, &data);
    EXPECT_EQ(data.FMouseAbove, withBars);
  }
  form->Hide();
}

TEST_F(SkinState, ARecreatedWindowIsFoundOnceItsDataIsTold) {
  TsCommonData data(buttonControl, false);
  const HWND old = buttonControl->Handle();
  // A TsCommonData is found from its window's handle.
  ASSERT_EQ(GetWindowSkinData(old), &data);
  buttonControl->RecreateWnd();
  const HWND now = buttonControl->Handle();
  ASSERT_NE(now, old);
  // After RecreateWnd the old handle no longer maps to the data, and the new one is found only
  // once WM_CREATE reaches the data.
  EXPECT_EQ(GetWindowSkinData(old), nullptr) << "the destroyed window's handle";
  TMessage create{WM_CREATE, 0, 0, 0};
  HandleCommonWindowMessage(create, &data);
  EXPECT_EQ(GetWindowSkinData(now), &data);
}

TEST_F(SkinState, TheManagerTracksTheHotWindow) {
  form->Show();
  commands.clear();
  // Making a window hot sends it SKINCMD_MOUSEENTER.
  manager->SetActiveControl(buttonControl->Handle());
  EXPECT_EQ(commands, std::vector<std::uint32_t>{SKINCMD_MOUSEENTER});
  // Setting the same window again sends nothing. A new window causes a leave for the old one and
  // an enter for itself, in that order.
  manager->SetActiveControl(buttonControl->Handle());
  manager->SetActiveControl(editControl->Handle());
  EXPECT_EQ(commands, (std::vector<std::uint32_t>{SKINCMD_MOUSEENTER, SKINCMD_MOUSELEAVE,
                                                  SKINCMD_MOUSEENTER}));
  ::SetCursorPos(2000, 2000);
  // With the cursor moved off the form, CheckHotControl clears the hot window and sends the last
  // leave.
  manager->CheckHotControl(nullptr);
  EXPECT_EQ(manager->ActiveControl(), nullptr);
  EXPECT_EQ(commands.back(), SKINCMD_MOUSELEAVE);
  form->Hide();
}

}  // namespace
