// Switching the pages of a four-page page control 200 times, as one whole process (win build,
// under Wine):
//   page_switch_benchmark skinned   the control and its pages under the page-control handler
//   page_switch_benchmark plain     the same control painted by the system
// page_switch_benchmark.sh runs both alternately.
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench_timing.h"
#include "skin/controls/tabctl_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/forms.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"
#include "ui/win32.h"

namespace {

constexpr int kSwitches = 200;
constexpr int kPages = 4;

void DrainPageMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// A skin with the sections a page control and its tabs are drawn from.
void FillSkin(TsSkinManager& manager) {
  manager.Palette[pcMainColor] = 0x336699;
  manager.AddNewSection(u"TRANSPARENT", -1, 0, 0xFFFFFF, 100, 1);
  manager.AddNewSection(u"PAGECONTROL", -1, 0, 0xE8E0D8, 0, 1);
  const std::int32_t tab = manager.AddNewSection(u"TABTOP", -1, 0x202020, 0xD0D0D0, 0, 3);
  TsMaskData frame;
  frame.SkinIndex = tab;
  frame.ClassName = u"TABTOP";
  frame.PropertyName = u"BORDERSMASK";
  manager.ma.push_back(frame);
  manager.InitConstantIndexes();
  manager.CommonSkinData.Active = true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "skinned") != 0 && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: page_switch_benchmark (skinned | plain)\n");
    return 2;
  }
  TForm form(nullptr);
  form.SetBounds(20, 20, 520, 400);
  auto* control = new TPageControl(&form);
  control->SetParent(&form);
  control->SetBounds(8, 8, 480, 340);
  static const char16_t* const captions[kPages] = {u"Checkbooks", u"Gold cards", u"Lists",
                                                   u"Export"};
  for (const char16_t* caption : captions) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetPageControl(control);
    sheet->SetCaption(caption);
    for (int i = 0; i < 4; ++i) {
      auto* label = new TLabel(&form);
      label->SetParent(sheet);
      label->SetBounds(16, 16 + 40 * i, 200, 20);
      label->SetCaption(String(caption) + u" field");
    }
  }
  form.Show();
  DrainPageMessages();

  TsSkinManager manager(nullptr);
  FillSkin(manager);
  std::unique_ptr<TacMainWnd> handler;
  if (argv[1][0] == 's') {
    for (int i = 0; i < kPages; ++i) control->Pages(i)->HandleNeeded();
    TacSkinParams params;
    params.Control = control;
    handler = TacMainWnd::Create<TacPageControlWnd>(control->Handle(), nullptr, &manager, params,
                                                    true);
    ::RedrawWindow(control->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  const double ms = Milliseconds([&] {
    for (int i = 1; i <= kSwitches; ++i) {
      control->SetActivePageIndex(i % kPages);
      ::RedrawWindow(control->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      DrainPageMessages();
    }
  });
  // The switching alone, beside the whole process the script times.
  std::printf("%d switches: %.1f ms\n", kSwitches, ms);
  return 0;
}
