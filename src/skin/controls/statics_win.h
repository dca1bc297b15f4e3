// Handlers of static controls, painted over their parent's skinned background: text statics,
// icon and bitmap statics, statics with a static edge, link controls, and the class library's
// windowed static texts.
#pragma once

#include "skin/controls/mainwnd_win.h"

class TWinControl;

class TacStaticWnd : public TacMainWnd {
  VELMORA_CLASS(TacStaticWnd, TacMainWnd)

 public:
  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // Paints into the message's DC (WParam), or the window's DC when it carries none.
  virtual void AC_WMPaint(TMessage& message);
  // The content over the background in the cache; True when the cache is to be shown.
  virtual bool PaintText();

 protected:
  // Steps shared with the edge static: rectangles, background and section into the cache.
  void PrepareStaticCache();
};

class TacIconWnd : public TacStaticWnd {
  VELMORA_CLASS(TacIconWnd, TacStaticWnd)

 public:
  bool IsBmp = false;

  void AfterCreation() override;
  bool PaintText() override;
};

class TacEdgeWnd : public TacStaticWnd {
  VELMORA_CLASS(TacEdgeWnd, TacStaticWnd)

 public:
  void acWndProc(TMessage& message) override;
  // The control paints its picture itself; only the 2-pixel edge comes from the skin.
  void AC_WMPaint(TMessage& message) override;
};

class TacLinkWnd : public TacStaticWnd {
  VELMORA_CLASS(TacLinkWnd, TacStaticWnd)

 public:
  void acWndProc(TMessage& message) override;
  bool PaintText() override;
};

class TacStaticTextWnd : public TacMainWnd {
  VELMORA_CLASS(TacStaticTextWnd, TacMainWnd)

 public:
  TWinControl* Control = nullptr;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  // False while the parent cannot give its background yet (the skin data then waits).
  bool PrepareCache();
  void AC_WMNCPaint(HDC dc);
  void AC_WMPaint(HDC dc);
  void WriteText(TRect r, TCanvas& canvas);

 private:
  bool FHalfVisible = false;
};
