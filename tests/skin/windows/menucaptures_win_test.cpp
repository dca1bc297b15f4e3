// A skinned pop-up menu read back from the screen for menu_captures_check.py, which composes the
// image it must equal from the skin maker's "Captured menus" skin. What the system decides is
// written beside the capture: the window's size, where its client area lies and each item's
// rectangle; and, for the texts, DrawTextW's drawing of each string in the menu's fonts (black on
// white), which the checker colours and places by the skin's rules.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/numbers.h"
#include "base/ustring.h"
#include "skin/controls/screen_capture.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/skinmenus_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/shortcuts.h"

namespace {

// The colour of the image item's picture.
constexpr std::uint32_t ImageColor = 0x3080C0;

std::string Utf8(const String& s) { return StringToUtf8(s); }

// A JSON string literal of a text (the captions hold tabs and character 8).
std::string Quoted(const String& s) {
  std::string out = "\"";
  for (const Char c : s) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += Utf8(String(1, c));
    }
  }
  return out + "\"";
}

// The texts a caption can show: itself, its parts around a tab, without a leading character 8
// and with six spaces after, and a caption item's inside.
std::vector<String> TextsOf(const String& caption) {
  std::vector<String> out{caption};
  if (const auto tab = caption.find(u'\t'); tab != String::npos) {
    out.push_back(caption.substr(0, tab));
    out.push_back(caption.substr(tab + 1));
  }
  if (!caption.empty() && caption[0] == Char(8)) out.push_back(caption.substr(1) + u"      ");
  if (caption.size() > 2 && caption.front() == u'-' && caption.back() == u'-')
    out.push_back(caption.substr(1, caption.size() - 2));
  return out;
}

// DrawTextW's drawing of a string in a font, black on white, as large as DrawTextW measures it.
void SaveTextMask(const String& file, HFONT font, const String& text) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(1, 1);
  HDC dc = bmp.Canvas()->Handle();
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  const auto* s = reinterpret_cast<const wchar_t*>(text.c_str());
  const int len = static_cast<int>(text.size());
  ::DrawTextW(dc, s, len, &r, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  bmp.SetSize(std::max<LONG>(r.right, 1), std::max<LONG>(r.bottom, 1));
  dc = bmp.Canvas()->Handle();
  RECT whole{0, 0, bmp.Width(), bmp.Height()};
  ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  old = ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::DrawTextW(dc, s, len, &whole, DT_SINGLELINE);
  ::SelectObject(dc, old);
  bmp.SaveToFile(file);
}

struct TPopupCapture {
  String Folder;
  String Scene;
  const TPopupMenu* Menu = nullptr;
  bool Taken = false;
};
TPopupCapture& PopupCapture() {
  static TPopupCapture capture;
  return capture;
}

// The open pop-up's picture and geometry, and the texts' references, then the menu closed.
void CALLBACK CaptureOpenPopup(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  TPopupCapture& c = PopupCapture();
  const HWND wnd = ::FindWindowW(L"#32768", nullptr);
  if (wnd != nullptr) {
    SaveSkinCapture(wnd, c.Folder, c.Scene);
    RECT window{};
    ::GetWindowRect(wnd, &window);
    POINT client{0, 0};
    ::ClientToScreen(wnd, &client);
    std::string json = "{\"window\": [" + std::to_string(window.right - window.left) + ", " +
                       std::to_string(window.bottom - window.top) + "], \"client\": [" +
                       std::to_string(client.x - window.left) + ", " + std::to_string(client.y - window.top) +
                       "], \"image_color\": " + std::to_string(ImageColor) + ", \"items\": [";
    std::set<std::pair<int, String>> texts;
    const auto menu = reinterpret_cast<HMENU>(::SendMessageW(wnd, MN_GETHMENU, 0, 0));
    const TMenuItem* items = c.Menu->Items();
    for (int i = 0; i < items->Count(); ++i) {
      const TMenuItem* item = items->Items(i);
      RECT r{};
      ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &r);
      const String keys = item->ShortCut() != scNone ? ShortCutToText(item->ShortCut()) : String();
      json += std::string(i ? ", " : "") + "{\"rect\": [" + std::to_string(r.left - client.x) + ", " +
              std::to_string(r.top - client.y) + ", " + std::to_string(r.right - client.x) + ", " +
              std::to_string(r.bottom - client.y) + "], \"caption\": " + Quoted(item->Caption()) +
              ", \"shortcut\": " + Quoted(keys) + ", \"checked\": " + (item->Checked() ? "true" : "false") +
              ", \"radio\": " + (item->RadioItem() ? "true" : "false") +
              ", \"enabled\": " + (item->Enabled() ? "true" : "false") +
              ", \"image\": " + (const_cast<TMenuItem*>(item)->HasBitmap() ? "true" : "false") +
              ", \"break\": " + std::to_string(static_cast<int>(item->Break())) + "}";
      for (const String& t : TextsOf(item->Caption())) texts.insert({0, t});
      if (!keys.empty()) texts.insert({0, keys});
    }
    json += "], \"texts\": [";
    int n = 0;
    for (const auto& [font, text] : texts) {
      const String file = c.Scene + u".text" + IntToStr(n) + u".bmp";
      SaveTextMask(c.Folder + file, Screen->MenuFont()->Handle(), text);
      json += std::string(n ? ", " : "") + "{\"text\": " + Quoted(text) + ", \"file\": " + Quoted(file) + "}";
      ++n;
    }
    json += "]}\n";
    WriteFileAtomically(c.Folder + c.Scene + u".json", Bytes(json.begin(), json.end()));
    c.Taken = true;
  }
  ::EndMenu();
}

