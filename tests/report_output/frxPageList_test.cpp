// The preview workspace's page layout: rows, lookups, default and mirrored rectangles.
#include "report_output/frxPageList.h"

#include <gtest/gtest.h>

namespace {

TfrxPageList LaidOut(std::initializer_list<TPoint> sizes, int clientWidth, Extended zoom = 1) {
  TfrxPageList list;
  for (const TPoint& size : sizes) list.AddPage(size.X, size.Y, zoom);
  list.CalcBounds(clientWidth);
  return list;
}

}  // namespace

TEST(PageList, PagesShareCentredRowsTenPixelsApart) {
  // Rows 620 wide are centred: (700 - 620 + 10) div 2 + 10 = 55.
  const TfrxPageList list = LaidOut({{300, 400}, {300, 500}, {300, 100}}, 700);
  EXPECT_EQ(list.Items(0).OffsetX, 55);
  EXPECT_EQ(list.Items(1).OffsetX, 365);
  EXPECT_EQ(list.Items(0).OffsetY, 10);
  EXPECT_EQ(list.Items(1).OffsetY, 10);
  EXPECT_EQ(list.Items(2).OffsetX, 210);
  EXPECT_EQ(list.Items(2).OffsetY, 10 + 500 + 10);
  EXPECT_EQ(list.GetMaxBounds(), (TPoint{620, 620}));
}

TEST(PageList, APageWiderThanTheClientStandsAloneAtTen) {
  const TfrxPageList list = LaidOut({{300, 100}, {900, 100}, {300, 100}}, 700);
  EXPECT_EQ(list.Items(1).OffsetX, 10);
  EXPECT_EQ(list.Items(1).OffsetY, 120);
  EXPECT_EQ(list.Items(2).OffsetY, 230);
  EXPECT_EQ(list.GetMaxBounds(), (TPoint{910, 330}));
}

TEST(PageList, SizesAreScaledByTheZoomAndRoundedToEven) {
  const TfrxPageList list = LaidOut({{794, 1123}, {5, 3}}, 2000, 0.5);
  EXPECT_EQ(list.Items(0).Width, 397);
  EXPECT_EQ(list.Items(0).Height, 562);  // 561.5 rounds to the even neighbour
  EXPECT_EQ(list.Items(1).Width, 2);     // 2.5
  EXPECT_EQ(list.Items(1).Height, 2);    // 1.5
  EXPECT_EQ(TfrxPageList().GetMaxBounds(), (TPoint{0, 0}));
}

TEST(PageList, FindPageByScrollPosition) {
  // One page per row, 100 high: tops at 10, 120, 230.
  const TfrxPageList list = LaidOut({{600, 100}, {600, 100}, {600, 100}}, 700);
  struct Case {
    int offsetY;
    int page;
  } cases[] = {
      {-100, -1}, {-11, -1}, {-10, 0},  // within a fifth (20) of the first top
      {0, 0},     {99, 0},   {100, 1},  {229, 2}, {5000, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(list.FindPage(c.offsetY), c.page) << c.offsetY;
  EXPECT_EQ(TfrxPageList().FindPage(50), -1);
}

TEST(PageList, FindPageByPointerLooksAtTheFortyOneAroundTheRow) {
  // Two pages a row: the point must be inside a page; in the gap the row's last page answers.
  const TfrxPageList pair = LaidOut({{300, 100}, {300, 100}, {300, 100}, {300, 100}}, 700);
  EXPECT_EQ(pair.FindPage(50, 60), 0);
  EXPECT_EQ(pair.FindPage(50, 400), 1);
  EXPECT_EQ(pair.FindPage(150, 60), 2);
  EXPECT_EQ(pair.FindPage(50, 360), 1);   // the gap between the pages of row 0
  EXPECT_EQ(pair.FindPage(5, 60), -1);    // above the first row

  // 50 pages in one row: the binary search lands on the row's last page (49); page 28 is 21
  // away and is not probed, page 29 is 20 away and is.
  TfrxPageList row;
  for (int i = 0; i < 50; ++i) row.AddPage(10, 100, 1);
  row.CalcBounds(100000);
  const auto xInside = [&](int page) { return row.Items(page).OffsetX + 5; };
  EXPECT_EQ(row.FindPage(50, xInside(29)), 29);
  EXPECT_EQ(row.FindPage(50, xInside(28)), 49);
}

TEST(PageList, BoundsOfItemsMirroredAndOfTheDefaultPage) {
  TfrxPageList list = LaidOut({{200, 300}}, 180);  // one page, alone at x = 10
  ASSERT_EQ(list.Items(0).OffsetX, 10);
  EXPECT_EQ(list.GetPageBounds(0, 700, false, 1), Rect(10, 10, 210, 310));
  EXPECT_EQ(list.GetPageBounds(0, 700, true, 1), Rect(490, 10, 690, 310));
  EXPECT_EQ(list.GetPageBounds(5, 1000, false, 1), Rect(103, 10, 897, 1133));
  EXPECT_EQ(list.GetPageBounds(-1, 1000, false, 1), Rect(103, 10, 897, 1133));
  // Narrower than the default page: it starts at 10.
  EXPECT_EQ(list.GetPageBounds(1, 500, false, 1), Rect(10, 10, 804, 1133));
  EXPECT_EQ(list.GetPageBounds(1, 1000, false, 0.5), Rect(302, 5, 699, 567));
}
