// Skin data that answers the library's commands through its control's WindowProc, as the
// control handlers do: the hook comes first, so that the data's saved procedure is the hook.
// When asked, it also paints its window as they do: WM_PAINT copies the cache out around the
// children and the background is never erased; and it paints its cache when told to prepare it.
#pragma once

#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "ui/controls.h"
#include "ui/wincontrol.h"

// The control's cache filled in a state over its parent's background at its place, as its handler
// paints it.
inline void PaintControlCache(TsCommonData& data, std::int32_t state) {
  data.PrepareCacheBitmap();
  TCacheInfo ci;
  data.GetParentCacheInfo(ci);
  const TControl& owner = *data.FOwnerControl;
  RenderControlSkin(data, ci, state, TRect{0, 0, owner.Width(), owner.Height()}, TPoint{owner.Left(), owner.Top()},
                    data.FCacheBmp.get(), true);
  data.BGChanged = false;
}

class TAnsweringData : public TObject {
 public:
  TAnsweringData(TControl* control, const String& section)
      : FHook(control, TWndMethod(this, &TAnsweringData::See)), Data(control, true) {
    Data.Loaded(false);
    Data.WriteSkinSection(section);
  }

  bool PaintsItsWindow = false;
  bool PaintsItsCache = false;  // asked to prepare its cache, it paints it in state 0

 private:
  TWindowProcHook FHook;

 public:
  TsCommonData Data;

 private:
  void See(TMessage& message) {
    if (PaintsItsCache && message.Msg == SM_SKINCMD && HIWORD(message.WParam) == SKINCMD_PREPARECACHE) {
      PaintControlCache(Data, 0);
      return;
    }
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
