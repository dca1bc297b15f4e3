// The hint's picture: the skinned body with its shape mask, the template picture in nine parts,
// and the content painted into it, all ending premultiplied for a layered window.
#include <algorithm>

#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/hintwindows_win.h"
#include "skin/engine/minihtml_win.h"
#include "skin/engine/sectionpainters.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/engine/texturelayout.h"
#include "skin/graphics/alphablend.h"
#include "skin/graphics/bitmaps32.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/frames.h"
#include "ui/screen.h"

namespace {

// The key colour of a skinned body: what the section leaves uncovered.
constexpr TColor HintBodyKey = 0xFF00FF;
// What the mask's section paints over; no section colour is this one.
constexpr TColor HintMaskFill = static_cast<TColor>(0xFFFF00FE);

// A system colour means nothing in a picture of our own: black.
TColor HintTextColor(TColor color) { return static_cast<std::int32_t>(color) < 0 ? 0 : color; }

// A section counts as opaque unless it exists in the default manager and its first state's
// transparency is 100. A missing manager or an index out of range also counts as opaque.
bool HintSectionOpaque(std::int32_t skinIndex) {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return skinIndex < 0 || manager == nullptr || static_cast<std::size_t>(skinIndex) >= manager->gd.size() ||
         manager->gd[static_cast<std::size_t>(skinIndex)].Props[0].Transparency != 100;
}

// The window's section, border and background are painted over the whole bitmap. fill is the
// colour left wherever the section paints nothing.
void RenderHintSection(TBitmap& bmp, const TacCustomHintWindow& window, TColor fill) {
  TCacheView ci;
  ci.FillColor = fill;
  ci.Ready = false;
  RenderSectionWithBorder(window.SkinIndex, window.BorderIndex, window.BGIndex, ci, 0,
                          Rect(0, 0, bmp.Width(), bmp.Height()), TPoint(), PixelViewOf(bmp),
                          TsSkinManager::DefaultManager());
}

}  // namespace

// The region is built from MakeMaskBitmap's picture with white given, the colour that marks pixels
// outside the shape. The window is clipped only for skinned hints.
void TacCustomHintWindow::PrepareMask() {
  MaskBmp = MakeMaskBitmap();
  if (MaskBmp && TsAlphaHints::Skinned()) {
    TRegionHandle rgn = CreateRegionFromBitmap(*MaskBmp, 0xFFFFFF);
    // The window owns the region from here on.
    ::SetWindowRgn(Handle(), rgn.Release(), FALSE);
  }
}

// The mask has the size of the shared cache bitmap. After painting, a pixel becomes white where
// the section left the mask fill uncovered, and black (0) everywhere else.
std::unique_ptr<TBitmap> TacCustomHintWindow::MakeMaskBitmap() {
  std::unique_ptr<TBitmap> b = NewBitmapLike(*DefaultAlphaHints->FCacheBmp);
  b->SetPixelFormat(pf32bit);
  RenderHintSection(*b, *this, HintMaskFill);
  const TPixelView view = PixelViewOf(*b);
  for (std::int32_t y = 0; y < view.Height; ++y)
    for (std::int32_t x = 0; x < view.Width; ++x) {
      std::uint32_t& pixel = view.Pixel(x, y);
      pixel = pixel == 0xFFFE00FFu ? 0xFFFFFFu : 0u;
    }
  return b;
}

