// Painting, scrolling, mouse handling and text search of the preview workspace.
#include "report_output/frxPreviewWorkspace_win.h"

#include <algorithm>
#include <array>

#include "base/strutils.h"
#include "report/frxPages.h"
#include "report/frxPreviewBase.h"
#include "report/frxRes.h"
#include "report_output/frxPreview_win.h"
#include "ui/dialogs.h"
#include "ui/gdi_handles.h"

namespace {

// Pixels per millimetre at 96 per inch, as the report engine measures.
constexpr Extended kPixelsPerMM = 3.77953;
// Painting looks at the pages from 60 before to 340 after the first one on view.
constexpr int kPaintBefore = 60;
constexpr int kPaintAfter = 340;

// The value is rounded before the cast, so 2.5 and 2.4 do not both truncate to 2.
int RoundToInt(Extended value) { return static_cast<int>(Round(value)); }

TRect Moved(TRect r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// Each edge is rounded on its own: {10, 20, 30, 40} at zoom 1.5 gives {15, 30, 45, 60}.
TRect Scaled(const TRect& r, Extended zoom) {
  return {RoundToInt(r.Left * zoom), RoundToInt(r.Top * zoom), RoundToInt(r.Right * zoom),
          RoundToInt(r.Bottom * zoom)};
}

// The text of a text-output record.
String RecordText(const ENHMETARECORD* record) {
  // ANSI and wide text-output records share their layout up to the text block, so this one cast
  // reads the count and offset for both types.
  const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
  const auto* base = reinterpret_cast<const BYTE*>(record);
  const DWORD count = text->emrtext.nChars;
  const DWORD offset = text->emrtext.offString;
  if (record->iType == EMR_EXTTEXTOUTW) {
    // The offset counts from the record's start and a wide character takes 2 bytes: 5 characters
    // at offset 76 need nSize of at least 86.
    if (offset + count * 2 > record->nSize) return {};
    String s(count, u'\0');
    std::copy_n(base + offset, count * 2, reinterpret_cast<BYTE*>(s.data()));
    return s;
  }
  // For an ANSI record, count is a byte count, and an empty text gives an empty string.
  if (offset + count > record->nSize || count == 0) return {};
  const auto* chars = reinterpret_cast<const char*>(base + offset);
  // The first call only measures the UTF-16 length and the second one fills the string.
  const int length = ::MultiByteToWideChar(CP_ACP, 0, chars, static_cast<int>(count), nullptr, 0);
  String s(static_cast<size_t>(length), u'\0');
  ::MultiByteToWideChar(CP_ACP, 0, chars, static_cast<int>(count), reinterpret_cast<wchar_t*>(s.data()),
                        length);
  return s;
}

// Runs once per metafile record. Returning 0 stops the enumeration, which leaves RecordNo at the
// matching record, and returning 1 moves on to the next record.
int CALLBACK EnumTextRecords(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM) {
  TfrxTextSearch& search = TextSearch();
  if (record->iType == EMR_EXTTEXTOUTA || record->iType == EMR_EXTTEXTOUTW) {
    const String text = RecordText(record);
    // Without case sensitivity, upper-cased copies of both strings are compared.
    const bool matches =
        search.CaseSensitive ? text.find(search.Text) != String::npos
                             : AnsiUpperCase(text).find(AnsiUpperCase(search.Text)) != String::npos;
    // Records up to LastMatch are skipped even when they match, so that a repeated search goes on
    // from there: with LastMatch 3, a match at record 7 is taken and LastMatch becomes 7.
    if (matches && search.RecordNo > search.LastMatch) {
      const RECTL& bounds = reinterpret_cast<const EMREXTTEXTOUTW*>(record)->rclBounds;
      search.Found = true;
      // These are the bounds as SearchPage draws the page, at zoom 1 from the origin. PaintPage
      // and FindNextMatch scale them by FZoom.
      search.FoundRect = {bounds.left, bounds.top, bounds.right, bounds.bottom};
      search.LastMatch = search.RecordNo;
      return 0;
    }
  }
  ++search.RecordNo;
  return 1;
}

}  // namespace

TfrxTextSearch& TextSearch() {
  // A function-local static: the main workspace and the thumbnail share this one search.
  static TfrxTextSearch search;
  return search;
}

TfrxPreviewWorkspace::TfrxPreviewWorkspace(TComponent* owner) : TfrxScrollWin(owner) {
  SetLargeChange(300);
  SetSmallChange(8);
  OnDblClick = TNotifyEvent(this, &TfrxPreviewWorkspace::HandleDblClick);
  // The control receives double-click messages only with this style, and OnDblClick depends on
  // them.
  FControlStyle = FControlStyle + TControlStyle{csDoubleClicks};
}

TfrxPreviewWorkspace::~TfrxPreviewWorkspace() = default;

TRect TfrxPreviewWorkspace::Bounds(int index) const {
  // Bounds are worked out anew from the page list on each call, so they follow the current client
  // width, zoom and direction.
  return FPageList.GetPageBounds(index, ClientWidth(), FRTLLanguage, FZoom);
}

void TfrxPreviewWorkspace::Paint() { DrawPages(false); }

void TfrxPreviewWorkspace::DrawPages(bool frameOnly) {
  // A hidden control, or one without a window, draws nothing.
  if (!Visible() || !HandleAllocated()) return;
  TCanvas* canvas = Canvas();
  // Outside a paint message the canvas takes a device context of its own for this drawing.
  struct TReleaseOwnDC {
    TCanvas* Canvas;
    bool Own;
    ~TReleaseOwnDC() {
      if (Own) static_cast<TControlCanvas*>(Canvas)->FreeHandle();
    }
  } release{canvas, !canvas->HandleAllocated()};
  const TRect client = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FBackColor);
  // When locked or without pages, the whole client area gets the background and no page or frame
  // is drawn.
  if (FLocked || FPageList.Count() == 0) {
    canvas->FillRect(client);
    return;
  }
  if (FPreviewPages == nullptr) return;
  HDC dc = canvas->Handle();
  const int count = FPageList.Count();
  // n is the page at the view's top. With n = 100, pages 40 to 440 are candidates, each still
  // tested with visible.
  const int n = FPageList.FindPage(FOffset.Y);
  const int first = std::max(0, n - kPaintBefore);
  const int last = std::min(count - 1, n + kPaintAfter);
  const auto visible = [&](const TRect& r) {
    const RECT rect{r.Left, r.Top, r.Right, r.Bottom};
    // The rectangle must overlap the client area vertically and lie within the device context's
    // clip, such as the update region of a paint message.
    return r.Top <= client.Bottom && r.Bottom >= 0 && ::RectVisible(dc, &rect);
  };
  {
    // The background goes around the pages, so that they do not flicker.
    TRegionHandle saved(GdiCheck(::CreateRectRgn(client.Left, client.Top, client.Right, client.Bottom)));
    // GetClipRgn returns 1 and copies the region when the context has a clip; for 0, the clip is
    // removed again by selecting nullptr.
    const bool hadClip = ::GetClipRgn(dc, saved.Get()) == 1;
    for (int i = first; i <= last; ++i) {
      const TRect r = Moved(Bounds(i), -FOffset.X, -FOffset.Y);
      // Cutting each visible page out of the clip keeps the background fill off the page areas.
      if (visible(r)) ::ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    }
    canvas->FillRect(client);
    ::SelectClipRgn(dc, hadClip ? saved.Get() : nullptr);
  }
  const TRect active = Moved(Bounds(FPageNo - 1), -FOffset.X, -FOffset.Y);
  canvas->Pen()->SetColor(FActiveFrameColor);
  canvas->Pen()->SetWidth(2);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetMode(pmCopy);
  // The frame lies one pixel outside the page on each side, and its last point closes the outline
  // at the top-left corner.
  const std::array<TPoint, 5> frame{{{active.Left - 1, active.Top - 1},
                                     {active.Right + 1, active.Top - 1},
                                     {active.Right + 1, active.Bottom + 1},
                                     {active.Left - 1, active.Bottom + 1},
                                     {active.Left - 1, active.Top - 2}}};
  canvas->Polyline(frame);
  // SetPageNo uses frameOnly to move the highlight without drawing the page contents again.
  if (frameOnly) return;
  for (int i = first; i <= last; ++i) {
    TRect r = Moved(Bounds(i), -FOffset.X, -FOffset.Y);
    r.Bottom += 1;
    if (visible(r)) PaintPage(i, r);
  }
}

