// Dragging a data grid's vertical thumb through 10,000 rows in 200 steps, as one whole process
// (win build, under Wine):
//   grid_drag_benchmark skinned DB   the grid under the grid handler, the skinned thumb dragged
//                                    with the mouse messages the handler serves
//   grid_drag_benchmark plain DB     the same grid with the system's bar, told of each tracked
//                                    position as the system's thumb would tell it
// grid_drag_benchmark.sh makes the register and runs both alternately.
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench_carnet.h"
#include "data/dbgrids.h"
#include "skin/controls/gridwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/forms.h"
#include "ui/win32.h"

namespace {

constexpr int kDragSteps = 200;

void DrainMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void DragSkinned(TDBGrid& grid, TsSkinManager& manager) {
  TacSkinParams params;
  params.Control = &grid;
  params.SkinSection = u"EDIT";
  std::unique_ptr<TacMainWnd> handler =
      TacMainWnd::Create<TacGridWnd>(grid.Handle(), nullptr, &manager, params, true);
  auto& h = static_cast<TacGridWnd&>(*handler);
  ::UpdateWindow(grid.Handle());
  const TRect bar = VertScrollBarRect(h, grid.Handle());
  const int arrow = ScrollBarMetric(h.sBarVert.get(), false);
  const int x = (bar.Left + bar.Right) / 2;
  POINT start{x, bar.Top + arrow + 3};
  ::SendMessageW(grid.Handle(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(start.x, start.y));
  const int travel = bar.Bottom - bar.Top - 2 * arrow;
  for (int step = 1; step <= kDragSteps; ++step) {
    POINT p{x, start.y + travel * step / kDragSteps};
    ::ScreenToClient(grid.Handle(), &p);
    ::SendMessageW(grid.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ::UpdateWindow(grid.Handle());
  }
  ::SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, 0);
  ::UpdateWindow(grid.Handle());
  UnhookScrollHandler(grid.Handle(), true, false, handler);
}

void DragPlain(TDBGrid& grid, int rows) {
  ::UpdateWindow(grid.Handle());
  for (int step = 1; step <= kDragSteps; ++step) {
    const int pos = (rows - 1) * step / kDragSteps;
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
    ::SetScrollInfo(grid.Handle(), SB_VERT, &info, TRUE);
    ::SendMessageW(grid.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos & 0xFFFF), 0);
    ::UpdateWindow(grid.Handle());
  }
  ::SendMessageW(grid.Handle(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  ::UpdateWindow(grid.Handle());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "skinned") != 0 && std::strcmp(argv[1], "plain") != 0)) {
    std::fprintf(stderr, "usage: grid_drag_benchmark (skinned | plain) DB\n");
    return 2;
  }
  const String path = Utf8ToString(argv[2]);
  if (!FileExists(path)) CreateCarnetDatabase(path, 10000);
  TCarnetQuery carnet(path);
  TDataSource source(nullptr);
  source.SetDataSet(&carnet.Query);
  TForm form(nullptr);
  form.SetBounds(20, 20, 700, 500);
  auto* grid = new TDBGrid(&form);
  grid->SetParent(&form);
  grid->SetBounds(8, 8, 660, 440);
  grid->SetDataSource(&source);
  form.Show();
  DrainMessages();

  TsSkinManager manager(nullptr);
  manager.AddNewSection(u"EDIT", -1, 0x101010, 0xFFFFFF, 0, 2);
  manager.Palette[pcMainColor] = 0x336699;
  manager.CommonSkinData.Active = true;
  if (argv[1][0] == 's')
    DragSkinned(*grid, manager);
  else
    DragPlain(*grid, carnet.Query.RecordCount());
  std::printf("%d\n", grid->TopRow());
  return 0;
}
