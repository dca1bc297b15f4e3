// The register's windows each captured whole, frame included, under a provider and the "Captured
// windows" skin, the controls skinned through the manager's class lists; each control's rectangle
// is cut out of the window's capture for captures_check.py, which compares it with the image the
// skin maker composes, and each window's frame is the provider's cache, compared with the frame the
// skin maker composes.
#include "app/skinned_register.h"

#include <utility>

#include "app/unit11_gold_cards.h"
#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit7_deliver_by_number.h"
#include "base/strutils.h"
#include "data/dbgrids.h"
#include "skin/controls/check_text_reference.h"
#include "skin/controls/panellayout.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/speedbutton_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skindispatch.h"
#include "skin/windows/captionlayout.h"
#include "skin/windows/ctrladapter_win.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"

namespace {

class WindowCapturesForTheChecker : public SkinnedRegisterWindows {
 protected:
  WindowCapturesForTheChecker() : SkinnedRegisterWindows(AlternatingRequests(3000000, u"TITULAIRE ")) {}
  void SetUp() override {
    captures = SkinCapturesFolder();
    if (captures.empty()) GTEST_SKIP() << "captures are taken for captures_check.py only";
    SkinnedRegisterWindows::SetUp();
    ::SetCursorPos(0, 0);  // no control under the mouse
    manager->ScrollsOptions()->SetScrollSize(18);  // bars 18 thick with arrows as long
  }

  // The window shown under its provider, active, with no control focused, captured whole.
  void CaptureWindow(TForm* form) {
    provider = Provide(form);
    ::SetForegroundWindow(form->Handle());
    ::SetFocus(form->Handle());
    Recapture(form);
  }
  void Recapture(TForm* form) {
    Redraw(form);
    whole = CaptureWholeWindow(form->Handle());
    ::GetWindowRect(form->Handle(), &windowRect);
  }
  // The control's rectangle of the window's capture; a control without a window of its own is
  // cut at its place in its parent.
  std::unique_ptr<TBitmap> CutOut(TControl* control, TPixelFormat format = pf32bit) const {
    const TPoint at = control->Parent()->ClientToScreen(TPoint{control->Left(), control->Top()});
    auto part = std::make_unique<TBitmap>();
    part->SetPixelFormat(format);
    part->SetSize(control->Width(), control->Height());
    ::BitBlt(part->Canvas()->Handle(), 0, 0, part->Width(), part->Height(), whole->Canvas()->Handle(),
             at.X - windowRect.left, at.Y - windowRect.top, SRCCOPY);
    ::GdiFlush();
    return part;
  }
  // A rectangle of a windowed control's client area as its scene.
  void CutClientArea(TWinControl* control, const TRect& r, const String& scene) {
    DeleteFile(captures + scene + u".text");
    DeleteFile(captures + scene + u".text.bmp");
    const TPoint at = control->ClientToScreen(TPoint{r.Left, r.Top});
    TBitmap part;
    part.SetPixelFormat(pf24bit);
    part.SetSize(r.Right - r.Left, r.Bottom - r.Top);
    ::BitBlt(part.Canvas()->Handle(), 0, 0, part.Width(), part.Height(), whole->Canvas()->Handle(),
             at.X - windowRect.left, at.Y - windowRect.top, SRCCOPY);
    part.SaveToFile(captures + scene + u".bmp");
  }
  // That rectangle as its scene.
  void Cut(TControl* control, const char16_t* scene) {
    DeleteFile(captures + scene + u".text");
    DeleteFile(captures + scene + u".text.bmp");
    CutOut(control, pf24bit)->SaveToFile(captures + scene + u".bmp");
  }
  TacMainWnd* HandlerOf(TWinControl* control) const {
    TacCtrlAdapter* adapter = provider->CtrlAdapter();
    const std::int32_t at = adapter != nullptr ? adapter->IndexOf(control) : -1;
    return at >= 0 ? adapter->GetItem(at)->ScrollWnd.get() : nullptr;
  }
  TacGraphItem* GraphItemOf(TControl* control) const {
    TacCtrlAdapter* adapter = provider->CtrlAdapter();
    if (adapter != nullptr)
      for (const auto& item : adapter->GraphItems)
        if (item->Ctrl == control) return item.get();
    return nullptr;
  }
  const TsGenState& Look(const char16_t* section, int state = 0) const {
    return manager->gd[static_cast<std::size_t>(manager->GetSkinIndex(section))].Props[state];
  }

