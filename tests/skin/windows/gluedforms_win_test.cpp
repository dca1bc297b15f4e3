// Skinned forms snapping to each other and to the work area, glued forms following their master,
// and the colour layer over a disabled form.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/scratch_dir.h"
#include "skin/engine/formhide.h"
#include "skin/engine/skinmanager.h"
#include "skin/windows/skinprovider_win.h"
#include "counterskin_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/windowcapture.h"

namespace {

// Each test starts with a counter-skin manager and two shown, skinned 300x200 forms on one row:
// the master at (100, 100) and the slave at (400, 100).
class GluedForms : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = NewCounterSkinManager();
    master = NewForm(u"Master", 100, 100);
    slave = NewForm(u"Slave", 400, 100);
  }
  // Frees in the reverse order of SetUp, so both forms, and the providers they own, are gone
  // before the manager.
  void TearDown() override {
    slave.reset();
    master.reset();
    manager.reset();
  }
  // The form has no owner and belongs to the returned pointer. The provider is created with the
  // form as its owner, which is how ProviderOf later finds it among the form's components.
  // AfterConstruction runs before Show, so the form is already skinned when it appears.
  std::unique_ptr<TForm> NewForm(const String& name, std::int32_t left, std::int32_t top) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(name);
    form->SetBounds(left, top, 300, 200);
    auto* provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    return form;
  }
  // Returns the first TsSkinProvider among the form's components, and throws std::logic_error when
  // the form has none.
  static TsSkinProvider& ProviderOf(TForm& form) {
    for (int i = 0; i < form.ComponentCount(); ++i)
      if (auto* provider = dynamic_cast<TsSkinProvider*>(form.Components(i))) return *provider;
    throw std::logic_error("no provider");
  }
  // Gives the whole window's rectangle in screen coordinates, frame included. If GetWindowRect
  // fails, the rectangle stays all zero.
  static TRect WindowRectOf(TForm& form) {
    RECT r{};
    ::GetWindowRect(form.Handle(), &r);
    return TRect{r.left, r.top, r.right, r.bottom};
  }
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> master, slave;
};

TEST_F(GluedForms, ADraggedFormSnapsToAnotherFormsEdgeAndToTheWorkArea) {
  TsSkinProvider& provider = ProviderOf(*master);
  const TRect other = WindowRectOf(*slave);
  // The window's full width, so x + width is the dragged form's right edge.
  const std::int32_t width = WindowRectOf(*master).Right - WindowRectOf(*master).Left;
  // The right edge 6 pixels past the other form's left edge, level with it.
  std::int32_t x = other.Left - width + 6, y = other.Top + 6;
  // With the slave's left edge at 400 and a width of 300, x starts at 106 and y at 106. The snap
  // must pull x back to 100, so the right edge meets 400, and y back to 100.
  provider.SnapPosition(x, y);
  EXPECT_EQ(x + width, other.Left);
  EXPECT_EQ(y, other.Top) << "and along its top edge";
  // Near the work area's left edge, far from any form.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // A form 7 pixels in from the work area's left edge snaps onto it, and one 11 pixels in does
  // not, so the snap distance is at least 7 and below 11.
  x = work.left + 7;
  y = work.top + 300;
  provider.SnapPosition(x, y);
  EXPECT_EQ(x, work.left);
  x = work.left + 11;
  provider.SnapPosition(x, y);
  EXPECT_EQ(x, work.left + 11);
}

