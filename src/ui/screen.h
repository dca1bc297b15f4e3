// TScreen: the process's view of the display: its forms in creation order, the active form and
// control, mouse cursors, size, work area and monitors, the fonts of hints and menus, and its
// pixels per inch.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/component.h"
#include "ui/controls.h"

class TCustomForm;
class TWinControl;

struct TMonitor {
  HMONITOR Handle = nullptr;
  int MonitorNum = 0;
  bool Primary = false;
  TRect BoundsRect;
  TRect WorkareaRect;
};

class TScreen : public TComponent {
  VELMORA_CLASS(TScreen, TComponent)

 public:
  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  // Forms in creation order.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }

  // A cursor other than crDefault overrides every control's until set back.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  // The cursor of a cursor value: one registered with SetCursors, else the system's (the arrow
  // for unknown values).
  HCURSOR Cursors(TCursor cursor) const;
  // Registers a cursor of the program under a value of its own; the screen destroys it.
  void SetCursors(TCursor cursor, HCURSOR handle);

  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return FPixelsPerInch; }
  // The primary monitor's work area: the screen without the task bar.
  TRect WorkAreaRect() const;
  int WorkAreaWidth() const { return WorkAreaRect().Right - WorkAreaRect().Left; }
  int WorkAreaHeight() const { return WorkAreaRect().Bottom - WorkAreaRect().Top; }
  int MonitorCount() const;
  TMonitor Monitors(int index) const;
  // The monitor nearest to p (the one holding it when any does); none without monitors.
  std::optional<TMonitor> MonitorFromPoint(TPoint p) const;

  TFont* HintFont() const { return FHintFont.get(); }
  TFont* MenuFont() const { return FMenuFont.get(); }
  // The font of message boxes.
  TFont* MessageFont() const { return FMessageFont.get(); }

  // How many forms are laying out their controls, one inside another: windows that follow a
  // form (a skinned border) wait while it does.
  int AlignLevel() const { return FAlignLevel; }
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign() { --FAlignLevel; }

  // Kept by the forms themselves.
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  // A form being freed is never made active: it has left the list, and the messages that
  // destroying its window sends would leave the screen holding it.
  void SetActiveForm(TCustomForm* form);
  void SetActiveControl(TWinControl* control);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  int FAlignLevel = 0;
  int FPixelsPerInch = 96;
  std::unique_ptr<TFont> FHintFont;
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FMessageFont;
  std::map<int, HCURSOR> FCustomCursors;
};

// The screen object, created at start-up and living until the process ends.
extern TScreen* Screen;
