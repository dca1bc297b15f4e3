// Page controls read from descriptions: a tab per sheet, the active sheet the only one shown,
// and a click on a tab showing its sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"
#include "ui/win32.h"

namespace {

// The root class the descriptions name; it adds nothing to TForm.
class TPagesForm : public TForm {
  VELMORA_CLASS(TPagesForm, TForm)

 public:
  explicit TPagesForm(TComponent* owner) : TForm(owner) {}
};

// Counts OnChange calls; one tab click should give exactly one.
class TChanges : public TObject {
 public:
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

// Records each tab it is asked to draw and fills it.
class TTabDrawing : public TObject {
 public:
  std::vector<std::pair<int, bool>> Drawn;
  // Records each call as (index, active); a tab may be drawn more than once, so the test sorts and
  // removes repeats. The lime fill lets a snapshot show that the handler's drawing reached the
  // screen.
  void Draw(TPageControl* control, int index, const TRect& r, bool active) {
    Drawn.push_back({index, active});
    control->Canvas()->Brush()->SetColor(clLime);
    control->Canvas()->FillRect(r);
  }
};

// Three sheets with the second active, so the active index 1 differs from the first sheet's 0; the
// text "OwnerDraw = False" is matched exactly by the owner-draw test, and the third sheet's
// ImageIndex is read back there.
const char16_t* const kPagesForm = uR"(object PagesForm: TPagesForm
  ClientHeight = 300
  ClientWidth = 300
  object PageControl1: TPageControl
    Left = 4
    Top = 4
    Width = 285
    Height = 250
    ActivePage = Second
    MultiLine = True
    OwnerDraw = False
    object First: TTabSheet
      Caption = 'Export'
      object Box1: TCheckBox
        Left = 8
        Top = 8
        Width = 100
        Height = 17
        Caption = 'One'
      end
    end
    object Second: TTabSheet
      Caption = 'Information'
    end
    object Third: TTabSheet
      Caption = 'Security'
      ImageIndex = 2
    end
  end
end
)";

}  // namespace

