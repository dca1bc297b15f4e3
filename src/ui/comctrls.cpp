// The date and time picker over SysDateTimePick32, the progress bar over msctls_progress32 and the
// up-down over msctls_updown32.
#include "ui/comctrls.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/strutils.h"

namespace {

// Splits the value into calendar fields for DTM_SETSYSTEMTIME, narrowing each field to a WORD.
SYSTEMTIME ToSystemTime(TDateTime value) {
  int year, month, day, hour, minute, second, msec;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  st.wMilliseconds = static_cast<WORD>(msec);
  return st;
}

// Trunc rounds toward zero, and fabs keeps the time positive: -1.25 gives day -1 with a time of
// 0.25.
TDateTime DatePart(TDateTime value) { return std::trunc(value); }
TDateTime TimeOfDay(TDateTime value) { return std::fabs(value - std::trunc(value)); }

// Day counts before 30 Dec 1899 are negative with a positive time of day.
TDateTime Combine(TDateTime date, TDateTime time) {
  // Worked example: Combine(-1, 0.25) gives -1.25, so splitting a value and joining its parts
  // gives it back.
  return date >= 0 ? date + time : date - time;
}

}  // namespace

// The brush colour is set to match FColor, so the background painted behind the control is the
// window colour.
TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), FDateTime(Now()) {
  FWidth = 186;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

// Kind and DateFormat take effect only when the window is created, which is why their setters call
// RecreateWnd.
void TDateTimePicker::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, DATETIMEPICK_CLASSW);
  if (FKind == dtkTime)
    params.Style |= DTS_TIMEFORMAT | DTS_UPDOWN;
  else
    params.Style |= FDateFormat == dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT;
}

// The value is not part of the creation styles, so it is sent once the window exists.
void TDateTimePicker::CreateWindowExtras() { WriteToWindow(); }

