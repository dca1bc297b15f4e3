// The virtual-tree handler on a test tree control that publishes what the skin reads of one:
// the tree's own header handler kept through skinning and after it, printing below the header,
// and the header's captions and sort marks drawn from the skin.
#include "ui/win32.h"

#include "skin/controls/vtreewnd_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/glyphs.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "vtree_fixture.h"

namespace {

// The header section's colour, and the colour the sort arrows are drawn in. The last test finds
// the arrow by an exact pixel match on kTreeArrowColor.
constexpr TColor kTreeHeaderColor = 0xE0E0E0;
constexpr TColor kTreeArrowColor = 0x0000FF;

// A tree control as far as the skin can tell; it notes where each client print starts.
class TVTTestTreeControl : public TCustomControl {
  VELMORA_CLASS(TVTTestTreeControl, TCustomControl)

 public:
  explicit TVTTestTreeControl(TComponent* owner) : TCustomControl(owner) {}
  TVTTestParts Parts;
  std::vector<TPoint> PrintOrigins;

  static void Published(TPublished<TVTTestTreeControl>& p) { PublishTreeParts(p); }

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    // The client edge gives the window a non-client border, so the handler's cxLeftEdge is
    // positive, which the print test asserts.
    params.ExStyle |= WS_EX_CLIENTEDGE;
  }
  void WndProc(TMessage& message) override {
    // Records the device context's viewport origin at each client print, which is where the
    // handler has moved client drawing to.
    if (message.Msg == WM_PRINTCLIENT) {
      POINT origin{};
      ::GetViewportOrgEx(reinterpret_cast<HDC>(message.WParam), &origin);
      PrintOrigins.push_back({origin.x, origin.y});
    }
    // After the origin is noted, the message still goes on to the base window procedure.
    TCustomControl::WndProc(message);
  }
};

class TVTTestOwnHandler : public TObject {
 public:
  void Draw(TPersistent*, THeaderPaintInfo&, THeaderPaintElements) {}
};

class VirtualTreeHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->AddNewSection(u"EDIT", -1, 0x101010, 0xFFFFFF, 0, 2);
    const std::int32_t header = manager->AddNewSection(u"COLHEADER", -1, 0x000000, kTreeHeaderColor, 0, 3);
    // The column header slot of the skin's constant data is pointed at this section.
    manager->ConstData.Sections[ssColHeader] = header;
    const std::int32_t arrows = manager->AddNewSection(u"SCROLLBTNTOP", -1, kTreeArrowColor, 0x808080, 0, 3);
    // Every state of the arrow section draws in the arrow colour, so whichever state the sort mark
    // uses, its pixels match kTreeArrowColor.
    for (auto& props : manager->gd[static_cast<std::size_t>(arrows)].Props) props.FontColor.Color = kTreeArrowColor;
    manager->ConstData.ScrollBtns[asTop].SkinIndex = arrows;
    manager->CommonSkinData.Active = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(20, 20, 300, 240);
    // The tree is made with the form as its owner, and the fixture keeps only a raw pointer to it.
    tree = new TVTTestTreeControl(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(10, 10, 200, 150);
    form->Show();
  }
  void TearDown() override {
    // The hook is removed while the tree window still exists, and only when the handler is not
    // already destroyed. Then the handler, the form and the manager are released in that order.
    if (handler && !handler->Destroyed) UnhookScrollHandler(handler->CtrlHandle, true, false, handler);
    handler.reset();
    form.reset();
    manager.reset();
  }

  TacVirtualTreeViewWnd& Attach() {
    TacSkinParams params;
    params.Control = tree;
    params.SkinSection = u"EDIT";
    // The handler is created over the tree's window handle and stored as its base type, so it is
    // cast back before its skin parameters are set.
    handler = TacMainWnd::Create<TacVirtualTreeViewWnd>(tree->Handle(), nullptr, manager.get(), params, true);
    auto& h = static_cast<TacVirtualTreeViewWnd&>(*handler);
    h.SetSkinParams();
    return h;
  }

  // A header area of 80 x 24 on a white canvas, drawn by the handler with the elements given.
  std::unique_ptr<TBitmap> DrawHeader(TacVirtualTreeViewWnd& h, TVTTestColumn& column,
                                      THeaderPaintElements elements, THeaderPaintInfo info) {
    // After the white fill, any non-white pixel was drawn by the handler. info arrives by value,
    // so the caller's copy is left unchanged.
    auto target = std::make_unique<TBitmap>();
    target->SetPixelFormat(pf32bit);
    target->SetSize(80, 24);
    target->Canvas()->Brush()->SetColor(clWhite);
    target->Canvas()->FillRect(TRect{0, 0, 80, 24});
    info.TargetCanvas = target->Canvas();
    info.Column = &column;
    info.PaintRectangle = TRect{0, 0, 80, 24};
    h.AdvancedHeaderDraw(tree, info, elements);
    return target;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  TVTTestTreeControl* tree = nullptr;
  std::unique_ptr<TacMainWnd> handler;
};

