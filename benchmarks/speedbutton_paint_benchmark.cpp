// Repainting the register's 27 speed buttons 500 times, as one whole process (win build, under
// Wine). The buttons take the sizes, captions, font heights and flatness their stored
// descriptions give them (FORMS_DIR, the *.form files), laid out side by side on one form:
//   speedbutton_paint_benchmark skinned FORMS_DIR   each button under the speed-button handler
//   speedbutton_paint_benchmark plain FORMS_DIR     the buttons' own painting
// speedbutton_paint_benchmark.sh runs both alternately.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "skin/controls/speedbutton_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/win32.h"

namespace {

constexpr int kRepaints = 500;

struct TStoredButton {
  int Width = 23, Height = 22, FontHeight = -11;
  bool Flat = false;
  std::string Caption;
};

// 'text' with doubled quotes; other value forms give an empty caption.
std::string QuotedText(const std::string& value) {
  std::string out;
  if (value.size() < 2 || value.front() != '\'') return out;
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] != '\'') {
      out += value[i];
    } else if (i + 1 < value.size() && value[i + 1] == '\'') {
      out += '\'';
      ++i;
    } else {
      break;
    }
  }
  return out;
}

// The speed buttons of one stored description: the values of each button's own block.
void ReadStoredButtons(const std::filesystem::path& file, std::vector<TStoredButton>& buttons) {
  std::ifstream in(file);
  std::string line;
  std::size_t indent = std::string::npos;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::string text = line.substr(first);
    if (indent == std::string::npos) {
      if (text.rfind("object ", 0) == 0 && text.size() > 14 && text.compare(text.size() - 14, 14, ": TSpeedButton") == 0) {
        indent = first;
        buttons.emplace_back();
      }
      continue;
    }
    if (first == indent && text == "end") {
      indent = std::string::npos;
      continue;
    }
    if (first != indent + 2) continue;  // inside a picture's data
    const std::size_t eq = text.find(" = ");
    if (eq == std::string::npos) continue;
    const std::string key = text.substr(0, eq), value = text.substr(eq + 3);
    TStoredButton& b = buttons.back();
    if (key == "Width") b.Width = std::stoi(value);
    if (key == "Height") b.Height = std::stoi(value);
    if (key == "Font.Height") b.FontHeight = std::stoi(value);
    if (key == "Flat") b.Flat = value == "True";
    if (key == "Caption") b.Caption = QuotedText(value);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "skinned") != 0 && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: speedbutton_paint_benchmark (skinned | plain) FORMS_DIR\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
    if (entry.path().extension() == ".form") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<TStoredButton> stored;
  for (const auto& file : files) ReadStoredButtons(file, stored);

  TForm form(nullptr);
  form.SetBounds(10, 10, 1000, 700);
  std::vector<TSpeedButton*> buttons;
  int x = 8, y = 8, rowHeight = 0;
  for (const TStoredButton& s : stored) {
    if (x + s.Width > 980) {
      x = 8;
      y += rowHeight + 8;
      rowHeight = 0;
    }
    auto* btn = new TSpeedButton(&form);
    btn->SetParent(&form);
    btn->SetBounds(x, y, s.Width, s.Height);
    btn->SetCaption(Utf8ToString(s.Caption));
    btn->SetFlat(s.Flat);
    btn->Font()->SetHeight(s.FontHeight);
    buttons.push_back(btn);
    x += s.Width + 8;
    rowHeight = std::max(rowHeight, s.Height);
  }
  form.Show();

  TsSkinManager manager(nullptr);
  manager.AddNewSection(u"SPEEDBUTTON", -1, 0x101010, 0xD8E4EC, 0, 3);
  manager.Palette[pcMainColor] = 0x336699;
  manager.CommonSkinData.Active = true;
  std::vector<std::unique_ptr<TsCommonData>> data;
  std::vector<std::unique_ptr<TacSpeedButtonHandler>> handlers;
  if (argv[1][0] == 's') {
    for (TSpeedButton* btn : buttons) {
      data.push_back(std::make_unique<TsCommonData>(nullptr, true));
      data.back()->WriteSkinManager(&manager);
      data.back()->FOwnerControl = btn;
      handlers.push_back(std::make_unique<TacSpeedButtonHandler>(btn, u"SPEEDBUTTON", &manager, data.back().get()));
      data.back()->UpdateIndexes(true);
    }
  }
  for (int i = 0; i < kRepaints; ++i)
    ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  handlers.clear();
  std::printf("%zu buttons\n", buttons.size());
  return 0;
}