  // A speed button cut out with the reference of its caption: in the button's font and the text
  // colour of its section's state, where the button's handler lays it out; only the part of it
  // inside `textClip` when one is given.
  void CutSpeedButton(TControl* button, const char16_t* scene, int state = 0, const TRect& textClip = {}) {
    Cut(button, scene);
    TacGraphItem* item = GraphItemOf(button);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->Handler, nullptr);
    const TsGenState& look =
        manager->gd[static_cast<std::size_t>(item->SkinData->SkinIndex)].Props[std::min(state, 1)];
    SaveTextReference(captures, scene, item->Handler->CaptionRect(), button->Font()->Handle(),
                      look.FontColor.Color, look.Color, button->Caption(),
                      DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS, textClip);
  }
  // The grid's title row: the indicator's corner, and the first titles each with the reference
  // of its caption, centred two pixels below the cell's top in the title font, in the skin's text
  // colour over its main colour.
  void CutGridTitles(TDBGrid* grid, int count) {
    const int titles = grid->TitleHeight();
    CutClientArea(grid, {0, 0, grid->CellRect(0, grid->TopRow()).Left, titles}, u"window_dbgrid1_corner");
    for (int c = 0; c < count; ++c) {
      const TRect cell = grid->CellRect(c, grid->TopRow());
      const String scene = u"window_dbgrid1_title" + IntToStr(c + 1);
      CutClientArea(grid, {cell.Left, 0, cell.Right, titles - 1}, scene);
      TColumnTitle* title = grid->ShownColumn(c)->Title();
      TBitmap measure;
      measure.Canvas()->SetFont(title->DrawingFont());
      const TSize size = measure.Canvas()->TextExtent(title->Caption());
      const int x = (cell.Right - cell.Left - size.cx) / 2;
      SaveTextReference(captures, scene, {x, 2, x + size.cx, 2 + size.cy}, title->DrawingFont()->Handle(),
                        manager->GetGlobalFontColor(), manager->GetGlobalColor(), title->Caption(),
                        DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // A panel without bevels cut out with the reference of its caption: centred in a band one line
  // high, in the text colour of the section it shows through to, over that section's colour.
  void CutBand(TPanel* panel, const char16_t* scene, const TsGenState& under) {
    Cut(panel, scene);
    TBitmap measure;
    measure.Canvas()->SetFont(panel->Font());
    const TRect band = CentredTextBand({0, 0, panel->Width(), panel->Height()}, measure.Canvas()->TextHeight(u"Wg"));
    SaveTextReference(captures, scene, band, panel->Font()->Handle(), under.FontColor.Color, under.Color,
                      panel->Caption(), DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER,
                      {1, 0, panel->Width() - 1, panel->Height()});
  }

  // The frame the provider's cache holds, as its scene, with the reference of the caption: the
  // system's caption font, in the caption section's text colour over its colour, from after the
  // icon to 12 pixels before the buttons, centred on the title's middle, ended with an ellipsis
  // where it does not fit. The caption as that reference shows it.
  String CaptureFrame(TForm* form, const char16_t* scene, std::int32_t state = 1) {
    EXPECT_EQ(provider->FormActive, state == 1) << StringToUtf8(form->Name());
    TBitmap* cache = provider->FCommonData->FCacheBmp.get();
    if (cache == nullptr) {
      ADD_FAILURE() << "no cache";
      return String();
    }
    TBitmap plain;
    plain.SetPixelFormat(pf24bit);
    plain.SetSize(cache->Width(), cache->Height());
    ::BitBlt(plain.Canvas()->Handle(), 0, 0, plain.Width(), plain.Height(), cache->Canvas()->Handle(), 0, 0,
             SRCCOPY);
    plain.SaveToFile(captures + scene + u".bmp");

    TFont font;
    TakeCaptionFont(font, DEFAULT_CHARSET);
    TBitmap measure;
    measure.Canvas()->SetFont(&font);
    const String caption = form->Caption();
    const TSize size = measure.Canvas()->TextExtent(caption);
    TacCaptionTextInputs t;
    t.CacheWidth = provider->CaptionWidth();
    t.IconWidth = provider->FIconRect.Right > provider->FIconRect.Left ? provider->TitleIconWidth() : 0;
    t.HasCaptionSection = true;
    t.Shadow = provider->ShadowSize();
    TRect box = CaptionTextBox(provider->FrameInputs(), t);
    box.Top = provider->VCenter - size.cy / 2;
    box.Bottom = box.Top + size.cy;
    const TsGenState& look = Look(u"CAPTION", state);
    constexpr UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    SaveTextReference(captures, scene, box, font.Handle(), look.FontColor.Color, look.Color, caption, flags);

    String shown = caption;
    shown.resize(caption.size() + 4);
    RECT r{box.Left, box.Top, box.Right, box.Bottom};
    HGDIOBJ old = ::SelectObject(measure.Canvas()->Handle(), font.Handle());
    ::DrawTextW(measure.Canvas()->Handle(), reinterpret_cast<wchar_t*>(shown.data()),
                static_cast<int>(caption.size()), &r, flags | DT_MODIFYSTRING | DT_CALCRECT);
    ::SelectObject(measure.Canvas()->Handle(), old);
    shown.resize(std::char_traits<char16_t>::length(shown.c_str()));
    return shown;
  }

  String captures;
  TsSkinProvider* provider = nullptr;
  std::unique_ptr<TBitmap> whole;
  RECT windowRect{};
};

TEST_F(WindowCapturesForTheChecker, MainWindow) {
  ShowMainWindow();
  Recapture(Form1);
  const std::unique_ptr<TBitmap> nativeBar = CutOut(Form1->ProgressBar1);
  CaptureWindow(Form1);
  auto* entry = static_cast<TWinControl*>(Form1->FindComponent(u"Panel1"));
  Cut(entry, u"window_panel1");
  // The provider makes the label see-through, in the skin's text colour, over the panel's section.
  auto* label = static_cast<TLabel*>(Form1->FindComponent(u"Label2"));
  SaveTextReference(captures, u"window_panel1", label->BoundsRect(), label->Font()->Handle(),
                    manager->GetGlobalFontColor(), manager->gd[manager->GetSkinIndex(u"GROUPBOX")].Props[0].Color,
                    label->Caption(), DT_LEFT | DT_EXPANDTABS);
  Cut(Form1->Edit1, u"window_edit1");
  Cut(Form1->Edit6, u"window_edit6");
  Cut(Form1->Edit9, u"window_edit9");
  Cut(Form1->DBGrid1, u"window_dbgrid1");
  CutGridTitles(Form1->DBGrid1, 3);
  TRadioGroup* group = Form1->RadioGroup1;
  Cut(group, u"window_radiogroup1");
  Cut(static_cast<TWinControl*>(Form1->FindComponent(u"Panel12")), u"window_panel12");
  // The statistics panel's title band has no bevel: it shows the panel under it, from (2, 2).
  CutBand(static_cast<TPanel*>(Form1->FindComponent(u"Panel13")), u"window_panel13", Look(u"GROUPBOX"));
  Cut(Form1->DateTimePicker1, u"window_datetimepicker1");
  Cut(Form1->DateTimePicker2, u"window_datetimepicker2");
  Cut(static_cast<TControl*>(Form1->FindComponent(u"SpeedButton4")), u"window_speedbutton4");
  auto* flat = static_cast<TControl*>(Form1->FindComponent(u"SpeedButton12"));
  CutSpeedButton(flat, u"window_speedbutton12");
  // SpeedButton10's caption, centred with its trailing spaces, starts on the frame's left edge: its
  // text is compared inside the frame's sides (the scene leaves out the edge's columns beside it).
  auto* wide = static_cast<TControl*>(Form1->FindComponent(u"SpeedButton10"));
  CutSpeedButton(wide, u"window_speedbutton10", 0, {3, 0, wide->Width() - 3, wide->Height()});
  for (const char16_t* name :
       {u"SpeedButton1", u"SpeedButton5", u"SpeedButton6", u"SpeedButton8", u"SpeedButton9", u"SpeedButton11"})
    CutSpeedButton(static_cast<TControl*>(Form1->FindComponent(name)), (u"window_" + LowerCase(name)).c_str());
  // The two with a picture and no caption: their frames around it.
  for (const char16_t* name : {u"SpeedButton3", u"SpeedButton7"})
    Cut(static_cast<TControl*>(Form1->FindComponent(name)), (u"window_" + LowerCase(name)).c_str());
  // The caption over the parent's colour in the text colour the skin gives the window.
  auto* handler = dynamic_cast<TacGroupBoxWnd*>(HandlerOf(group));
  ASSERT_NE(handler, nullptr);
  SaveTextReference(captures, u"window_radiogroup1", handler->CaptionRect(), group->Font()->Handle(),
                    ResolveWindowFontColor(group->Handle(), manager->GetSkinIndex(u"GROUPBOX"), manager.get(), 0),
                    manager->GetGlobalColor(), group->Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    AboveChildren(group->Handle()));  // its buttons paint themselves

  // Its radio buttons show the group's inside around their marks.
  for (int i = 0; i < 2; ++i) {
    auto* button = static_cast<TWinControl*>(group->Controls(i));
    const String scene = u"window_radiogroup1_button" + IntToStr(i + 1);
    Cut(button, scene.c_str());
    auto* check = dynamic_cast<TacCheckBoxWnd*>(HandlerOf(button));
    ASSERT_NE(check, nullptr);
    SaveCheckTextReference(captures, scene, *check, *button, *manager, Look(u"GROUPBOX").Color);
  }

  // The progress bar is the system's, as it was before the skin.
  EXPECT_EQ(DifferingPixels(*CutOut(Form1->ProgressBar1), *nativeBar), 0);
  // The logo is laid by its alpha channel over the window's skinned background: the provider's
  // image of the window at the logo's place.
  auto* logo = static_cast<TImage*>(Form1->FindComponent(u"Image1"));
  const TPoint logoAt = Form1->ClientToScreen(TPoint{logo->Left(), logo->Top()});
  TBitmap blended;
  blended.SetPixelFormat(pf32bit);
  blended.SetSize(logo->Width(), logo->Height());
  ::BitBlt(blended.Canvas()->Handle(), 0, 0, logo->Width(), logo->Height(),
           provider->FCommonData->FCacheBmp->Canvas()->Handle(), logoAt.X - windowRect.left,
           logoAt.Y - windowRect.top, SRCCOPY);
  blended.Canvas()->StretchDraw(Rect(0, 0, logo->Width(), logo->Height()), logo->Picture()->Graphic());
  EXPECT_EQ(DifferingPixels(*CutOut(logo), blended), 0);

  // The flat speed button under the mouse (told as the application's mouse idle tells it), then
  // held down: released away from it, so that it is not clicked.
  const TPoint inside{flat->Left() + 20, flat->Top() + 10};
  TWinControl* parent = flat->Parent();
  const TPoint screen = parent->ClientToScreen(inside);
  ::SetCursorPos(screen.X, screen.Y);
  flat->Perform(CM_MOUSEENTER);
  Harness.MouseMove(flat, 20, 10);
  Recapture(Form1);
  CutSpeedButton(flat, u"window_speedbutton12_hot", 1);
  ::SendMessageW(parent->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.X, inside.Y));
  Recapture(Form1);
  CutSpeedButton(flat, u"window_speedbutton12_pressed", 2);
  ::SendMessageW(parent->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-50, -50));
  ::SendMessageW(parent->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-50, -50));
  ::SetCursorPos(0, 0);
  flat->Perform(CM_MOUSELEAVE);
  Harness.ProcessMessages();
}

