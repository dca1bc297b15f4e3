// The combo box handlers: TacComboBoxWnd paints the frame, the drop-down button and the text
// (or the owner-drawn selected item); TacComboListWnd skins the list it drops down, with its own
// one-pixel frame and skinned bars.
#pragma once

#include <memory>
#include <vector>

#include "skin/controls/combogeometry.h"
#include "skin/controls/editwnd_win.h"
#include "ui/gdi_handles.h"
#include "ui/stdctrls.h"

class TacComboListWnd : public TacEditWnd {
  VELMORA_CLASS(TacComboListWnd, TacEditWnd)

 public:
  // The list window of a combo box; simplyBox: it stays shown inside a simple combo.
  static std::unique_ptr<TacMainWnd> CreateEx(HWND handle, bool simplyBox, bool repaint,
                                              const String& skinSection, TsSkinManager* manager);

  bool Showed = false;  // dropped down
  bool DBScroll = false;
  bool SimplyBox = false;

  void AfterCreation() override;
  void SetSkinParams() override;
  void acWndProc(TMessage& message) override;

 protected:
  friend class TacMainWnd;
  TacComboListWnd() = default;

 private:
  // The cache: a rectangle of the list colour in the frame colour.
  void PrepareListCache();
  // The strip of a simple combo box below its list, which neither window paints, from the
  // background of the combo's parent.
  void PaintBandBelowList();
};

class TacComboBoxWnd : public TacEditWnd {
  VELMORA_CLASS(TacComboBoxWnd, TacEditWnd)

 public:
  ~TacComboBoxWnd() override;

  HWND FListHandle = nullptr;
  bool LBoxOpening = false;
  std::unique_ptr<TacMainWnd> ListSW;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;

  // The drop-down button in window coordinates.
  virtual TRect ButtonRect() const;
  // The ComboBtn glyph's height, 16 without one.
  std::int32_t ButtonHeight() const;
  // The brush the list's colour message answers; one per colour, kept until the colour changes.
  HBRUSH ListBrush(TColor color);
  void PaintButton(HDC dc);
  void RepaintButton();
  // The text of the closed box (the selected item or the window text) into the cache.
  void PaintText();
  void DrawItem(int index, const TRect& rect, HDC dc, TOwnerDrawState state);
  // The cache of a simple combo box: its edit field's height only, the list below being a
  // window of its own.
  void PrepareSimple();

 protected:
  friend class TacMainWnd;
  TacComboBoxWnd() = default;
  TacComboBoxGeometry Geometry() const;

 private:
  void Invalidate();
  void CloseListHandler();
  void HandleListColor(TMessage& message);
  void HandlePaint(TMessage& message);
  void HandlePrint(TMessage& message);
  void HandleFocusGained(TMessage& message);
  void HandleFocusLost(TMessage& message);
  void HandleMouseEnter(TMessage& message);
  void HandleMouseLeave(TMessage& message);
  // Whether the focus changes the look: the section can look hot and the owner takes the focus
  // by the tab key.
  bool FocusChangesLook() const;
  // The selection of an unfocused drop-down combo's edit field removed.
  void ClearUnfocusedSelection();
  bool Simple() const;
  bool EasyComboBox() const { return dynamic_cast<TCustomComboBox*>(OwnerControl()) != nullptr; }

  TBrushHandle FListBrush;
  TColor FListBrushColor = clNone;
};

// Combo controls whose list is a list-box child control of their own ("wwEdit" kind) and whose
// button may be absent. Each list box the control makes gets its own skin data and edit
// handler, all freed with this handler.
class TacWWComboBoxWnd : public TacComboBoxWnd {
  VELMORA_CLASS(TacWWComboBoxWnd, TacComboBoxWnd)

 public:
  ~TacWWComboBoxWnd() override;

  bool FShowButton = true;

  void AfterCreation() override;
  void acWndProc(TMessage& message) override;
  TRect ButtonRect() const override;
  // False for a combo box whose style has no drop-down button.
  static bool HasButton(const TControl* control);

 protected:
  friend class TacMainWnd;
  TacWWComboBoxWnd() = default;

 private:
  void AdoptListBoxes();

  struct TChildList {
    TCustomListBox* ListBox;
    std::unique_ptr<TsCommonData> SkinData;
    std::unique_ptr<TacMainWnd> Handler;
  };
  std::vector<TChildList> FLists;
};

// The text of the selected item, whatever its length; empty when the box answers CB_ERR.
String ComboItemText(HWND combo, int index);
