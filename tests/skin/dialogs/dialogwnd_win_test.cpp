// The skinned dialog frame: its caption buttons by style, the mouse on them, the double click,
// the close preparation, the dialog brush and the region with extended borders.
#include "ui/win32.h"

#include "skin/dialogs/dialogwnd_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "skin/dialogs/autoskin_win.h"
#include "skin/dialogs/dialogsysmenu_win.h"
#include "skin/dialogs/dialogtemplate_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinoptions.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/graphics/bitmaps_win.h"
#include "ui/bitmap.h"
#include "ui/gdi_handles.h"

namespace {

// Counters shared by the dialog procedure and the tests; SetUp zeroes them so that each test
// counts only its own messages.
int CloseRequests = 0;
int CaptionPresses = 0;

// A dialog procedure, because CreateDialogIndirectParamW takes a DLGPROC. Returning TRUE from
// WM_INITDIALOG lets the system set the default focus.
INT_PTR CALLBACK CountingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  // The close button's own action arrives here as IDCANCEL, so CloseRequests counts completed
  // closes.
  if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ++CloseRequests;
  // Counted, and kept from the system's drag, which would wait for the mouse.
  if (msg == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
    ++CaptionPresses;
    return TRUE;
  }
  return FALSE;
}

// Each test gets a fresh counter skin manager and records the dialogs it creates. TearDown
// destroys those windows first, then deletes the hide timer, purges closed providers, and releases
// the manager last.
class SkinnedDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = CounterSkinManager();
    ASSERT_TRUE(manager->CommonSkinData.Active);
    // Caption buttons repaint at once instead of fading, so that states show in the cache.
    manager->Effects()->AllowGlowing = false;
    CloseRequests = 0;
    CaptionPresses = 0;
  }
  void TearDown() override {
    for (HWND wnd : windows) ::DestroyWindow(wnd);
    // FormHideTimer is the global that hiding a dialog sets, as the fade test checks; deleting it
    // here keeps it from carrying into the next test.
    delete FormHideTimer;
    PurgeClosedProviders();
    manager.reset();
  }
  // Builds a template with one OK push button, creates the dialog without an owner, then shows and
  // paints it. Returns the skinned wrapper reached through the automatic provider, or null when
  // the dialog was not skinned, so every caller asserts on the result.
  TacDialogWnd* Dialog(DWORD style, const std::u16string& title = u"Dialog") {
    std::vector<WORD> words = DialogTemplateWords(style, title, {{u"Button", BS_PUSHBUTTON, 0, u"OK"}});
    HWND wnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                            reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                            nullptr, CountingDialogProc, 0);
    EXPECT_NE(wnd, nullptr);
    windows.push_back(wnd);
    ::ShowWindow(wnd, SW_SHOW);
    ::UpdateWindow(wnd);
    TacProvider* provider = FindAutoProvider(wnd);
    return provider != nullptr ? provider->ListSW : nullptr;
  }
  // A message at the centre of a caption button, in screen coordinates.
  static LPARAM AtButton(TacDialogWnd& dlg, const TsCaptionButton& button) {
    // The button rectangle is in window coordinates, so its centre is offset by the window's
    // screen origin: a window at (100, 50) with the close button at 269..290 by 3..24 gives (379,
    // 63).
    RECT r{};
    ::GetWindowRect(dlg.CtrlHandle, &r);
    const TRect b = button.cpRect;
    return MAKELPARAM(r.left + (b.Left + b.Right) / 2, r.top + (b.Top + b.Bottom) / 2);
  }

  // Gives a section's title text one colour, without glow, and repaints the dialog's frame.
  void TitleTextIn(TacDialogWnd& dlg, std::int32_t section, TColor color) {
    // Every state of the section gets the colour, so the title shows it in whichever state it is
    // drawn; a glow size of 0 keeps glow from blending other colours into the text.
    for (TsGenState& state : manager->gd[static_cast<std::size_t>(section)].Props) {
      state.FontColor.Color = color;
      state.GlowSize = 0;
    }
    // BGChanged makes PaintAll rebuild the cache instead of reusing the old image.
    dlg.SkinData->BGChanged = true;
    dlg.PaintAll();
  }
  // A colour as the cache's pixels hold it (red in the third byte).
  static std::uint32_t CachePixelOf(TColor color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    // ColorToRGB puts red in the low byte and the cache holds it in the third, so red and blue
    // swap: 0x0000FF becomes 0xFF0000 while green stays in place.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  // The pixels of the title rows of the dialog's cache in one colour.
  static int TitlePixelsIn(TacDialogWnd& dlg, TColor color) {
    const TPixelView cache = PixelViewOf(*dlg.SkinData->FCacheBmp);
    int count = 0;
    // Only the header rows count, and the top byte of each pixel is masked off so that alpha does
    // not affect the match.
    for (int y = 0; y < dlg.HeaderHeight(); ++y)
      for (int x = 0; x < cache.Width; ++x)
        count += (cache.Pixel(x, y) & 0xFFFFFFu) == CachePixelOf(color) ? 1 : 0;
    return count;
  }

  // The harness runs the message loop and schedules actions for when a condition holds, which the
  // message box test needs while MessageBoxW blocks.
  TUiHarness harness;
  std::unique_ptr<TsSkinManager> manager;
  std::vector<HWND> windows;
};

