// TsFrameAdapter: a component placed on a frame that makes the frame a skinned container. It
// joins the frame's window procedure chain, paints the frame's background from its section
// ("TRANSPARENT" by default, showing the parent's skinned background), keeps skinned scroll bars
// on the frame, hooks the frame's pop-up menus, answers the library's commands for the frame and
// asks the frame's form to adopt its controls. A frame has no non-client area of its own to paint.
#pragma once

#include <memory>

#include "base/component.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/win32.h"

class TCustomFrame;
class TacMainWnd;
class TsScrollWndData;

// The skin data code of a frame.
constexpr std::int32_t FrameSkinDataCode = 226;

class TsFrameAdapter : public TComponent {
  VELMORA_CLASS(TsFrameAdapter, TComponent)

 public:
  // Raises the library's "placed on the handled frame" text when owner is not a frame.
  explicit TsFrameAdapter(TComponent* owner);
  ~TsFrameAdapter() override;
  void AfterConstruction() override;

  void NewWndProc(TMessage& message);
  // The frame's background rendered into the skin data's cache; False when the parent cannot
  // give its background yet (the skin data is then marked updating).
  bool PrepareCache();
  // The frame's background put into dc (its own cache, or the parent's behind a see-through
  // section), then its graphic children.
  void PaintFrame(HDC dc);

  TsScrollWndData* SkinData() const { return FCommonData.get(); }
  TCustomFrame* Frame = nullptr;
  std::unique_ptr<TacMainWnd> ListSW;  // the frame's skinned scroll bars, nil while unskinned

  static void Published(TPublished<TsFrameAdapter>& p);

 protected:
  void Loaded() override;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool FrameDesigning() const;
  void CallPrevious(TMessage& message);
  // The first pass: messages answered whatever the skin state; True when the message ends here.
  bool HandleAlways(TMessage& message);
  void HandleSkinned(TMessage& message);
  void HandleSkinnedCommand(TMessage& message);
  void HookFramePopups(bool active);
  void AdoptFrameControls();
  void WMPaint(HDC dc);
  TColor BackgroundColor();
  void SyncScrolls();

  std::unique_ptr<TsScrollWndData> FCommonData;
  // The adapter's place in the frame's WindowProc chain.
  std::unique_ptr<TWindowProcHook> FHook;
};

// Whether data is the skin data of a frame adapter.
bool IsFrameAdapterData(const TsCommonData* data);
