// The combo box handler: its button, a selected item of any length, the one brush per colour it
// answers for its list, the list's plain frame once skinning ends, a layered drop-down list and
// the parent's background in the band below a simple combo's list.
#include "skin/controls/combownd_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/colors.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/enginestartup.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/skinlibrary_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "painted_fixture.h"
#include "screen_capture.h"
#include "user_input.h"

namespace {

// kListColor is the EDIT section's colour, which the list is expected to show. kArrowColor is the
// COMBOBTN font colour. kButton and kHotButton are that section's state 0 and state 1 colours.
// kFieldColor is given to COMBOBOX only in the simple-combo test.
constexpr TColor kListColor = 0xF0E0D0, kArrowColor = 0x2040C0, kButton = 0xC0C0C0, kHotButton = 0x40C040,
                 kFieldColor = 0x60A0E0;

class ComboHandlers : public testing::Test {
 protected:
  void SetUp() override {
    // The manager is built from sections added here rather than from a skin file. Margin 2 and
    // scroll size 18 are the numbers the expected button rectangles are traced from.
    manager = std::make_unique<TsSkinManager>(nullptr);
    editSection = manager->AddNewSection(u"EDIT", -1, 0x101010, kListColor, 0, 2);
    manager->AddNewSection(u"COMBOBOX", -1, 0x101010, 0xFFFFFF, 0, 2);
    manager->ConstData.ComboBtn.SkinIndex = manager->AddNewSection(u"COMBOBTN", -1, kArrowColor, kButton, 0, 2);
    // Props[1] is the colour the tab test expects on the button while the combo has focus.
    manager->gd[static_cast<std::size_t>(manager->ConstData.ComboBtn.SkinIndex)].Props[1].Color = kHotButton;
    manager->CommonSkinData.ComboBoxMargin = 2;
    manager->ScrollsOptions()->SetScrollSize(18);
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 260);
    form->Show();
  }
  void TearDown() override {
    // A handler already marked Destroyed is not unhooked a second time. Members are then released
    // handler first, then form, then manager.
    if (handler && !handler->Destroyed) UnhookScrollHandler(handler->CtrlHandle, true, false, handler);
    handler.reset();
    form.reset();
    manager.reset();
  }

