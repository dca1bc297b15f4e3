// Canvas operations over GDI: each makes sure of the context and the tools it needs, draws, and
// reports the change.
#include "ui/canvas.h"

#include "base/exceptions.h"
#include "base/colors.h"
#include "ui/graphic.h"

// The casts in AsRect, Polygon and Polyline hand these types to GDI without copying, which needs
// the sizes to match; if either type changes size, the build stops here.
static_assert(sizeof(TPoint) == sizeof(POINT) && sizeof(TRect) == sizeof(RECT),
              "points and rectangles are handed to GDI as they are");

namespace {

// Lets FillRect, FrameRect and TextRect pass a TRect where GDI takes a RECT pointer.
const RECT* AsRect(const TRect& rect) { return reinterpret_cast<const RECT*>(&rect); }

// The Win32 raster operation of a pen mode.
int PenModeToROP2(TPenMode mode) {
  // Entry i is the operation for the pen mode at position i of TPenMode, so reordering either list
  // changes how pens of that mode draw.
  static constexpr int kModes[] = {
      R2_BLACK,      R2_WHITE,      R2_NOP,      R2_NOT,        R2_COPYPEN,    R2_NOTCOPYPEN,
      R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
      R2_MASKPEN,    R2_NOTMASKPEN, R2_XORPEN,   R2_NOTXORPEN};
  return kModes[mode];
}

}  // namespace

// The tools are made before their change handlers are attached. FState starts at 0, so nothing
// counts as selected until a context is attached or created.
TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {
  // Each tool's change clears only its own valid bit, so the next operation that needs that tool
  // selects it again through RequiredState.
  FFont->SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
  FPen->SetOnChange(TNotifyEvent(this, &TCanvas::PenChanged));
  FBrush->SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
}

// A changed tool is deselected (stock objects take its place) and selected again when the next
// operation needs it. A font is the exception: it stays selected, held by the canvas, and is
// replaced only when the next operation's font is another GDI font. Fonts of one description
// share one, and selecting a font costs more than drawing a line of text with it.
void TCanvas::FontChanged(TObject*) { FState &= ~csFontValid; }

// When the pen is not marked selected, nothing of it is in the context, and FHandle may be null.
void TCanvas::PenChanged(TObject*) {
  if (FState & csPenValid) {
    FState &= ~csPenValid;
    ::SelectObject(FHandle, ::GetStockObject(BLACK_PEN));
  }
}

// As with the pen, a stock object is swapped in only when the brush is marked selected.
void TCanvas::BrushChanged(TObject*) {
  if (FState & csBrushValid) {
    FState &= ~csBrushValid;
    ::SelectObject(FHandle, ::GetStockObject(HOLLOW_BRUSH));
  }
}

// Detaching takes the tools out of the attached context before the members holding them are
// destroyed; the context itself is left open.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// FLockCount counts nested entries, so every Lock needs a matching Unlock.
void TCanvas::Lock() {
  FLock.Enter();
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.Leave();
}

// The count rises only when the section was entered, so a failed TryLock needs no Unlock.
bool TCanvas::TryLock() {
  if (!FLock.TryEnter()) return false;
  ++FLockCount;
  return true;
}

// Changing comes first because the caller may draw straight onto the returned context. No Changed
// follows.
HDC TCanvas::Handle() {
  Changing();
  RequiredState(csHandleValid);
  return FHandle;
}

// Attaching the same context again keeps its selected tools. A new context starts with only
// csHandleValid set, so every tool is selected again on first use.
void TCanvas::SetHandle(HDC dc) {
  if (dc == FHandle) return;
  if (FHandle != nullptr) DeselectHandles();
  FHandle = dc;
  FState = dc != nullptr ? csHandleValid : 0;
}

void TCanvas::DeselectHandles() {
  // FSelectedFont also counts, because the font stays in the context after FontChanged has cleared
  // csFontValid.
  if (FHandle != nullptr && ((FState & (csFontValid | csPenValid | csBrushValid)) || FSelectedFont)) {
    ::SelectObject(FHandle, ::GetStockObject(BLACK_PEN));
    ::SelectObject(FHandle, ::GetStockObject(HOLLOW_BRUSH));
    ::SelectObject(FHandle, ::GetStockObject(SYSTEM_FONT));
  }
  // The font's owner is released only after SYSTEM_FONT has replaced it in the context.
  FSelectedFont.reset();
  FState &= ~(csFontValid | csPenValid | csBrushValid);
}

void TCanvas::Refresh() { DeselectHandles(); }

// Worked example: asking for csHandleValid|csFontValid|csBrushValid (11) while FState is 1 gives
// needed 10, so the font and brush are selected and FState becomes 11. The handle is checked first
// because each Select uses FHandle.
void TCanvas::RequiredState(TCanvasStates states) {
  TCanvasStates needed = states & ~FState;
  if (needed == 0) return;
  if (needed & csHandleValid) {
    CreateHandle();
    // A plain TCanvas's CreateHandle makes nothing, so without an attached context every drawing
    // operation ends here.
    if (FHandle == nullptr) throw EInvalidOperation(u"Canvas does not allow drawing");
  }
  if (needed & csFontValid) SelectFont();
  if (needed & csPenValid) SelectPen();
  if (needed & csBrushValid) SelectBrush();
  // The bits are set only after every selection has returned.
  FState |= needed;
}

