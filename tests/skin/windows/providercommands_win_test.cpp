// The library commands a skinned form answers under the "Counter" skin (removal, refresh, the
// background, state-section, border-width, scale and alpha queries) and the skin preview with a
// skin editor's window played by the test.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "skin/engine/commondata.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/windows/skinnedform_fixture.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

namespace {

class ProviderCommands : public SkinnedFormTest {
 protected:
  // Commands go through the form's Perform with the command folded into the WParam by
  // SkinCommandWParam; the lParam carries the command's argument.
  LRESULT Command(std::uint32_t command, LPARAM lParam) {
    return form->Perform(SM_SKINCMD, SkinCommandWParam(command), lParam);
  }
  LPARAM Manager() const { return reinterpret_cast<LPARAM>(manager.get()); }
};

}  // namespace

TEST_F(ProviderCommands, RemovingTheSkinGivesTheFormItsOwnLookBack) {
  // The label's font colour is set before the refresh, so the test can see the skin replace it and
  // the removal bring it back.
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->Font()->SetColor(0x123456);
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  button->HandleNeeded();
  Command(SKINCMD_SKINREFRESH, Manager());
  ASSERT_NE(provider->Adapter, nullptr) << "a refresh adopts the controls";
  EXPECT_TRUE(IsWindowSkinned(button->Handle()));
  EXPECT_NE(label->Font()->Color(), TColor(0x123456));
  EXPECT_NE(form->Color(), TColor(clBtnFace));
  // The system menu style and a custom region are removed and added by hand, so the removal must
  // restore the system's own frame rather than leave them.
  HWND wnd = form->Handle();
  ::SetWindowLongPtrW(wnd, GWL_STYLE, ::GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_SYSMENU);
  ::SetWindowRgn(wnd, ::CreateRectRgn(0, 0, 100, 100), FALSE);

  Command(SKINCMD_SKINREMOVED, Manager());
  EXPECT_NE(::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn reports ERROR when the window has no region of its own.
  EXPECT_EQ(::GetWindowRgn(wnd, region), ERROR) << "the system's region";
  ::DeleteObject(region);
  EXPECT_EQ(form->Color(), TColor(clBtnFace));
  EXPECT_EQ(label->Font()->Color(), TColor(0x123456));
  EXPECT_EQ(provider->Adapter, nullptr);
  EXPECT_FALSE(IsWindowSkinned(button->Handle()));
}

TEST_F(ProviderCommands, QueriesOfBorderStateSectionVaryingBackgroundAndScale) {
  TForm bare(nullptr);
  bare.SetBorderStyle(bsNone);
  bare.SetBounds(0, 0, 120, 80);
  bare.HandleNeeded();
  auto* bareProvider = new TsSkinProvider(&bare);
  bareProvider->AfterConstruction();
  // A form with no border returns the lParam it was given (7) as the border width.
  EXPECT_EQ(bare.Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBORDERWIDTH), 7), 7)
      << "no frame: the asker's own value";
  EXPECT_EQ(Command(9, 0), 0);

  TsCommonData& data = *provider->FCommonData;
  ASSERT_GE(data.SkinIndex, 0);
  TsGeneralData& section = manager->gd[static_cast<std::size_t>(data.SkinIndex)];
  TacStateSectionQuery query;
  // Asking for the state numbered by the section's state count falls outside its states: the
  // answer is 1 with no section (-1). State 0 gives the form's own section.
  query.State = section.States;
  manager->CommonSkinData.Version = 10.25;
  EXPECT_EQ(Command(SKINCMD_GETSTATESECTION, reinterpret_cast<LPARAM>(&query)), 1);
  EXPECT_EQ(query.SkinIndex, -1);
  query.State = 0;
  Command(SKINCMD_GETSTATESECTION, reinterpret_cast<LPARAM>(&query));
  EXPECT_EQ(query.SkinIndex, data.SkinIndex);
  // With the skin's version set to 10.0 instead of 10.25, the same query answers -1.
  manager->CommonSkinData.Version = 10.0;
  EXPECT_EQ(Command(SKINCMD_GETSTATESECTION, reinterpret_cast<LPARAM>(&query)), -1);

  // With no image, no gradient and no border, the background counts as a plain colour; a 30
  // percent gradient makes it varying.
  section.Props[0].ImagePercent = 0;
  section.Props[0].GradientPercent = 0;
  data.BorderIndex = -1;
  EXPECT_EQ(Command(SKINCMD_ISBGVARYING, 0), 0) << "a plain colour";
  section.Props[0].GradientPercent = 30;
  EXPECT_EQ(Command(SKINCMD_ISBGVARYING, 0), 1) << "a gradient";

  // The scale is in percent: a font height of -12 at 150 becomes -12 × 150 / 100 = -18.
  provider->AddedTitle()->Font()->SetHeight(-12);
  Command(SKINCMD_SETSCALE, 150);
  EXPECT_EQ(provider->AddedTitle()->Font()->Height(), -18);
  EXPECT_EQ(Command(SKINCMD_GETSCALE, 0), 150);
}

