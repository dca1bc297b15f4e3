// The frame adapter on a frame of a skinned form under the "Counter" skin: the frame's background
// taken from the form, the messages it keeps from the frame, its colour answer, the frozen
// picture during an animated skin change, and the frame's window procedure chain given back.
#include "ui/win32.h"

#include "skin/windows/frameadapter_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/ctrladapter_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/frames.h"
#include "ui/harness.h"
#include "ui/menus.h"
#include "ui/storeddesc.h"
#include "ui/uiclasses.h"
#include "base/exceptions.h"

namespace {

// Counts the messages of one number that pass its place in a control's chain.
class TFrameMessageCounter : public TObject {
 public:
  // Constructing the counter installs its hook at the head of the control's window procedure
  // chain. A counter made after another therefore sees each message first. Msg is declared before
  // Hook, so it is set before the hook can call Proc.
  TFrameMessageCounter(TControl* control, UINT msg)
      : Msg(msg), Hook(control, TWndMethod(this, &TFrameMessageCounter::Proc)) {}
  // Every message is passed down by CallPrevious after counting, so a counter never stops anything
  // itself; a count that stays at zero means something above it kept the message.
  void Proc(TMessage& message) {
    if (message.Msg == Msg) ++Count;
    Hook.CallPrevious(message);
  }
  UINT Msg;
  int Count = 0;
  // The hook lives exactly as long as the counter, so destroying the counter takes its place out
  // of the chain, as the last test of the chain shows.
  TWindowProcHook Hook;
};

// Its Resized method matches TNotifyEvent, so it can be set as a frame's OnResize to count
// resizes.
class TFrameResizeCounter : public TObject {
 public:
  void Resized(TObject*) { ++Count; }
  int Count = 0;
};

// Keeps the low three bytes of a 32-bit pixel, so two pixels that differ only in the top byte
// compare equal.
std::uint32_t FramePixelRgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

// A frame stored with its adapter and a pop-up menu, and a form that holds one.
class TStoredFrame : public TFrame {
  VELMORA_CLASS(TStoredFrame, TFrame)

 public:
  explicit TStoredFrame(TComponent* owner) : TFrame(owner) {}
  static void Published(TPublished<TStoredFrame>&) {}
};

class TFramedForm : public TForm {
  VELMORA_CLASS(TFramedForm, TForm)

 public:
  explicit TFramedForm(TComponent* owner) : TForm(owner) {}
  static void Published(TPublished<TFramedForm>&) {}
};

// Left out of automatic skinning, so that only its stored adapter skins it.
const char16_t* const kStoredFrame = uR"(object StoredFrame: TStoredFrame
  Left = 0
  Top = 0
  Width = 100
  Height = 60
  Tag = 256
  object PopupMenu1: TPopupMenu
  end
  object sFrameAdapter1: TsFrameAdapter
  end
end
)";

// The form lets the control adapter see the frame, which brings its own adapter.
const char16_t* const kFramedForm = uR"(object FramedForm: TFramedForm
  Left = 60
  Top = 60
  ClientHeight = 160
  ClientWidth = 240
  inline Frame1: TStoredFrame
    Left = 20
    Top = 30
    Tag = 0
  end
end
)";

// The stored description names TPopupMenu and TStoredFrame, so both must be registered with the UI
// classes before any stored frame is read.
void RegisterStoredFrameClasses() {
  RegisterUiClasses();
  RegisterClasses({TPopupMenu::StaticClass(), TStoredFrame::StaticClass()});
}

// Finds the adapter that reading the stored description created, by its component name.
TsFrameAdapter* StoredAdapterOf(TFrame* frame) {
  return FindComponentAs<TsFrameAdapter>(frame, u"sFrameAdapter1");
}

// Counts every TsFrameAdapter the frame owns. It is used to show that skinning the form adds no
// second adapter next to the stored one.
int FrameAdapterCount(TFrame* frame) {
  int count = 0;
  for (int i = 0; i < frame->ComponentCount(); ++i)
    count += dynamic_cast<TsFrameAdapter*>(frame->Components(i)) != nullptr ? 1 : 0;
  return count;
}