TMenuItem* AddItem(TPopupMenu& menu, const String& caption) {
  auto item = std::make_unique<TMenuItem>(nullptr);
  item->SetCaption(caption);
  TMenuItem* raw = item.get();
  menu.Items()->Add(std::move(item));
  return raw;
}

TEST(MenuCapturesForTheChecker, APopupOfTenItemsOfEveryKind) {
  const String folder = SkinCapturesFolder();
  if (folder.empty()) GTEST_SKIP() << "VELMORA_SKIN_CAPTURES_DIR names no folder for the checker";
  TsSkinManager manager(nullptr);
  ASSERT_TRUE(LoadCapturesSkin(manager, u"Captured menus"));
  auto* menus = static_cast<TsSkinableMenus*>(manager.SkinableMenus());
  ASSERT_NE(menus, nullptr);
  // What a manager read from a form description gets when it finishes loading.
  manager.MenuSupport()->SetIcoLineSkin(u"ICOLINE");
  TForm form(nullptr);
  form.SetBounds(10, 10, 200, 150);
  form.Show();
  TPopupMenu menu(nullptr);
  AddItem(menu, u"Checked")->SetChecked(true);
  TMenuItem* radio = AddItem(menu, u"Radio");
  radio->SetRadioItem(true);
  radio->SetChecked(true);
  TMenuItem* image = AddItem(menu, u"Image");
  image->SetChecked(true);
  TBitmap* picture = image->Bitmap();
  picture->SetPixelFormat(pf32bit);
  picture->SetSize(16, 16);
  for (int y = 0; y < 16; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(picture->ScanLine(y));
    for (int x = 0; x < 16; ++x)  // opaque, blue in the low byte
      row[x] = 0xFF000000u | ((ImageColor & 0xFF) << 16) | (ImageColor & 0xFF00) | ((ImageColor >> 16) & 0xFF);
  }
  AddItem(menu, u"-Caption-");
  AddItem(menu, u"-");
  AddItem(menu, u"Disabled")->SetEnabled(false);
  AddItem(menu, u"Left\tRight");
  AddItem(menu, String(1, Char(8)) + u"Right aligned");
  AddItem(menu, u"Column")->SetBreak(mbBarBreak);
  AddItem(menu, u"Keys")->SetShortCut(ShortCut('K', scCtrl));
  menus->HookPopupMenu(&menu, true);
  menu.SetWindowHandle(form.Handle());
  ::SetCursorPos(1200, 1000);  // no item under the mouse
  PopupCapture() = TPopupCapture{folder, u"popup_ten_items", &menu};
  ::SetTimer(nullptr, 0, 400, CaptureOpenPopup);
  menu.Popup(300, 200);
  EXPECT_TRUE(PopupCapture().Taken);
  TsSkinableMenus::ReleaseMenuBackgrounds();
}

}  // namespace
