// Controls painted from the skin maker's "Captures" skin (edits, a size grip, a report view's
// header, a list box with its bar, push buttons, a check box and a static text with their
// captions), read back from the screen and
// left as pictures in VELMORA_SKIN_CAPTURES_DIR, where captures_check.py compares each with the
// image the skin maker expects (tests/skin/controls/CMakeLists.txt runs both).
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <utility>

#include "skin/controls/buttons_win.h"
#include "skin/controls/checkbox_win.h"
#include "skin/controls/editwnd_win.h"
#include "skin/controls/listviewwnd_win.h"
#include "skin/controls/panels_win.h"
#include "skin/controls/scrollwnd_win.h"
#include "skin/controls/statics_win.h"
#include "ui/bitmap.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "captures_fixture.h"
#include "check_text_reference.h"

namespace {

TEST_F(SkinCapturesForTheChecker, EditFrames) {
  auto* edit = AddControl<TEdit>(form.get(), 10, 10, 120, 24);
  auto* memo = AddControl<TMemo>(form.get(), 150, 10, 120, 60);
  const HWND native = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"native", WS_CHILD | WS_VISIBLE, 10, 50, 120,
                                        24, form->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetFocus(form->Handle());
  AttachEdit(edit->Handle(), edit);
  AttachEdit(memo->Handle(), memo);
  AttachEdit(native, nullptr);
  Capture(edit->Handle(), u"edit_tedit");
  Capture(memo->Handle(), u"memo");
  Capture(native, u"edit_native");
  edit->SetFocus();
  ::UpdateWindow(edit->Handle());
  Capture(edit->Handle(), u"edit_focused");
}

TEST_F(SkinCapturesForTheChecker, SizeGrip) {
  const HWND grip = Native(L"SCROLLBAR", SBS_SIZEGRIP, L"", 200, 150, 20, 20);
  Attach<TacSizerWnd>(grip);
  ::RedrawWindow(grip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Capture(grip, u"grip");
}

TEST_F(SkinCapturesForTheChecker, HeaderColumns) {
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&init);
  const HWND list = Native(WC_LISTVIEWW, LVS_REPORT, L"", 10, 10, 240, 120, WS_EX_CLIENTEDGE);
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNW column{LVCF_WIDTH, 0, c == 0 ? 60 : 80, nullptr, 0, 0, 0, 0};
    ::SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  ::SetFocus(form->Handle());
  Attach<TacListViewWnd>(list, u"EDIT");
  ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT second{};
  ::SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  POINT over{second.left + 10, second.top + 5};
  ::ClientToScreen(header, &over);
  ::SendMessageW(header, WM_NCHITTEST, 0, MAKELPARAM(over.x, over.y));
  Capture(header, u"header_hot");
  ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  ::UpdateWindow(header);
  Capture(header, u"header_pressed");
  ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
}

TEST_F(SkinCapturesForTheChecker, ListBoxBars) {
  // Bars 18 thick with arrows of the same length; items 16 high give a page of 9 of the 50.
  manager->ScrollsOptions()->SetScrollSize(18);
  const HWND list = Native(L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, L"", 10, 10, 200, 150,
                           WS_EX_CLIENTEDGE);
  ::SendMessageW(list, LB_SETITEMHEIGHT, 0, 16);
  for (int i = 0; i < 50; ++i)
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
  ::SetFocus(form->Handle());
  AttachEdit(list, nullptr);
  // The handler lays its bars out when the frame is next computed.
  ::SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  const std::pair<int, const char16_t*> tops[] = {
      {0, u"listbox_top"}, {20, u"listbox_middle"}, {49, u"listbox_end"}};
  for (const auto& [top, scene] : tops) {
    ::SendMessageW(list, LB_SETTOPINDEX, top, 0);
    ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Capture(list, scene);
  }
  ::SendMessageW(list, LB_SETTOPINDEX, 0, 0);
  const TRect bar = VertScrollBarRect(*dynamic_cast<TacScrollWnd*>(HandlerOfWindow(list)), list);
  // The hot part is the one under the cursor when the hot timer looks.
  const POINT down{bar.Left + 9, bar.Bottom - 9};
  ::SetCursorPos(down.x, down.y);
  ::SendMessageW(list, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(down.x, down.y));
  ::SendMessageW(list, WM_TIMER, ScrollHotTimerId, 0);
  Capture(list, u"listbox_down_hot");
  ::SetCursorPos(0, 0);
  ::SendMessageW(list, WM_TIMER, ScrollHotTimerId, 0);
  // The thumb (18..37 at the top) held where it was pressed.
  POINT thumb{bar.Left + 9, bar.Top + 27};
  ::SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
  ::ScreenToClient(list, &thumb);
  ::SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.x, thumb.y));
  Capture(list, u"listbox_thumb_pressed");
  ::SendMessageW(list, WM_LBUTTONUP, 0, 0);
}