TEST_F(VirtualTreeHandler, ATreesOwnHeaderHandlerStaysThroughSkinningAndAfterIt) {
  TVTTestOwnHandler own;
  tree->Parts.OnAdvancedHeaderDraw = TVTAdvancedHeaderPaintEvent(&own, &TVTTestOwnHandler::Draw);
  TacVirtualTreeViewWnd& h = Attach();
  EXPECT_EQ(tree->Parts.OnAdvancedHeaderDraw.Method().Data, &own);
  // The skin takes only the empty query event while the tree's draw handler stays. Because the
  // tree draws its own header, hoOwnerDraw is left off.
  EXPECT_EQ(tree->Parts.OnHeaderDrawQueryElements.Method().Data, &h);
  EXPECT_FALSE(tree->Parts.Header->FOptions.Contains(hoOwnerDraw));
  UnhookScrollHandler(tree->Handle(), true, false, handler);
  EXPECT_EQ(tree->Parts.OnAdvancedHeaderDraw.Method().Data, &own);
  // Unhooking empties the query event the handler filled but leaves the tree's draw handler in
  // place.
  EXPECT_FALSE(static_cast<bool>(tree->Parts.OnHeaderDrawQueryElements));
  EXPECT_FALSE(tree->Parts.Header->FOptions.Contains(hoOwnerDraw));
}

TEST_F(VirtualTreeHandler, ThePrintedClientAreaStartsBelowAVisibleHeader) {
  TacVirtualTreeViewWnd& h = Attach();
  // With a 24-pixel header and, say, a left edge of 2, a visible header puts the print origin at
  // (2, 26) and a hidden one at (2, 2).
  tree->Parts.Header->FHeight = 24;
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    if (visible)
      tree->Parts.Header->FOptions.Include(hoVisible);
    else
      tree->Parts.Header->FOptions.Exclude(hoVisible);
    tree->PrintOrigins.clear();
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(200, 150);
    ::SendMessageW(tree->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(target.Canvas()->Handle()),
                   PRF_CLIENT | PRF_NONCLIENT);
    ASSERT_FALSE(tree->PrintOrigins.empty());
    ASSERT_GT(h.cxLeftEdge, 0);
    EXPECT_EQ(tree->PrintOrigins.front(), (TPoint{h.cxLeftEdge, h.cxLeftEdge + (visible ? 24 : 0)}));
  }
}

TEST_F(VirtualTreeHandler, ACaptionWrapsWithTheDropMarkOnlyWhenItsColumnSaysSo) {
  TacVirtualTreeViewWnd& h = Attach();
  tree->Parts.Header->FFont->SetHeight(-11);
  // The rows the caption's text covers: from the top over two lines when wrapped, one centred
  // line otherwise.
  auto textRows = [&](bool wraps) {
    TVTTestColumn column;
    column.FText = u"Alpha Beta";
    if (wraps) column.FOptions.Include(coWrapCaption);
    THeaderPaintInfo info;
    info.TextRectangle = TRect{2, 0, 40, 24};
    auto header = DrawHeader(h, column, THeaderPaintElements{hpeDropMark}, info);
    // Used as a pair: X holds the first non-white row and Y the last. Both stay -1 until a pixel
    // is found.
    TPoint rows{-1, -1};
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x)
        if (header->Canvas()->Pixels(x, y) != clWhite) {
          if (rows.X < 0) rows.X = y;
          rows.Y = y;
        }
    return rows;
  };
  const TPoint wrapped = textRows(true), single = textRows(false);
  ASSERT_GE(wrapped.X, 0);
  ASSERT_GE(single.X, 0);
  // A wrapped caption starts higher, and its text spans more than 6 rows beyond the single line's
  // span.
  EXPECT_LT(wrapped.X, single.X);
  EXPECT_GT(wrapped.Y - wrapped.X, single.Y - single.X + 6);
}

TEST_F(VirtualTreeHandler, WithoutScrollButtonGlyphsTheSortMarkIsASixByThreeArrow) {
  TacVirtualTreeViewWnd& h = Attach();
  TVTTestColumn column;
  for (const int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    tree->Parts.Header->FSortDirection = direction;
    THeaderPaintInfo info;
    info.ShowSortGlyph = true;
    info.SortGlyphPos = TPoint{30, 0};
    auto header = DrawHeader(h, column, THeaderPaintElements{hpeSortGlyph}, info);
    // The box starts inverted, so the first arrow pixel sets all four sides through min and max.
    // perRow counts the arrow pixels in each row.
    TRect box{80, 24, -1, -1};
    std::vector<int> perRow(24, 0);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x)
        if (header->Canvas()->Pixels(x, y) == kTreeArrowColor) {
          box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                      std::max(box.Bottom, y + 1)};
          ++perRow[static_cast<std::size_t>(y)];
        }
    // The arrow glyph centred in the 6 x 3 box at the sort glyph's place, mid-height.
    const int left = 30 + (6 - ArrowGlyphWidth) / 2, top = 10 + (3 - ArrowGlyphHeight) / 2;
    // In the 24-pixel area, a box 3 high sits at (24 - 3) / 2 = 10. A glyph 4 wide, for instance,
    // would start at 30 + (6 - 4) / 2 = 31.
    EXPECT_EQ(box, (TRect{left, top, left + ArrowGlyphWidth, top + ArrowGlyphHeight}));
    // Ascending points up (the widest row at the bottom), descending down.
    const int firstWidth = perRow[static_cast<std::size_t>(box.Top)];
    const int lastWidth = perRow[static_cast<std::size_t>(box.Bottom - 1)];
    // The pixel counts of the top and bottom rows give the direction: fewer at the top means the
    // arrow points up.
    if (direction == 0) {
      EXPECT_LT(firstWidth, lastWidth);
    } else {
      EXPECT_GT(firstWidth, lastWidth);
    }
  }
}

}  // namespace
