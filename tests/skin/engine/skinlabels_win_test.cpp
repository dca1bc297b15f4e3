// Skinned labels: the disabled colour mixed toward the parent, the palette's text colour under a
// skin, HTML links lit, pressed and opened through the shell service, the HTML text's alignment
// in its rectangle and on the screen, a wrapped label cut with an ellipsis, and TsEditLabel known
// by name after start-up.
#include "skin/engine/skinlabels_win.h"

#include <gtest/gtest.h>

#include <set>

#include "base/scratch_dir.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "screen_capture.h"
#include "skin_state_fixture.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/harness.h"
#include "ui/messages.h"

namespace {

// Exposes the protected DoDrawText, so tests can draw the label's text into a bitmap of their own.
class TDrawnLabel : public TsHTMLLabel {
 public:
  using TsHTMLLabel::DoDrawText;
  explicit TDrawnLabel(TComponent* owner) : TsHTMLLabel(owner) {}
};

// A fixed monospace font, 13 pixels high and black, so the pixel checks do not depend on the
// system's default font.
void UseMono(TControl* label) {
  label->Font()->SetName(u"Liberation Mono");
  label->Font()->SetHeight(-13);
  label->Font()->SetColor(0x000000);
}

// A white 300 × 100 form, so every non-white pixel in a snapshot is ink.
std::unique_ptr<TForm> WhiteForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(10, 10, 300, 100);
  form->SetColor(0xFFFFFF);
  return form;
}

TEST(SkinLabels, ADisabledLabelWithoutSkinMixesItsTextTowardTheParent) {
  // No skin manager may exist, since the colour tested is the one used without a skin.
  ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr);
  TUiHarness harness;
  auto form = WhiteForm();
  auto* label = new TsLabel(form.get());
  label->SetParent(form.get());
  UseMono(label);
  label->SetCaption(u"Disabled");
  label->SetBounds(5, 5, 100, 20);
  label->SetEnabled(false);
  // The disabled colour lies between the black font colour and the white parent. The snapshot
  // below must hold only this colour and white, so the text has no blended edge shades.
  EXPECT_EQ(label->LabelFontColor(), 0x9A9A9Au);
  auto shot = harness.Snapshot(form.get());
  TPixelView v = PixelViewOf(*shot);
  std::set<std::uint32_t> colours;
  // Scans the label's 100 × 20 area at (5, 5).
  for (std::int32_t y = 5; y < 25; ++y)
    for (std::int32_t x = 5; x < 105; ++x) colours.insert(v.Pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(colours, (std::set<std::uint32_t>{0x9A9A9A, 0xFFFFFF}));
}