// The modal frame and thick frame styles correspond to the dialog and sizeable border styles in
// the rules table.
constexpr DWORD DialogFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD SizeableFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

TEST_F(SkinnedDialog, ARealMessageBoxWithOnlyOKShowsOneLoneCloseGlyph) {
  TacTitleGlyph glyph = tgNone;
  bool max = true, min = true, skinned = false;
  // The box is found by the system dialog class "#32770" and its title.
  const auto find = [] { return ::FindWindowW(L"#32770", L"Notice"); };
  // MessageBoxW does not return until the box closes, so the check runs from the harness once the
  // box exists: it reads the skinned state, then posts IDOK to end the modal loop.
  harness.PostWhen(u"the message box \"Notice\"", [&] { return find() != nullptr; }, [&] {
    HWND box = find();
    TacProvider* provider = FindAutoProvider(box);
    if (provider != nullptr && provider->ListSW != nullptr) {
      skinned = true;
      glyph = provider->ListSW->ButtonClose.cpGlyphType;
      max = provider->ListSW->VisibleMax();
      min = provider->ListSW->VisibleMin();
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(::MessageBoxW(nullptr, L"Carnet", L"Notice", MB_OK), IDOK);
  ASSERT_TRUE(skinned);
  EXPECT_EQ(glyph, tgCloseAlone);
  EXPECT_FALSE(max);
  EXPECT_FALSE(min);

  // For contrast, a dialog frame that has a maximize box gets the ordinary close glyph rather than
  // the lone one.
  TacDialogWnd* withMax = Dialog(DialogFrame | WS_MAXIMIZEBOX);
  ASSERT_NE(withMax, nullptr);
  EXPECT_EQ(withMax->ButtonClose.cpGlyphType, tgClose);
}

TEST_F(SkinnedDialog, TheMaximizeSlotOfADialogFrameIsCaption) {
  TacDialogWnd* dlg = Dialog(DialogFrame | WS_MAXIMIZEBOX);
  ASSERT_NE(dlg, nullptr);
  ASSERT_GT(dlg->ButtonMax.cpRect.Right, dlg->ButtonMax.cpRect.Left);
  // As in the rules table, the maximize slot of a dialog frame answers HTCAPTION, while close
  // still answers HTCLOSE.
  EXPECT_EQ(::SendMessageW(dlg->CtrlHandle, WM_NCHITTEST, 0, AtButton(*dlg, dlg->ButtonMax)),
            HTCAPTION);
  EXPECT_EQ(::SendMessageW(dlg->CtrlHandle, WM_NCHITTEST, 0, AtButton(*dlg, dlg->ButtonClose)),
            HTCLOSE);
}

TEST_F(SkinnedDialog, OnlyAPressOnTheCloseButtonClosesWhenReleasedThere) {
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  const HWND wnd = dlg->CtrlHandle;
  const LPARAM at = AtButton(*dlg, dlg->ButtonClose);
  // Pressed elsewhere (no press on the button), released over it.
  ::SendMessageW(wnd, WM_NCHITTEST, 0, at);
  ::SendMessageW(wnd, WM_NCLBUTTONUP, HTCLOSE, at);
  // The close is posted, so messages are pumped before counting.
  harness.ProcessMessages();
  EXPECT_EQ(CloseRequests, 0);
  ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCLOSE, at);
  // The press on the button leaves it in state 2, which the release then acts on.
  EXPECT_EQ(dlg->ButtonClose.cpState, 2);
  ::SendMessageW(wnd, WM_NCLBUTTONUP, HTCLOSE, at);
  // The dialog's own close posts its Cancel command.
  harness.ProcessMessages();
  EXPECT_EQ(CloseRequests, 1);
}

// A double click on the caption toggles zoom. The third double click leaves the dialog zoomed, and
// the menu refreshed afterwards then disables move and enables restore.
TEST_F(SkinnedDialog, ADoubleClickOnASizeableCaptionMaximizesAndASecondRestores) {
  TacDialogWnd* dlg = Dialog(SizeableFrame | WS_MAXIMIZEBOX);
  ASSERT_NE(dlg, nullptr);
  const HWND wnd = dlg->CtrlHandle;
  ::SendMessageW(wnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(::IsZoomed(wnd));
  ::SendMessageW(wnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_FALSE(::IsZoomed(wnd));
  // The system menu follows: a zoomed dialog cannot be moved.
  ::SendMessageW(wnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  dlg->SystemMenu->UpdateItems();
  EXPECT_FALSE(dlg->SystemMenu->ItemMove->Enabled());
  EXPECT_TRUE(dlg->SystemMenu->ItemRestore->Enabled());
}

// With the hide animation active, IDOK leaves no cover form and no closing flag, while IDCANCEL
// and IDYES set both.
TEST_F(SkinnedDialog, CancelAndYesPrepareTheHideAnimationWhileOKDoesNot) {
  TacFormAnimation* hide = manager->AnimEffects()->DialogHide;
  hide->FActive = true;
  hide->FTime = 120;
  for (WPARAM command : {WPARAM(IDOK), WPARAM(IDCANCEL), WPARAM(IDYES)}) {
    TacDialogWnd* dlg = Dialog(DialogFrame);
    ASSERT_NE(dlg, nullptr);
    ::SendMessageW(dlg->CtrlHandle, WM_COMMAND, command, 0);
    SCOPED_TRACE(testing::Message() << "command " << command);
    EXPECT_EQ(dlg->CoverForm != nullptr, command != IDOK);
    EXPECT_EQ(dlg->AnimClosing, command != IDOK);
    // Hidden, it no longer counts against the skinned dialogs' limit.
    ::ShowWindow(dlg->CtrlHandle, SW_HIDE);
  }
}

// Only the show animation's time and mode, and the hide time, are set; the observer records each
// layered frame drawn while the dialog appears.
TEST_F(SkinnedDialog, ShowingFadesTheDialogInAndHidingHandsItToTheHideAnimation) {
  manager->AnimEffects()->DialogShow->FTime = 120;
  manager->AnimEffects()->DialogShow->FMode = atFading;
  manager->AnimEffects()->DialogHide->FTime = 60;
  std::vector<Byte> alphas;
  // LayeredFrameObserver is a global hook; it is cleared right after creation so that frames drawn
  // later are not recorded.
  LayeredFrameObserver = [&alphas](HWND, TBitmap&, Byte alpha, std::uint32_t) {
    alphas.push_back(alpha);
  };
  TacDialogWnd* dlg = Dialog(DialogFrame);
  LayeredFrameObserver = nullptr;
  ASSERT_NE(dlg, nullptr);
  // The image goes in at alpha 0, then eleven frames in steps of 255 / 11, then whole.
  ASSERT_EQ(alphas.size(), 13u);
  EXPECT_EQ(alphas[0], 0);
  EXPECT_EQ(alphas[1], 23);
  EXPECT_LT(alphas[10], 255);
  EXPECT_EQ(alphas[11], 255);
  EXPECT_TRUE(::IsWindowVisible(dlg->CtrlHandle));
  // Showing the dialog leaves no hide timer; hiding it creates one, handing the dialog to the hide
  // animation.
  EXPECT_EQ(FormHideTimer, nullptr);
  ::ShowWindow(dlg->CtrlHandle, SW_HIDE);
  EXPECT_NE(FormHideTimer, nullptr);
}

// A thousand WM_CTLCOLORDLG messages return the same handle and leave the process's GDI object
// count unchanged, so no brush is created per message; the handle is also checked to be a brush.
TEST_F(SkinnedDialog, TheDialogBrushIsOneBrushForEveryMessage) {
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  const HANDLE process = ::GetCurrentProcess();
  const auto first = ::SendMessageW(dlg->CtrlHandle, WM_CTLCOLORDLG, 0, 0);
  ASSERT_NE(first, 0);
  const DWORD objects = ::GetGuiResources(process, GR_GDIOBJECTS);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(::SendMessageW(dlg->CtrlHandle, WM_CTLCOLORDLG, 0, 0), first);
  EXPECT_EQ(::GetGuiResources(process, GR_GDIOBJECTS), objects);
  EXPECT_EQ(::GetObjectType(reinterpret_cast<HGDIOBJ>(first)), static_cast<DWORD>(OBJ_BRUSH));
}

// Without WS_SYSMENU, every caption button rectangle has zero width after a full repaint, even
// though a minimize box is requested; the second dialog shows that adding the system menu brings
// the minimize button back.
TEST_F(SkinnedDialog, WithoutASystemMenuNoCaptionButtonIsShown) {
  TacDialogWnd* dlg = Dialog(WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | DS_MODALFRAME);
  ASSERT_NE(dlg, nullptr);
  dlg->SkinData->BGChanged = true;
  dlg->PaintAll();
  for (const TsCaptionButton* b : {&dlg->ButtonClose, &dlg->ButtonMin, &dlg->ButtonMax})
    EXPECT_EQ(b->cpRect.Right - b->cpRect.Left, 0);
  TacDialogWnd* withMenu = Dialog(DialogFrame | WS_MINIMIZEBOX);
  ASSERT_NE(withMenu, nullptr);
  EXPECT_GT(withMenu->ButtonMin.cpRect.Right - withMenu->ButtonMin.cpRect.Left, 0);
}

// The close rectangle is read from the cache three times. The hot state must change those pixels,
// and clearing it must restore them exactly, which can only happen if the title under the button
// is redrawn before the normal glyph.
TEST_F(SkinnedDialog, RepaintingAButtonRestoresTheTitleUnderIt) {
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  TBitmap& cache = *dlg->SkinData->FCacheBmp;
  const TRect r = dlg->ButtonClose.cpRect;
  ASSERT_GT(r.Right - r.Left, 0);
  const auto buttonPixels = [&] {
    std::vector<std::uint32_t> pixels;
    const TPixelView view = PixelViewOf(cache);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels.push_back(view.Pixel(x, y));
    return pixels;
  };
  const std::vector<std::uint32_t> normal = buttonPixels();
  dlg->SetHotHT(HTCLOSE, true);
  ASSERT_NE(buttonPixels(), normal);
  dlg->SetHotHT(0, true);
  // Back to normal over the clean title, not over the hot glyph.
  EXPECT_EQ(buttonPixels(), normal);
}

// With extended borders the border window draws the frame, so the dialog's own region is expected
// to be exactly its client rectangle in window coordinates. The test is skipped when the manager
// cannot turn extended borders on.
TEST_F(SkinnedDialog, WithExtendedBordersTheRegionIsTheClientPart) {
  manager->SetExtendedBorders(true);
  if (!manager->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->BorderForm, nullptr);
  dlg->UpdateDialogRegion(false);
  // An empty region to receive a copy; GetWindowRgn returns ERROR when the window has no region.
  TRegionHandle region(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(dlg->CtrlHandle, region.Get()), ERROR);
  RECT box{};
  ::GetRgnBox(region.Get(), &box);
  const TRect client = GetClientRectInWindow(dlg->CtrlHandle);
  EXPECT_EQ(box.left, client.Left);
  EXPECT_EQ(box.top, client.Top);
  EXPECT_EQ(box.right, client.Right);
  EXPECT_EQ(box.bottom, client.Bottom);
}

// A point that the border window takes for the dialog's caption, in screen coordinates.
LPARAM BorderCaptionPoint(TacDialogWnd& dlg) {
  // Walks down the centre column of the dialog, starting 40 pixels above its top so that a caption
  // above the dialog's own rectangle is found too. It returns the first point the border form
  // hit-tests as HTCAPTION, or 0 if there is none.
  RECT r{};
  ::GetWindowRect(dlg.CtrlHandle, &r);
  const int x = (r.left + r.right) / 2;
  for (int y = r.top - 40; y < r.bottom; ++y) {
    TMessage hit{WM_NCHITTEST, 0, MAKELPARAM(x, y), 0};
    if (dlg.BorderForm->Ex_WMNCHitTest(hit) == HTCAPTION) return hit.LParam;
  }
  return 0;
}

TEST_F(SkinnedDialog, ACaptionPressOnTheBorderWindowMovesTheDialogWithBlending) {
  manager->SetExtendedBorders(true);
  if (!manager->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->BorderForm, nullptr);
  const HWND wnd = dlg->CtrlHandle;
  const HWND frame = dlg->BorderForm->AForm->Handle();
  const LPARAM caption = BorderCaptionPoint(*dlg);
  ASSERT_NE(caption, 0);
  // Without blending the press is the dialog's own.
  ::SendMessageW(frame, WM_NCLBUTTONDOWN, HTCAPTION, caption);
  EXPECT_EQ(CaptionPresses, 1);

  TacBlendOnMoving& blend = *manager->AnimEffects()->BlendOnMoving;
  blend.FActive = true;
  // The expected alphas follow from this value: steps of (255 - 170) / 30, which is 2 in integer
  // division, give 255, 253, and so on down to 171 at step 42, then 169, where they stay.
  ASSERT_EQ(blend.BlendValue, 170);
  RECT start{};
  ::GetWindowRect(wnd, &start);
  std::vector<Byte> shown;
  LayeredFrameObserver = [&shown, frame](HWND target, TBitmap&, Byte alpha, std::uint32_t) {
    if (target == frame) shown.push_back(alpha);
  };
  struct {
    HWND dragged = nullptr;
    bool moving = false;
    BYTE dialogAlpha = 255;
    std::vector<Byte> alphas;
  } during;
  // The system drag is kept so it can be put back once the press has been handled.
  const std::function<void(HWND)> systemDrag = RunCaptionDrag;
  RunCaptionDrag = [&](HWND dragged) {
    during.dragged = dragged;
    during.moving = (dlg->FormState & 0x80) != 0;
    ::GetLayeredWindowAttributes(wnd, nullptr, &during.dialogAlpha, nullptr);
    shown.clear();
    for (int i = 0; i < 50; ++i) dlg->MoveTimer->TimeHandler();
    during.alphas = shown;
    RECT r{};
    ::GetWindowRect(dragged, &r);
    ::SetWindowPos(dragged, nullptr, r.left + 40, r.top + 25, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  ::SendMessageW(frame, WM_NCLBUTTONDOWN, HTCAPTION, caption);
  // Both hooks are restored before the checks, so a failing check cannot leave them set for other
  // tests.
  RunCaptionDrag = systemDrag;
  LayeredFrameObserver = nullptr;

  EXPECT_EQ(CaptionPresses, 1) << "the press started the move and went no further";
  EXPECT_EQ(during.dragged, frame);
  EXPECT_TRUE(during.moving);
  // While it moves, the dialog is fully transparent and the border window shows it; afterwards the
  // dialog follows the frame's (40, 25) shift, loses WS_EX_LAYERED, clears the 0x80 state bit and
  // frees the move timer.
  EXPECT_EQ(during.dialogAlpha, 0) << "the border window alone shows the dialog while it moves";
  // Whole steps of (255 - 170) div 30 from 255, ending one step below the blend value.
  ASSERT_EQ(during.alphas.size(), 50u);
  EXPECT_EQ(during.alphas[0], 255);
  EXPECT_EQ(during.alphas[1], 253);
  EXPECT_EQ(during.alphas[42], 171);
  EXPECT_EQ(during.alphas[43], 169);
  EXPECT_EQ(during.alphas[49], 169);
  RECT end{};
  ::GetWindowRect(wnd, &end);
  EXPECT_EQ(end.left, start.left + 40);
  EXPECT_EQ(end.top, start.top + 25);
  EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "whole again";
  EXPECT_EQ(dlg->FormState & 0x80, 0u);
  EXPECT_EQ(dlg->MoveTimer, nullptr);
}

// Without extended borders there is no border window, so the drag receives the dialog itself, and
// the dialog's own layered alpha drops by 2 per tick: 255, 253, 251.
TEST_F(SkinnedDialog, ACaptionPressOnTheDialogItselfMovesItWithBlending) {
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(dlg->BorderForm, nullptr);
  const HWND wnd = dlg->CtrlHandle;
  manager->AnimEffects()->BlendOnMoving->FActive = true;
  RECT start{};
  ::GetWindowRect(wnd, &start);
  struct {
    bool moving = false;
    std::vector<BYTE> alphas;
  } during;
  const std::function<void(HWND)> systemDrag = RunCaptionDrag;
  RunCaptionDrag = [&](HWND dragged) {
    during.moving = dragged == wnd && (dlg->FormState & 0x80) != 0;
    for (int i = 0; i < 3; ++i) {
      dlg->MoveTimer->TimeHandler();
      BYTE alpha = 0;
      ::GetLayeredWindowAttributes(wnd, nullptr, &alpha, nullptr);
      during.alphas.push_back(alpha);
    }
    ::SetWindowPos(wnd, nullptr, start.left + 40, start.top + 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  ::SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(start.left + 30, start.top + 8));
  RunCaptionDrag = systemDrag;
  EXPECT_EQ(CaptionPresses, 0) << "the press started the move and went no further";
  EXPECT_TRUE(during.moving);
  EXPECT_EQ(during.alphas, (std::vector<BYTE>{255, 253, 251})) << "the dialog itself fades";
  RECT end{};
  ::GetWindowRect(wnd, &end);
  EXPECT_EQ(end.left, start.left + 40);
  EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "whole again";
  EXPECT_EQ(dlg->FormState & 0x80, 0u);
  EXPECT_EQ(dlg->MoveTimer, nullptr);
}

// With a valid caption section, the title text takes the caption section's colour and none of the
// title section's; once the caption index is -1, the colours swap. The two colours differ, so each
// count measures only one section.
TEST_F(SkinnedDialog, WithoutACaptionSectionTheTitleIsDrawnInTheDialogTitlesColours) {
  TacDialogWnd* dlg = Dialog(DialogFrame, u"Notice");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(manager->IsValidSkinIndex(dlg->TitleIndex));
  ASSERT_TRUE(manager->IsValidSkinIndex(dlg->FCaptionSkinIndex));
  constexpr TColor titleColor = 0x00C000, captionColor = 0xC00000;
  TitleTextIn(*dlg, dlg->TitleIndex, titleColor);
  TitleTextIn(*dlg, dlg->FCaptionSkinIndex, captionColor);
  EXPECT_GT(TitlePixelsIn(*dlg, captionColor), 0);
  EXPECT_EQ(TitlePixelsIn(*dlg, titleColor), 0);
  // What a skin change to a skin without "CAPTION" leaves.
  dlg->FCaptionSkinIndex = -1;
  dlg->SkinData->BGChanged = true;
  dlg->PaintAll();
  EXPECT_GT(TitlePixelsIn(*dlg, titleColor), 0);
  EXPECT_EQ(TitlePixelsIn(*dlg, captionColor), 0);
}

// The title text is black, so green pixels in the header can only come from glow. Giving the
// section a 4-pixel green glow must add more than 20 pixels whose green exceeds both red and blue
// by over 60.
TEST_F(SkinnedDialog, TheTitleGlowsWithTheSectionsOwnGlowSizeAndColour) {
  TacDialogWnd* dlg = Dialog(DialogFrame, u"Glowing title");
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(manager->IsValidSkinIndex(dlg->TitleIndex));
  dlg->FCaptionSkinIndex = -1;  // the text in the title section's colours
  TitleTextIn(*dlg, dlg->TitleIndex, clBlack);
  TsGeneralData& section = manager->gd[static_cast<std::size_t>(dlg->TitleIndex)];
  // Pixels of the title rows that are mostly green.
  auto greenPixels = [&] {
    dlg->SkinData->BGChanged = true;
    dlg->PaintAll();
    const TPixelView cache = PixelViewOf(*dlg->SkinData->FCacheBmp);
    int count = 0;
    for (int y = 0; y < dlg->HeaderHeight(); ++y)
      for (int x = 0; x < cache.Width; ++x) {
        const std::uint32_t p = cache.Pixel(x, y);
        const int red = int(p >> 16 & 0xFF), green = int(p >> 8 & 0xFF), blue = int(p & 0xFF);
        // A pixel counts as green only when its green beats both red and blue by more than 60,
        // which keeps grey and anti-aliased text pixels out of the count.
        count += green > red + 60 && green > blue + 60 ? 1 : 0;
      }
    return count;
  };
  const int withoutGlow = greenPixels();  // no state of the section glows
  section.GlowSize = section.HotGlowSize = 4;
  section.GlowColor = section.HotGlowColor = 0x00FF00;
  EXPECT_GT(greenPixels(), withoutGlow + 20);
}

// A title of 120 'W' characters cannot fit. The header's text-coloured columns are grouped into
// runs from right to left, so the first three runs should be the dots: at most 3 pixels wide and
// tall, sharing the bottom row of the letter before them, which is taller than 4 pixels. All of
// this must lie left of the close button.
TEST_F(SkinnedDialog, ACaptionTooLongForTheTitleEndsWithThreeDotsBeforeTheButtons) {
  TacDialogWnd* dlg = Dialog(DialogFrame, std::u16string(120, u'W'));
  ASSERT_NE(dlg, nullptr);
  constexpr TColor textColor = 0x00C000;
  dlg->FCaptionSkinIndex = -1;  // the text straight on the title
  TitleTextIn(*dlg, dlg->TitleIndex, textColor);
  // The text's columns, each with the rows it covers, right to left in runs of columns.
  const TPixelView cache = PixelViewOf(*dlg->SkinData->FCacheBmp);
  const std::uint32_t text = CachePixelOf(textColor);
  struct TRun {
    int Left = 0, Right = 0, Top = 1 << 20, Bottom = -1;
  };
  std::vector<TRun> runs;
  bool inRun = false;
  // x-- > 0 visits Width - 1 down to 0.
  for (int x = cache.Width; x-- > 0;) {
    int top = 1 << 20, bottom = -1;
    for (int y = 0; y < dlg->HeaderHeight(); ++y)
      if ((cache.Pixel(x, y) & 0xFFFFFFu) == text) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    if (bottom < 0) {
      inRun = false;
      continue;
    }
    // A new run starts at the first text column after a gap; Left is then moved leftward with each
    // further column of the same run.
    if (!inRun) runs.push_back({x, x});
    inRun = true;
    TRun& run = runs.back();
    run.Left = x;
    run.Top = std::min(run.Top, top);
    run.Bottom = std::max(run.Bottom, bottom);
  }
  ASSERT_GE(runs.size(), 4u);
  EXPECT_LT(runs[0].Right, dlg->ButtonClose.cpRect.Left);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "dot " << i);
    EXPECT_LE(runs[i].Right - runs[i].Left, 2);
    EXPECT_LE(runs[i].Bottom - runs[i].Top, 2);
    EXPECT_EQ(runs[i].Bottom, runs[3].Bottom);
  }
  EXPECT_GT(runs[3].Bottom - runs[3].Top, 4) << "a letter before the dots";
}

}  // namespace

namespace {

// Counts the SKINCMD_INVALIDATE commands that reach a dialog window, ahead of its handler.
WNDPROC DialogProcBelow = nullptr;
// Counts the invalidate commands; the test zeroes it before each message it measures.
int DialogInvalidates = 0;

// Counts the command, then forwards every message to the previous procedure so the dialog still
// handles it.
LRESULT CALLBACK InvalidateCounter(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SM_SKINCMD && HIWORD(wParam) == SKINCMD_INVALIDATE) ++DialogInvalidates;
  return ::CallWindowProcW(DialogProcBelow, wnd, msg, wParam, lParam);
}

}  // namespace

// A plain form gets a skin provider whose option 0 decides whether it has extended borders, as the
// check on BorderForm shows. Its WM_EXITSIZEMOVE must send the skinned dialog one invalidate
// command with extended borders and none without.
TEST_F(SkinnedDialog, AMoveOrSizeEndedByAFormWithExtendedBordersTellsTheSkinnedDialogs) {
  manager->SetExtendedBorders(true);
  if (!manager->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  TacDialogWnd* dlg = Dialog(DialogFrame);
  ASSERT_NE(dlg, nullptr);
  DialogInvalidates = 0;
  // SetWindowLongPtrW returns the previous procedure, which is kept both for forwarding and for
  // restoring it at the end.
  DialogProcBelow = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      dlg->CtrlHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InvalidateCounter)));
  struct TCase {
    bool AllowExtBorders;
    int Invalidates;
  };
  for (const TCase& c : {TCase{true, 1}, TCase{false, 0}}) {
    TForm form(nullptr);
    form.SetBounds(300, 120, 320, 240);
    auto* provider = new TsSkinProvider(&form);
    provider->AfterConstruction();
    provider->SetBoolOption(0, c.AllowExtBorders);
    form.Show();
    harness.ProcessMessages();
    ASSERT_EQ(provider->BorderForm != nullptr, c.AllowExtBorders);
    // Reset after the form is shown and messages are pumped, so only the WM_EXITSIZEMOVE is
    // counted.
    DialogInvalidates = 0;
    ::SendMessageW(form.Handle(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(DialogInvalidates, c.Invalidates) << "extended borders " << c.AllowExtBorders;
  }
  ::SetWindowLongPtrW(dlg->CtrlHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogProcBelow));
}