// A transparent section that has a border element gets that element's picture spread in nine
// parts. Its margins serve both as source and target margins, and bit 0 of DrawMode picks how the
// sides fill. Content is painted and the result premultiplied, ready to become AlphaBmp. Every
// other section is painted over the key colour and left for CreateAlphaBmp to give it alpha.
std::unique_ptr<TBitmap> TacCustomHintWindow::MakeBodyBitmap() {
  std::unique_ptr<TBitmap> b = NewBitmapLike(*DefaultAlphaHints->FCacheBmp);
  b->SetPixelFormat(pf32bit);
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (!HintSectionOpaque(SkinIndex) && BorderIndex >= 0) {
    const TsMaskData& e = manager->ma[static_cast<std::size_t>(BorderIndex)];
    TPixelBuffer picture = BitmapFromColorAndMask(ElementSource(e, *manager), e.R);
    const TRect m = Rect(e.WL, e.WT, e.WR, e.WB);
    const std::int32_t mode = e.DrawMode & 1;
    CopyNineGrid(PixelViewOf(*b), picture.View(), Rect(0, 0, b->Width(), b->Height()),
                 Rect(0, 0, picture.Width(), picture.Height()), m, m, Rect(mode, mode, mode, mode), true, true);
    PaintHintContent(*b);
    PremultiplyBitmap(PixelViewOf(*b));
    return b;
  }
  RenderHintSection(*b, *this, HintBodyKey);
  PaintHintContent(*b);
  return b;
}

// The order matters. AlphaBmp exists first, PrepareMask builds the mask and sets the window
// region, and only then is the body painted. If any bitmap failed, AlphaBmp stays as it was
// freshly created.
void TacCustomHintWindow::CreateAlphaBmp(std::int32_t width, std::int32_t height) {
  AlphaBmp = NewDibBitmap32(width, height);
  PrepareMask();
  BodyBmp = MakeBodyBitmap();
  if (AlphaBmp && MaskBmp && BodyBmp) {
    if (HintSectionOpaque(SkinIndex) || BorderIndex < 0) {
      const TPixelView alpha = PixelViewOf(*AlphaBmp), mask = PixelViewOf(*MaskBmp), body = PixelViewOf(*BodyBmp);
      // The loop covers only the area all three bitmaps share, so pixels beyond the smallest one
      // are never read.
      const std::int32_t w = std::min({alpha.Width, mask.Width, body.Width});
      const std::int32_t h = std::min({alpha.Height, mask.Height, body.Height});
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
          const std::uint32_t source = body.Pixel(x, y) & 0xFFFFFFu;
          // Outside the shape, and the key colour inside it, stay clear: colour and alpha 0, as a
          // premultiplied picture must have them.
          const bool clear = (mask.Pixel(x, y) & 0xFF0000u) == 0xFF0000u || source == 0xFF00FFu;
          // A body pixel 0x336699 inside the shape becomes 0xFF336699. Fully opaque pixels need no
          // premultiplying, so this path skips it.
          alpha.Pixel(x, y) = clear ? 0u : source | 0xFF000000u;
        }
    } else {
      // The transparent-section body was already premultiplied in MakeBodyBitmap and is taken over
      // as it is.
      AlphaBmp = std::move(BodyBmp);
    }
  }
  BodyBmp.reset();
}

