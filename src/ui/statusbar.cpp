// The status bar over msctls_statusbar32: parts at the panels' right edges; an owner-drawn
// panel is drawn when the bar asks its parent, which reflects the request to the control.
#include "ui/statusbar.h"

#include <commctrl.h>

#include "ui/canvas.h"

// A panel is only the bar plus an index, and every property lives in the bar's FPanels. The index
// must lie within the bar's panels.
int TStatusPanel::Width() const { return FBar->FPanels[static_cast<size_t>(FIndex)].Width; }

// A new width moves every later edge, so all parts are written again.
void TStatusPanel::SetWidth(int value) {
  FBar->FPanels[static_cast<size_t>(FIndex)].Width = value;
  FBar->WriteParts();
}

const String& TStatusPanel::Text() const { return FBar->FPanels[static_cast<size_t>(FIndex)].Text; }

// Only this panel's text is rewritten; the other panels keep theirs.
void TStatusPanel::SetText(const String& value) {
  FBar->FPanels[static_cast<size_t>(FIndex)].Text = value;
  FBar->WriteText(FIndex);
}

TAlignment TStatusPanel::Alignment() const {
  return FBar->FPanels[static_cast<size_t>(FIndex)].Alignment;
}

void TStatusPanel::SetAlignment(TAlignment value) {
  FBar->FPanels[static_cast<size_t>(FIndex)].Alignment = value;
  FBar->WriteText(FIndex);
}

TStatusPanelStyle TStatusPanel::Style() const {
  return FBar->FPanels[static_cast<size_t>(FIndex)].Style;
}

// The style is carried by the text message's flags, so changing it rewrites the panel's text.
void TStatusPanel::SetStyle(TStatusPanelStyle value) {
  FBar->FPanels[static_cast<size_t>(FIndex)].Style = value;
  FBar->WriteText(FIndex);
}

TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {
  FAlign = alBottom;
  FHeight = 19;
  FWidth = 200;
}

TStatusBar::~TStatusBar() = default;

// CreateSubClass makes the window the system status bar class.
void TStatusBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, STATUSCLASSNAMEW);
  // The bar's place and height are the library's alignment's, not the control's own.
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;
  if (FSizeGrip) params.Style |= SBARS_SIZEGRIP;
}

// The setters write nothing while there is no window, so all stored state is sent here in order:
// the parts first, then each panel's text, then the simple panel.
void TStatusBar::CreateWindowExtras() {
  WriteParts();
  for (int i = 0; i < PanelCount(); ++i) WriteText(i);
  WriteSimple();
}

// A new panel starts with empty text, left alignment and the text style.
void TStatusBar::AddPanel(int width) {
  FPanels.push_back({width, String()});
  WriteParts();
}

void TStatusBar::SetSimplePanel(bool value) {
  FSimplePanel = value;
  WriteSimple();
}

void TStatusBar::SetSimpleText(const String& value) {
  FSimpleText = value;
  WriteSimple();
}

// The size grip is a window style, so it takes effect only in a new window.
void TStatusBar::SetSizeGrip(bool value) {
  if (FSizeGrip == value) return;
  FSizeGrip = value;
  RecreateWnd();
}

HBRUSH TStatusBar::BorderBandBrush() { return ::GetSysColorBrush(COLOR_BTNFACE); }

// Edges accumulate: widths 50, 80 and 100 give 50, 130 and then -1, which stretches the last panel
// to the bar's end. With no panels, a count of 0 is sent.
void TStatusBar::WriteParts() {
  if (!HandleAllocated()) return;
  std::vector<int> edges;
  int right = 0;
  for (const TPanelData& panel : FPanels) edges.push_back(right += panel.Width);
  // The last panel reaches the bar's end.
  if (!edges.empty()) edges.back() = -1;
  ::SendMessageW(FHandle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

// SBT_OWNERDRAW is combined with the panel index in WPARAM, and it makes the bar ask its owner to
// draw that panel instead of showing text.
void TStatusBar::WriteText(int index) {
  if (!HandleAllocated()) return;
  const TPanelData& panel = FPanels[static_cast<size_t>(index)];
  // The bar centres what follows one tab and right-aligns what follows two.
  const String text = (panel.Alignment == taCenter         ? String(u"\t")
                       : panel.Alignment == taRightJustify ? String(u"\t\t")
                                                           : String()) +
                      panel.Text;
  const WPARAM kind = panel.Style == psOwnerDraw ? SBT_OWNERDRAW : 0;
  ::SendMessageW(FHandle, SB_SETTEXTW, static_cast<WPARAM>(index) | kind,
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::WriteSimple() {
  if (!HandleAllocated()) return;
  ::SendMessageW(FHandle, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(FSimpleText.c_str()));
  ::SendMessageW(FHandle, SB_SIMPLE, FSimplePanel ? TRUE : FALSE, 0);
}

// A result of 1 marks the item as handled even when the index is outside the panels or no handler
// is set.
void TStatusBar::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  const int index = static_cast<int>(item->itemID);
  message.Result = 1;
  if (index < 0 || index >= PanelCount() || !OnDrawPanel) return;
  const TRect r(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
  // The canvas borrows the system's DC only while the handler runs. It is released on both the
  // normal and the exception path, so no stale DC stays in the canvas.
  FCanvas->SetHandle(item->hDC);
  try {
    OnDrawPanel(this, Panels(index), r);
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

void TStatusBar::Published(TPublished<TStatusBar>& p) {
  p.Property(u"SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel)
      .Default(false);
  p.Property(u"SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  p.Property(u"SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
  p.Property(u"BorderWidth", &TStatusBar::BorderWidth, &TStatusBar::SetBorderWidth).Default(0);
  p.Property(u"OnDrawPanel", &TStatusBar::OnDrawPanel);
}
