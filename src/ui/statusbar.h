// TStatusBar over the system's status bar: panels with a width, a text, an alignment and a
// style (text, or drawn by the application through OnDrawPanel), kept by the control and
// written into its window; or one simple panel over the whole bar; a settable height.
#pragma once

#include <memory>
#include <vector>

#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

class TCanvas;
class TStatusBar;

VELMORA_ENUM(TStatusPanelStyle, psText, psOwnerDraw);

class TStatusPanel {
 public:
  TStatusPanel(TStatusBar* bar, int index) : FBar(bar), FIndex(index) {}

  int Index() const { return FIndex; }
  int Width() const;
  void SetWidth(int value);
  const String& Text() const;
  void SetText(const String& value);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  TStatusPanelStyle Style() const;
  void SetStyle(TStatusPanelStyle value);

 private:
  TStatusBar* FBar;
  int FIndex;
};

// The panel's rectangle in the bar's client area; Canvas draws on the bar meanwhile.
VELMORA_EVENT(TDrawPanelEvent,
              void(TStatusBar* StatusBar, TStatusPanel Panel, const TRect& Rect));

class TStatusBar : public TWinControl {
  VELMORA_CLASS(TStatusBar, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_DRAWITEM, CNDrawItem))

 public:
  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;

  // Adds a panel of that width at the right.
  void AddPanel(int width);
  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  TStatusPanel Panels(int index) { return TStatusPanel(this, index); }
  // One panel over the whole bar showing SimpleText, in place of the panels.
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& value);
  // The grip at the right end with which the person sizes the form.
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  // BorderWidth pixels of the bar's face around its client area.
  using TWinControl::BorderWidth;
  using TWinControl::SetBorderWidth;
  // Draws on the bar while OnDrawPanel runs.
  TCanvas* Canvas() const { return FCanvas.get(); }

  TDrawPanelEvent OnDrawPanel;

  static void Published(TPublished<TStatusBar>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  // The system draws the bar in the face colour whatever the control's colour.
  HBRUSH BorderBandBrush() override;

 private:
  struct TPanelData {
    int Width = 50;
    String Text;
    TAlignment Alignment = taLeftJustify;
    TStatusPanelStyle Style = psText;
  };
  void WriteParts();
  void WriteText(int index);
  void WriteSimple();
  void CNDrawItem(TMessage& message);

  std::vector<TPanelData> FPanels;
  std::unique_ptr<TCanvas> FCanvas;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;

  friend class TStatusPanel;
};