TEST(SkinLabels, ARightToLeftLabelAlignsToTheOtherSide) {
  ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr);
  TUiHarness harness;
  auto form = WhiteForm();
  // The columns of the label's row band holding text, for each reading direction.
  auto inkColumns = [&](TBiDiMode mode) {
    auto* label = new TsLabel(form.get());
    label->SetParent(form.get());
    UseMono(label);
    label->SetAutoSize(false);
    label->SetBiDiMode(mode);
    label->SetCaption(u"Ab");
    label->SetBounds(5, 5, 200, 20);
    auto shot = harness.Snapshot(form.get());
    TPixelView v = PixelViewOf(*shot);
    // Starts at (1000, -1) so the first ink pixel sets both ends. Unchanged values mean no ink was
    // found.
    std::pair<int, int> columns{1000, -1};
    for (std::int32_t y = 5; y < 25; ++y)
      for (std::int32_t x = 5; x < 205; ++x)
        if ((v.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
          columns = {std::min(columns.first, x), std::max(columns.second, x)};
    delete label;
    return columns;
  };
  // The label spans x 5 to 205. Left-aligned "Ab" must end before 50, and right-to-left it must
  // start after 150.
  EXPECT_LT(inkColumns(bdLeftToRight).second, 50) << "a left-aligned label's text at the left";
  EXPECT_GT(inkColumns(bdRightToLeft).first, 150) << "right to left, the same label's at the right";
}

TEST_F(SkinState, UnderAnActiveSkinTheTextTakesThePalettesLabelColour) {
  // Label text is green and the main colour is blue. The disabled colour must be their mix with
  // weight 100.
  manager->Palette[pcLabelText] = 0x00C000;
  manager->Palette[pcMainColor] = 0x0000FF;
  auto* label = new TsCustomLabel(form.get());
  label->SetParent(panelControl);
  EXPECT_EQ(label->LabelFontColor(), 0x00C000u);
  label->SetEnabled(false);
  EXPECT_EQ(label->LabelFontColor(), MixColorsByWeight(0x00C000, 0x0000FF, 100));

  auto* plain = new TsLabel(form.get());
  plain->SetParent(panelControl);
  // With UseSkinColor off, the font's own colour is used even under an active skin.
  plain->UseSkinColor = false;
  plain->Font()->SetColor(0x123456);
  EXPECT_EQ(plain->LabelFontColor(), 0x123456u);
}

TEST_F(SkinState, ALabelPaintsItsOwnSectionBehindTheTextWhenTheSkinHoldsIt) {
  TUiHarness harness;
  form->SetColor(0xFFFFFF);
  auto* label = new TsLabel(form.get());
  label->SetParent(form.get());
  label->SetAutoSize(false);
  label->SetCaption(u"");
  label->SetBounds(20, 100, 60, 20);
  // Each case names a section and the colour expected behind the empty caption: PANEL's dark grey,
  // or the form's white for a section the skin lacks.
  struct TCase {
    const char16_t* Section;
    std::uint32_t Behind;
  } cases[] = {{u"PANEL", 0x303030}, {u"NOSUCHSECTION", 0xFFFFFF}};
  form->Show();
  for (const TCase& c : cases) {
    label->SetSkinSection(c.Section);
    auto shot = harness.Snapshot(form.get());
    // The point (50, 110) lies inside the label's bounds, x 20 to 80 and y 100 to 120.
    EXPECT_EQ(PixelViewOf(*shot).Pixel(50, 110) & 0xFFFFFF, c.Behind);
  }
}

TEST_F(SkinState, ALabelGetsItsParentsFontBackWhenTheSkinGoes) {
  auto* label = new TsLabel(form.get());
  label->SetParent(panelControl);
  label->SetParentFont(true);
  // After a skin refresh, setting a font height turns ParentFont off. The removal command must
  // turn it back on.
  label->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREFRESH), 0);
  label->Font()->SetHeight(-20);
  EXPECT_FALSE(label->ParentFont());
  label->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINREMOVED), 0);
  EXPECT_TRUE(label->ParentFont());

  // A font change still re-fits an auto-sized label.
  label->SetCaption(u"Some words");
  // The width at the parent's font. A larger font must then widen the auto-sized label.
  const int narrow = label->Width();
  label->Font()->SetHeight(-30);
  EXPECT_GT(label->Width(), narrow);
}

struct TLinkHandler : TObject {
  // Either declines by clearing defaultAction, so nothing is opened, or replaces the link text,
  // which is then opened.
  void Handle(TObject*, String& link, bool& defaultAction) {
    if (Decline) defaultAction = false;
    else link = Replaced;
  }
  bool Decline = true;
  String Replaced;
};

