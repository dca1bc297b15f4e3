/*
 * Tests the report's dialog-side classes on the platform: datasets drawn as design-time icons with
 * a stored position, dialog controls whose wrapped window follows their page or container, the
 * hidden parent form's window messages, and the printer canvas's font scaling. Subclasses defined
 * here supply a concrete button control, a dialog page with a form of its own, a probe that
 * records the target canvas's lock count while painting, and a printer at a chosen resolution.
 * Most tests own their objects through a TfrxReport, draw onto a bitmap and read its pixels back.
 */
#include <gtest/gtest.h>

#include "base/filer.h"
#include "base/textform.h"
#include "report/frxDataSet.h"
#include "report/frxDialogControl_win.h"
#include "report/frxPrinterCanvas_win.h"
#include "report/frxRegistries.h"
#include "report/frxRes_win.h"
#include "ui/bitmap.h"
#include "ui/stdctrls.h"

namespace {

// The system has no concrete dialog control: the tests' own wraps a button.
class TfrxTestButtonControl : public TfrxDialogControl {
  VELMORA_CLASS(TfrxTestButtonControl, TfrxDialogControl)

 public:
  // The button is handed over by unique_ptr; Control() returns it from then on.
  explicit TfrxTestButtonControl(TComponent* owner) : TfrxDialogControl(owner) {
    InitControl(std::make_unique<TButton>(nullptr));
  }
};

// A dialog page of the tests: a report object with a form of its own.
class TTestDialogPage : public TfrxComponent, public TfrxDialogFormHost {
  VELMORA_CLASS(TTestDialogPage, TfrxComponent)

 public:
  explicit TTestDialogPage(TComponent* owner) : TfrxComponent(owner) { MarkAsDialogPage(); }
  // A control given this page as parent gets this form as its window's parent, as the reparenting
  // test checks.
  TWinControl* DialogForm() override { return &Form; }
  TForm Form{nullptr};
};

// A control without a window that paints itself red and notes whether the target canvas was
// held meanwhile.
class TLockProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TCanvas* Target = nullptr;
  // Stays -1 until Paint runs, so a Draw that never painted the probe fails the lock check.
  int TargetLocksSeen = -1;

 protected:
  void Paint() override {
    // Read before drawing, so it captures whether Draw held the target canvas while the probe
    // painted.
    TargetLocksSeen = Target->LockCount();
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(TRect{0, 0, Width(), Height()});
  }
};

class TfrxTestProbeControl : public TfrxDialogControl {
  VELMORA_CLASS(TfrxTestProbeControl, TfrxDialogControl)

 public:
  explicit TfrxTestProbeControl(TComponent* owner) : TfrxDialogControl(owner) {
    InitControl(std::make_unique<TLockProbe>(nullptr));
  }
  // The cast holds because the constructor installed a TLockProbe.
  TLockProbe* Probe() const { return static_cast<TLockProbe*>(Control()); }
};

// A dataset class of the tests with a registry entry of its own.
class TfrxIconDataSet : public TfrxUserDataSet {
  VELMORA_CLASS(TfrxIconDataSet, TfrxUserDataSet)

 public:
  explicit TfrxIconDataSet(TComponent* owner) : TfrxUserDataSet(owner) {}
};

TEST(DialogComponent, NewOneIsAHiddenSquare) {
  TfrxReport report(nullptr);
  TfrxUserDataSet dataSet(&report);
  EXPECT_EQ(dataSet.Width(), 28);
  EXPECT_EQ(dataSet.Height(), 28);
  // Without csPreviewVisible the dataset is not shown in the preview, hence "hidden".
  EXPECT_FALSE(dataSet.ComponentStyle().Contains(csPreviewVisible));
}