TEST_F(GluedForms, ATouchingGluedFormFollowsItsMasterAndLeavesWhenMovedItself) {
  TsSkinProvider& provider = ProviderOf(*master);
  provider.GluedForms()->Add(u"Slave");
  const TRect m = WindowRectOf(*master);
  // The slave is placed flush against the master's right edge and 30 pixels lower, using the width
  // measured before any move.
  slave->SetBounds(master->Left() + (m.Right - m.Left), master->Top() + 30, 300, 200);
  // Reads the names listed in GluedForms and takes as slaves the forms among them that touch the
  // master.
  provider.UpdateGluedForms();
  ASSERT_TRUE(IsGluedSlave(provider, slave.get()));
  const std::int32_t dx = slave->Left() - master->Left(), dy = slave->Top() - master->Top();
  // Moves the master by (40, 25). MoveGluedForms(false) must then shift the slave by the same
  // amount, so dx and dy stay the same.
  master->SetBounds(master->Left() + 40, master->Top() + 25, master->Width(), master->Height());
  provider.MoveGluedForms(false);
  EXPECT_EQ(slave->Left() - master->Left(), dx);
  EXPECT_EQ(slave->Top() - master->Top(), dy);
  // Moved by the user, the slave leaves its master.
  std::int32_t x = slave->Left(), y = slave->Top();
  // A snap request made through the slave's own provider is what releases it from the master here.
  ProviderOf(*slave).SnapPosition(x, y);
  EXPECT_FALSE(IsGluedSlave(provider, slave.get()));
  // Overlapping by one pixel is not touching.
  slave->SetBounds(master->Left() + (m.Right - m.Left) - 1, master->Top(), 300, 200);
  // Checked again with one pixel of overlap, the slave is not taken back.
  provider.UpdateGluedForms();
  EXPECT_FALSE(IsGluedSlave(provider, slave.get()));
}

// Builds a chain: the master glues the slave, the slave glues a third form flush on its right, and
// the slave has screen snapping on.
TEST_F(GluedForms, AFormMovedByItsMasterNeitherSnapsNorTakesItsOwnGluedForms) {
  std::unique_ptr<TForm> third = NewForm(u"Third", 700, 100);
  TsSkinProvider& provider = ProviderOf(*master);
  TsSkinProvider& slaveProvider = ProviderOf(*slave);
  provider.GluedForms()->Add(u"Slave");
  slaveProvider.GluedForms()->Add(u"Third");
  slaveProvider.SetScreenSnap(true);
  const TRect m = WindowRectOf(*master);
  slave->SetBounds(master->Left() + (m.Right - m.Left), master->Top(), 300, 200);
  const TRect s = WindowRectOf(*slave);
  third->SetBounds(slave->Left() + (s.Right - s.Left), slave->Top(), 300, 200);
  provider.UpdateGluedForms();
  slaveProvider.UpdateGluedForms();
  ASSERT_TRUE(IsGluedSlave(slaveProvider, third.get()));
  const TRect thirdBefore = WindowRectOf(*third);
  // The slave lands 7 pixels inside the work area's top, within its snap buffer.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The slave sits flush at the master's top, so moving the master also puts the slave's top at
  // work.top + 7.
  master->SetBounds(master->Left() + 30, work.top + 7, master->Width(), master->Height());
  // A form carried by its master keeps the exact position it is given, with no work-area snap, and
  // leaves its own slave where it was.
  provider.MoveGluedForms(false);
  EXPECT_EQ(WindowRectOf(*slave).Top, work.top + 7) << "not snapped";
  EXPECT_EQ(WindowRectOf(*slave).Left, WindowRectOf(*master).Right);
  EXPECT_EQ(WindowRectOf(*third).Left, thirdBefore.Left) << "its own glued form stays";
  EXPECT_TRUE(IsGluedSlave(provider, slave.get()));
}

TEST_F(GluedForms, MovingTheWindowItselfSnapsItAndTakesItsGluedFormsAlong) {
  TsSkinProvider& provider = ProviderOf(*master);
  provider.SetScreenSnap(true);
  provider.GluedForms()->Add(u"Slave");
  const TRect m = WindowRectOf(*master);
  slave->SetBounds(master->Left() + (m.Right - m.Left), master->Top(), 300, 200);
  provider.UpdateGluedForms();
  // The move goes straight to the window through SetWindowPos, so the provider's handling of the
  // move does both the snap (6 pixels from the left edge) and the carrying of the slave.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(master->Handle(), nullptr, work.left + 6, work.top + 250, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRectOf(*master).Left, work.left) << "snapped onto the work area's edge";
  EXPECT_EQ(WindowRectOf(*slave).Left, WindowRectOf(*master).Right) << "the glued form came along";
  EXPECT_EQ(WindowRectOf(*slave).Top, WindowRectOf(*master).Top);
}