TEST_F(ProviderCommands, ABackgroundQueryOfAPaintingFormGetsTheCacheAndTheClientOffsets) {
  class TPainter : public TObject {
   public:
    void Paint(TObject*) {}
  } painter;
  // An OnPaint handler, even one that does nothing, is what makes the form count as painting
  // itself for the background query.
  form->OnPaint = TNotifyEvent(&painter, &TPainter::Paint);
  // The cache is marked current and made to exist, so the query can hand back that very bitmap.
  provider->FCommonData->BGChanged = false;
  if (provider->FCommonData->FCacheBmp == nullptr)
    provider->FCommonData->FCacheBmp = std::make_unique<TBitmap>();
  TacBackgroundQuery query;
  Command(SKINCMD_GETBACKGROUND, reinterpret_cast<LPARAM>(&query));
  EXPECT_EQ(query.Bmp, provider->FCommonData->FCacheBmp.get());
  EXPECT_EQ(query.BgType, 2);
  EXPECT_EQ(query.OffsetX, provider->OffsetX());
  EXPECT_EQ(query.OffsetY, provider->OffsetY());
}

TEST_F(ProviderCommands, AlphaMakesTheFormLayeredAndFullAlphaTakesItBack) {
  form->Show();
  harness.ProcessMessages();
  HWND wnd = form->Handle();
  // Command 65 with 128 makes the window layered at alpha 128; the same command with 255 takes the
  // layered style off again.
  Command(65, 128);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_NE(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  ::GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 128);
  Command(65, 255);
  EXPECT_EQ(::GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

namespace {

// The skin editor's window as the preview finds it: it counts the announcements and accepts
// the one numbered Accept.
struct TFakeEditor {
  // Static, so the window procedure, which has no object, can reach them. Announced is reset by
  // each constructor; Accept is put back to 3 by the tests that change it.
  static inline int Announced = 0;
  static inline int Accept = 3;
  static inline HWND Announcing = nullptr;
  // Only message 0xA400 with wParam 3 counts as an announcement. It records the announcing handle
  // from lParam and answers 1 just on the Accept-th call, 0 before it.
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == 0xA400 && wParam == 3) {
      Announcing = reinterpret_cast<HWND>(lParam);
      return ++Announced == Accept ? 1 : 0;
    }
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
  }
  TFakeEditor() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VelmoraFakeSkinEditor";
    ::RegisterClassW(&wc);
    Wnd = ::CreateWindowW(L"VelmoraFakeSkinEditor", L"TesseraSkin Editor", WS_POPUP, 0, 0, 10, 10,
                          nullptr, nullptr, wc.hInstance, nullptr);
    // Reset because the count is static and would otherwise carry over from an earlier test.
    Announced = 0;
  }
  ~TFakeEditor() { ::DestroyWindow(Wnd); }
  HWND Wnd = nullptr;
};

}  // namespace