TEST(DialogComponent, StoredPositionIsRoundedThroughPLeftAndPTop) {
  TfrxReport report(nullptr);
  auto* dataSet = new TfrxUserDataSet(&report);
  dataSet->SetName(u"Users");
  dataSet->SetLeft(10.6L);
  // The stored pLeft and pTop are rounded: 10.6 becomes 11 and 20.4 becomes 20.
  dataSet->SetTop(20.4L);
  TMemoryStream stream;
  {
    TWriter writer(stream);
    writer.WriteRootComponent(dataSet);
  }
  stream.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(stream, text);
  String description =
      TStringStream(Bytes(static_cast<const std::uint8_t*>(text.Memory()),
                          static_cast<const std::uint8_t*>(text.Memory()) + text.Size()))
          .DataString();
  EXPECT_NE(description.find(u"pLeft = 11"), String::npos) << StringToUtf8(description);
  EXPECT_NE(description.find(u"pTop = 20"), String::npos);
  // Zeroed so that the 11 read back can only have come from the stream.
  dataSet->SetLeft(0);
  stream.SetPosition(0);
  {
    TReader reader(stream);
    reader.ReadRootComponent(dataSet);
  }
  EXPECT_EQ(dataSet->Left(), 11);
  EXPECT_EQ(dataSet->Top(), 20);
}