// A label with two links, "one" to an http address and "two" to two.html.
struct LinkLabel : testing::Test {
  void SetUp() override {
    form = WhiteForm();
    label = new TDrawnLabel(form.get());
    label->SetParent(form.get());
    UseMono(label);
    label->SetCaption(u"go <a href=\"http://a.example/\">one</a> or <a href='two.html'>two</a>");
    label->SetBounds(5, 5, 250, 20);
    // Painting lays out the text and fills Links. Without it, the assert below would find no link
    // rectangles.
    harness.Snapshot(form.get());
    ASSERT_EQ(label->Links.size(), 2u);
  }
  // The centre of a link's rectangle, in the label's coordinates.
  TPoint Middle(std::size_t link) const {
    const TRect& r = label->Links[link].Bounds;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Packs the point into lParam, as the label's mouse handling reads it.
  void Mouse(UINT msg, TPoint p) { label->Perform(msg, 0, MAKELPARAM(p.X, p.Y)); }
  // Keeps only the shell-execute requests from the dialogs the harness recorded.
  std::vector<TShownDialog> ShellCalls() const {
    std::vector<TShownDialog> calls;
    for (const TShownDialog& d : harness.Dialogs())
      if (d.Kind == TShownDialog::dkShellExecute) calls.push_back(d);
    return calls;
  }

  TUiHarness harness;
  std::unique_ptr<TForm> form;
  TDrawnLabel* label = nullptr;
};

TEST_F(LinkLabel, AClickedLinkOpensThroughTheShellUnlessTheHandlerDeclines) {
  // Hover sets HotLink and the hand cursor, and a press sets PressedLink. Release on the same link
  // opens its href with "open" and SW_SHOWDEFAULT, then clears the press.
  Mouse(WM_MOUSEMOVE, Middle(1));
  EXPECT_EQ(label->HotLink, 1);
  EXPECT_EQ(label->Cursor(), crHandPoint);
  Mouse(WM_LBUTTONDOWN, Middle(1));
  EXPECT_EQ(label->PressedLink, 1);
  Mouse(WM_LBUTTONUP, Middle(1));
  ASSERT_EQ(ShellCalls().size(), 1u);
  EXPECT_EQ(ShellCalls()[0].Operation, u"open");
  EXPECT_EQ(ShellCalls()[0].Text, u"two.html");
  EXPECT_EQ(ShellCalls()[0].Flags, static_cast<UINT>(SW_SHOWDEFAULT));
  EXPECT_EQ(label->PressedLink, -1);

  TLinkHandler handler;
  label->OnLinkClick = TLinkClickEvent(&handler, &TLinkHandler::Handle);
  // DoClick runs the click path directly. With the handler declining, the shell count stays at 1.
  label->DoClick(0);
  EXPECT_EQ(ShellCalls().size(), 1u);
  handler.Decline = false;
  handler.Replaced = u"http://b.example/";
  label->DoClick(0);
  ASSERT_EQ(ShellCalls().size(), 2u);
  EXPECT_EQ(ShellCalls()[1].Text, u"http://b.example/");
}

TEST_F(LinkLabel, PressingOnALinkAndReleasingElsewhereOnlyClearsThePress) {
  Mouse(WM_MOUSEMOVE, Middle(0));
  Mouse(WM_LBUTTONDOWN, Middle(0));
  EXPECT_EQ(label->PressedLink, 0);
  // Moving off the link clears HotLink and the cursor, but PressedLink stays until the button is
  // released.
  Mouse(WM_MOUSEMOVE, TPoint{1, 1});
  EXPECT_EQ(label->HotLink, -1);
  EXPECT_EQ(label->Cursor(), crDefault);
  // Releasing away from the pressed link opens nothing.
  Mouse(WM_LBUTTONUP, TPoint{1, 1});
  EXPECT_TRUE(ShellCalls().empty());
  EXPECT_EQ(label->PressedLink, -1);
}

TEST(SkinLabels, AlignedHtmlTextEndsAtTheRightEdgeOrCentresOnTheRectanglesWidth) {
  auto form = WhiteForm();
  auto* label = new TDrawnLabel(form.get());
  UseMono(label);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 200, 20);
  label->SetCaption(u"<b>HH</b>");
  // Draws into a fresh white 200 × 20 bitmap and returns the first and last ink columns. DT_LEFT
  // is passed every time, so the Alignment property alone decides where the text lands.
  auto inkColumns = [&](TAlignment alignment, RECT rect) {
    label->SetAlignment(alignment);
    auto bmp = NewDibBitmap32(200, 20);
    bmp->Canvas()->Brush()->SetColor(0xFFFFFF);
    bmp->Canvas()->FillRect(TRect{0, 0, 200, 20});
    label->DoDrawText(bmp->Canvas()->Handle(), rect, DT_LEFT);
    TPixelView v = PixelViewOf(*bmp);
    std::pair<std::int32_t, std::int32_t> ink{200, -1};
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 200; ++x)
        if ((v.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ink = {std::min(ink.first, x), std::max(ink.second, x)};
    return ink;
  };
  // Rectangle 10 to 150: right-aligned text must end within four pixels of the right edge, at 146
  // to 149.
  const auto right = inkColumns(taRightJustify, RECT{10, 0, 150, 20});
  EXPECT_LT(right.second, 150);
  EXPECT_GE(right.second, 146);
  const auto centre = inkColumns(taCenter, RECT{60, 0, 160, 20});
  // (100 - the text's width) / 2, whatever the rectangle's left edge.
  EXPECT_GE(centre.first, 40);
  EXPECT_LT(centre.first, 45);
}

TEST(SkinLabels, AWrappedLabelWithAnEndEllipsisKeepsToItsHeight) {
  auto form = WhiteForm();
  auto* label = new TDrawnLabel(form.get());
  UseMono(label);
  label->SetUseHTML(false);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  // The box is 100 pixels wide and 16 high, about one line of the 13-pixel font, while the seven
  // words need several lines.
  label->SetBounds(0, 0, 100, 16);
  label->SetCaption(u"one two three four five six seven");
  // Draws with word breaks into a 60-pixel-high bitmap, so lines below the label's 16 pixels could
  // show. Returns the lowest ink row, or -1.
  auto lowestInk = [&](TEllipsisPosition position) {
    label->SetEllipsisPosition(position);
    auto bmp = NewDibBitmap32(100, 60);
    bmp->Canvas()->Brush()->SetColor(0xFFFFFF);
    bmp->Canvas()->FillRect(TRect{0, 0, 100, 60});
    RECT rect{0, 0, 100, 60};
    label->DoDrawText(bmp->Canvas()->Handle(), rect, DT_LEFT | DT_WORDBREAK);
    TPixelView v = PixelViewOf(*bmp);
    std::int32_t lowest = -1;
    for (std::int32_t y = 0; y < 60; ++y)
      for (std::int32_t x = 0; x < 100; ++x)
        if ((v.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) lowest = y;
    return lowest;
  };
  // Without an ellipsis the wrapped text runs below row 16. With an end ellipsis it must draw
  // something and stay above row 16.
  EXPECT_GE(lowestInk(epNone), 16);
  const std::int32_t cut = lowestInk(epEndEllipsis);
  EXPECT_GE(cut, 0);
  EXPECT_LT(cut, 16);
}

TEST(SkinLabels, AnHtmlLabelReachesTheScreenAsItsTextRendersIt) {
  TUiHarness harness;
  auto form = WhiteForm();
  form->SetBorderStyle(bsNone);
  // In the screen's bottom-left corner, away from where other tests' windows appear.
  form->SetBounds(8, ::GetSystemMetrics(SM_CYSCREEN) - 60, 240, 40);
  auto* label = new TDrawnLabel(form.get());
  label->SetParent(form.get());
  UseMono(label);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 220, 20);
  label->SetCaption(u"<b>Bold</b>, <font color=red>red</font> &amp; <a href=\"x\">link</a>");
  form->Show();
  // Builds the expected picture: a white area the form's size, with the label's own drawing copied
  // to its place at (10, 10).
  auto expected = NewDibBitmap32(240, 40);
  expected->Canvas()->Brush()->SetColor(0xFFFFFF);
  expected->Canvas()->FillRect(TRect{0, 0, 240, 40});
  // The label paints in its own coordinates, as its Paint calls DoDrawText.
  auto text = NewDibBitmap32(220, 20);
  text->Canvas()->Brush()->SetColor(0xFFFFFF);
  text->Canvas()->FillRect(TRect{0, 0, 220, 20});
  RECT rect{0, 0, 220, 20};
  label->DoDrawText(text->Canvas()->Handle(), rect, DT_LEFT);
  ::BitBlt(expected->Canvas()->Handle(), 10, 10, 220, 20, text->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Converted to 24 bits before saving as the reference BMP.
  expected->SetPixelFormat(pf24bit);
  TScratchDir scratch;
  const String shot = scratch / u"html_label_shown.png", reference = scratch / u"html_label.bmp";
  expected->SaveToFile(reference);
  // The form as shown on screen, captured to shot, must not differ from the reference.
  EXPECT_EQ(DifferenceOnScreen(form->Handle(), shot, reference), 0);
}

TEST(SkinLabels, TheEditLabelIsKnownByNameAfterStartUp) {
  // The class registry must resolve the name to TsEditLabel's own class.
  EXPECT_EQ(FindClass(u"TsEditLabel"), TsEditLabel::StaticClass());
}

}  // namespace