// The form is shown and the message queue is flushed before the frame is made, so the form has its
// window and skin data. The frame gets SkinExclusionTag so that Adapt is its only adapter.
class FrameAdapter : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    form->Show();
    harness.ProcessMessages();
    frame = NewFrame(SkinExclusionTag);
  }
  // The frame is owned and parented by the form and placed at 20, 30 with the fixture's size.
  // HandleNeeded creates its window now, so Perform and the handle's skin data work at once.
  TFrame* NewFrame(std::intptr_t tag) {
    auto* made = new TFrame(form.get());
    made->SetTag(tag);
    made->SetParent(form.get());
    made->SetBounds(20, 30, FrameWidth, FrameHeight);
    made->HandleNeeded();
    return made;
  }
  // The frame's adapter, made as the control adapter makes it (the fixture's frame is left out
  // of automatic skinning).
  TsFrameAdapter* Adapt() {
    // The adapter is owned by the frame and found among its components, so tests free it only
    // where its deletion is what they check.
    auto* adapter = new TsFrameAdapter(frame);
    adapter->AfterConstruction();
    return adapter;
  }
  // The frame printed into a fresh bitmap filled with `fill`.
  std::unique_ptr<TBitmap> Print(TColor fill = clFuchsia, UINT msg = WM_PRINT) {
    // Every pixel is first set to `fill`, so anything the frame does not paint stays that colour.
    // With WM_ERASEBKGND the canvas handle goes in the same wParam.
    auto bmp = NewDibBitmap32(FrameWidth, FrameHeight);
    const TPixelView view = PixelViewOf(*bmp);
    for (int y = 0; y < FrameHeight; ++y)
      for (int x = 0; x < FrameWidth; ++x) view.Pixel(x, y) = static_cast<std::uint32_t>(ColorToRGB(fill));
    frame->Perform(msg, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), PRF_CLIENT);
    return bmp;
  }
  // Pixels of `bmp` that differ (in colour) from the form's background under the frame.
  int DifferencesFromFormBackground(TBitmap& bmp) {
    // -1 means the form gave no background bitmap, a value no pixel count can take.
    TacBackgroundQuery query;
    QueryControlBackground(query, form.get(), false);
    if (query.Bmp == nullptr) return -1;
    // Frame pixel x, y is compared with the parent's pixel at the frame's position plus the
    // query's offset. With Left 20 and OffsetX 0, column 0 reads parent column 20.
    const TPixelView parent = PixelViewOf(*query.Bmp), own = PixelViewOf(bmp);
    int differ = 0;
    for (int y = 0; y < FrameHeight; ++y)
      for (int x = 0; x < FrameWidth; ++x)
        differ += FramePixelRgb(own.Pixel(x, y)) !=
                  FramePixelRgb(parent.Pixel(frame->Left() + query.OffsetX + x, frame->Top() + query.OffsetY + y));
    return differ;
  }

  static constexpr int FrameWidth = 100;
  static constexpr int FrameHeight = 60;
  TFrame* frame = nullptr;  // the form's
};

TEST_F(FrameAdapter, ATransparentFramePrintsItsParentsBackgroundKeepsACopyAndResizesOnce) {
  TFrameResizeCounter resized;
  frame->OnResize = TNotifyEvent(&resized, &TFrameResizeCounter::Resized);
  TsFrameAdapter* adapter = Adapt();
  ASSERT_EQ(adapter->SkinData()->SkinIndex, manager->GetSkinIndex(u"TRANSPARENT"));
  // Resizes made while the adapter was attached are dropped, so the check below counts only those
  // caused by the first print: exactly one.
  resized.Count = 0;

  auto printed = Print();
  EXPECT_EQ(DifferencesFromFormBackground(*printed), 0);
  EXPECT_EQ(resized.Count, 1);
  // The adapter keeps a copy of what it painted. It must have the frame's size and match the
  // form's background too.
  TBitmap* cache = adapter->SkinData()->FCacheBmp.get();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->Width(), FrameWidth);
  ASSERT_EQ(cache->Height(), FrameHeight);
  EXPECT_EQ(DifferencesFromFormBackground(*cache), 0);
}