TEST_F(SkinCapturesForTheChecker, PushButtonCaption) {
  auto* button = AddControl<TButton>(form.get(), 200, 100, 100, 30);
  button->SetCaption(u"Save");
  ::SetFocus(form->Handle());
  auto& handler = Attach<TacButtonWnd>(button->Handle(), u"BUTTON", button);
  Show(button->Handle());
  Capture(button->Handle(), u"button_push");
  const TsGenState& normal = manager->gd[manager->GetSkinIndex(u"BUTTON")].Props[0];
  SaveTextReference(captures, u"button_push", handler.CaptionRect(),
                    reinterpret_cast<HFONT>(::SendMessageW(button->Handle(), WM_GETFONT, 0, 0)),
                    normal.FontColor.Color, normal.Color, button->Caption(), DT_CENTER | DT_EXPANDTABS);
}

// The colour of the bit button's glyph; its bottom row is the key colour, so the glyph shows 16 x 15.
constexpr TColor BitBtnGlyphColor = 0x3080C0;

TEST_F(SkinCapturesForTheChecker, BitButtonGlyphAndCaption) {
  auto* button = AddControl<TBitBtn>(form.get(), 10, 100, 100, 30);
  button->SetCaption(u"Save");
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas()->Brush()->SetColor(BitBtnGlyphColor);
  glyph.Canvas()->FillRect({0, 0, 16, 16});
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect({0, 15, 16, 16});
  button->SetGlyph(&glyph);
  ::SetFocus(form->Handle());
  auto& handler = Attach<TacBitBtnWnd>(button->Handle(), u"BUTTON", button);
  Show(button->Handle());
  // The skin maker's scene holds the glyph where the layout puts it beside this caption in Wine's font.
  EXPECT_EQ(handler.GlyphRect(), (TRect{27, 7, 43, 23}));
  Capture(button->Handle(), u"bitbtn_glyph");
  const TsGenState& normal = manager->gd[manager->GetSkinIndex(u"BUTTON")].Props[0];
  SaveTextReference(captures, u"bitbtn_glyph", handler.CaptionRect(),
                    reinterpret_cast<HFONT>(::SendMessageW(button->Handle(), WM_GETFONT, 0, 0)),
                    normal.FontColor.Color, normal.Color, button->Caption(), DT_CENTER | DT_EXPANDTABS);
}

TEST_F(SkinCapturesForTheChecker, CheckBoxCaption) {
  auto* box = AddControl<TCheckBox>(form.get(), 150, 100, 120, 17);
  box->SetCaption(u"Keep the copy");
  box->SetChecked(true);
  ::SetFocus(form->Handle());
  auto& handler = Attach<TacCheckBoxWnd>(box->Handle(), u"CHECKBOX", box);
  Show(box->Handle());
  Capture(box->Handle(), u"checkbox_checked");
  SaveCheckTextReference(captures, u"checkbox_checked", handler, *box, *manager);
}

TEST_F(SkinCapturesForTheChecker, StaticTextCaption) {
  // The parent is not skinned: what it answers is its own colour and its own text colour. The
  // static's own colours, which the skin replaces, differ from both.
  form->SetColor(manager->GetGlobalColor());
  form->Font()->SetColor(0x204060);
  auto* text = AddControl<TStaticText>(form.get(), 150, 140, 120, 20);
  text->SetCaption(u"Total due");
  text->SetColor(clRed);
  text->Font()->SetColor(clRed);
  auto& handler = Attach<TacStaticTextWnd>(text->Handle(), u"", text);
  ASSERT_EQ(handler.SkinData->SkinSection(), u"TRANSPARENT");
  Show(text->Handle());
  Capture(text->Handle(), u"statictext_plain");
  // Left-aligned and broken into lines as the control's alignment asks.
  SaveTextReference(captures, u"statictext_plain", {0, 0, text->Width(), text->Height()}, text->Font()->Handle(),
                    form->Font()->Color(), form->Color(), text->Caption(), DT_LEFT | DT_WORDBREAK);
}

}  // namespace
