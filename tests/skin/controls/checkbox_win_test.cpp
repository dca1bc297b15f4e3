// The check-box handler: the mark element of each check state (an indeterminate radio button
// shows a cleared one), the frame of the control state, repainting after the space bar, an
// owner-drawn box that gets only its parent's background, and a see-through section showing the
// picture a skinned parent answers.
#include "skin/controls/checkbox_win.h"

#include "painted_fixture.h"
#include "ui/stdctrls.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/skincommands.h"

namespace {

// A skinned parent's picture: every pixel a colour of its own place, handed out with the parent's
// client area at (4, 2) in it.
constexpr TPoint PictureOffset{4, 2};
TColor PicturePixel(int x, int y) { return static_cast<TColor>(0x800000 | (y << 8) | x); }
TBitmap& ParentPicture() {
  static TBitmap picture;
  if (picture.Empty()) {
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(200, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) picture.Canvas()->SetPixels(x, y, PicturePixel(x, y));
  }
  return picture;
}
LRESULT CALLBACK AnswersItsPictureProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SM_SKINCMD && HIWORD(wParam) == SKINCMD_GETBACKGROUND) {
    auto& query = *reinterpret_cast<TacBackgroundQuery*>(lParam);
    query.Bmp = &ParentPicture();
    query.OffsetX = PictureOffset.X;
    query.OffsetY = PictureOffset.Y;
    query.BgType = 2;
    return 1;
  }
  return ::CallWindowProcW(SubclassedBelow(), wnd, msg, wParam, lParam);
}

class CheckBoxes : public PaintedControls {
 protected:
  void SetUp() override {
    PaintedControls::SetUp();
    Section(u"CHECKBOX", 0xF0F0F0, 0x000000, 2);
    // Element numbers stand for the skin's mark elements.
    manager->ConstData.CheckBox = {10, 11, 12};
    manager->ConstData.RadioButton = {20, 21};
  }
};

TEST_F(CheckBoxes, EachCheckStateShowsItsMark) {
  HWND box = Native(L"BUTTON", BS_3STATE, L"Gold", 10, 10, 100, 20);
  HWND radio = Native(L"BUTTON", BS_RADIOBUTTON, L"Silver", 10, 40, 100, 20);
  auto& boxHandler = Attach<TacCheckBoxWnd>(box);
  auto& radioHandler = Attach<TacCheckBoxWnd>(radio);
  const struct {
    WPARAM check;
    std::int32_t boxMark, radioMark;
  } cases[] = {{BST_UNCHECKED, 10, 20}, {BST_CHECKED, 11, 21}, {BST_INDETERMINATE, 12, 20}};
  for (const auto& c : cases) {
    ::SendMessageW(box, BM_SETCHECK, c.check, 0);
    EXPECT_EQ(boxHandler.GlyphMaskIndex(boxHandler.State()), c.boxMark) << c.check;
    // The system keeps no indeterminate radio button: the state is asked for directly.
    EXPECT_EQ(radioHandler.GlyphMaskIndex(static_cast<std::int32_t>(c.check)), c.radioMark)
        << c.check;
  }
}

TEST_F(CheckBoxes, PressedShowsFrameTwoAndNoHoverKeepsAFocusedBoxNormal) {
  HWND box = Native(L"BUTTON", BS_CHECKBOX | WS_TABSTOP, L"Gold", 10, 10, 100, 20);
  auto& handler = Attach<TacCheckBoxWnd>(box);
  ::SetFocus(box);
  EXPECT_EQ(handler.CtlState(), 1);
  ::SendMessageW(box, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(handler.CtlState(), 2);
  ::SendMessageW(box, BM_SETSTATE, FALSE, 0);
  manager->Options()->SetBoolOption(TacOptions::NoMouseHover, true);
  EXPECT_EQ(handler.CtlState(), 0);
}

TEST_F(CheckBoxes, TheSpaceBarRepaintsAfterEachKeyMessage) {
  HWND box = Native(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, L"Gold", 10, 10, 100, 20);
  auto& handler = Attach<TacCheckBoxWnd>(box);
  ::SetFocus(box);
  for (UINT key : {WM_KEYDOWN, WM_KEYUP}) {
    handler.SkinData->EmptyCache();
    ::SendMessageW(box, key, VK_SPACE, 0);
    EXPECT_EQ(handler.SkinData->FCacheBmp->Width(), 100) << key;
  }
}

TEST_F(CheckBoxes, AnOwnerDrawnBoxGetsOnlyItsParentsBackground) {
  HWND box = Native(L"BUTTON", BS_OWNERDRAW, L"Gold", 10, 10, 100, 20);
  auto& handler = Attach<TacCheckBoxWnd>(box);
  EXPECT_TRUE(handler.OwnerDraw);
  TBitmap erased;
  erased.SetPixelFormat(pf32bit);
  erased.SetSize(100, 20);
  ::SendMessageW(box, WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased.Canvas()->Handle()), 0);
  EXPECT_EQ(At(erased, 50, 10), ParentColor);
  ::SendMessageW(box, WM_PAINT, 0, 0);
  EXPECT_EQ(handler.SkinData->FCacheBmp->Width(), 0);
}

TEST_F(CheckBoxes, ASeeThroughSectionShowsThePictureItsSkinnedParentAnswers) {
  manager->gd[manager->GetSkinIndex(u"CHECKBOX")].Props[0].Transparency = 100;
  SubclassForTest(form->Handle(), &AnswersItsPictureProc);
  HWND radio = Native(L"BUTTON", BS_AUTORADIOBUTTON, L"", 10, 30, 60, 17);
  auto& handler = Attach<TacCheckBoxWnd>(radio);
  handler.PrepareCache();
  TBitmap& cache = *handler.SkinData->FCacheBmp;
  ASSERT_EQ(cache.Width(), 60);
  // Neither the section's own colour nor a colour standing in for the parent: its picture.
  for (int y = 0; y < 17; y += 4)
    for (int x = 0; x < 60; x += 7)
      ASSERT_EQ(At(cache, x, y), PicturePixel(10 + x + PictureOffset.X, 30 + y + PictureOffset.Y)) << x << "," << y;
}

// A check box of a data-aware library: it publishes its field and answers its data link.
class TDataCheckBox : public TCheckBox {
  VELMORA_CLASS(TDataCheckBox, TCheckBox)

 public:
  explicit TDataCheckBox(TComponent* owner) : TCheckBox(owner) {}
  TObject Link;
  String FDataField;
  static void Published(TPublished<TDataCheckBox>& p) { p.Property(u"DataField", &TDataCheckBox::FDataField); }

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == CM_GETDATALINK) {
      message.Result = reinterpret_cast<LRESULT>(&Link);
      return;
    }
    TCheckBox::WndProc(message);
  }
};

TObject* AskedLink = nullptr;
std::int32_t FieldIsIndeterminate(TObject* link) {
  AskedLink = link;
  return 2;
}

TEST_F(CheckBoxes, ADataAwareBoxShowsTheStateItsLibraryAnswersForItsLink) {
  auto* box = AddControl<TDataCheckBox>(form.get(), 10, 10, 100, 20);
  auto& handler = Attach<TacCheckBoxWnd>(box->Handle(), u"", box);
  EXPECT_EQ(handler.State(), 0) << "no library answers yet";
  CheckBoxDataState = &FieldIsIndeterminate;
  EXPECT_EQ(handler.State(), 2);
  EXPECT_EQ(AskedLink, &box->Link);
  CheckBoxDataState = nullptr;
}

}  // namespace