void TDateTimePicker::WriteToWindow() {
  // Before the window exists, the value is only stored; CreateWindowExtras sends it later.
  if (!HandleAllocated()) return;
  SYSTEMTIME st = ToSystemTime(FDateTime);
  ::SendMessageW(FHandle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

void TDateTimePicker::SetDateTime(TDateTime value) {
  if (FDateTime == value) return;
  FDateTime = value;
  WriteToWindow();
}

void TDateTimePicker::SetDate(TDateTime value) {
  // Only the date changes: with a current value of 45000.75, SetDate(45100.3) gives 45100.75.
  SetDateTime(Combine(DatePart(value), TimeOfDay(FDateTime)));
}

void TDateTimePicker::SetTime(TDateTime value) {
  SetDateTime(Combine(DatePart(FDateTime), TimeOfDay(value)));
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
  if (FKind == value) return;
  FKind = value;
  RecreateWnd();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat value) {
  if (FDateFormat == value) return;
  FDateFormat = value;
  RecreateWnd();
}

void TDateTimePicker::CNNotify(TMessage& message) {
  auto* header = reinterpret_cast<NMHDR*>(message.LParam);
  // Other notifications are ignored, and so is a change whose flag is not GDT_VALID.
  if (header->code != DTN_DATETIMECHANGE) return;
  auto* change = reinterpret_cast<NMDATETIMECHANGE*>(message.LParam);
  if (change->dwFlags != GDT_VALID) return;
  const SYSTEMTIME& st = change->st;
  TDateTime chosen = Combine(EncodeDate(st.wYear, st.wMonth, st.wDay),
                             EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
  // The box edits one part; the other part is the picker's own.
  TDateTime value = FKind == dtkDate ? Combine(DatePart(chosen), TimeOfDay(FDateTime))
                                     : Combine(DatePart(FDateTime), TimeOfDay(chosen));
  // An edit that leaves the value as it was does not fire OnChange.
  if (value == FDateTime) return;
  FDateTime = value;
  OnChange(this);
}

void TDateTimePicker::Published(TPublished<TDateTimePicker>& p) {
  // Date and Time are the two halves of FDateTime, each saved separately.
  p.Property(u"Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate).Type(DateTimeTypeInfo());
  p.Property(u"Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime).Type(DateTimeTypeInfo());
  p.Property(u"Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
  p.Property(u"DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat)
      .Default(dfShort);
  p.Property(u"OnChange", &TDateTimePicker::OnChange);
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  FWidth = 150;
  FHeight = 16;
}

void TProgressBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, PROGRESS_CLASSW);
  if (FOrientation == pbVertical) params.Style |= PBS_VERTICAL;
  // Orientation and smoothness are creation styles; their setters recreate the window.
  if (FSmooth) params.Style |= PBS_SMOOTH;
}

// The range is sent before the position, since the control holds its position to its current
// range.
void TProgressBar::CreateWindowExtras() {
  ::SendMessageW(FHandle, PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  ::SendMessageW(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetMin(int value) {
  FMin = value;
  // A new minimum above the position raises the position to it, and the range and position are
  // then sent again.
  FPosition = std::max(FPosition, FMin);
  if (HandleAllocated()) CreateWindowExtras();
}

void TProgressBar::SetMax(int value) {
  FMax = value;
  FPosition = std::min(FPosition, FMax);
  if (HandleAllocated()) CreateWindowExtras();
}

void TProgressBar::SetPosition(int value) {
  // The upper bound is never below FMin, as std::clamp requires: with Min 50, Max 20 and a value
  // of 80, the position becomes 50.
  FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
  if (HandleAllocated()) ::SendMessageW(FHandle, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetOrientation(TProgressBarOrientation value) {
  if (FOrientation == value) return;
  FOrientation = value;
  RecreateWnd();
}

void TProgressBar::SetSmooth(bool value) {
  if (FSmooth == value) return;
  FSmooth = value;
  RecreateWnd();
}

void TProgressBar::Published(TPublished<TProgressBar>& p) {
  p.Property(u"Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
  p.Property(u"Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
  p.Property(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
  p.Property(u"Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
  p.Property(u"Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation)
      .Default(pbHorizontal);
  p.Property(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
}

// ---------------------------------------------------------------------------------------------
// TUpDown

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  FWidth = 17;
  FHeight = 21;
}

void TUpDown::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, UPDOWN_CLASSW);
  // The number is written without group separators, so that a digits-only edit reads it back.
  params.Style |= UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
}

// The range comes first and the position last, so the associate's text shows the position within
// the new range.
void TUpDown::CreateWindowExtras() {
  ::SendMessageW(FHandle, UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  if (FAssociate != nullptr)
    ::SendMessageW(FHandle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
  ::SendMessageW(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Clears the associate before a freed control is left referenced.
  if (operation == opRemove && component == FAssociate) SetAssociate(nullptr);
}

void TUpDown::SetAssociate(TWinControl* value) {
  // The free notification moves from the old associate to the new one, so Notification hears only
  // of the current one.
  if (FAssociate != nullptr) FAssociate->RemoveFreeNotification(this);
  FAssociate = value;
  if (FAssociate != nullptr) FAssociate->FreeNotification(this);
  if (!HandleAllocated()) return;
  ::SendMessageW(FHandle, UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(FAssociate ? FAssociate->Handle() : nullptr), 0);
  // The new associate's text is set to the position at once.
  if (FAssociate != nullptr) ::SendMessageW(FHandle, UDM_SETPOS32, 0, FPosition);
}

void TUpDown::SetMin(int value) {
  FMin = value;
  FPosition = std::max(FPosition, FMin);
  if (HandleAllocated()) CreateWindowExtras();
}

void TUpDown::SetMax(int value) {
  FMax = value;
  FPosition = std::min(FPosition, FMax);
  if (HandleAllocated()) CreateWindowExtras();
}

int TUpDown::Position() const {
  // What the associate says now; the control itself refuses a number beyond the range, which a
  // person can type, and holding it to the range is what is meant.
  int value = 0;
  // Worked example: with Min 0, Max 100 and the associate showing " 250 ", the result is 100. Text
  // that is not a number gives FPosition.
  if (HandleAllocated() && FAssociate != nullptr && TryStrToInt(Trim(FAssociate->Text()), value))
    return std::clamp(value, FMin, std::max(FMin, FMax));
  return FPosition;
}

void TUpDown::SetPosition(int value) {
  FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
  // The same clamping as Position applies before the value reaches the control.
  if (HandleAllocated()) ::SendMessageW(FHandle, UDM_SETPOS32, 0, FPosition);
}

// Scrolling stores the number read from the associate. Without an associate, or with unreadable
// text, FPosition stays as it was.
void TUpDown::CNScroll(TMessage&) { FPosition = Position(); }

void TUpDown::Published(TPublished<TUpDown>& p) {
  p.Property(u"Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
  p.Property(u"Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
  p.Property(u"Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
  p.Property(u"Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
}
