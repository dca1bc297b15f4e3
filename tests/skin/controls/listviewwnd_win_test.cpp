// The list-view and tree-view handlers on native windows: the report view's header painted
// from the skin, thumb tracking by whole items, other views leaving the header alone, a header
// stub that a later subclass still calls, and the tree's background colour.
#include "skin/controls/listviewwnd_win.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <memory>

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/imagelist.h"

namespace {

// The COLHEADER section's state colours in Props order: index 0 for a plain column, 1 for the
// hovered column and 2 for the pressed one, as the cases of the first test expect.
constexpr TColor kHeaderColors[3] = {0xD0D0D0, 0x80FFFF, 0x4080FF};
// The EDIT section's colour, which the list view's background takes, and the TREE section's
// colour, which the tree view's background takes.
constexpr TColor kListViewColor = 0xF8F0E8, kTreeColor = 0xE8F8F0;

// Counts the WM_PAINT messages that reach the procedure beneath this one; the third test installs
// it before attaching, so it sits below the handler and sees only what the handler passes on.
int HeaderPaintsBelow = 0;
WNDPROC HeaderProcBelow = nullptr;
LRESULT CALLBACK CountingHeaderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) ++HeaderPaintsBelow;
  return ::CallWindowProcW(HeaderProcBelow, wnd, msg, wParam, lParam);
}

// Counts every message sent to the header while it lies above the handler's procedure, then passes
// each one to the procedure it replaced.
int LaterSubclassCalls = 0;
WNDPROC BelowHeaderSubclass = nullptr;
LRESULT CALLBACK LaterHeaderSubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++LaterSubclassCalls;
  return ::CallWindowProcW(BelowHeaderSubclass, wnd, msg, wParam, lParam);
}

// A class-library list view as far as the handler can tell: a report-view window whose control
// publishes the small images its header items show.
class TSkinTestListView : public TWinControl {
  VELMORA_CLASS(TSkinTestListView, TWinControl)

 public:
  explicit TSkinTestListView(TComponent* owner) : TWinControl(owner) {}
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value) { FSmallImages = value; }
  // The last test hands the handler only this control, yet expects image 0 of these images in the
  // header, so the images must be readable through this published property.
  static void Published(TPublished<TSkinTestListView>& p) {
    p.Property(u"SmallImages", &TSkinTestListView::SmallImages, &TSkinTestListView::SetSmallImages);
  }

 protected:
  // Makes the window a native list view in report view, so it has a header for LVM_GETHEADER to
  // return.
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_LISTVIEWW);
    params.Style |= LVS_REPORT;
  }

 private:
  // Only stored, never deleted here; the test that sets it keeps the image list alive longer than
  // the handler.
  TCustomImageList* FSmallImages = nullptr;
};

class ListViewHandlers : public testing::Test {
 protected:
  void SetUp() override {
    // The list-view and tree-view classes must be registered before any window of WC_LISTVIEWW or
    // WC_TREEVIEWW is created.
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AddNewSection(u"EDIT", -1, 0x101010, kListViewColor, 0, 2);
    // Three states; the loop below sets each one's colour, so state s paints kHeaderColors[s].
    const std::int32_t header = manager->AddNewSection(u"COLHEADER", -1, 0x000000, kHeaderColors[0], 0, 3);
    for (int s = 0; s < 3; ++s) manager->gd[static_cast<std::size_t>(header)].Props[s].Color = kHeaderColors[s];
    // The section is stored in the ssColHeader constant slot as well as under its name.
    manager->ConstData.Sections[ssColHeader] = header;
    manager->AddNewSection(u"TREE", -1, 0x101010, kTreeColor, 0, 2);
    manager->CommonSkinData.Active = true;
    // Grows the rectangle by whatever frame WS_POPUP adds, so the client area stays 400 by 300.
    RECT r{0, 0, 400, 300};
    ::AdjustWindowRectEx(&r, WS_POPUP, FALSE, 0);
    parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  void TearDown() override {
    // Unhooks before the parent goes, because destroying the parent also destroys the list; a test
    // that already unhooked or destroyed its window has left Destroyed set, so it is skipped.
    if (handler && !handler->Destroyed) UnhookScrollHandler(handler->CtrlHandle, true, false, handler);
    handler.reset();
    ::DestroyWindow(parent);
    manager.reset();
    // Clears the global thumb state, so a LastThumbPos set by one test does not carry into the
    // next.
    ScrollTracking = TacScrollTracking{};
  }

  // Filled while hidden: under Wine each item added to a shown list costs tens of milliseconds.
  HWND MakeList(DWORD view) {
    // Created without WS_VISIBLE; SW_SHOWNA below shows it only once it is filled, without
    // activating it.
    HWND list = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | view, 10, 10, 360,
                                  260, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    for (int c = 0; c < 2; ++c) {
      // LVCOLUMNW takes a non-const pointer, hence a writable local array. Each column is 120
      // wide: column 0 spans x 0 to 119, column 1 spans 120 to 239, and nothing lies past 240.
      wchar_t title[] = L"Title";
      LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 120, title};
      ::SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    // 200 rows are far more than 260 pixels can show, so the list can scroll.
    for (int i = 0; i < 200; ++i) {
      wchar_t text[] = L"item";
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = text;
      ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::ShowWindow(list, SW_SHOWNA);
    return list;
  }
  template <class T>
  T& Attach(HWND wnd, const String& section) {
    TacSkinParams params;
    params.SkinSection = section;
    handler = TacMainWnd::Create<T>(wnd, nullptr, manager.get(), params, true);
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return static_cast<T&>(*handler);
  }
  static HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0)); }
  // Reads from the header's screen DC, so the header must be shown and uncovered when this is
  // called.
  static TColor HeaderPixel(HWND header, int x, int y) {
    HDC dc = ::GetDC(header);
    const TColor c = ::GetPixel(dc, x, y);
    ::ReleaseDC(header, dc);
    return c;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TacMainWnd> handler;
  HWND parent = nullptr;
};