TEST(DialogComponent, IconIsARaisedBoxWithTheNameCentredBelow) {
  TfrxReport report(nullptr);
  auto* dataSet = new TfrxUserDataSet(&report);
  dataSet->SetName(u"frxUserDataSet1");
  dataSet->SetLeft(40);
  dataSet->SetTop(10);
  TBitmap bitmap;
  bitmap.SetSize(120, 70);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(TRect{0, 0, 120, 70});
  // The box lands at Left and Top, 40 and 10, as the pixel checks show, not at a place scaled by 2
  // or moved by 5; it is 28 square, so its far corner is 67,37.
  dataSet->Draw(bitmap.Canvas(), 2, 2, 5, 5);
  TCanvas& c = *bitmap.Canvas();
  EXPECT_EQ(c.Pixels(40, 10), ColorToRGB(cl3DLight)) << "raised: light top-left edges";
  EXPECT_EQ(c.Pixels(41, 11), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(c.Pixels(67, 37), ColorToRGB(cl3DDkShadow)) << "dark bottom-right edge";
  EXPECT_EQ(c.Pixels(54, 24), ColorToRGB(clBtnFace));
  EXPECT_EQ(c.Pixels(39, 24), clWhite) << "nothing left of the box";
  // The name's text: somewhere from 4 pixels under the box, centred on it.
  int top = 70, left = 120, right = -1;
  // Scans only the rows below the box, which ends at row 37, for the black pixels of the name.
  for (int y = 38; y < 70; ++y)
    for (int x = 0; x < 120; ++x)
      if (c.Pixels(x, y) == clBlack) {
        top = std::min(top, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(top, 42);
  EXPECT_LE(top, 46);
  // The box's centre column: 40 + 28 / 2 = 54.
  EXPECT_NEAR((left + right) / 2.0, 54, 3);
}

TEST(DialogComponent, IconShowsTheImageRegisteredForItsClass) {
  // Two tiles: blue, and green with a magenta bottom-left pixel, its transparent colour.
  TBitmap strip;
  strip.SetSize(32, 16);
  strip.Canvas()->Brush()->SetColor(clBlue);
  strip.Canvas()->FillRect(TRect{0, 0, 16, 16});
  strip.Canvas()->Brush()->SetColor(clLime);
  strip.Canvas()->FillRect(TRect{16, 0, 32, 16});
  strip.Canvas()->SetPixels(16, 15, clFuchsia);
  SetObjectImages(&strip, true);
  // The 1 picks the second tile, the green one the checks below expect.
  ReportObjects().RegisterObject1(TfrxIconDataSet::StaticClass(), nullptr, {}, 1, 0, {}, {});

  TfrxReport report(nullptr);
  auto* registered = new TfrxIconDataSet(&report);
  registered->SetBounds(10, 10, 0, 0);
  auto* other = new TfrxUserDataSet(&report);
  other->SetBounds(60, 10, 0, 0);
  TBitmap bitmap;
  bitmap.SetSize(100, 40);
  registered->Draw(bitmap.Canvas(), 1, 1, 0, 0);
  other->Draw(bitmap.Canvas(), 1, 1, 0, 0);
  // Removed right after drawing, as the registry outlives this test.
  ReportObjects().Unregister(TfrxIconDataSet::StaticClass());

  TCanvas& c = *bitmap.Canvas();
  // The box is at 10,10, so the 16-pixel image covers 16..31 both ways, and its transparent pixel
  // is 16,31.
  EXPECT_EQ(c.Pixels(16, 16), clLime) << "the image's top-left corner at the box's + 6";
  EXPECT_EQ(c.Pixels(31, 31), clLime);
  EXPECT_EQ(c.Pixels(16, 31), ColorToRGB(clBtnFace)) << "the transparent pixel leaves the box";
  EXPECT_EQ(c.Pixels(15, 16), ColorToRGB(clBtnFace));
  // The unregistered dataset's box starts at 60, so 74 is its centre, where only the face colour
  // shows.
  EXPECT_EQ(c.Pixels(74, 24), ColorToRGB(clBtnFace)) << "a class without an entry has no image";
}

TEST(DialogControl, PaintsAtItsOwnPlaceOnAPageWithTheTargetHeld) {
  TfrxReport report(nullptr);
  auto* page = new TTestDialogPage(&report);
  page->SetBounds(300, 200, 400, 300);
  // Owned by the report but parented to the page, which is placed at 300,200; the drawing below
  // still starts at the control's own 10,20.
  auto* control = new TfrxTestProbeControl(&report);
  control->SetParent(page);
  control->SetBounds(10, 20, 30, 15);
  TBitmap bitmap;
  bitmap.SetSize(80, 60);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(TRect{0, 0, 80, 60});
  control->Probe()->Target = bitmap.Canvas();
  // A 30 by 15 control at 10,20 fills columns 10 to 39 and rows 20 to 34, which the edges checked
  // below bound.
  control->Draw(bitmap.Canvas(), 2, 2, 7, 7);

  // One lock while painting and none after: Draw holds the target canvas only around the paint.
  EXPECT_EQ(control->Probe()->TargetLocksSeen, 1);
  EXPECT_EQ(bitmap.Canvas()->LockCount(), 0) << "released afterwards";
  TCanvas& c = *bitmap.Canvas();
  EXPECT_EQ(c.Pixels(10, 20), clRed);
  EXPECT_EQ(c.Pixels(39, 34), clRed);
  EXPECT_EQ(c.Pixels(9, 20), clWhite);
  EXPECT_EQ(c.Pixels(40, 34), clWhite);
  EXPECT_EQ(c.Pixels(10, 35), clWhite);
}

TEST(DialogControl, CaptionFollowsTheNameWhileItShowsIt) {
  TfrxReport report(nullptr);
  auto* control = new TfrxTestButtonControl(&report);
  EXPECT_EQ(control->BaseName(), u"TestButton");
  control->SetName(u"Button1");
  control->SetCaption(u"Button1");
  control->SetName(u"Button2");
  // The caption still equalled the old name, so the rename carried it along.
  EXPECT_EQ(control->Caption(), u"Button2");
  control->SetCaption(u"OK");
  control->SetName(u"Button3");
  // A caption that differs from the name is left alone on a rename.
  EXPECT_EQ(control->Caption(), u"OK");
  control->SetCaption(u"Button3");
  control->SetIsLoading(true);
  control->SetName(u"Button4");
  EXPECT_EQ(control->Caption(), u"Button3") << "never while loading";
}

TEST(DialogControl, BoundsAndVisibilityReachTheControl) {
  TfrxReport report(nullptr);
  auto* control = new TfrxTestButtonControl(&report);
  control->SetBounds(10.4L, 20.6L, 75, 25);
  control->SetVisible(false);
  // 10.4 rounds to 10 and 20.6 to 21; right is 10 + 75 = 85 and bottom 21 + 25 = 46.
  EXPECT_EQ(control->Control()->BoundsRect(), (TRect{10, 21, 85, 46}));
  EXPECT_FALSE(control->Control()->Visible());
  EXPECT_EQ(control->Control()->Parent(), frxParentForm()) << "no page: the hidden form";
}

TEST(DialogControl, MovingFromAPageIntoAContainerReparentsTheWindow) {
  TfrxReport report(nullptr);
  auto* page = new TTestDialogPage(&report);
  auto* container = new TfrxTestButtonControl(&report);
  auto* control = new TfrxTestButtonControl(&report);
  control->SetParent(page);
  EXPECT_EQ(control->Control()->Parent(), &page->Form);
  control->SetParent(container);
  EXPECT_EQ(control->Control()->Parent(), container->Control());
}

TEST(DialogControl, HiddenFormMakesAndDestroysWindowsOnMessages) {
  TButton button(nullptr);
  button.SetParent(frxParentForm());
  ASSERT_FALSE(button.HandleAllocated());
  // The WPARAM carries the control; WM_USER + 1 makes its window and WM_USER + 2 destroys it, as
  // the checks show.
  SendMessageW(frxParentForm()->Handle(), WM_USER + 1, reinterpret_cast<WPARAM>(&button), 0);
  EXPECT_TRUE(button.HandleAllocated());
  SendMessageW(frxParentForm()->Handle(), WM_USER + 2, reinterpret_cast<WPARAM>(&button), 0);
  EXPECT_FALSE(button.HandleAllocated());
  // Detaches the stack button from the hidden form before the button goes out of scope.
  button.SetParent(nullptr);
}

// A printer of the tests at a chosen resolution.
class TMemoryPrinter : public TfrxCustomPrinter {
 public:
  // A dpi of 0 stands for a printer whose resolution is not yet known.
  explicit TMemoryPrinter(int dpi) : TfrxCustomPrinter(u"Memory", u"") { FDPI = TPoint{dpi, dpi}; }
};

TEST(PrinterCanvas, FontsKeepTheirPointSizeAtThePrintersResolution) {
  TMemoryPrinter printer(600);
  TfrxPrinterCanvas& canvas = *printer.Canvas();
  EXPECT_EQ(canvas.Printer(), &printer);
  TBitmap target;
  target.SetSize(400, 200);
  // The printer canvas draws into the bitmap's device context until the handle is reset at the
  // end, before the bitmap is destroyed.
  canvas.SetHandle(target.Canvas()->Handle());
  canvas.Font()->SetName(u"Arial");
  canvas.Font()->SetSize(10);
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 400, 200});
  canvas.TextOut(0, 0, u"Wide text");
  EXPECT_EQ(canvas.Font()->PixelsPerInch(), 600);
  EXPECT_EQ(canvas.Font()->Size(), 10);
  // 10 points at 600 dpi is 10 × 600 / 72 = 83.3 pixels, rounded to 83; the negative sign gives it
  // as character height.
  EXPECT_EQ(canvas.Font()->Height(), -83) << "10 points at 600 dots per inch";
  canvas.SetHandle(nullptr);
}

TEST(PrinterCanvas, APrinterWithoutResolutionLeavesFontsAlone) {
  TMemoryPrinter printer(0);  // not initialized yet
  TfrxPrinterCanvas& canvas = *printer.Canvas();
  TBitmap target;
  target.SetSize(40, 20);
  canvas.SetHandle(target.Canvas()->Handle());
  canvas.Font()->SetSize(10);
  canvas.TextOut(0, 0, u"x");
  // With no printer resolution the font keeps the screen's 96.
  EXPECT_EQ(canvas.Font()->PixelsPerInch(), 96);
  EXPECT_EQ(canvas.Font()->Size(), 10);
  canvas.SetHandle(nullptr);
}

}  // namespace
