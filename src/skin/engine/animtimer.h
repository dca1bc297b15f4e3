// TacThreadedTimer: the step timer of every animation of the skinning library. Despite its name
// it makes no thread: it wraps one timer of the class library and runs each 12 ms step on the
// main thread's message loop. It also carries the state of one animation: the before, after
// and output pictures, the glow and value levels with their steps, and the step procedure.
#pragma once

#include <cstdint>
#include <memory>

#include "base/component.h"
#include "base/graphtypes.h"
#include "base/typinfo.h"

class TBitmap;
class TTimer;

VELMORA_ENUM(TThreadPriority, tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest,
             tpTimeCritical);

// One step of an animation; False ends it.
using TacAnimProc = bool (*)(TObject* data, std::int32_t iteration);

class TacThreadedTimer : public TComponent {
  VELMORA_CLASS(TacThreadedTimer, TComponent)

 public:
  explicit TacThreadedTimer(TComponent* owner);
  // Made disabled for `owner`; with changeEvent each tick runs TimeHandler.
  TacThreadedTimer(TComponent* owner, bool changeEvent);
  ~TacThreadedTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& value);
  TThreadPriority ThreadPriority() const { return FThreadPriority; }
  void SetThreadPriority(TThreadPriority value) { FThreadPriority = value; }

  // Prepares and starts an animation of `data` towards state `state` (0 back to normal, 1 in,
  // 2 second state).
  void InitData(TObject* data, std::int32_t iteration, bool fast, std::int32_t state,
                TacAnimProc animProc);
  virtual void TimeHandler();
  // R of src into dst at (0, 0); dst is made, or resized, to R's size first.
  static void CopyFrom(std::unique_ptr<TBitmap>& dst, TBitmap& src, const TRect& r);
  // Frees the inner timer and makes a new one.
  void Reset();
  // One tick of the inner timer; the message loop calls it every Interval.
  void Tick(TObject* sender);

  bool InHandler = false;
  bool Executing = false;
  TObject* FOwner = nullptr;
  double Glow = 0;
  double Value = 0;
  double GlowStep = 0;
  double ValueStep = 0;
  std::int32_t State = -1;
  std::int32_t Iteration = 0;
  std::int32_t IntState = -1;
  std::int32_t OldState = -1;
  std::int32_t Iterations = 6;
  std::int32_t ThreadType = 0;  // 0 state fade, 1 glow fade
  std::unique_ptr<TBitmap> BmpTo;
  std::unique_ptr<TBitmap> BmpOut;
  std::unique_ptr<TBitmap> BmpFrom;
  TRect AnimRect;
  TObject* AnimData = nullptr;
  bool Destroyed = false;
  TComponent* AnimControl = nullptr;
  TacAnimProc AnimProc = nullptr;

  // Clears the back link of the animated object to its timer; the per-control skin state sets
  // it, so that no one keeps using a freed timer.
  static inline void (*ClearAnimDataLink)(TObject* data, TacThreadedTimer* timer) = nullptr;

  static void Published(TPublished<TacThreadedTimer>& p);

 private:
  void UpdateTimer();
  void RunTimeHandler(TObject* sender);

  bool FEnabled = false;
  std::uint32_t FInterval = 1000;
  TNotifyEvent FOnTimer;
  TTimer* FTimerThread = nullptr;  // owned through the component tree
  TThreadPriority FThreadPriority = tpNormal;
};

// While the application ends no animation starts.
bool ApplicationTerminating();

// Steps still to run of an existing timer, or 0 after making one (Glow 255 unless keepGlow).
std::int32_t PrepareAnimTimer(TacThreadedTimer*& timer, TComponent* owner, bool keepGlow);
// Ends the running animation: disabled, State -1, its pictures freed.
void StopAnimation(TacThreadedTimer* timer);
// Runs the last step at once: Glow 0 or 255 by the state, then the output picture is freed.
void FinishAnimation(TacThreadedTimer* timer);