TEST_F(FrameAdapter, NonClientPaintsStopAtTheAdapterAndItsDestructionGivesTheChainBack) {
  TWndMethod original = frame->WindowProc();
  // This counter sits below the adapter and the next one above it, so the two counts show where
  // WM_NCPAINT stops.
  auto below = std::make_unique<TFrameMessageCounter>(frame, WM_NCPAINT);
  TsFrameAdapter* adapter = Adapt();
  auto above = std::make_unique<TFrameMessageCounter>(frame, WM_NCPAINT);

  // The message reaches the upper counter and then the adapter, which does not pass it on, so the
  // lower counter sees nothing.
  frame->Perform(WM_NCPAINT, 1, 0);
  EXPECT_EQ(above->Count, 1);
  EXPECT_EQ(below->Count, 0);

  // A hook made after the adapter stays in the chain when the adapter goes.
  delete adapter;
  frame->Perform(WM_NCPAINT, 1, 0);
  EXPECT_EQ(above->Count, 2);
  EXPECT_EQ(below->Count, 1);
  // Deleting the adapter also detaches its skin data from the frame's window handle.
  EXPECT_EQ(GetWindowSkinData(frame->Handle()), nullptr);
  above.reset();
  below.reset();
  // Once both hooks are gone, the chain is back to the procedure the frame had at the start.
  EXPECT_TRUE(frame->WindowProc() == original);
}

TEST_F(FrameAdapter, TheBackgroundColourMovesFromTheSectionsTowardTheParentsByItsTransparency) {
  TsFrameAdapter* adapter = Adapt();
  // Props[0] of the frame's section in the manager's global data is changed in place. The test
  // sets its colour and transparency directly.
  TsGenState& normal = manager->gd[adapter->SkinData()->SkinIndex].Props[0];
  normal.Color = 0x204060;
  const auto parent = static_cast<TColor>(form->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0));
  // Each channel is a + (b - a) * 50 / 100 with integer division that truncates toward zero. For a
  // = 96 and b = 33 that gives 96 + (-3150 / 100) = 96 - 31 = 65. The shifts 0, 8 and 16 take the
  // three colour bytes.
  const auto halfway = [&](int shift) {
    const int a = (0x204060 >> shift) & 0xFF, b = (parent >> shift) & 0xFF;
    return static_cast<TColor>((a + (b - a) * 50 / 100) << shift);
  };
  const struct {
    std::int32_t Transparency;
    TColor Expected;
  } cases[] = {{0, 0x204060}, {50, halfway(0) | halfway(8) | halfway(16)}, {100, parent}};
  for (const auto& c : cases) {
    normal.Transparency = c.Transparency;
    EXPECT_EQ(frame->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0), c.Expected)
        << c.Transparency;
  }
}

TEST_F(FrameAdapter, OnlyItsOwnManagersSkinChangeEmptiesTheFramesCache) {
  TsFrameAdapter* adapter = Adapt();
  Print();
  ASSERT_EQ(adapter->SkinData()->FCacheBmp->Width(), FrameWidth);
  // A second manager with no owner. A skin-changed command naming it must leave this frame's cache
  // alone.
  TsSkinManager other(nullptr);
  frame->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINCHANGED), reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(adapter->SkinData()->FCacheBmp->Width(), FrameWidth);
  frame->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_SKINCHANGED), reinterpret_cast<LPARAM>(manager.get()));
  // Only the frame's own manager empties the cache, which shows as a width of 0.
  EXPECT_EQ(adapter->SkinData()->FCacheBmp->Width(), 0);
}

TEST_F(FrameAdapter, ErasingPaintsNothingWhileASkinChangeIsAnimated) {
  Adapt();
  Print();  // the background is ready: erasing paints it
  ASSERT_EQ(TsSkinManager::DefaultManager(), manager.get());
  EXPECT_FALSE(SkinChangeAnimating());
  // A locked provider makes the default manager report an animated skin change. While that lasts,
  // erasing leaves the fuchsia fill, so pixels differ from the background.
  provider->FFormState |= FS_LOCKED;
  EXPECT_TRUE(SkinChangeAnimating());
  EXPECT_GT(DifferencesFromFormBackground(*Print(clFuchsia, WM_ERASEBKGND)), 0);
  // Switching off the skin-changing effect ends the animation even with the lock still set, and
  // erasing paints the background again.
  manager->AnimEffects()->SkinChanging->FActive = false;
  EXPECT_FALSE(SkinChangeAnimating());
  EXPECT_EQ(DifferencesFromFormBackground(*Print(clFuchsia, WM_ERASEBKGND)), 0);
  // The lock is cleared so that teardown and later tests see the provider as it was.
  provider->FFormState &= ~FS_LOCKED;
}

TEST_F(FrameAdapter, OnAFormItRaisesTheLibrarysText) {
  const int components = form->ComponentCount();
  try {
    // The adapter is placed on a form rather than a frame, so its construction raises an
    // exception.
    TsFrameAdapter adapter(form.get());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"TsFrameAdapter adapter must be placed on the handled frame");
  }
  // The failed adapter must not be left among the form's components.
  EXPECT_EQ(form->ComponentCount(), components);
}