void TacPngHintWindow::CreateAlphaBmp(std::int32_t width, std::int32_t height) {
  // Skinned hints use the section picture. A template hint clears any window region, because the
  // layered window's alpha gives the shape.
  if (TsAlphaHints::Skinned()) return TacCustomHintWindow::CreateAlphaBmp(width, height);
  if (HandleAllocated()) ::SetWindowRgn(Handle(), nullptr, FALSE);
  AlphaBmp = NewDibBitmap32(width, height);
  if (!AlphaBmp) return;
  if (CurrentTemplate != nullptr && CurrentHintImage != nullptr) {
    TacHintImage& image = *CurrentHintImage;
    // The picture is rebuilt from its stored data when it is empty but still has data.
    if (image.Image()->Empty() && !image.ImageData().empty()) image.StreamChanged();
    if (!image.Image()->Empty()) {
      // The picture as 32 bits with its alpha, whatever form it was read in.
      std::unique_ptr<TBitmap> source = NewDibBitmap32(image.ImageWidth(), image.ImageHeight());
      if (image.Image()->PixelFormat() == pf32bit)
        CopyBitmapContent(*source, *image.Image());
      else
        AssignPngToBitmap32(*source, *image.Image());
      const TacBordersSizes& b = *image.BordersWidths();
      const TacBorderDrawModes& modes = *image.BorderDrawModes();
      // The centre part is stretched when its draw mode is dmStretch and tiled otherwise.
      CopyNineGrid(PixelViewOf(*AlphaBmp), PixelViewOf(*source), Rect(0, 0, width, height),
                   Rect(0, 0, source->Width(), source->Height()), Rect(b.Left(), b.Top(), b.Right(), b.Bottom()),
                   Rect(255, 255, 255, 255), Rect(modes.Left(), modes.Top(), modes.Right(), modes.Bottom()),
                   modes.Center() == dmStretch, true);
    }
  }
  // Text never changes the picture's alpha.
  std::unique_ptr<TBitmap> saved = NewDibBitmap32(width, height);
  CopyBitmapContent(*saved, *AlphaBmp);
  if (CurrentTemplate != nullptr) {
    AlphaBmp->Canvas()->Font()->Assign(CurrentTemplate->Font());
    TsAlphaHints::ScaleHintFont(*AlphaBmp->Canvas()->Font());
  }
  PaintHintContent(*AlphaBmp);
  // Channel 3 is alpha. Copying it back from the saved copy undoes whatever the text drawing wrote
  // there, and only then is the picture premultiplied.
  CopyBitmapChannel(PixelViewOf(*AlphaBmp), PixelViewOf(*saved), 3);
  PremultiplyBitmap(PixelViewOf(*AlphaBmp));
}

// ---------------------------------------------------------------------------------------------
// Content

void TacCustomHintWindow::PaintHintContent(TBitmap& bmp) {
  // Skinned: the content is inset on each side by the border element's width plus the scaled
  // margin. For example, a border of 3 and a margin of 4 give 7 px. Template: the inset is the
  // picture's client margins. A record with a nonzero Width is drawn by PaintRecordContent,
  // anything else as text.
  TRect a = HintClientRect();
  if (TsAlphaHints::Skinned()) {
    const std::int32_t margin = TsAlphaHints::ScaledHintMargin();
    a = Rect(a.Left + SkinBorderWidth(0) + margin, a.Top + SkinBorderWidth(1) + margin,
             a.Right - SkinBorderWidth(2) - margin, a.Bottom - SkinBorderWidth(3) - margin);
  } else if (CurrentHintImage != nullptr) {
    const TacBordersSizes& m = *CurrentHintImage->ClientMargins();
    a = Rect(a.Left + m.Left(), a.Top + m.Top(), a.Right - m.Right(), a.Bottom - m.Bottom());
  }
  if (DefaultAlphaHints->TmpShowData.Width != 0)
    PaintRecordContent(bmp, a);
  else
    PaintTextContent(bmp, a);
}

