// The geometry of a skinned form's frame: border widths, caption and header heights, menu rows,
// where the client area lies in the window image, caption buttons, the caption icon and the size
// grip. Pure functions of one record of inputs (window style and sizes, system metrics, skin
// values, the provider's settings), so every rule is checked without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/graphtypes.h"
#include "skin/engine/skindata.h"

// The form's border styles, in the class library's order.
enum class TacFrameStyle : std::uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

// Window style bits the rules read.
constexpr std::uint32_t FrameStyleThick = 0x40000;      // WS_THICKFRAME
constexpr std::uint32_t FrameStyleBorder = 0x800000;    // WS_BORDER
constexpr std::uint32_t FrameStyleDlgFrame = 0x400000;  // WS_DLGFRAME
constexpr std::uint32_t FrameStyleChild = 0x40000000;   // WS_CHILD

// An image element's size; Valid False when the skin lacks the element.
struct TacFrameElement {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Valid = false;
};

struct TacFrameInputs {
  // The form window.
  std::uint32_t Style = 0;
  bool Iconic = false;
  bool Zoomed = false;
  TSize WindowSize;  // GetWindowRect
  TSize ClientSize;  // GetClientRect
  // The form.
  TacFrameStyle BorderStyle = TacFrameStyle::Sizeable;
  bool SystemMenuIcon = true;  // biSystemMenu
  bool HelpIcon = false;       // biHelp
  bool Maximized = false;      // WindowState
  bool Minimized = false;
  bool IsMainForm = false;
  bool MDIChild = false;
  bool MDIForm = false;
  std::int32_t FormBorderWidth = 0;
  std::int32_t FormTop = 0;
  // The main menu: AutoMerge, item count, whether a top item is visible (or, for an MDI
  // parent, one of its active child's menu), and the bottom of item 0 on the screen when
  // GetMenuItemRect answers.
  bool HasMenu = false;
  bool MenuAutoMerge = false;
  std::int32_t MenuItemCount = 0;
  bool MenuHasVisibleItem = false;
  std::optional<std::int32_t> MenuItem0Bottom;
  // System metrics.
  std::int32_t CxFrame = 4;
  std::int32_t CxDlgFrame = 3;
  std::int32_t CyCaption = 19;
  std::int32_t CySmCaption = 16;
  std::int32_t CyMenu = 19;
  std::int32_t CyHScroll = 16;
  std::int32_t VersionLevel = 6;
  // The extended-border window; the window's answers to SKINCMD_GETBORDERWIDTH for SM_CXFRAME
  // and SM_CXDLGFRAME, and the border window's caption height with and without the skin.
  bool HasBorderForm = false;
  bool BorderFormHasManager = false;
  std::int32_t FrameAnswer = 0;
  std::int32_t DlgFrameAnswer = 0;
  std::int32_t BorderFormCaptionSkin = 0;
  std::int32_t BorderFormCaptionPlain = 0;
  TRect FormShadowSize;
  // The skin.
  std::int32_t ExBorderWidth = 0;
  std::int32_t ExTitleHeight = 0;
  std::int32_t ExMaxHeight = 0;
  std::int32_t ExDrawMode = 0;
  std::int32_t BISpacing = 0;
  std::int32_t BIRightMargin = 0;
  std::int32_t BITopMargin = 0;
  std::int32_t BILeftMargin = 0;
  std::int32_t BIVAlign = 0;
  std::int32_t ExCenterOffs = 0;
  std::array<TacFrameElement, TitleGlyphCount> TitleGlyphs{};
  TacFrameElement UserButtonElement;  // Width: the element's R width
  std::int32_t UserButtonImageCount = 1;
  // The provider.
  bool SysExHeight = false;
  bool Skinned = false;
  bool SystemMenuMade = false;  // the skinned system menu exists
  bool VisibleMax = false;      // its rules
  bool VisibleMin = false;
  bool BigButtons = true;
  TacTitleGlyph CloseGlyph = tgClose;
  TacTitleGlyph MaxGlyph = tgMax;
  TacTitleGlyph MinGlyph = tgMin;
  TacTitleGlyph HelpGlyph = tgHelp;
  std::vector<std::int32_t> UserButtonGlyphWidths;  // one per user title button; 0: no glyph
  bool ShowAppIcon = true;
  bool TitleIconVisible = true;
  std::int32_t TitleIconWidth = 0;
  std::int32_t TitleIconHeight = 0;
  std::int32_t TitleIconGlyphWidth = 0;  // 0: the glyph is empty
  bool WindowHasSystemMenu = true;       // GetSystemMenu answers a menu
  // The form's own skinned scroll bars.
  bool HorzBarShown = false;
  bool VertBarShown = false;
  std::int32_t HorzBarThickness = 0;
  std::int32_t VertBarThickness = 0;
};