void TfrxPreviewWorkspace::PaintPage(int index, const TRect& bounds) {
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetMode(pmCopy);
  canvas->Pen()->SetColor(FFrameColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  // The white rectangle with its frame is the paper the store then draws onto, at the page's
  // screen corner.
  canvas->Rectangle(bounds);
  FPreviewPages->DrawPage(index, canvas, FZoom, FZoom, bounds.Left, bounds.Top);
  if (FIsThumbnail) {
    canvas->Font()->SetName(u"Arial");
    canvas->Font()->SetSize(8);
    canvas->Font()->SetStyle({});
    canvas->Font()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FBackColor);
    // Thumbnails show the one-based page number in the top-left corner.
    canvas->TextOut(bounds.Left + 1, bounds.Top + 1, u" " + IntToStr(index + 1) + u" ");
  }
  const TfrxTextSearch& search = TextSearch();
  // Only the page the last search stopped on is marked.
  if (search.Found && FLastFoundPage == index) {
    // Inverting the found rectangle line by line marks the text in any colour.
    const TRect found = Scaled(search.FoundRect, FZoom);
    canvas->Pen()->SetColor(clWhite);
    // XOR with white inverts the pixels under each line, and the pen mode goes back to copy
    // afterwards.
    canvas->Pen()->SetMode(pmXor);
    for (int y = found.Top; y <= found.Bottom; ++y) {
      canvas->MoveTo(bounds.Left + found.Left - 1, bounds.Top + y);
      canvas->LineTo(bounds.Left + found.Right + 1, bounds.Top + y);
    }
    canvas->Pen()->SetMode(pmCopy);
  }
}