TEST_F(ProviderCommands, ThePreviewAnnouncesOneWindowOnceAndTakesWhatTheEditorSends) {
  TFakeEditor editor;
  PreviewMode = true;
  PreviewWindowHandle = nullptr;
  // With Accept at 3, the registration keeps announcing the form until the third announcement is
  // accepted, then leaves preview mode.
  RegisterPreviewWindow(form->Handle());
  EXPECT_EQ(TFakeEditor::Announced, 3) << "until the editor accepts";
  EXPECT_EQ(TFakeEditor::Announcing, form->Handle());
  EXPECT_FALSE(PreviewMode);
  // Once a window is registered, a second registration sends no announcement.
  RegisterPreviewWindow(form->Handle());
  EXPECT_EQ(TFakeEditor::Announced, 3) << "once";

  // Message 0xA400 with wParam 4 asks whether the preview is there, and the form answers 1.
  EXPECT_EQ(form->Perform(0xA400, 4, 0), 1) << "the presence query";
  // The block is the full size checked at index 30644, filled with 0x41, with the four mark bytes
  // written first.
  std::vector<Byte> block(30645, 0x41);
  const std::uint32_t mark = 0xA400;
  std::copy_n(reinterpret_cast<const Byte*>(&mark), 4, block.begin());
  // The buffer is filled with 0xEE before each send and stale posted skin commands are drained, so
  // each result reflects this send alone. The lambda is true when the form posts
  // SKINCMD_LOADPREVIEW to the application's window.
  const auto send = [&](std::size_t size) {
    std::fill_n(reinterpret_cast<Byte*>(&manager->PreviewBuffer), sizeof(manager->PreviewBuffer),
                Byte{0xEE});
    MSG stale;
    while (::PeekMessageW(&stale, Application->Handle(), SM_SKINCMD, SM_SKINCMD, PM_REMOVE)) {
    }
    COPYDATASTRUCT data{0, static_cast<DWORD>(size), block.data()};
    ::SendMessageW(form->Handle(), WM_COPYDATA, 7, reinterpret_cast<LPARAM>(&data));
    MSG posted;
    return ::PeekMessageW(&posted, Application->Handle(), SM_SKINCMD, SM_SKINCMD, PM_REMOVE) &&
           HIWORD(posted.wParam) == SKINCMD_LOADPREVIEW;
  };
  const Byte* buffer = reinterpret_cast<const Byte*>(&manager->PreviewBuffer);
  EXPECT_TRUE(send(block.size()));
  EXPECT_EQ(manager->PreviewBuffer.Magic, 0xA400u);
  // The last byte of the full block arrived, so all 30645 bytes were copied.
  EXPECT_EQ(buffer[30644], 0x41);
  // Three bytes cannot hold the four-byte mark, so nothing is copied and the 0xEE fill stays.
  EXPECT_FALSE(send(3)) << "too short for the mark";
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_TRUE(send(1000));
  EXPECT_EQ(buffer[999], 0x41);
  EXPECT_EQ(buffer[1000], 0) << "only what was sent is read";
  EXPECT_EQ(buffer[30644], 0);

  form->Show();
  // wParam 1 of the same message hides the form.
  form->Perform(0xA400, 1, 0);
  harness.ProcessMessages();
  EXPECT_FALSE(form->Visible()) << "the editor closes the preview";
  // Preview state is global and is cleared so later tests start without a registered window.
  PreviewWindowHandle = nullptr;
}

TEST_F(ProviderCommands, WithAMainFormOnlyItIsAnnouncedAndOnlyOnce) {
  TFakeEditor editor;
  TFakeEditor::Accept = 1;
  TForm* main = nullptr;
  Application->CreateForm(main);
  std::unique_ptr<TForm> mainOwned(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->SetBounds(60, 60, 300, 200);
  auto* mainProvider = new TsSkinProvider(main);
  mainProvider->AfterConstruction();
  // As if started with "/acpreview" (each provider reads the command line when it is made).
  PreviewMode = true;
  PreviewWindowHandle = nullptr;
  // While the application has a main form, showing another form announces nothing and preview mode
  // stays on.
  form->Show();  // a secondary form shown first
  harness.ProcessMessages();
  EXPECT_EQ(TFakeEditor::Announced, 0);
  EXPECT_TRUE(PreviewMode);
  main->Show();
  harness.ProcessMessages();
  EXPECT_EQ(TFakeEditor::Announced, 1);
  EXPECT_EQ(TFakeEditor::Announcing, main->Handle());
  EXPECT_EQ(PreviewWindowHandle, main->Handle());
  // Hiding and showing the main form again does not announce it a second time.
  main->Hide();
  main->Show();
  harness.ProcessMessages();
  EXPECT_EQ(TFakeEditor::Announced, 1) << "once";
  // The main form is freed and the globals and Accept are put back for the tests that follow.
  mainOwned.reset();
  PreviewWindowHandle = nullptr;
  PreviewMode = false;
  TFakeEditor::Accept = 3;
}

namespace {

// Carries the target handle and block size to the child process through its environment.
constexpr wchar_t PreviewSenderVariable[] = L"VELMORA_PREVIEW_SENDER";
constexpr std::uint32_t PreviewMark = 0xA400;

// Starts this program again as the skin editor's stand-in, which sends `target` the preview's
// data block of `size` bytes (the presence query for 0), and handles the messages that arrive
// meanwhile. The stand-in's exit code is the target's answer; ~0u when it could not run.
DWORD RunPreviewSender(HWND target, std::size_t size) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The child runs this same executable filtered down to the single sending test.
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=ProviderPreviewSender.SendsWhatItIsTold";
  // Both numbers go as decimal text separated by a space, which the child parses with swscanf.
  const std::wstring value = std::to_wstring(reinterpret_cast<std::uintptr_t>(target)) + L" " +
                             std::to_wstring(size);
  ::SetEnvironmentVariableW(PreviewSenderVariable, value.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(PreviewSenderVariable, nullptr);
  if (!started) return ~0u;
  // Only the messages the stand-in sends are handled here: what the window posts stays queued
  // for the test to read.
  const DWORD start = ::GetTickCount();
  // The loop waits for either the child's exit or a message it sends. PeekMessage with
  // PM_QS_SENDMESSAGE delivers the sent WM_COPYDATA or query to the form, while posted messages
  // stay in the queue. Waiting gives up after 30 seconds.
  while (::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 1000, QS_SENDMESSAGE) !=
             WAIT_OBJECT_0 &&
         ::GetTickCount() - start < 30000) {
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  DWORD code = ~0u;
  // A child that has not exited, or whose exit code cannot be read, gives ~0u, the same as one
  // that never started.
  if (::WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process.hProcess, &code))
    code = ~0u;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return code;
}

}  // namespace

