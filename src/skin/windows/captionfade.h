// The fade of a caption button's look: the levels a layered overlay over the button steps through
// when the button turns hot, pressed or normal, one step per timer tick. Portable: the caller
// carries out what each step asks for (show the overlay at an alpha, rebuild or drop it, look
// whether the mouse left the button).
#pragma once

#include <cstdint>

struct TacFadeAction {
  bool DropImage = false;        // the overlay and its image go before anything is shown
  bool RebuildImage = false;     // the image is made again now (a press)
  bool Show = false;             // the overlay shows at Alpha
  std::int32_t Alpha = 0;
  bool CheckMouseLeave = false;  // the fade is held: has the mouse left the button?
  bool Remove = false;           // the fade-out ended: overlay and image go
};

class TacCaptionFade {
 public:
  // The alpha gained per level: 255 div the step count, 0 once a fade-in completed.
  std::int32_t Step() const { return MaxIterations > 0 ? 255 / MaxIterations : 0; }
  // A count below 1 counts as 1.
  void SetIterations(std::int32_t count) { MaxIterations = count < 1 ? 1 : count; }

  // The first change of a button (its state newState) on a fade made now.
  TacFadeAction Start(std::int32_t newState, bool toUp);
  // A later change: buttonState is the button's state now; the fade turns round from its level.
  TacFadeAction Renew(std::int32_t buttonState, std::int32_t iterations, bool toUp,
                      bool allowAnimation);
  // One timer tick; nothing while the timer is off.
  TacFadeAction Tick();

  std::int32_t CurrentLevel = 0;
  std::int32_t CurrentState = 0;  // -1 after a finished fade-out
  std::int32_t MaxIterations = 0;  // -1 after a completed fade-in
  bool Up = false;
  bool TimerOn = false;
};