void TfrxPreviewWorkspace::Resize() {
  TfrxScrollWin::Resize();
  // With page sizes equal to the client size, each scroll thumb shows the fraction of the layout
  // in view.
  SetHorzPage(ClientWidth());
  SetVertPage(ClientHeight());
}

void TfrxPreviewWorkspace::HorzPositionChanged() {
  // dx is the old offset minus the new one: going from 100 to 130 gives -30, which moves the drawn
  // content left, and ScrollWindowEx invalidates the strip it uncovers.
  const int dx = FOffset.X - HorzPosition();
  FOffset.X = HorzPosition();
  if (HandleAllocated())
    ::ScrollWindowEx(FHandle, dx, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

void TfrxPreviewWorkspace::VertPositionChanged() {
  const int dy = FOffset.Y - VertPosition();
  FOffset.Y = VertPosition();
  if (HandleAllocated())
    ::ScrollWindowEx(FHandle, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  // Scrolling the thumbnail strip does not change the preview's page.
  if (FIsThumbnail || FPreview == nullptr) return;
  // The page number follows the view without scrolling it back.
  TScopedValue<bool> disable(FDisableUpdate, true);
  const int saved = FPreview->SavedPageNo();
  // A saved page number other than -1 wins; otherwise the page at the view's top is taken,
  // one-based.
  FPreview->SetPageNo(saved != -1 ? saved : FPageList.FindPage(FOffset.Y) + 1);
}

void TfrxPreviewWorkspace::ScrollToPage(int pageNo) {
  if (FDisableUpdate) return;
  SetVertPosition(Bounds(pageNo - 1).Top - 10);
}

// The 10 extra pixels leave a margin after the last page.
void TfrxPreviewWorkspace::UpdateScrollBars() {
  const TPoint max = FPageList.GetMaxBounds();
  SetHorzRange(max.X + 10);
  SetVertRange(max.Y + 10);
}

void TfrxPreviewWorkspace::SetPosition(int pageN, int top) {
  if (FPreviewPages == nullptr) return;
  TfrxReportPage* page = FPreviewPages->GetPage(pageN - 1);
  if (page == nullptr) return;
  // A top of 0 means the page's top edge; any other top is measured below the top margin. Margin
  // 10 mm, top 100, zoom 1: 37.8 + 100 rounds to 138, and the view scrolls to the page's top +
  // 128.
  const int a = top == 0 ? 0 : RoundToInt((page->TopMargin * kPixelsPerMM + top) * FZoom);
  SetVertPosition(Bounds(pageN - 1).Top + a - 10);
}

int TfrxPreviewWorkspace::GetTopPosition() {
  if (FPreviewPages == nullptr || FPreview == nullptr) return 0;
  const int pageNo = FPreview->PageNo();
  TfrxReportPage* page = FPreviewPages->GetPage(pageNo - 1);
  if (page == nullptr) return 0;
  // This reverses SetPosition: with the view 128 below a page's top at zoom 1 and a 10 mm margin,
  // b is 138 and the result is 100.
  const int b = VertPosition() - Bounds(pageNo - 1).Top + 10;
  return RoundToInt(b / FZoom - page->TopMargin * kPixelsPerMM);
}

int TfrxPreviewWorkspace::PageAt(int x, int y) const {
  // For right-to-left layouts, x is measured from the mirrored side.
  const int layoutX = FRTLLanguage ? ClientWidth() - FOffset.X - x : x + FOffset.X;
  return FPageList.FindPage(y + FOffset.Y, layoutX);
}

void TfrxPreviewWorkspace::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The preview's handler runs first, whatever the lock state.
  OnPreviewMouseDown(FPreview, button, shift, x, y);
  // Dragging starts only with the left button, on an unlocked workspace that holds pages.
  if (FPageList.Count() > 0 && !FLocked && button == mbLeft) {
    FDown = true;
    FLastPoint = {x, y};
  }
}

void TfrxPreviewWorkspace::MouseMove(TShiftState, int x, int y) {
  if (FPageList.Count() == 0 || FLocked || FIsThumbnail) return;
  if (FDown) {
    // The view moves against the pointer: dragging 15 pixels right scrolls 15 pixels left.
    SetHorzPosition(HorzPosition() - (x - FLastPoint.X));
    SetVertPosition(VertPosition() - (y - FLastPoint.Y));
    FLastPoint = {x, y};
    return;
  }
  if (FPreviewPages == nullptr) return;
  const int page = PageAt(x, y);
  const TRect b = Bounds(page);
  TCursor cursor = FDefaultCursor;
  // The store sets the cursor for the object under the pointer, given the page's screen corner.
  FPreviewPages->ObjectOver(page, x, y, mbLeft, {}, FZoom, b.Left - FOffset.X, b.Top - FOffset.Y,
                            cursor, meMouseMove);
  SetCursor(cursor);
}

void TfrxPreviewWorkspace::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The preview's click handler runs even when the workspace is locked or empty.
  if (!FIsThumbnail && FPreview != nullptr) FPreview->OnClick(FPreview);
  if (FPageList.Count() == 0 || FLocked) return;
  FDown = false;
  const int page = PageAt(x, y);
  if (FPreview != nullptr) {
    // The clicked page becomes current without the view being scrolled to its top.
    TScopedValue<bool> disable(FDisableUpdate, true);
    FPreview->SetPageNo(page + 1);
  }
  // Right clicks and thumbnail clicks do not reach the page's objects.
  if (FIsThumbnail || button == mbRight || FPreviewPages == nullptr) return;
  const TRect b = Bounds(page);
  TCursor cursor = FDefaultCursor;
  const auto over = [&](TfrxMouseIntEvents event) {
    FPreviewPages->ObjectOver(page, x, y, button, shift, FZoom, b.Left - FOffset.X,
                              b.Top - FOffset.Y, cursor, event);
  };
  over(meMouseUp);
  const DWORD now = ::GetTickCount();
  // The unsigned subtraction still gives the elapsed time across a tick-count wrap. A second click
  // within the double-click time sends meDbClick and resets FTimeOffset, so a third click counts
  // as a single click again.
  if (now - FTimeOffset > ::GetDoubleClickTime()) {
    FTimeOffset = now;
    over(meClick);
  } else {
    FTimeOffset = 0;
    over(meDbClick);
  }
}

void TfrxPreviewWorkspace::HandleDblClick(TObject*) {
  if (!FIsThumbnail && FPreview != nullptr) FPreview->OnDblClick(FPreview);
}

bool TfrxPreviewWorkspace::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The preview scrolls or zooms only when the base class has not handled the wheel.
  if (TfrxScrollWin::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  if (FPreview == nullptr) return false;
  FPreview->MouseWheelScroll(wheelDelta, shift.Contains(ssShift), shift.Contains(ssCtrl));
  return true;
}

bool TfrxPreviewWorkspace::SearchPage() {
  TfrxTextSearch& search = TextSearch();
  // The metafile of the page is kept between searches. UpdatePages sets FEMFImagePage to -1, which
  // forces a new rendering.
  if (!FEMFImage || FEMFImagePage != FLastFoundPage) {
    FEMFImage.reset();
    auto image = std::make_unique<TMetafile>();
    {
      // The metafile is completed when this canvas is destroyed at the end of the block, before
      // its handle is read.
      TMetafileCanvas canvas(image.get(), nullptr);
      // The page is drawn at zoom 1 from the origin, so the found bounds come out in page pixels.
      FPreviewPages->DrawPage(FLastFoundPage, &canvas, 1, 1, 0, 0);
    }
    FEMFImage = std::move(image);
    FEMFImagePage = FLastFoundPage;
  }
  // Record numbering starts again at 0 on each pass, and LastMatch is compared against it.
  search.RecordNo = 0;
  if (FEMFImage->Handle() != nullptr && !search.Text.empty())
    ::EnumEnhMetaFile(nullptr, FEMFImage->Handle(), EnumTextRecords, nullptr, nullptr);
  return search.Found;
}

void TfrxPreviewWorkspace::FindNextMatch() {
  TfrxTextSearch& search = TextSearch();
  search.Found = false;
  if (FPreviewPages != nullptr) {
    // Pages are searched from FLastFoundPage onward. After a miss, LastMatch goes back to -1, so
    // every record of the next page counts.
    while (FLastFoundPage < FPreviewPages->Count()) {
      if (SearchPage()) {
        const TRect b = Bounds(FLastFoundPage);
        const TRect r = Scaled(search.FoundRect, FZoom);
        // The view scrolls vertically only when the match lies above it or runs past its bottom,
        // and it then puts the match's bottom 20 pixels above the view's bottom.
        if (b.Top + r.Top < FOffset.Y || FOffset.Y + ClientHeight() < b.Top + r.Bottom)
          SetVertPosition(b.Top + r.Bottom - ClientHeight() + 20);
        // The horizontal case works the same way with the view's width.
        if (!(b.Left + r.Left >= FOffset.X && FOffset.X + ClientWidth() >= b.Left + r.Right))
          SetHorzPosition(b.Left + r.Right - ClientWidth() + 20);
        Repaint();
        return;
      }
      search.LastMatch = -1;
      ++FLastFoundPage;
    }
  }
  // FLastFoundPage stays at the page count, so another FindNext shows this message again straight
  // away.
  ShowMessage(ReportResources().Get(u"clStrNotFound"));
}
