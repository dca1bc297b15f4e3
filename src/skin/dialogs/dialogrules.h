// The rules of a skinned system dialog's frame that need no window: its border style and caption
// buttons decided from the window styles saved when it was taken over, the system menu's items,
// and the hit test of the caption band.
#pragma once

#include <array>
#include <cstdint>

#include "base/graphtypes.h"
#include "base/typinfo.h"

VELMORA_ENUM(TacBorderStyle, acbsDialog, acbsSingle, acbsNone, acbsSizeable, acbsToolWindow,
             acbsSizeToolWin);

// Window style bits the rules read.
constexpr std::uint32_t DlgStylePopup = 0x80000000;       // WS_POPUP
constexpr std::uint32_t DlgStyleCaption = 0x00C00000;     // WS_CAPTION
constexpr std::uint32_t DlgStyleBorder = 0x00800000;      // WS_BORDER
constexpr std::uint32_t DlgStyleDlgFrame = 0x00400000;    // WS_DLGFRAME
constexpr std::uint32_t DlgStyleSysMenu = 0x00080000;     // WS_SYSMENU
constexpr std::uint32_t DlgStyleThickFrame = 0x00040000;  // WS_THICKFRAME
constexpr std::uint32_t DlgStyleMinimizeBox = 0x00020000;
constexpr std::uint32_t DlgStyleMaximizeBox = 0x00010000;
constexpr std::uint32_t DlgStyleModalFrame = 0x80;         // DS_MODALFRAME
constexpr std::uint32_t DlgExStyleContextHelp = 0x400;     // WS_EX_CONTEXTHELP

// Hit codes of the caption buttons and of the band around them.
constexpr std::int32_t DlgHitNowhere = 0;
constexpr std::int32_t DlgHitCaption = 2;
constexpr std::int32_t DlgHitSysMenu = 3;
constexpr std::int32_t DlgHitMin = 8;
constexpr std::int32_t DlgHitMax = 9;
constexpr std::int32_t DlgHitClose = 20;
constexpr std::int32_t DlgHitHelp = 21;
constexpr std::int32_t DlgHitTransparent = -1;
// The band found nothing: the message keeps the answer it had.
constexpr std::int32_t DlgHitNoMatch = -2;

TacBorderStyle DialogBorderStyle(std::uint32_t style);

// The dialog's state as the button rules see it: the saved styles, the current state.
struct TacDialogState {
  std::uint32_t Style = 0;    // saved when taken over
  std::uint32_t ExStyle = 0;  // saved when taken over
  TacBorderStyle BorderStyle = acbsSingle;
  bool ClassNoClose = false;  // the window class has CS_NOCLOSE
  bool Iconic = false;
  bool Zoomed = false;

  bool VisibleMax() const { return (Style & DlgStyleMaximizeBox) != 0; }
  bool VisibleMin() const { return (Style & DlgStyleMinimizeBox) != 0; }
  bool VisibleClose() const { return (Style & DlgStyleSysMenu) != 0; }
  bool VisibleHelp() const { return (ExStyle & DlgExStyleContextHelp) != 0; }
  bool VisibleRestore() const;
  bool EnabledClose() const { return VisibleClose() && !ClassNoClose; }
  bool EnabledMax() const;
  bool EnabledMin() const { return VisibleMin() && !Iconic; }
  bool EnabledRestore() const { return VisibleMax() && (Iconic || Zoomed); }
  // The system menu's own rules.
  bool VisibleSize() const;
  bool EnabledSize() const { return BorderStyle != acbsSingle && !Iconic; }
  bool EnabledMove() const { return !Zoomed; }
  // Dialog, single and sizeable frames show the large glyphs.
  bool BigGlyphs() const;
};

// The system menu's six items in menu order: restore, move, size, minimize, maximize, close.
struct TacSysMenuItemState {
  bool Visible = false;
  bool Enabled = false;
};
std::array<TacSysMenuItemState, 6> DialogSysMenuItems(const TacDialogState& s);

// The caption band's geometry in window coordinates. The spans are the buttons' rectangles
// (right edge inclusive); a button that is not shown is not read.
struct TacCaptionBand {
  std::int32_t CaptionHeight = 0;  // CH
  std::int32_t PlainBorder = 0;    // PB
  std::int32_t BorderWidth = 0;    // BW
  std::int32_t SmallIconWidth = 16;
  std::int32_t CloseHeight = 21;
  TSize WindowSize;
  TRect Close, Max, Min, Help;
};

// The hit code of a point of the caption band, DlgHitTransparent at a zoomed dialog's outer
// edge, DlgHitNoMatch elsewhere.
std::int32_t DialogCaptionHit(const TacDialogState& s, const TacCaptionBand& band, TPoint p);