void TCanvas::SelectFont() {
  const HFONT font = FFont->Handle();
  // Asked of the context, not remembered: callers may select fonts of their own into it.
  if (::GetCurrentObject(FHandle, OBJ_FONT) != font) ::SelectObject(FHandle, font);
  // Holding the owner keeps this HFONT alive while it is selected, even after FFont moves on to
  // another handle.
  FSelectedFont = FFont->HandleOwner();
  ::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
}

// The raster operation belongs to the context, so it is set each time the pen is selected; a Mode
// change reaches the context through PenChanged.
void TCanvas::SelectPen() {
  ::SelectObject(FHandle, FPen->Handle());
  ::SetROP2(FHandle, PenModeToROP2(FPen->Mode()));
}

void TCanvas::SelectBrush() {
  ::UnrealizeObject(FBrush->Handle());
  ::SelectObject(FHandle, FBrush->Handle());
  // A solid brush gives text and the gaps in styled lines its own colour as an opaque background.
  if (FBrush->Style() == bsSolid) {
    ::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
    ::SetBkMode(FHandle, OPAQUE);
  } else {
    // Hatches leave the gaps alone; a background colour equal to the hatch's would hide it on
    // some systems, so it is made different.
    ::SetBkColor(FHandle, ~ColorToRGB(FBrush->Color()) & 0xFFFFFF);
    ::SetBkMode(FHandle, TRANSPARENT);
  }
}

// Drawing operations call Changing before they draw and Changed afterwards.
void TCanvas::Changing() { FOnChanging(this); }

void TCanvas::Changed() { FOnChange(this); }

// Reads only need the context, so no tool is selected and no change is reported.
TPoint TCanvas::PenPos() {
  RequiredState(csHandleValid);
  POINT p{};
  ::GetCurrentPositionEx(FHandle, &p);
  return {p.x, p.y};
}

TRect TCanvas::ClipRect() {
  RequiredState(csHandleValid);
  RECT r{};
  ::GetClipBox(FHandle, &r);
  return {r.left, r.top, r.right, r.bottom};
}

TColor TCanvas::Pixels(int x, int y) {
  RequiredState(csHandleValid);
  return TColor(::GetPixel(FHandle, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState(csHandleValid | csPenValid);
  ::SetPixel(FHandle, x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::MoveTo(int x, int y) {
  RequiredState(csHandleValid);
  ::MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Ellipse(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Polygon(FHandle, reinterpret_cast<const POINT*>(points.data()), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  ::Polyline(FHandle, reinterpret_cast<const POINT*>(points.data()), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::FillRect(FHandle, AsRect(rect), FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  ::FrameRect(FHandle, AsRect(rect), FBrush->Handle());
  Changed();
}

// TextFlags is added here as given, and no clipping rectangle is used.
void TCanvas::TextOut(int x, int y, const String& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  ::ExtTextOutW(FHandle, x, y, FTextFlags, nullptr, Wide(text), static_cast<UINT>(text.size()),
                nullptr);
  // The pen ends after the text, measured in the same font: x 10 with a width of 42 leaves it at
  // 52.
  MoveTo(x + TextWidth(text), y);
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const String& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  // ETO_OPAQUE fills the rectangle with the background colour that SelectBrush set; a clear brush
  // leaves what is behind the text.
  UINT options = ETO_CLIPPED | FTextFlags;
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ::ExtTextOutW(FHandle, x, y, options, AsRect(rect), Wide(text), static_cast<UINT>(text.size()),
                nullptr);
  Changed();
}

// Measuring needs the font but no brush, and reports no change.
TSize TCanvas::TextExtent(const String& text) {
  RequiredState(csHandleValid | csFontValid);
  SIZE size{};
  ::GetTextExtentPoint32W(FHandle, Wide(text), static_cast<int>(text.size()), &size);
  return {size.cx, size.cy};
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // A null or empty graphic returns before Changing, so no events fire for it.
  if (graphic == nullptr || graphic->Empty()) return;
  Changing();
  RequiredState(csHandleValid);
  // Monochrome pictures take these two colours for their 0 and 1 bits.
  ::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
  ::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
  // The graphic's own size gives the bounds: at (5, 5), a 16×16 picture covers 5,5 to 21,21.
  graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (graphic == nullptr) return;
  Changing();
  // Every tool is selected before the graphic draws.
  RequiredState(csAllValid);
  graphic->Draw(*this, rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  // The source canvas gets its context and brush selected, but it reports no change.
  canvas->RequiredState(csHandleValid | csBrushValid);
  ::StretchBlt(FHandle, dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top,
               canvas->FHandle, source.Left, source.Top, source.Right - source.Left,
               source.Bottom - source.Top, FCopyMode);
  Changed();
}
