// TScreen over the system's metrics, cursors, monitors and non-client fonts.
#include "ui/screen.h"

#include <algorithm>

#include "ui/forms.h"

// Created during static initialisation, before main runs.
TScreen* Screen = new TScreen(nullptr);

namespace {

// Bold for FW_BOLD and heavier weights; other weights give no style. lfHeight is passed on with
// its sign.
void AssignLogFont(TFont& font, const LOGFONTW& logFont) {
  font.SetName(FromWide(logFont.lfFaceName));
  font.SetHeight(logFont.lfHeight);
  TFontStyles style;
  if (logFont.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (logFont.lfItalic) style.Include(fsItalic);
  font.SetStyle(style);
  font.SetCharset(logFont.lfCharSet);
}

// Collects each monitor handle through the captureless callback, whose TRUE keeps the enumeration
// going. The order is the system's, and the index-based members below rely on it.
std::vector<HMONITOR> EnumMonitors() {
  std::vector<HMONITOR> monitors;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

}  // namespace

TScreen::TScreen(TComponent* owner)
    : TComponent(owner), FHintFont(std::make_unique<TFont>()), FMenuFont(std::make_unique<TFont>()),
      FMessageFont(std::make_unique<TFont>()) {
  // Reads the screen's vertical pixels per inch once; later changes are not seen.
  HDC dc = ::GetDC(nullptr);
  FPixelsPerInch = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(nullptr, dc);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // If the query fails, the three fonts keep their TFont defaults.
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    AssignLogFont(*FHintFont, metrics.lfStatusFont);
    AssignLogFont(*FMenuFont, metrics.lfMenuFont);
    AssignLogFont(*FMessageFont, metrics.lfMessageFont);
  }
}

TScreen::~TScreen() {
  // Only cursors given to SetCursors are destroyed. System cursors from LoadCursorW are left
  // alone.
  for (auto& [value, handle] : FCustomCursors) ::DestroyCursor(handle);
}

void TScreen::SetCursors(TCursor cursor, HCURSOR handle) {
  HCURSOR& slot = FCustomCursors[static_cast<int>(cursor)];
  // Registering the same handle again keeps it, and a different one destroys the old. Passing
  // nullptr destroys the old one and leaves a null entry, so Cursors then returns nullptr for that
  // value.
  if (slot != nullptr && slot != handle) ::DestroyCursor(slot);
  slot = handle;
}

void TScreen::AddForm(TCustomForm* form) { FForms.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  std::erase(FForms, form);
  if (FActiveForm == form) FActiveForm = nullptr;
  // form must be non-null when a control is active, since it is asked whether it holds that
  // control.
  if (FActiveControl != nullptr && form->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form) {
  if (form != nullptr && form->ComponentState().Contains(csDestroying)) return;
  FActiveForm = form;
}

void TScreen::SetActiveControl(TWinControl* control) {
  if (FActiveControl == control) return;
  // The free notification lets Notification clear the pointer when the control is destroyed. The
  // old control's notification is removed so it no longer reports to the screen.
  if (FActiveControl != nullptr) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = control;
  if (control != nullptr) control->FreeNotification(this);
}

void TScreen::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FActiveControl) FActiveControl = nullptr;
}

void TScreen::SetCursor(TCursor value) {
  if (FCursor == value) return;
  FCursor = value;
  if (value != crDefault) {
    ::SetCursor(Cursors(value));
  } else {
    POINT p;
    ::GetCursorPos(&p);
    ::SetCursorPos(p.x, p.y);  // lets the window under the mouse choose its cursor again
  }
}

HCURSOR TScreen::Cursors(TCursor cursor) const {
  // Registered cursors are found first, so they can replace a built-in value too.
  auto custom = FCustomCursors.find(static_cast<int>(cursor));
  if (custom != FCustomCursors.end()) return custom->second;
  const wchar_t* id = IDC_ARROW;
  switch (cursor) {
    case crNone:
      // crNone yields no cursor, which hides the cursor when passed to SetCursor.
      return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
  }
  return ::LoadCursorW(nullptr, id);
}

int TScreen::Width() const { return ::GetSystemMetrics(SM_CXSCREEN); }

int TScreen::Height() const { return ::GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::WorkAreaRect() const {
  // r starts as the whole screen, so it holds a rectangle even if the call does not fill it.
  RECT r{0, 0, Width(), Height()};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return ToRect(r);
}

int TScreen::MonitorCount() const { return static_cast<int>(EnumMonitors().size()); }

TMonitor TScreen::Monitors(int index) const {
  // Monitors are enumerated afresh on each call, so indexes follow the monitors attached now;
  // MonitorNum is just that index.
  std::vector<HMONITOR> monitors = EnumMonitors();
  if (index < 0 || index >= static_cast<int>(monitors.size()))
    throw EListError(u"List index out of bounds (" + AsciiToString(std::to_string(index)) + u")");
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(monitors[static_cast<size_t>(index)], &info);
  TMonitor monitor;
  monitor.Handle = monitors[static_cast<size_t>(index)];
  monitor.MonitorNum = index;
  monitor.Primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  monitor.BoundsRect = ToRect(info.rcMonitor);
  monitor.WorkareaRect = ToRect(info.rcWork);
  return monitor;
}

std::optional<TMonitor> TScreen::MonitorFromPoint(TPoint p) const {
  const HMONITOR nearest = ::MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
  const std::vector<HMONITOR> monitors = EnumMonitors();
  // nearest is matched against a fresh enumeration to find its index. If it is not in the list, no
  // monitor is returned.
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i] == nearest) return Monitors(static_cast<int>(i));
  return std::nullopt;
}