// Frame widths. checkSkin lets the skin's extended border width replace the system's.
std::int32_t WindowBorderWidth(const TacFrameInputs& in, bool withBorderForm, bool checkSkin);
std::int32_t PlainBorderWidth(const TacFrameInputs& in, bool checkSkin);
std::int32_t ExtBorderWidth(const TacFrameInputs& in);
std::int32_t ExtraBorderWidth(const TacFrameInputs& in);
std::int32_t FrameBorderWidth(const TacFrameInputs& in, bool checkSkin);
std::int32_t FrameBorderHeight(const TacFrameInputs& in, bool checkSkin);

// Caption heights.
std::int32_t StdCaptionHeight(const TacFrameInputs& in);
std::int32_t BorderFormTitleHeight(const TacFrameInputs& in);
std::int32_t ExtraCaptionHeight(const TacFrameInputs& in);
bool FormHasFrame(const TacFrameInputs& in);
std::int32_t FrameCaptionHeight(const TacFrameInputs& in, bool checkSkin);
std::int32_t ExtBorderTitleHeight(const TacFrameInputs& in, bool max);
std::int32_t ExtTitleExcess(const TacFrameInputs& in, bool max);
std::int32_t FrameHeaderHeight(const TacFrameInputs& in);

// The menu line. linesCount is the provider's cache: -1 counts again (and is then stored).
bool HasMenuLine(const TacFrameInputs& in);
bool MenuPresent(const TacFrameInputs& in);
std::int32_t MenuHeight(const TacFrameInputs& in);
std::int32_t MenuLinesCount(const TacFrameInputs& in, std::int32_t& linesCount);

// Where the client area lies in the window image, and the image's width.
TRect FrameShadowSize(const TacFrameInputs& in);
std::int32_t FrameOffsetX(const TacFrameInputs& in);
std::int32_t FrameOffsetY(const TacFrameInputs& in, std::int32_t& linesCount);
std::int32_t FrameCaptionWidth(const TacFrameInputs& in);

// Caption buttons and the caption icon.
std::int32_t CaptionButtonWidth(const TacFrameInputs& in, TacTitleGlyph glyph);
std::int32_t CaptionButtonHeight(const TacFrameInputs& in);
std::int32_t MDIButtonWidth(const TacFrameInputs& in);
std::int32_t MDIButtonHeight(const TacFrameInputs& in);
std::int32_t UserButtonWidth(const TacFrameInputs& in, std::size_t index);
std::int32_t CaptionButtonsWidth(const TacFrameInputs& in);
std::int32_t SysButtonsCount(const TacFrameInputs& in);
std::int32_t TitleBarElementWidth(const TacFrameInputs& in, std::int32_t elementWidth);
std::int32_t SnapIconSize(std::int32_t height);
bool TitleIconShown(const TacFrameInputs& in);
std::int32_t FrameTitleIconWidth(const TacFrameInputs& in);
std::int32_t FrameTitleIconHeight(const TacFrameInputs& in);

// The size grip's top-left in a cache of cacheSize; (0, 0) without a cache.
TPoint GripPosition(const TacFrameInputs& in, std::optional<TSize> cacheSize, TSize elementSize);

// a - b when a lies within d of b (inclusive), else 0.
std::int32_t SnapDistance(std::int32_t a, std::int32_t b, std::int32_t d);

// A provider's answer to SKINCMD_GETBORDERWIDTH: the left edge of its skinned scroll bars, else
// half the frame, less the form's own border width; lParam when that comes out 0.
std::int32_t BorderWidthAnswer(std::int32_t scrollLeftEdge, std::int32_t windowWidth,
                               std::int32_t clientWidth, std::int32_t formBorderWidth,
                               std::int32_t lParam);