TEST_F(ListViewHandlers, TheHeaderShowsTheHotAndPressedColumnsFromTheSkin) {
  HWND list = MakeList(LVS_REPORT);
  // The handler looked up the list's header while attaching.
  auto& h = Attach<TacListViewWnd>(list, u"EDIT");
  HWND header = HeaderOf(list);
  ASSERT_EQ(h.FhWndHeader, header);
  struct TCase {
    int Hover, Pressed;
    TColor First, Second, Rest;
  } cases[] = {
      {-1, -1, kHeaderColors[0], kHeaderColors[0], kHeaderColors[0]},
      {1, -1, kHeaderColors[0], kHeaderColors[1], kHeaderColors[0]},
      {1, 0, kHeaderColors[2], kHeaderColors[0], kHeaderColors[0]},
  };
  // Each case sets the handler's hover and pressed column, then paints the header directly. x 2
  // lies in column 0, x 122 in column 1, and x 300 in the empty rest. In case {1, 0}, column 0 is
  // pressed and shows kHeaderColors[2], while hovered column 1 shows the plain colour: a pressed
  // column keeps the others from lighting up.
  for (const TCase& c : cases) {
    h.HoverColIndex = c.Hover;
    h.FPressedColumn = c.Pressed;
    h.PaintHeader(nullptr);
    // Streaming hover and pressed names the failing case.
    EXPECT_EQ(HeaderPixel(header, 2, 2), c.First) << c.Hover << c.Pressed;
    EXPECT_EQ(HeaderPixel(header, 122, 2), c.Second) << c.Hover << c.Pressed;
    EXPECT_EQ(HeaderPixel(header, 300, 2), c.Rest) << c.Hover << c.Pressed;
  }
  // The list itself in the skin's colour.
  EXPECT_EQ(static_cast<TColor>(::SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), kListViewColor);
}

TEST_F(ListViewHandlers, ThumbTrackingMovesByWholeItems) {
  HWND list = MakeList(LVS_REPORT);
  Attach<TacListViewWnd>(list, u"EDIT");
  // With the last thumb position at 0, a thumb track to 5 must leave item 5 on top: one thumb unit
  // per row.
  ScrollTracking.LastThumbPos = 0;
  ::SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 5);
  EXPECT_EQ(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 5);
  // Gives the first list back before Attach replaces the handler, then destroys it, so the second
  // list starts alone.
  UnhookScrollHandler(list, true, false, handler);
  ::DestroyWindow(list);

  // In list view the items fill columns, so a thumb unit is a whole column. The loop counts the
  // items sharing item 0's x. With 12 rows per column, a thumb position of 2 must put item 24 on
  // top.
  list = MakeList(LVS_LIST);
  Attach<TacListViewWnd>(list, u"EDIT");
  POINT first{}, p{};
  ::SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first));
  int perColumn = 1;
  // LVM_GETITEMPOSITION fails past the last item, which ends the loop at 200 even if every item
  // shares one column.
  while (::SendMessageW(list, LVM_GETITEMPOSITION, perColumn, reinterpret_cast<LPARAM>(&p)) && p.x == first.x)
    ++perColumn;
  ScrollTracking.LastThumbPos = 0;
  ::SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 2);
  EXPECT_EQ(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2 * perColumn);
}

