// Common controls over their system windows: TDateTimePicker, TProgressBar and TUpDown.
#pragma once

#include "base/datetime.h"
#include "ui/wincontrol.h"

VELMORA_ENUM(TDateTimeKind, dtkDate, dtkTime);
VELMORA_ENUM(TDTDateFormat, dfShort, dfLong);
VELMORA_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical);

// A date or time box with a drop-down calendar. It holds one date and time: changing the date,
// by code or in the calendar, keeps the time of day, and Date reads the whole value.
class TDateTimePicker : public TWinControl {
  VELMORA_CLASS(TDateTimePicker, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_NOTIFY, CNNotify))

 public:
  explicit TDateTimePicker(TComponent* owner);

  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime value);
  TDateTime Date() const { return FDateTime; }
  void SetDate(TDateTime value);
  TDateTime Time() const { return FDateTime; }
  void SetTime(TDateTime value);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind value);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat value);

  TNotifyEvent OnChange;

  static void Published(TPublished<TDateTimePicker>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  void WriteToWindow();
  void CNNotify(TMessage& message);

  TDateTime FDateTime;
  TDateTimeKind FKind = dtkDate;
  TDTDateFormat FDateFormat = dfShort;
};

class TProgressBar : public TWinControl {
  VELMORA_CLASS(TProgressBar, TWinControl)

 public:
  explicit TProgressBar(TComponent* owner);

  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  // Kept within Min..Max.
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Step() const { return FStep; }
  void SetStep(int value) { FStep = value; }
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation value);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value);

  static void Published(TPublished<TProgressBar>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;

 private:
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  bool FSmooth = false;
};

// A pair of arrow buttons that step Position within Min..Max and show it as the text of the
// associated control (an edit beside which it places itself).
class TUpDown : public TWinControl {
  VELMORA_CLASS(TUpDown, TWinControl)
  VELMORA_MESSAGES(VELMORA_ON(CN_VSCROLL, CNScroll))

 public:
  explicit TUpDown(TComponent* owner);

  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* value);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  // With a window, what the associated control's text says now, held within Min..Max.
  int Position() const;
  // Held within Min..Max, and written into the associated control's text.
  void SetPosition(int value);

  static void Published(TPublished<TUpDown>& p);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void CNScroll(TMessage& message);

  TWinControl* FAssociate = nullptr;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
};
