// TacMDIWnd: the handler of a skinned MDI form's client window. The client area is part of the
// form provider's whole-window image, so the handler renders nothing of its own: it copies its
// background and its 2-pixel edge out of that image, paints the skinned scroll bars, scrolls the
// client itself when a thumb drag ends, and keeps the provider's frame, menu line and system menu
// in step when children are made, tiled or cascaded and when the window menu changes.
#pragma once

#include "skin/controls/editwnd_win.h"

class TCustomForm;
class TsSkinProvider;

class TacMDIWnd : public TacBaseWnd {
  VELMORA_CLASS(TacMDIWnd, TacBaseWnd)

 public:
  // Set by whoever makes the handler; none of the three is owned.
  TCustomForm* FForm = nullptr;  // the MDI form
  TsSkinProvider* SkinProvider = nullptr;  // its provider
  TsCommonData* MDISkinData = nullptr;  // the provider's skin data: its cache is the form's image

  void acWndProc(TMessage& message) override;
  // Runs on an erase under a maximized child. It would repaint the form's graphic controls of a
  // kind this library does not have, so it has nothing to do.
  void UpdateGraphControls() {}

 protected:
  friend class TacMainWnd;
  TacMDIWnd() = default;

 private:
  bool Skinned() const;
  // The active child is maximized: it covers the client, which then paints nothing.
  bool MaxChild() const;
  // TacBaseWnd's handling followed by the scroll-bar and menu refreshes.
  void Tail(TMessage& message);
  bool HandleSkinCommand(TMessage& message);
  // The client window's place in the provider's image.
  TRect ClientRectInImage() const;
  void CopyClient(HDC dc, bool wholeWindow);
  void CopyEdge(HDC dc);
  void ScrollToThumb(TMessage& message);
  // After tiling, cascading or a new window menu the form's frame is drawn again.
  void ArrangementChanged(bool menuChanged);
};
