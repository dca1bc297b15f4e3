// Scroll-bar settings of scrolling windows.
#include "skin/engine/scrolldata.h"

#include "skin/engine/windowroutines.h"
#include "ui/controls.h"
#include "ui/wincontrol.h"

void TacScrollData::SetSize(int index, std::int32_t value) {
  // Index 0 selects the bar width, and any other index selects the button size.
  std::int32_t& field = index == 0 ? FScrollWidth : FButtonsSize;
  if (field == value) return;
  field = value;
  // The new value is always stored, but only a windowed owner that has a handle and is not loading
  // hears of it.
  auto win = FOwner != nullptr ? dynamic_cast<TWinControl*>(FOwner->FOwnerControl) : nullptr;
  if (win == nullptr || win->ComponentState().Contains(csLoading) || !win->HandleAllocated()) return;
  if (index == 0)
    // No size, move or z-order change; frame changed, no copy bits, no changing notification.
    ::SetWindowPos(win->Handle(), nullptr, 0, 0, 0, 0, 0x727);
  else
    DeliverWindowMessage(win->Handle(), WM_NCPAINT, 0, 0);
}

void TacScrollData::Published(TPublished<TacScrollData>& p) {
  // Both setters go through SetSize, so a value read from a stream is stored before the loading
  // check skips the window update.
  p.Property(u"ScrollWidth", &TacScrollData::ScrollWidth, [](TacScrollData& d, std::int32_t v) { d.SetSize(0, v); })
      .Default(-1);
  p.Property(u"ButtonsSize", &TacScrollData::ButtonsSize, [](TacScrollData& d, std::int32_t v) { d.SetSize(1, v); })
      .Default(-1);
}

// Both bars' settings have this data as their owner, which is how SetSize reaches the owner's
// window.
TsScrollWndData::TsScrollWndData(TObject* owner, bool createCacheBmp)
    : TsCommonData(owner, createCacheBmp),
      FVertScrollData(std::make_unique<TacScrollData>(this)),
      FHorzScrollData(std::make_unique<TacScrollData>(this)) {}

TsScrollWndData::~TsScrollWndData() = default;