TEST_F(WindowCapturesForTheChecker, MainWindowWithTheDeliveryPanel) {
  ShowMainWindow();
  // A search for a pending request shows the delivery panel.
  Form1->RadioGroup1->SetItemIndex(0);
  Form1->Edit6->SetText(u"3000004");
  ASSERT_TRUE(Form1->Edit8->Visible());
  CaptureWindow(Form1);
  Cut(Form1->Edit8, u"window_edit8");
  CutSpeedButton(Form1->SpeedButton2, u"window_speedbutton2");
}

TEST_F(WindowCapturesForTheChecker, MainWindowFrame) {
  ShowMainWindow();
  CaptureWindow(Form1);
  // The caption fits between the icon and the buttons: it is drawn whole.
  const String caption = Form1->Caption();
  EXPECT_EQ(CaptureFrame(Form1, u"frame_form1"), caption);
  // Narrower than its caption, the window cuts it and ends it with an ellipsis.
  Form1->SetWidth(600);
  Recapture(Form1);
  const String shown = CaptureFrame(Form1, u"frame_form1_narrow");
  EXPECT_LT(shown.size(), caption.size());
  EXPECT_TRUE(EndsText(u"...", shown)) << StringToUtf8(shown);
}

TEST_F(WindowCapturesForTheChecker, DeliveryWindow) {
  Form7->Show();
  CaptureWindow(Form7);
  CaptureFrame(Form7, u"frame_form7");
  // The title band has no bevel: it shows the window's colour.
  auto* band = static_cast<TPanel*>(Form7->FindComponent(u"Panel1"));
  CutBand(band, u"window_form7_panel1", Look(u"FORM", 1));
  Cut(Form7->Edit5, u"window_form7_edit5");
  CutSpeedButton(Form7->SpeedButton2, u"window_form7_speedbutton2");
  // Showing checks RadioButton2. The buttons show the window's colour around their marks.
  for (auto [button, scene] : {std::pair{Form7->RadioButton1, u"window_radiobutton1"},
                               std::pair{Form7->RadioButton2, u"window_radiobutton2"}}) {
    Cut(button, scene);
    auto* handler = dynamic_cast<TacCheckBoxWnd*>(HandlerOf(button));
    ASSERT_NE(handler, nullptr);
    SaveCheckTextReference(captures, scene, *handler, *button, *manager);
  }
  Form7->Hide();
}

