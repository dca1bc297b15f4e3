// Skin data that answers the library's commands through its control's WindowProc, as the
// control handlers do: the hook comes first, so that the data's saved procedure is the hook.
// When asked, it also paints its window as they do: WM_PAINT copies the cache out around the
// children and the background is never erased.
#pragma once

#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "ui/controls.h"
#include "ui/wincontrol.h"

class TAnsweringData : public TObject {
 public:
  TAnsweringData(TControl* control, const String& section)
      : FHook(control, TWndMethod(this, &TAnsweringData::See)), Data(control, true) {
    Data.Loaded(false);
    Data.WriteSkinSection(section);
  }

  bool PaintsItsWindow = false;

 private:
  TWindowProcHook FHook;

 public:
  TsCommonData Data;

 private:
  void See(TMessage& message) {
    if (message.Msg == SM_SKINCMD && DispatchSkinCommand(message, &Data)) return;
    auto win = dynamic_cast<TWinControl*>(Data.FOwnerControl);
    if (PaintsItsWindow && win != nullptr && message.Msg == WM_ERASEBKGND) {
      message.Result = 1;
      return;
    }
    if (PaintsItsWindow && win != nullptr && message.Msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(win->Handle(), &ps);
      CopyControlCache(win, Data, TPoint{}, 0, 0, false, dc, TRect{0, 0, win->Width(), win->Height()});
      ::EndPaint(win->Handle(), &ps);
      message.Result = 0;
      return;
    }
    FHook.CallPrevious(message);
  }
};

// The control's cache filled in a state over its parent's background, as its handler paints it.
inline void PaintControlCache(TsCommonData& data, std::int32_t state) {
  data.PrepareCacheBitmap();
  TCacheInfo ci;
  data.GetParentCacheInfo(ci);
  RenderControlSkin(data, ci, state, TRect{0, 0, data.FOwnerControl->Width(), data.FOwnerControl->Height()},
                    TPoint{}, data.FCacheBmp.get(), true);
  data.BGChanged = false;
}