// Runs only as the stand-in RunPreviewSender starts.
TEST(ProviderPreviewSender, SendsWhatItIsTold) {
  wchar_t value[64] = {};
  // Without the variable this test does nothing, so an ordinary run of the suite skips it.
  if (::GetEnvironmentVariableW(PreviewSenderVariable, value, 64) == 0)
    GTEST_SKIP() << "not the stand-in";
  unsigned long long handle = 0;
  unsigned size = 0;
  std::swscanf(value, L"%llu %u", &handle, &size);
  HWND target = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
  LRESULT answer = 0;
  // A size of 0 sends the presence query instead of a block.
  if (size == 0) {
    answer = ::SendMessageW(target, 0xA400, 4, 0);
  } else {
    std::vector<Byte> block(size, 0x41);
    // The mark fills at most the first four bytes, so a 3-byte block holds only part of it.
    std::copy_n(reinterpret_cast<const Byte*>(&PreviewMark), std::min<std::size_t>(4, size),
                block.begin());
    COPYDATASTRUCT data{0, size, block.data()};
    answer = ::SendMessageW(target, WM_COPYDATA, 7, reinterpret_cast<LPARAM>(&data));
  }
  ::ExitProcess(static_cast<UINT>(answer));
}

TEST_F(ProviderCommands, ASecondProcessIsTheEditorSendingThePreview) {
  TFakeEditor editor;
  TFakeEditor::Accept = 1;
  PreviewMode = true;
  PreviewWindowHandle = nullptr;
  RegisterPreviewWindow(form->Handle());
  ASSERT_EQ(PreviewWindowHandle, form->Handle());
  // The answer to the presence query reaches the parent as the child's exit code, 1.
  EXPECT_EQ(RunPreviewSender(form->Handle(), 0), 1u) << "the presence query";
  struct TCase {
    std::size_t Size;
    bool Taken;
  };
  // The block cut at 1,000 bytes is read that far, the rest of the buffer cleared; 3 bytes do
  // not even hold the mark.
  const TCase cases[] = {{30645, true}, {3, false}, {1000, true}};
  const Byte* buffer = reinterpret_cast<const Byte*>(&manager->PreviewBuffer);
  for (const TCase& c : cases) {
    std::fill_n(reinterpret_cast<Byte*>(&manager->PreviewBuffer), sizeof(manager->PreviewBuffer),
                Byte{0xEE});
    MSG msg;
    while (::PeekMessageW(&msg, Application->Handle(), SM_SKINCMD, SM_SKINCMD, PM_REMOVE)) {
    }
    // WM_COPYDATA answers 0 for every size; whether the block was taken shows only in the posted
    // SKINCMD_LOADPREVIEW.
    ASSERT_EQ(RunPreviewSender(form->Handle(), c.Size), 0u) << c.Size;
    const bool posted =
        ::PeekMessageW(&msg, Application->Handle(), SM_SKINCMD, SM_SKINCMD, PM_REMOVE) &&
        HIWORD(msg.wParam) == SKINCMD_LOADPREVIEW;
    EXPECT_EQ(posted, c.Taken) << c.Size;
    if (!c.Taken) {
      EXPECT_EQ(buffer[0], 0xEE) << c.Size;
      continue;
    }
    EXPECT_EQ(manager->PreviewBuffer.Magic, PreviewMark) << c.Size;
    EXPECT_EQ(buffer[c.Size - 1], 0x41) << c.Size;
    // The byte at 30644 is copied only from the full block; a shorter block leaves the rest of the
    // buffer cleared to 0.
    EXPECT_EQ(buffer[30644], c.Size == 30645 ? 0x41 : 0) << c.Size;
  }
  PreviewWindowHandle = nullptr;
  TFakeEditor::Accept = 3;
}

TEST(ProviderPreview, OnlyTheExactSwitchAsTheFirstArgumentAsksForThePreview) {
  const struct {
    const wchar_t* CommandLine;
    bool Preview;
  } cases[] = {
      {L"velmora.exe /acpreview", true},
      {L"\"C:\\Program Files\\velmora.exe\" /acpreview more", true},
      {L"velmora.exe /ACPREVIEW", false},
      {L"velmora.exe", false},
      {L"velmora.exe more /acpreview", false},
      {L"velmora.exe /acpreview2", false},
  };
  // Only the exact lowercase switch, right after the program name, counts. A quoted program path
  // and later arguments are allowed; other case, a later position or extra characters are not.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(PreviewRequested(cases[i].CommandLine), cases[i].Preview) << "case " << i;
}
