// The status bar over msctls_statusbar32: parts at the panels' right edges.
#include "ui/statusbar.h"

#include <commctrl.h>

int TStatusPanel::Width() const { return FBar->FPanels[static_cast<size_t>(FIndex)].Width; }

void TStatusPanel::SetWidth(int value) {
  FBar->FPanels[static_cast<size_t>(FIndex)].Width = value;
  FBar->WriteParts();
}

const String& TStatusPanel::Text() const { return FBar->FPanels[static_cast<size_t>(FIndex)].Text; }

void TStatusPanel::SetText(const String& value) {
  FBar->FPanels[static_cast<size_t>(FIndex)].Text = value;
  FBar->WriteText(FIndex);
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  FAlign = alBottom;
  FHeight = 19;
  FWidth = 200;
}

void TStatusBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, STATUSCLASSNAMEW);
  // The bar's place and height are the library's alignment's, not the control's own.
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;
}

void TStatusBar::CreateWindowExtras() {
  WriteParts();
  for (int i = 0; i < PanelCount(); ++i) WriteText(i);
}

void TStatusBar::AddPanel(int width) {
  FPanels.push_back({width, String()});
  WriteParts();
}

void TStatusBar::WriteParts() {
  if (!HandleAllocated()) return;
  std::vector<int> edges;
  int right = 0;
  for (const TPanelData& panel : FPanels) edges.push_back(right += panel.Width);
  // The last panel reaches the bar's end.
  if (!edges.empty()) edges.back() = -1;
  ::SendMessageW(FHandle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::WriteText(int index) {
  if (!HandleAllocated()) return;
  const String& text = FPanels[static_cast<size_t>(index)].Text;
  ::SendMessageW(FHandle, SB_SETTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.c_str()));
}
