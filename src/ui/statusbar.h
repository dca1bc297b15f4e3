// TStatusBar over the system's status bar: panels with a width and a text, kept by the control
// and written into its window, and a settable height.
#pragma once

#include <vector>

#include "ui/wincontrol.h"

class TStatusBar;

class TStatusPanel {
 public:
  TStatusPanel(TStatusBar* bar, int index) : FBar(bar), FIndex(index) {}

  int Width() const;
  void SetWidth(int value);
  const String& Text() const;
  void SetText(const String& value);

 private:
  TStatusBar* FBar;
  int FIndex;
};

class TStatusBar : public TWinControl {
  VELMORA_CLASS(TStatusBar, TWinControl)

 public:
  explicit TStatusBar(TComponent* owner);

  // Adds a panel of that width at the right.
  void AddPanel(int width);
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel Panels(int index) { return TStatusPanel(this, index); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  struct TPanelData {
    int Width = 50;
    String Text;
  };
  void WriteParts();
  void WriteText(int index);

  std::vector<TPanelData> FPanels;

  friend class TStatusPanel;
};