TEST(PageControlTest, SheetsBecomeTabsAndTheActiveOneIsShown) {
  TUiHarness harness;
  // The form owns every control read from the description, so freeing it through the unique_ptr
  // frees them all.
  std::unique_ptr<TPagesForm> form(harness.Build<TPagesForm>(kPagesForm));
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent(u"PageControl1"));
  ASSERT_NE(pages, nullptr);
  form->Show();
  harness.ProcessMessages();
  ASSERT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage()->Name(), u"Second");
  // The native tab control is asked directly: three items and the current selection 1, agreeing
  // with ActivePage Second.
  EXPECT_EQ(::SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(::SendMessageW(pages->Handle(), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(pages->ActivePage()->Visible());
  EXPECT_FALSE(pages->Pages(0)->Visible());
  // The sheet fills the display area below the tabs.
  TTabSheet* sheet = pages->ActivePage();
  // The sheet sits below the tabs and inside the control's border, hence a top past 10 and a width
  // less than the control's.
  EXPECT_GT(sheet->Top(), 10);
  EXPECT_LT(sheet->Width(), pages->Width());

  // A click on the first tab shows the first sheet and tells OnChange.
  TChanges changes;
  // Attached after the form shows, so the first activation is not counted.
  pages->OnChange = TNotifyEvent(&changes, &TChanges::Changed);
  // TCM_GETITEMRECT gives tab 0's rectangle in the control's client coordinates; its centre is
  // clicked.
  RECT tab{};
  ::SendMessageW(pages->Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
  harness.Click(pages, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_TRUE(pages->Pages(0)->Visible());
  EXPECT_FALSE(pages->Pages(1)->Visible());

  // A caption change renames the tab.
  pages->Pages(2)->SetCaption(u"Viewer");
  // TCM_GETITEMW copies the text into the buffer given with its capacity in characters, TCIF_TEXT
  // asking for the text only.
  wchar_t text[32] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 32;
  ::SendMessageW(pages->Handle(), TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  // wchar_t and char16_t are both 16-bit on Windows, so the buffer reads as a String.
  EXPECT_EQ(String(reinterpret_cast<const char16_t*>(text)), u"Viewer");
}

TEST(PageControlTest, OwnerDrawnTabsAreDrawnByTheApplicationAndCarryTheirImages) {
  TUiHarness harness;
  String description = kPagesForm;
  // 17 is the length of "OwnerDraw = False"; those characters are replaced by "OwnerDraw = True".
  description.replace(description.find(u"OwnerDraw = False"), 17, u"OwnerDraw = True");
  std::unique_ptr<TPagesForm> form(harness.Build<TPagesForm>(description));
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent(u"PageControl1"));
  ASSERT_TRUE(pages->OwnerDraw());
  TTabDrawing drawing;
  pages->OnDrawTab = TDrawTabEvent(&drawing, &TTabDrawing::Draw);
  form->Show();
  // Painting the snapshot makes the control ask OnDrawTab for each tab.
  auto shot = harness.Snapshot(pages);
  // Every tab once, the active one told so.
  std::sort(drawing.Drawn.begin(), drawing.Drawn.end());
  drawing.Drawn.erase(std::unique(drawing.Drawn.begin(), drawing.Drawn.end()), drawing.Drawn.end());
  // After removing repeats, each of the three indexes appears once and only index 1, the active
  // Second, is marked active.
  EXPECT_EQ(drawing.Drawn, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}}));
  RECT tab{};
  ::SendMessageW(pages->Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
  // Tab 0's centre shows the handler's lime fill, not the system's drawing.
  EXPECT_EQ(shot->Canvas()->Pixels((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2), clLime);
  TCITEMW item{};
  // TCIF_IMAGE asks only for the image index, which the Third sheet's ImageIndex = 2 set.
  item.mask = TCIF_IMAGE;
  ::SendMessageW(pages->Handle(), TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.iImage, 2);
}

TEST(PageControlTest, ASheetsBorderWidthIsABandOfItsColourItsChildrenSitInside) {
  TUiHarness harness;
  std::unique_ptr<TPagesForm> form(harness.Build<TPagesForm>(uR"(object PagesForm: TPagesForm
  ClientHeight = 200
  ClientWidth = 220
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 220
    Height = 200
    ActivePage = Framed
    object Framed: TTabSheet
      Caption = 'Framed'
      BorderWidth = 6
      object Inner: TPanel
        Left = 0
        Top = 0
        Width = 30
        Height = 20
        BevelOuter = bvNone
      end
    end
  end
end
)"));
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent(u"PageControl1"));
  auto* sheet = dynamic_cast<TTabSheet*>(form->FindComponent(u"Framed"));
  auto* inner = dynamic_cast<TPanel*>(form->FindComponent(u"Inner"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(sheet->BorderWidth(), 6);
  sheet->SetColor(0x2040C0);
  inner->SetColor(0x00FF00);
  form->Show();
  harness.ProcessMessages();
  RECT client{};
  ::GetClientRect(sheet->Handle(), &client);
  // A BorderWidth of 6 takes 6 pixels from each side, so the client area is 12 smaller than the
  // sheet across and down.
  EXPECT_EQ(client.right, sheet->Width() - 12);
  EXPECT_EQ(client.bottom, sheet->Height() - 12);

  // On screen: the band in the sheet's colour, the child at (0, 0) just inside it.
  ::RedrawWindow(sheet->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  harness.ProcessMessages();
  // A window DC measures from the sheet's outer corner, band included: (2, 40) and (40, 5) lie in
  // the 6-pixel band, the 30x20 panel starts at (6, 6) and ends at (35, 25), and (36, 26) is the
  // sheet's client area past it. The colours are set as TColor and read as COLORREF with the same
  // value.
  HDC dc = ::GetWindowDC(sheet->Handle());
  EXPECT_EQ(::GetPixel(dc, 2, 40), 0x2040C0u);
  EXPECT_EQ(::GetPixel(dc, 40, 5), 0x2040C0u);
  EXPECT_EQ(::GetPixel(dc, 6, 6), 0x00FF00u);
  EXPECT_EQ(::GetPixel(dc, 35, 25), 0x00FF00u);
  EXPECT_EQ(::GetPixel(dc, 36, 26), 0x2040C0u);
  ::ReleaseDC(sheet->Handle(), dc);

  // A painted copy shows the same: the band painted, the child inside it.
  auto shot = harness.Snapshot(pages);
  // In the snapshot of the page control the sheet's pixels are offset by its position; (5, 5) is
  // the last band pixel before the panel at (6, 6).
  const int x = sheet->Left(), y = sheet->Top();
  EXPECT_EQ(static_cast<TColor>(shot->Canvas()->Pixels(x + 2, y + 40)), 0x2040C0);
  EXPECT_EQ(static_cast<TColor>(shot->Canvas()->Pixels(x + 6, y + 6)), 0x00FF00);
  EXPECT_EQ(static_cast<TColor>(shot->Canvas()->Pixels(x + 5, y + 5)), 0x2040C0);

  // With no border the client area is the whole sheet.
  sheet->SetBorderWidth(0);
  ::GetClientRect(sheet->Handle(), &client);
  EXPECT_EQ(client.right, sheet->Width());
}
