// The list-view and tree-view handlers. A list view takes its colours from the skin, and in
// report view its header is subclassed and painted wholly from the skin: hot and pressed
// columns, sort arrows and images. A tree view takes the skin's background.
#pragma once

#include "skin/controls/editwnd_win.h"

// The list view's view styles, as the owner control or LVM_GETVIEW gives them.
enum TacListViewStyle : std::int32_t { lvsIcon = 0, lvsSmallIcon = 1, lvsList = 2, lvsReport = 3 };

class TacListViewWnd : public TacEditWnd {
  VELMORA_CLASS(TacListViewWnd, TacEditWnd)

 public:
  ~TacListViewWnd() override;

  HWND FhWndHeader = nullptr;
  WNDPROC FhHeaderProc = nullptr;     // the stub that routes the header's messages here
  WNDPROC FhDefHeaderProc = nullptr;  // the header's procedure below the stub
  std::int32_t FPressedColumn = -1;
  std::int32_t HoverColIndex = -1;

  void AfterCreation() override;
  void SaveStdParams() override;
  void SetSkinParams() override;
  void RestoreStdParams() override;
  void acWndProc(TMessage& message) override;

  TacListViewStyle ViewStyle() const;
  // The header item shown at display position index.
  TRect GetHeaderColumnRect(std::int32_t index) const;
  // dc nullptr: the header's own.
  void PaintHeader(HDC dc);
  // One item, or the empty area right of the last one for index -2.
  void ColumnSkinPaint(const TRect& r, std::int32_t index, HDC dc);
  void HeaderWndProc(TMessage& message);

 protected:
  friend class TacMainWnd;
  TacListViewWnd() = default;

 private:
  void HookHeader(HWND header);
  // The header's own procedure back, only while our stub is it; the stub is freed then, or else
  // left to pass the header's messages on.
  void UnhookHeader();
  void ResetHeaderHover();
  void ThumbTrack(TMessage& message, bool vertical);
  LRESULT CallHeaderProc(TMessage& message);
};

class TacTreeViewWnd : public TacEditWnd {
  VELMORA_CLASS(TacTreeViewWnd, TacEditWnd)

 public:
  bool SkipBG = false;

  void SetSkinParams() override;
  void RestoreStdParams() override;
  void acWndProc(TMessage& message) override;

 protected:
  friend class TacMainWnd;
  TacTreeViewWnd() = default;
};