  // The combo is parented to the form and placed at (10, 10), 145 x 24, before its style is set.
  // Tests read its real size back from the window where it matters.
  TComboBox* AddCombo(TComboBoxStyle style) {
    auto* c = new TComboBox(form.get());
    c->SetParent(form.get());
    c->SetBounds(10, 10, 145, 24);
    c->SetStyle(style);
    return c;
  }
  TacComboBoxWnd& Attach(TComboBox* combo) {
    TacSkinParams params;
    params.Control = combo;
    params.SkinSection = u"COMBOBOX";
    // Assigning here frees any handler an earlier Attach made. Cases that attach more than once
    // unhook the previous one first.
    handler = TacMainWnd::Create<TacComboBoxWnd>(combo->Handle(), nullptr, manager.get(), params, true);
    ::RedrawWindow(combo->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    // The reference stays good only until the next Attach or TearDown resets handler.
    return static_cast<TacComboBoxWnd&>(*handler);
  }
  static HWND ListOf(HWND combo) {
    // hwndList is the drop-down list, or the child list of a simple combo.
    COMBOBOXINFO info{sizeof(info)};
    ::GetComboBoxInfo(combo, &info);
    return info.hwndList;
  }
  static HBRUSH AskListColor(HWND combo, HWND list, HDC dc) {
    // The message is sent to the combo as its list would send it. The brush returned is the one
    // the handler answers, and the handler also sets the DC's background colour.
    return reinterpret_cast<HBRUSH>(
        ::SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
  }
  // The list of the combo once the handler knows it, from the colour the list asks for.
  static HWND ListAskingItsColour(HWND combo) {
    // ListSW stays null until the list has asked for its colour once. Tests that need ListSW call
    // this right after Attach.
    HWND list = ListOf(combo);
    HDC dc = ::GetDC(list);
    AskListColor(combo, list, dc);
    ::ReleaseDC(list, dc);
    return list;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TacMainWnd> handler;
  std::int32_t editSection = -1;
};

TEST_F(ComboHandlers, TheButtonSitsAtTheSideOfTheScrollBarsWithASolidArrowWithoutAGlyph) {
  TComboBox* combo = AddCombo(csDropDownList);
  TacComboBoxWnd& h = Attach(combo);
  RECT w{};
  ::GetWindowRect(combo->Handle(), &w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  // The window rectangle is used rather than 145 x 24. The button ends 2 inside each edge and
  // starts 22 from the right: the margin 2 plus 20.
  EXPECT_EQ(h.ButtonRect(), (TRect{width - 22, 2, width - 2, height - 2}));
  EXPECT_EQ(h.ButtonHeight(), 16);
  // The arrow in the button's font colour, at the button's centre row.
  const TRect b = h.ButtonRect();
  HDC dc = ::GetWindowDC(combo->Handle());
  int arrowPixels = 0;
  // The arrow is counted in the window DC, because the button lies in the non-client area painted
  // by the redraw in Attach.
  for (int y = b.Top; y < b.Bottom; ++y)
    for (int x = b.Left; x < b.Right; ++x) arrowPixels += ::GetPixel(dc, x, y) == kArrowColor ? 1 : 0;
  ::ReleaseDC(combo->Handle(), dc);
  EXPECT_GT(arrowPixels, 4);

  ::SetWindowLongPtrW(combo->Handle(), GWL_EXSTYLE,
                      ::GetWindowLongPtrW(combo->Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
  // ButtonRect follows the extended style as soon as it changes, without a new Attach or repaint.
  EXPECT_EQ(h.ButtonRect(), (TRect{2, 2, 22, height - 2}));
}

TEST_F(ComboHandlers, ASelectedItemOfAnyLengthIsDrawnWithoutOverrun) {
  TComboBox* combo = AddCombo(csDropDownList);
  const String longItem(5000, u'W');
  combo->Items()->Add(u"short");
  combo->Items()->Add(longItem);
  combo->SetItemIndex(1);
  TacComboBoxWnd& h = Attach(combo);
  // The full 5000 characters come back, and an index past the two items yields an empty string.
  EXPECT_EQ(ComboItemText(combo->Handle(), 1), longItem);
  EXPECT_EQ(ComboItemText(combo->Handle(), 7), u"");
  h.PaintText();
  TBitmap printed;
  printed.SetPixelFormat(pf32bit);
  // No pixel is checked. The test holds if PaintText and WM_PRINT of the long selection both
  // complete.
  printed.SetSize(145, 40);
  ::SendMessageW(combo->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas()->Handle()),
                 PRF_CLIENT | PRF_NONCLIENT);
}

TEST_F(ComboHandlers, TheListIsAnsweredOneBrushPerColourAndNoneOutlivesTheHandler) {
  TComboBox* combo = AddCombo(csDropDown);
  combo->Items()->Add(u"one");
  Attach(combo);
  HWND list = ListOf(combo->Handle());
  ASSERT_NE(list, nullptr);
  HDC dc = ::GetDC(list);
  HBRUSH first = AskListColor(combo->Handle(), list, dc);
  ASSERT_NE(first, nullptr);
  // Asking twice for the same colour returns the same brush, not a new one.
  EXPECT_EQ(AskListColor(combo->Handle(), list, dc), first);
  EXPECT_EQ(::GetBkColor(dc), kListColor);

  manager->gd[static_cast<std::size_t>(editSection)].Props[0].Color = 0x00FF80;
  HBRUSH second = AskListColor(combo->Handle(), list, dc);
  // After the EDIT colour changes, a new brush is answered and the old one no longer exists
  // (GetObjectType gives 0). So at most one brush is alive per handler.
  EXPECT_NE(second, first);
  EXPECT_EQ(::GetObjectType(first), 0u);
  ::ReleaseDC(list, dc);

  UnhookScrollHandler(combo->Handle(), true, false, handler);
  // Unhooking deletes the last brush as well.
  EXPECT_EQ(::GetObjectType(second), 0u);
}

TEST_F(ComboHandlers, WhenSkinningEndsTheListGetsAPlainBorder) {
  TComboBox* combo = AddCombo(csDropDown);
  combo->Items()->Add(u"one");
  TacComboBoxWnd& h = Attach(combo);
  HWND list = ListAskingItsColour(combo->Handle());
  // WS_THICKFRAME is added by the test so that its removal can be seen.
  ASSERT_TRUE(h.ListSW != nullptr);
  ::SetWindowLongPtrW(list, GWL_STYLE, ::GetWindowLongPtrW(list, GWL_STYLE) | WS_THICKFRAME);
  ::SendMessageW(combo->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREMOVED),
                 reinterpret_cast<LPARAM>(manager.get()));
  const LONG_PTR style = ::GetWindowLongPtrW(list, GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  // Removing the skin replaces the thick frame with a plain WS_BORDER. It also drops the handler's
  // hold on the list: ListSW and FListHandle are both cleared.
  EXPECT_NE(style & WS_BORDER, 0);
  EXPECT_TRUE(h.ListSW == nullptr);
  EXPECT_EQ(h.FListHandle, nullptr);
}

// A combo control of the kind whose list is a list-box child it makes itself.
class TChildListCombo : public TCustomControl {
 public:
  explicit TChildListCombo(TComponent* owner) : TCustomControl(owner) {}
  // HandleNeeded creates the list-box window at once, so the combo's handler can hook it as a new
  // child. Each list is 60 x 10 at the given top.
  TListBox* MakeList(int top) {
    auto* list = new TListBox(this);
    list->SetParent(this);
    list->SetBounds(0, top, 60, 10);
    list->HandleNeeded();
    return list;
  }
};

TEST_F(ComboHandlers, EachListBoxOfAChildListComboGetsItsOwnHandlerFreedWithTheCombos) {
  auto* combo = new TChildListCombo(form.get());
  combo->SetParent(form.get());
  combo->SetBounds(10, 100, 145, 24);
  TacSkinParams params;
  params.Control = combo;
  params.SkinSection = u"COMBOBOX";
  handler = TacMainWnd::Create<TacWWComboBoxWnd>(combo->Handle(), nullptr, manager.get(), params, true);
  auto& h = static_cast<TacWWComboBoxWnd&>(*handler);
  // This combo's button uses the system bar width SM_CXVSCROLL, not the skin's 18.
  EXPECT_EQ(h.ButtonRect(), (TRect{145 - 2 - ::GetSystemMetrics(SM_CXVSCROLL), 2, 143, 22}));
  TListBox* first = combo->MakeList(0);
  TListBox* second = combo->MakeList(12);
  TacHandlerBase* firstHandler = HandlerOfWindow(first->Handle());
  TacHandlerBase* secondHandler = HandlerOfWindow(second->Handle());
  ASSERT_NE(firstHandler, nullptr);
  ASSERT_NE(secondHandler, nullptr);
  EXPECT_NE(firstHandler, secondHandler);
  // Each list has its own handler and its own skin data, not a shared one.
  EXPECT_NE(GetWindowSkinData(first->Handle()), GetWindowSkinData(second->Handle()));
  UnhookScrollHandler(combo->Handle(), true, false, handler);
  EXPECT_EQ(HandlerOfWindow(first->Handle()), nullptr);
  EXPECT_EQ(HandlerOfWindow(second->Handle()), nullptr);
  // Unhooking the combo frees both list handlers, and IsLive reports them gone.
  EXPECT_FALSE(TacHandlerBase::IsLive(firstHandler));
  EXPECT_FALSE(TacHandlerBase::IsLive(secondHandler));
}

TEST_F(ComboHandlers, ASimpleComboPaintsItsListAreaFromTheSkin) {
  TComboBox* combo = AddCombo(csSimple);
  combo->SetBounds(10, 10, 145, 120);
  for (const char16_t* item : {u"one", u"two"}) combo->Items()->Add(item);
  manager->gd[static_cast<std::size_t>(manager->GetSkinIndex(u"COMBOBOX"))].Props[0].Color = kFieldColor;
  TacComboBoxWnd& h = Attach(combo);
  ::RedrawWindow(combo->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // PumpFor lets the list's pending paint messages run before the capture.
  PumpFor(100);
  ASSERT_TRUE(h.ListSW != nullptr);
  // SimplyBox marks the list as the child list of a simple combo.
  EXPECT_TRUE(static_cast<TacComboListWnd&>(*h.ListSW).SimplyBox);
  // Below the two items the list shows the skin's list colour.
  RECT list{}, box{};
  ::GetWindowRect(ListOf(combo->Handle()), &list);
  ::GetWindowRect(combo->Handle(), &box);
  auto shown = CaptureWholeWindow(combo->Handle());
  // The point is 6 pixels above the list's bottom, below the two items. There the list shows the
  // EDIT section's colour, not the COMBOBOX colour.
  EXPECT_EQ(shown->Canvas()->Pixels(list.left - box.left + 20, list.bottom - box.top - 6), kListColor);
  // The edit field is framed from the skin down to its own height, not the whole box's.
  const int field = static_cast<int>(::SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0)) + 8;
  EXPECT_EQ(shown->Canvas()->Pixels(60, field - 2), kFieldColor);
  EXPECT_EQ(shown->Canvas()->Pixels(1, field / 2), kFieldColor);
}

// The form's procedure in the band test: the form answers for its background the picture of its
// client coordinates.
WNDPROC FormProcBelow = nullptr;
LRESULT CALLBACK CoordinateBackgroundProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The background is answered with CoordinatePicture at offset (0, 0). Every other message goes
  // to the form's own procedure, which was saved when this one was installed.
  if (msg == SM_SKINCMD && HIWORD(wParam) == SKINCMD_GETBACKGROUND) {
    auto& query = *reinterpret_cast<TacBackgroundQuery*>(lParam);
    query.Bmp = &CoordinatePicture();
    query.BgType = 2;
    query.OffsetX = query.OffsetY = 0;
    return 0;
  }
  return ::CallWindowProcW(FormProcBelow, wnd, msg, wParam, lParam);
}

// Below the whole items of its list, a simple combo box shows what lies behind it: the parent's
// background at the same place, as the parent answers it.
TEST_F(ComboHandlers, TheBandBelowASimpleCombosListShowsTheParentsBackgroundBehindIt) {
  // The form's procedure is swapped for the band test and put back at the end of it.
  FormProcBelow = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CoordinateBackgroundProc)));
  TComboBox* combo = AddCombo(csSimple);
  // A height of 117 leaves a band of at least 2 pixels below a list that holds only whole items.
  combo->SetBounds(10, 10, 145, 117);
  for (const char16_t* item : {u"one", u"two"}) combo->Items()->Add(item);
  Attach(combo);
  ::RedrawWindow(combo->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(100);
  RECT list{}, box{};
  ::GetWindowRect(ListOf(combo->Handle()), &list);
  ::GetWindowRect(combo->Handle(), &box);
  // band is the distance from the list's bottom to the combo's bottom, in screen pixels.
  const int band = box.bottom - list.bottom, height = box.bottom - box.top;
  ASSERT_GE(band, 2) << "the list's height is a whole number of items";
  auto shown = CaptureWholeWindow(combo->Handle());
  for (const int x : {0, 70, 144})
    for (const int y : {height - band, height - 1}) {
      // The combo sits at (10, 10) in the form's client area. Combo pixel (x, y) should therefore
      // show the parent's picture at (10 + x, 10 + y). The check covers the band's first and last
      // rows at the left, middle and right columns.
      const TColor behind = RGB(10 + x, 10 + y, 0);
      EXPECT_EQ(shown->Canvas()->Pixels(x, y), behind) << x << ", " << y;
    }
  ::SetWindowLongPtrW(form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FormProcBelow));
}

// The skinning library started with its engine units for the scope, as the program starts it
// before its first window: the system's version read, the layered-window entry points found.
struct TSkinLibraryStarted {
  // The library is started in the constructor and stopped in the destructor, so each test that
  // declares one gets a started library for its scope only.
  TSkinLibraryStarted() {
    RegisterSkinEngineStartup();
    StartSkinLibrary();
  }
  ~TSkinLibraryStarted() { StopSkinLibrary(); }
};

// On Windows 6 and later (Wine reports 6.1) the list a combo box drops down is layered, opaque;
// the list a simple combo box shows inside itself is a child window and stays as it is.
TEST_F(ComboHandlers, OnlyTheDropDownListIsLayeredFromWindows6On) {
  TSkinLibraryStarted library;
  // The real version must be at least 6 for the first two cases to mean anything.
  ASSERT_GE(WindowsMajorVersion, 6u);
  const struct {
    TComboBoxStyle Style;
    std::uint32_t WindowsVersion;
    bool Layered;
  } cases[] = {{csDropDown, WindowsMajorVersion, true}, {csSimple, WindowsMajorVersion, false}, {csDropDown, 5, false}};
  for (const auto& c : cases) {
    // The version is overridden for this case only and restored at the end of each pass.
    TScopedValue<std::uint32_t> version(WindowsMajorVersion, c.WindowsVersion);
    TComboBox* combo = AddCombo(c.Style);
    combo->Items()->Add(u"one");
    TacComboBoxWnd& h = Attach(combo);
    HWND list = ListAskingItsColour(combo->Handle());
    ASSERT_TRUE(h.ListSW != nullptr);
    const bool layered = (::GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    EXPECT_EQ(layered, c.Layered) << c.Style << " on " << c.WindowsVersion;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (layered && ::GetLayeredWindowAttributes(list, nullptr, &alpha, &flags)) {
      // When layered, the list is fully opaque: alpha 255 with only LWA_ALPHA set.
      EXPECT_EQ(alpha, 255);
      EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    }
    // The combo is unhooked and deleted before the next case's Attach replaces the handler.
    UnhookScrollHandler(combo->Handle(), true, false, handler);
    delete combo;
  }
}

TEST_F(ComboHandlers, TabbingThroughADropDownComboRepaintsItsButtonAndClearsItsSelection) {
  auto* before = new TEdit(form.get());
  before->SetParent(form.get());
  before->SetBounds(10, 60, 100, 24);
  TComboBox* combo = AddCombo(csDropDown);
  combo->SetText(u"chosen");
  auto* after = new TEdit(form.get());
  after->SetParent(form.get());
  after->SetBounds(10, 100, 100, 24);
  TacComboBoxWnd& h = Attach(combo);
  // Focus starts on the edit before the combo, so the first Tab enters the combo.
  form->SetActiveControl(before);
  PumpFor(50);
  // The sample pixel (2, 2) inside the button is read from a fresh capture each time, after each
  // focus change.
  const TRect b = h.ButtonRect();
  const auto buttonShown = [&] {
    return CaptureWholeWindow(combo->Handle())->Canvas()->Pixels(b.Left + 2, b.Top + 2);
  };
  ASSERT_EQ(buttonShown(), kButton);

  SendKey(VK_TAB);
  ASSERT_EQ(form->ActiveControl(), combo);
  HWND edit = ::GetWindow(combo->Handle(), GW_CHILD);
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Entering the combo by Tab selects its edit text.
  EXPECT_NE(start, end) << "entering selects the text";
  EXPECT_TRUE(h.SkinData->FFocused);
  // While the combo has focus, the button shows the COMBOBTN state 1 colour.
  EXPECT_EQ(buttonShown(), kHotButton);

  SendKey(VK_TAB);
  ASSERT_EQ(form->ActiveControl(), after);
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Leaving by Tab empties the selection, clears FFocused and repaints the button in its normal
  // colour.
  EXPECT_EQ(start, end) << "leaving clears the selection";
  EXPECT_FALSE(h.SkinData->FFocused);
  EXPECT_EQ(buttonShown(), kButton);
}

}  // namespace
