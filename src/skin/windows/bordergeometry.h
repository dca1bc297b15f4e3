// The geometry of the extended-border window that lies around and over a skinned form: where the
// form sits in it, its region with the hole for the form's client area, what lies under a point
// of it (shadow, resize bands, caption buttons, caption, menu line, grip), and the placements
// its double clicks and drags give the form. Pure functions of plain inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/graphtypes.h"

// The skin's extended-border values.
struct TacExBorderSkin {
  std::int32_t DrawMode = 0;
  std::int32_t BorderWidth = 0;
  std::int32_t ContentOffs = 0;
  std::int32_t ShadowOffs = 0;
  std::int32_t ShadowOffsT = 0;
  std::int32_t ShadowOffsR = 0;
  std::int32_t ShadowOffsB = 0;
};

// Hit codes the border window answers besides the system's.
constexpr std::int32_t BorderHitNothing = -1;
constexpr std::int32_t BorderHitTitleButton = 1000;  // + the title button's index
constexpr std::int32_t BorderHitTitleItem = 2000;    // + the title-bar item's index

// Where the owner window lies in the border window (shadow is the skin's form shadow size;
// windowBorderWidth the owner's standard frame width).
std::int32_t BorderOffsetX(std::int32_t extBorderWidth, std::int32_t windowBorderWidth,
                           const TRect& shadow);
// sysExHeight: the provider's extra-height caption; captionHeight the owner's caption without
// the skin, titleHeight the border form's title height.
std::int32_t BorderOffsetY(bool sysExHeight, std::int32_t extraCaptionHeight, const TRect& shadow,
                           std::int32_t titleHeight, std::int32_t windowBorderWidth,
                           std::int32_t captionHeight);

// A caption entry: a title button or a title-bar item.
struct TacCaptionEntry {
  TRect Rect;
  bool TakesPart = true;  // visible (and for items, not a spacer or an information item)
  bool Enabled = true;
  bool TabDown = false;   // an item of tab style that is down
};

// The caption buttons as the hit test sees them.
struct TacCaptionButtons {
  bool Dialog = false;
  bool HasSystemMenu = true;  // provider: biSystemMenu and a system menu; dialog: close shown
  bool MaxShown = false;
  bool MinShown = false;
  bool HelpShown = false;     // provider: biHelp; dialog: the handler shows it
  bool ContextHelp = false;   // the owner window has WS_EX_CONTEXTHELP
  bool Iconic = false;
  bool CloseEnabled = true;
  bool MaxEnabled = true;
  bool RestoreEnabled = true;
  bool MinEnabled = true;
  TRect Close, Max, Min, Help;
  std::vector<TacCaptionEntry> TitleButtons;
  std::vector<TacCaptionEntry> Items;  // the title bar's, provider only
};

struct TacBorderHitInputs {
  TSize Size;    // the border window
  TRect Shadow;  // the form shadow's widths
  TacExBorderSkin Skin;
  bool OwnerDisabled = false;
  bool Maximized = false;
  bool ThickFrame = true;
  std::int32_t WindowBorderWidth = 0;  // the owner's standard frame width
  std::int32_t PlainBorderWidth = 0;
  std::int32_t CaptionHeight = 0;      // with the skin
  std::int32_t MenuHeight = 0;
  TRect IconRect;
  TacCaptionButtons Buttons;
  // The size grip: shown (by the provider's grip mode or both skinned scroll bars with the
  // point in the box between them), the skin has its image, and where the image is painted.
  bool GripShown = false;
  bool GripElement = false;
  TPoint GripTopLeft;
};

// The code of the caption button under p, or -1 when none answers there.
std::int32_t CaptionButtonHit(const TacCaptionButtons& b, TPoint p);
// What lies under p (border-window coordinates): a Windows hit code, 1000 + k for title button
// k, 2000 + k for title-bar item k, or -1.
std::int32_t BorderHitTest(const TacBorderHitInputs& in, TPoint p);
// Whether p lies on the shadow outside the frame and its resize reach.
bool PointAboveTheShadow(TSize size, const TRect& shadow, const TacExBorderSkin& skin,
                         bool maximized, TPoint p);

// The border window's region: Base, less Cut when there is one (combined by XOR); Empty when
// the window gets no region at all.
struct TacBorderRegion {
  bool Empty = true;
  TRect Base;
  std::optional<TRect> Cut;
  bool MovRgnChanged = false;
};

struct TacBorderRegionInputs {
  TSize Size;  // the border window
  TRect Shadow;
  bool Maximized = false;
  std::int32_t WindowBorderWidth = 0;
  std::int32_t ExtraBorderWidth = 0;
  std::uint32_t FormState = 0;
  TRect ClientHole;    // where the owner's client area lies in the border window
  std::int32_t Top = 0;     // the border window's top on the screen
  std::int32_t MinTop = 0;  // the work area's top
};
TacBorderRegion BorderRegion(const TacBorderRegionInputs& in);

// The client hole of a provider's form, in border-window coordinates. It starts at the client
// area's top, so the menu line above it stays painted (and hit) by the border window.
struct TacClientHoleInputs {
  std::int32_t OffsetX = 0;  // the provider's client offsets (below the menu line)
  std::int32_t OffsetY = 0;
  TSize Client;
  TSize Form;
  bool Sizing = false;        // FormState has FS_SIZING
  bool FirstShowing = false;  // the form is in its first showing
  TPoint LastClient;          // the provider's LastClientRect's right and bottom
  TSize NewSize;              // 0: the current size
  TSize MinSize;              // the form's constraints
  std::int32_t VertBarWidth = 0;   // skinned scroll bars shown, else 0
  std::int32_t HorzBarHeight = 0;
};
TRect ProviderClientHole(const TacClientHoleInputs& in);

// A maximized form dragged by its caption from pressed to mouse: none while the mouse stays
// within 5 pixels, else the top-left of the restored form centred under the mouse.
std::optional<TPoint> DraggedRestorePosition(TPoint pressed, TPoint mouse, std::int32_t formWidth);

// A double click on a side border stretches the form over the work area along that side, and
// the next one gives back what was stored.
struct TacStretch {
  std::int32_t Pos = 0;   // left (or top)
  std::int32_t Size = 0;  // width (or height)
  bool Stretched = false;
  std::int32_t StoredPos = 0;
  std::int32_t StoredSize = 0;
};
// workStart/workSize: the work area along that side; before/after the space kept at its start
// and end.
TacStretch ToggleStretch(const TacStretch& now, std::int32_t workStart, std::int32_t workSize,
                         std::int32_t before, std::int32_t after);