TEST_F(FrameAdapter, TheControlAdapterGivesAFrameOneAndTheSeamKnowsItsSkinData) {
  ASSERT_NE(provider->CtrlAdapter(), nullptr);
  // Tag 0 leaves this frame to automatic skinning. After the queue is processed, the control
  // adapter has given it a frame adapter.
  frame = NewFrame(0);
  harness.ProcessMessages();
  TsFrameAdapter* adapter = nullptr;
  for (int i = 0; i < frame->ComponentCount(); ++i)
    if (auto* found = dynamic_cast<TsFrameAdapter*>(frame->Components(i))) adapter = found;
  ASSERT_NE(adapter, nullptr);
  // The frame is not kept among the control adapter's items; its skinning belongs to its own
  // adapter.
  EXPECT_EQ(provider->CtrlAdapter()->IndexOf(frame), -1);  // the frame adapter is the frame's, not an item

  TsCommonData* data = GetWindowSkinData(frame->Handle());
  ASSERT_EQ(data, adapter->SkinData());
  // The seam tells the two kinds of skin data apart. The frame's data counts as a frame adapter's
  // and not a provider's, and the form's data counts the other way round.
  EXPECT_TRUE(SkinLayerRoutines().SkinDataOfFrameAdapter(data));
  EXPECT_FALSE(SkinLayerRoutines().SkinDataOfProvider(data));
  TsCommonData* formData = provider->SkinData();
  EXPECT_FALSE(SkinLayerRoutines().SkinDataOfFrameAdapter(formData));
  EXPECT_TRUE(SkinLayerRoutines().SkinDataOfProvider(formData));
}

TEST_F(FrameAdapter, AStoredAdapterSkinsItsFrameAndHooksTheFramesPopupMenu) {
  RegisterStoredFrameClasses();
  // Registers the stored description for TStoredFrame while this object lives, so
  // AfterConstruction below reads it.
  TRegisteredDescription stored(u"TStoredFrame", kStoredFrame);
  auto* made = new TStoredFrame(form.get());
  made->AfterConstruction();
  TsFrameAdapter* adapter = StoredAdapterOf(made);
  EXPECT_EQ(adapter->Frame, made);
  EXPECT_FALSE(made->HandleAllocated()) << "read without a parent, the frame has no window yet";
  // The adapter makes the frame's pop-up menu owner-drawn before the frame has a window.
  EXPECT_TRUE(FindComponentAs<TPopupMenu>(made, u"PopupMenu1")->OwnerDraw());
  made->SetParent(form.get());
  made->SetBounds(160, 90, FrameWidth, FrameHeight);
  // Giving the frame a parent and processing messages creates its window, which then carries the
  // adapter's skin data.
  harness.ProcessMessages();
  EXPECT_EQ(GetWindowSkinData(made->Handle()), adapter->SkinData());
  EXPECT_EQ(adapter->SkinData()->SkinIndex, manager->GetSkinIndex(u"TRANSPARENT"));
}

TEST_F(FrameAdapter, AFrameStoredOnAFormKeepsItsOwnAdapterWhenTheFormIsSkinned) {
  RegisterStoredFrameClasses();
  TRegisteredDescription stored(u"TStoredFrame", kStoredFrame);
  std::unique_ptr<TFramedForm> framed(harness.Build<TFramedForm>(kFramedForm));
  auto* held = FindComponentAs<TStoredFrame>(framed.get(), u"Frame1");
  TsFrameAdapter* adapter = StoredAdapterOf(held);
  // The provider skins the whole form after it has been read, with the stored frame and its
  // adapter already inside.
  auto* formProvider = new TsSkinProvider(framed.get());
  formProvider->AfterConstruction();
  framed->Show();
  harness.ProcessMessages();
  // Skinning the form adds no second adapter to the frame.
  EXPECT_EQ(FrameAdapterCount(held), 1);
  EXPECT_EQ(adapter->Frame, held);
  // Its window, made after the adapter, takes the adapter's skin data.
  EXPECT_EQ(GetWindowSkinData(held->Handle()), adapter->SkinData());
  EXPECT_EQ(adapter->SkinData()->SkinIndex, manager->GetSkinIndex(u"TRANSPARENT"));
  // The form is hidden before the unique_ptr frees it.
  framed->Hide();
}

}  // namespace