// The picture sits on its aligned side and is centred along that side within the record's Width or
// Height, not within a. The text area then loses the picture's size plus 4. For example, asLeft
// with a.Left 10, a.Top 0, Height 40, an image 16 high and 20 wide puts the image at (10,12) and
// moves a.Left to 34.
void TacCustomHintWindow::PaintRecordContent(TBitmap& bmp, TRect a) {
  TsAlphaHints& def = *DefaultAlphaHints;
  const TacShowHintData& data = def.TmpShowData;
  const bool skinned = TsAlphaHints::Skinned();
  if (TBitmap* image = data.Image; image != nullptr && !image->Empty()) {
    const std::int32_t iw = image->Width(), ih = image->Height();
    TPoint at;
    switch (data.ImageAlignment) {
      case asLeft:
        at = Point(a.Left, a.Top + (data.Height - ih) / 2);
        a.Left += iw + 4;
        break;
      case asTop:
        at = Point(a.Left + (data.Width - iw) / 2, a.Top);
        a.Top += ih + 4;
        break;
      case asRight:
        at = Point(a.Left + data.Width - iw, a.Top + (data.Height - ih) / 2);
        a.Right -= iw + 4;
        break;
      case asBottom:
        at = Point(a.Left + (data.Width - iw) / 2, a.Top + data.Height - ih);
        a.Bottom -= ih + 4;
        break;
    }
    // A 32-bit picture is blended by its own alpha. Any other picture is drawn as is.
    if (image->PixelFormat() == pf32bit)
      BlendBitmapByAlpha(Bounds(at.X, at.Y, iw, ih), Rect(0, 0, iw, ih), PixelViewOf(bmp), PixelViewOf(*image),
                         EmptyCacheView, false, clNone, 0, false);
    else
      bmp.Canvas()->Draw(at.X, at.Y, image);
  }
  if (data.Caption.empty()) return;
  TCanvas& canvas = *bmp.Canvas();
  TRect measured = a;
  // The canvas makes its font and brush valid before its raw DC is handed to DrawTextCapped for
  // measuring.
  canvas.RequiredState(csAllValid);
  DrawTextCapped(canvas.Handle(), data.Caption, measured, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
  const std::int32_t tw = measured.Right - measured.Left, th = measured.Bottom - measured.Top;
  // The measured caption is centred in what remains of a, both across and down.
  const TRect t = Bounds(a.Left + ((a.Right - a.Left) - tw) / 2, a.Top + ((a.Bottom - a.Top) - th) / 2, tw, th);
  // Only template hints take the font colour from the template. Skinned text takes its colour in
  // DrawSectionText.
  if (!skinned && CurrentTemplate != nullptr) canvas.Font()->SetColor(HintTextColor(CurrentTemplate->Font()->Color()));
  canvas.Brush()->SetStyle(bsClear);
  const UINT reading = DrawTextBiDiModeFlagsReadingOnly();
  if (def.HTMLMode) {
    TacBitmapHtmlCanvas htmlCanvas(bmp);
    TsHtml html;
    html.AlphaChannel = true;
    html.Init(&htmlCanvas, data.Caption, t, -1, -1);
    TacLinks links;
    html.HTMLText(links, false);
  } else if (skinned) {
    UINT flags = HintAlignmentFlags(def.TextAlignment) | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | reading;
    if (Application->UseRightToLeftReading()) flags |= DT_RTLREADING;
    DrawSectionText(bmp, data.Caption, true, t, flags, SkinIndex, 0, TsSkinManager::DefaultManager());
  } else {
    TRect r = t;
    DrawTextCapped(canvas.Handle(), data.Caption, r,
                   HintAlignmentFlags(def.TextAlignment) | DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER | reading);
  }
}

// Skinned controls on the frame ask for their background with this command. The answer is the
// hint's own picture at offset 0,0, so they paint over it. Every other message goes on to the
// frame's previous procedure.
void TacCustomHintWindow::FrameWndProc(TMessage& message) {
  if (message.Msg == SM_SKINCMD && static_cast<std::uint32_t>(message.WParam) >> 16 == SKINCMD_GETBACKGROUND &&
      AlphaBmp) {
    auto* query = reinterpret_cast<TacBackgroundQuery*>(message.LParam);
    query->Bmp = AlphaBmp.get();
    query->OffsetX = query->OffsetY = 0;
    query->BgType = 2;
    return;
  }
  FFrameHook->CallPrevious(message);
}

// The frame is moved into the hint window at a's top-left and keeps its size.
void TacCustomHintWindow::PaintFrameContent(TBitmap& bmp, const TRect& a) {
  TCustomFrame& frame = *DefaultAlphaHints->HintFrame;
  frame.Hide();
  frame.SetBounds(a.Left, a.Top, frame.Width(), frame.Height());
  frame.SetParent(this);
  frame.Show();
  frame.HandleNeeded();
  TsCommonData* data = GetWindowSkinData(frame.Handle());
  const TWndMethod dataProc = data != nullptr ? data->WndProc : TWndMethod();
  {
    // The hook lives only for this block. The skin data's procedure points to the hooked procedure
    // while painting and is put back at the end, before the hook is removed.
    TWindowProcHook hook(&frame, TWndMethod(this, &TacCustomHintWindow::FrameWndProc));
    FFrameHook = &hook;
    if (data != nullptr) data->WndProc = frame.WindowProc();
    TCanvas& canvas = *bmp.Canvas();
    canvas.Lock();
    const HDC dc = canvas.Handle();
    const int savedDC = ::SaveDC(dc);
    for (int i = 0; i < frame.ControlCount(); ++i) {
      TControl* child = frame.Controls(i);
      if (!child->Visible()) continue;
      POINT origin{};
      ::OffsetWindowOrgEx(dc, -(child->Left() + a.Left), -(child->Top() + a.Top), &origin);
      child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
      ::SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
      // Controls paint without alpha: what they cover is opaque.
      SetAlphaInRect(PixelViewOf(bmp), a, 255, clNone);
    }
    ::RestoreDC(dc, savedDC);
    canvas.Unlock();
    if (data != nullptr) data->WndProc = dataProc;
    FFrameHook = nullptr;
  }
  // The picture is set back to 32 bits after GDI painting through the canvas.
  bmp.SetPixelFormat(pf32bit);
}

// The window's Text is used when set, otherwise its Caption.
void TacCustomHintWindow::PaintTextContent(TBitmap& bmp, TRect a) {
  TsAlphaHints& def = *DefaultAlphaHints;
  const String text = !Text.empty() ? Text : Caption();
  bool defaultDraw = true;
  // OnPaint may draw the content itself and clear defaultDraw, which ends the painting here. A
  // hint frame, when there is one, takes the place of the text.
  if (def.OnPaint) def.OnPaint(text, def.CurrentHintInfo, a, &bmp, defaultDraw);
  if (!defaultDraw) return;
  if (def.HintFrame != nullptr) {
    PaintFrameContent(bmp, a);
    return;
  }
  a.Left -= 1;
  a.Right -= 1;
  TCanvas& canvas = *bmp.Canvas();
  canvas.Brush()->SetStyle(bsClear);
  canvas.Pen()->SetStyle(psSolid);
  const bool skinned = TsAlphaHints::Skinned();
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (skinned) {
    canvas.Font()->Assign(Screen->HintFont());
    TsAlphaHints::ScaleHintFont(*canvas.Font());
  }
  const UINT reading = DrawTextBiDiModeFlagsReadingOnly();
  if (def.HTMLMode) {
    // A skinned HTML hint takes its colour from the section's first state, which expects SkinIndex
    // to name a section of the default manager. A template hint takes its colour from the
    // template's font, and black is used without either.
    const TColor color = skinned ? manager->gd[static_cast<std::size_t>(SkinIndex)].Props[0].FontColor.Color
                                 : CurrentTemplate != nullptr ? CurrentTemplate->Font()->Color() : TColor(0);
    canvas.Font()->SetColor(HintTextColor(color));
    TacBitmapHtmlCanvas htmlCanvas(bmp);
    TsHtml html;
    html.AlphaChannel = true;
    html.Init(&htmlCanvas, text, a, -1, -1);
    TacLinks links;
    html.HTMLText(links, false);
  } else if (skinned) {
    UINT flags = HintAlignmentFlags(def.TextAlignment) | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK | reading;
    if (Application->UseRightToLeftReading()) flags |= DT_RTLREADING;
    DrawSectionText(bmp, text, true, a, flags, SkinIndex, 0, manager);
  } else {
    if (CurrentTemplate != nullptr) canvas.Font()->SetColor(HintTextColor(CurrentTemplate->Font()->Color()));
    canvas.RequiredState(csAllValid);
    ::SetBkMode(canvas.Handle(), TRANSPARENT);
    DrawTextCapped(canvas.Handle(), text, a, HintAlignmentFlags(def.TextAlignment) | DT_NOPREFIX | DT_WORDBREAK | reading);
  }
}