// The counting procedure is installed before attaching, so it lies below the handler. In report
// view a repaint never reaches it, because the handler paints the header itself. After switching
// to list view, one WM_PAINT passes through exactly once.
TEST_F(ListViewHandlers, OtherViewsLeaveTheHeaderToItsOwnProcedure) {
  HWND list = MakeList(LVS_REPORT);
  HWND header = HeaderOf(list);
  HeaderProcBelow = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingHeaderProc)));
  Attach<TacListViewWnd>(list, u"EDIT");
  HeaderPaintsBelow = 0;
  ::RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(HeaderPaintsBelow, 0);
  ::SendMessageW(list, LVM_SETVIEW, LV_VIEW_LIST, 0);
  ::SendMessageW(header, WM_PAINT, 0, 0);
  EXPECT_EQ(HeaderPaintsBelow, 1);
}

// Once unhooking is done, the later subclass stays on top and still calls the stub beneath it. The
// 200 hit tests and a repaint must all get through, and the item count of 2 shows the header still
// answers its own messages.
TEST_F(ListViewHandlers, AHeaderSubclassedAfterTheHandlerKeepsWorkingWhenSkinningEnds) {
  HWND list = MakeList(LVS_REPORT);
  Attach<TacListViewWnd>(list, u"EDIT");
  HWND header = HeaderOf(list);
  BelowHeaderSubclass = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LaterHeaderSubclassProc)));
  UnhookScrollHandler(list, true, false, handler);
  // The later subclass still calls the stub, which now only passes the header's messages on.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(header, GWLP_WNDPROC)), LaterHeaderSubclassProc);
  LaterSubclassCalls = 0;
  for (int i = 0; i < 200; ++i) ::SendMessageW(header, WM_NCHITTEST, 0, MAKELPARAM(60, 60));
  ::RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GE(LaterSubclassCalls, 200);
  EXPECT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
  ::DestroyWindow(list);
}

TEST_F(ListViewHandlers, ATreeViewTakesTheSkinsBackgroundAndKeepsItsTextColour) {
  HWND tree = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, parent,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // Captured before attaching, so the test can check that the text colour is left unchanged.
  const LRESULT text = ::SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0);
  Attach<TacTreeViewWnd>(tree, u"TREE");
  EXPECT_EQ(static_cast<TColor>(::SendMessageW(tree, TVM_GETBKCOLOR, 0, 0)), kTreeColor);
  EXPECT_EQ(::SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0), text);
}

TEST_F(ListViewHandlers, AHeaderItemWithAnImageShowsTheOwnersSmallImageBeforeItsTextDisabledWithTheOwner) {
  constexpr TColor kImageColor = 0x00C000;
  // A real form hosts the class-library control, because the handler needs a TControl whose
  // SmallImages property it can read.
  TForm form(nullptr);
  form.SetBounds(40, 40, 400, 300);
  form.Show();
  TCustomImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(kImageColor);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  // One image, index 0, filled with kImageColor.
  images.Add(&picture, nullptr);
  auto* list = new TSkinTestListView(&form);
  list->SetParent(&form);
  list->SetBounds(10, 10, 360, 200);
  list->SetSmallImages(&images);
  for (int c = 0; c < 2; ++c) {
    wchar_t title[] = L"Title";
    // Only column 0 has LVCFMT_IMAGE and LVCF_IMAGE. Column 1 carries iImage 0 too, but without
    // LVCF_IMAGE in its mask.
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, c == 0 ? LVCFMT_IMAGE : 0, 120, title};
    column.mask |= c == 0 ? LVCF_IMAGE : 0;
    column.iImage = 0;
    ::SendMessageW(list->Handle(), LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  TacSkinParams params;
  params.Control = list;
  params.SkinSection = u"EDIT";
  // Made directly instead of through Attach, so params.Control can be set.
  handler = TacMainWnd::Create<TacListViewWnd>(list->Handle(), nullptr, manager.get(), params, true);
  ::RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const HWND header = HeaderOf(list->Handle());
  // Counts the pixels of exactly kImageColor inside a column's header rectangle. 256 means the
  // whole 16 by 16 image is drawn unaltered.
  auto imagePixels = [&](int column) {
    RECT item{};
    ::SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    HDC dc = ::GetDC(header);
    int count = 0;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x) count += ::GetPixel(dc, x, y) == kImageColor ? 1 : 0;
    ::ReleaseDC(header, dc);
    return count;
  };
  EXPECT_EQ(imagePixels(0), 16 * 16);
  EXPECT_EQ(imagePixels(1), 0) << "an item without the image format shows none";
  // A disabled list view's header shows the image disabled: blended (dithered under Wine) with
  // the face colour, its own colour no longer everywhere.
  list->SetEnabled(false);
  ::RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_LT(imagePixels(0), 16 * 16);
  // The form and image list are locals destroyed when the test body ends, before TearDown, so the
  // handler is unhooked and freed here while they still exist.
  if (handler && !handler->Destroyed) UnhookScrollHandler(handler->CtrlHandle, true, false, handler);
  handler.reset();
}

}  // namespace