TEST_F(WindowCapturesForTheChecker, GoldCardWindow) {
  Form11->Show();
  CaptureWindow(Form11);
  CaptureFrame(Form11, u"frame_form11");
  Cut(static_cast<TControl*>(Form11->FindComponent(u"Edit1")), u"window_form11_edit1");
  CutSpeedButton(static_cast<TControl*>(Form11->FindComponent(u"SpeedButton1")), u"window_form11_speedbutton1");
  CutSpeedButton(static_cast<TControl*>(Form11->FindComponent(u"SpeedButton2")), u"window_form11_speedbutton2");
  Form11->Hide();
}

TEST_F(WindowCapturesForTheChecker, InstallationWindow) {
  Form14->Show();
  CaptureWindow(Form14);
  CaptureFrame(Form14, u"frame_form14");
  provider->FormActive = false;
  provider->FCommonData->BGChanged = true;
  EXPECT_TRUE(provider->PaintAll());
  CaptureFrame(Form14, u"frame_form14_inactive", 0);
  provider->FormActive = true;
  provider->FCommonData->BGChanged = true;
  // Disabled, they fade toward the skinned window's colour.
  Cut(Form14->ComboBox1, u"window_combobox1");
  Cut(Form14->ComboBox2, u"window_combobox2");
  Form14->Hide();
}

}  // namespace