TEST_F(GluedForms, AFreedFormLeavesNoCoupleBehind) {
  TsSkinProvider& provider = ProviderOf(*master);
  provider.GluedForms()->Add(u"Slave");
  const TRect m = WindowRectOf(*master);
  // This time the slave is glued flush below the master's bottom edge.
  slave->SetBounds(master->Left(), master->Top() + (m.Bottom - m.Top), 300, 200);
  provider.UpdateGluedForms();
  // FormsCouples holds one entry per master-and-slave pair taken by UpdateGluedForms.
  ASSERT_EQ(FormsCouples().size(), 1u);
  // Freeing the master form also frees the provider it owns.
  master.reset();
  EXPECT_TRUE(FormsCouples().empty()) << "a freed master must not stay to be moved with";
}

TEST_F(GluedForms, ADisabledFormIsCoveredByItsColourLayerUntilEnabled) {
  TsSkinProvider& provider = ProviderOf(*master);
  std::vector<int> alphas;
  // The observer sees each layered frame the provider pushes and records its alpha. It captures
  // alphas by reference, so it is cleared below while alphas still exists.
  LayeredFrameObserver = [&](HWND, TBitmap&, Byte alpha, std::uint32_t) { alphas.push_back(alpha); };
  // The form is disabled first. The two writes that follow bring the layer up on their own, with
  // no UpdateDisabledLayer call.
  master->SetEnabled(false);
  provider.WriteDisabledBlendColor(0x0000FF);
  provider.WriteDisabledBlendValue(128);
  LayeredFrameObserver = nullptr;
  ASSERT_NE(provider.LayerForm, nullptr);
  ASSERT_FALSE(alphas.empty());
  // A blend value of 128 gives alpha 127, and a value of 0 gives the opaque layer of the next
  // test. Both fit an alpha of 255 minus the value.
  EXPECT_EQ(alphas.back(), 127) << "the colour lies over the form at the constant alpha asked";
  EXPECT_TRUE(::IsWindowVisible(provider.LayerForm->Handle()));
  // The layer lies over the form: it has the same left edge and width.
  EXPECT_EQ(provider.LayerForm->Left(), master->Left());
  EXPECT_EQ(provider.LayerForm->Width(), master->Width());
  EXPECT_NE(::GetWindowLongPtrW(provider.LayerForm->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  master->SetEnabled(true);
  // Once the form is enabled again, UpdateDisabledLayer frees the layer and clears LayerForm.
  provider.UpdateDisabledLayer();
  EXPECT_EQ(provider.LayerForm, nullptr);
  // The layer goes with the provider of a form still disabled.
  master->SetEnabled(false);
  provider.UpdateDisabledLayer();
  ASSERT_NE(provider.LayerForm, nullptr);
  // The handle is kept here because LayerForm goes away with the provider. IsWindow on the handle
  // then shows whether its window was destroyed.
  const HWND layer = provider.LayerForm->Handle();
  // The provider belongs to the form as a component, but it is deleted directly here.
  delete &provider;
  EXPECT_FALSE(::IsWindow(layer));
}

// A blend value of 0 makes the red layer opaque. A screen capture of the form's window rectangle
// must then match a same-sized red bitmap in every pixel.
TEST_F(GluedForms, AnOpaqueColourLayerIsAllTheScreenShowsOfADisabledForm) {
  TUiHarness harness;
  TsSkinProvider& provider = ProviderOf(*master);
  provider.WriteDisabledBlendColor(clRed);
  provider.WriteDisabledBlendValue(0);
  master->SetEnabled(false);
  provider.UpdateDisabledLayer();
  // Lets the layer window paint before the screen is captured.
  harness.ProcessMessages();
  const TRect shown = WindowRectOf(*master);
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetSize(shown.Right - shown.Left, shown.Bottom - shown.Top);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, red.Width(), red.Height()));
  // The expected image is written as a bitmap and the capture as a PNG, both in the program's
  // scratch directory.
  const String expected = ProgramScratchFile(u"disabled_layer_expected.bmp");
  const String shot = ProgramScratchFile(u"disabled_layer_shown.png");
  red.SaveToFile(expected);
  const RECT area{shown.Left, shown.Top, shown.Right, shown.Bottom};
  ASSERT_TRUE(CaptureScreenImage(area, shot));
  EXPECT_EQ(CountDifferentPixels(shot, expected), 0);
}

}  // namespace
