// The minimize and restore animation of a skinned form.
#include "skin/windows/minimizeanim_win.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "skin/engine/commondata.h"
#include "skin/engine/glowform.h"
#include "skin/engine/layeredwindows.h"
#include "skin/engine/seam.h"
#include "skin/engine/skinconstants.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/composition.h"
#include "skin/graphics/system_win.h"
#include "skin/windows/dwmaccess_win.h"
#include "skin/windows/formimages_win.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// The timer period, passed to SetInterval and, with the configured time, to MinimizeStepCount.
constexpr std::int32_t MinimizeInterval = 12;
// Only the Z order changes: no move, resize, redraw, activation, owner reordering or
// WM_WINDOWPOSCHANGING.
constexpr UINT MinimizeZOrderFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
constexpr UINT MinimizeShowFlags = MinimizeZOrderFlags | SWP_SHOWWINDOW;

// Null when the provider has no common data or no manager; AnimateRestore dereferences it only
// after MinimizingAllowed has checked it.
TsSkinManager* MinimizeManager(TsSkinProvider& provider) {
  return provider.FCommonData != nullptr ? provider.FCommonData->ReadSkinManager() : nullptr;
}

bool MinimizingAllowed(TsSkinProvider& provider) {
  TsSkinManager* manager = MinimizeManager(provider);
  // Both the manager's minimizing effect and its general animation switch must be on.
  return manager != nullptr && manager->AnimEffects()->Minimizing->FActive && manager->Effects()->AllowAnimation;
}

TRect WindowRectOf(HWND wnd) {
  RECT r{};
  ::GetWindowRect(wnd, &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

// The window that stands for the form on the task bar.
HWND TaskbarWindowOf(TCustomForm& form) {
  // When the main form is not on the task bar, the application's window stands for it.
  if (&form == Application->MainForm() && !Application->MainFormOnTaskBar()) return Application->Handle();
  return form.Handle();
}

// The shell's tool bar writes its answers into memory of its own process: a buffer there.
class TRemoteBuffer {
 public:
  explicit TRemoteBuffer(HWND wnd) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(wnd, &process);
    // If the process cannot be opened, no memory is allocated and Ready stays false, so
    // FindTaskbarButtonRect returns an empty rect.
    FProcess = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, process);
    if (FProcess != nullptr)
      FMemory = ::VirtualAllocEx(FProcess, nullptr, 4096, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
  }
  ~TRemoteBuffer() {
    // Size 0 with MEM_RELEASE frees the whole allocation.
    if (FMemory != nullptr) ::VirtualFreeEx(FProcess, FMemory, 0, MEM_RELEASE);
    if (FProcess != nullptr) ::CloseHandle(FProcess);
  }
  TRemoteBuffer(const TRemoteBuffer&) = delete;
  TRemoteBuffer& operator=(const TRemoteBuffer&) = delete;
  bool Ready() const { return FMemory != nullptr; }
  LPARAM Address() const { return reinterpret_cast<LPARAM>(FMemory); }
  bool Read(const void* at, void* into, std::size_t size) const {
    SIZE_T done = 0;
    // A partial read counts as a failure.
    return ::ReadProcessMemory(FProcess, at, into, size, &done) && done == size;
  }
  bool Read(void* into, std::size_t size) const { return Read(FMemory, into, size); }
  // A 32-bit process on a 64-bit system.
  bool Wow64() const {
    BOOL wow64 = FALSE;
    return ::IsWow64Process(FProcess, &wow64) && wow64;
  }

 private:
  HANDLE FProcess = nullptr;
  void* FMemory = nullptr;
};

}  // namespace

HWND FindTrayWindow() { return ::FindWindowW(L"Shell_TrayWnd", nullptr); }

TRect FindTaskbarButtonRect() {
  HWND bar = nullptr;
  // Each class is searched as a child of the window found before it, the first under the desktop;
  // a missing level gives an empty rect.
  for (const wchar_t* name : {L"Shell_TrayWnd", L"ReBarWindow32", L"MSTaskSwWClass", L"ToolbarWindow32"}) {
    bar = ::FindWindowExW(bar, nullptr, name, nullptr);
    if (bar == nullptr) return TRect{};
  }
  // Without buttons there is nothing to match.
  const LRESULT count = ::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0);
  if (count <= 0) return TRect{};
  TRemoteBuffer buffer(bar);
  if (!buffer.Ready()) return TRect{};
  // The handle a task button carries for this application: the main form's when it shows on the
  // task bar, otherwise the application window.
  const HWND wanted = Application->MainFormOnTaskBar() && Application->MainForm() != nullptr
                          ? Application->MainForm()->Handle()
                          : Application->Handle();
  // The record and the handle it points at have the tool bar process's own sizes: a 32-bit
  // shell (state at 8, style at 9, data at 12) or a 64-bit one (data at 16, eight bytes).
  const bool shell32 = sizeof(void*) == 4 || buffer.Wow64();
  // Example: a 64-bit build facing a 64-bit shell reads 16 + 8 = 24 bytes per record; a 32-bit
  // shell gives 12 + 4 = 16.
  const std::size_t dataAt = shell32 ? 12 : 16, pointerSize = shell32 ? 4 : 8;
  for (LRESULT i = 0; i < count; ++i) {
    // Zeroed so that bytes beyond the read stay 0; 32 covers the largest read of 24.
    std::uint8_t record[32] = {};
    // TB_GETBUTTON writes into the remote buffer; a failed send or a short read skips this button.
    if (!::SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), buffer.Address()) ||
        !buffer.Read(record, dataAt + pointerSize))
      continue;
    // Buttons with any of these style bits set, or hidden, are skipped.
    if ((record[9] & 0xD) != 0 || (record[8] & TBSTATE_HIDDEN) != 0) continue;
    std::uint64_t data = 0;
    // Only the pointer's width is copied; on this little-endian system a 4-byte pointer leaves the
    // high bytes zero.
    std::memcpy(&data, record + dataAt, pointerSize);
    std::uint64_t button = 0;
    // The data field points at a window handle inside the shell's memory, read through the same
    // process handle; a match with wanted picks this button.
    if (!buffer.Read(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(data)), &button, pointerSize) ||
        reinterpret_cast<HWND>(static_cast<std::uintptr_t>(button)) != wanted)
      continue;
    RECT r{};
    // The item rect is shifted by the tool bar's window origin to give screen coordinates.
    if (!::SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), buffer.Address()) || !buffer.Read(&r, sizeof r))
      continue;
    const TRect barRect = WindowRectOf(bar);
    return TRect{r.left + barRect.Left, r.top + barRect.Top, r.right + barRect.Left, r.bottom + barRect.Top};
  }
  // No visible button matched: the empty rect makes GetRectTo fall back to a task bar edge.
  return TRect{};
}

TacMinTimer::TacMinTimer(TComponent* owner) : TacThreadedTimer(owner, true) {
  // SavedImage exists from construction on, so DrawStep and FinishRestore can use it before any
  // form image has been taken.
  SavedImage = std::make_unique<TBitmap>();
}

TacMinTimer::~TacMinTimer() {
  // Stopping first keeps PendingAnimationCount balanced; AnimForm is deleted only when this timer
  // created it, never the border form's window.
  Run(false);
  if (AlphaFormWasCreated) delete AnimForm;
}

void TacMinTimer::Run(bool value) {
  SetEnabled(value);
  // FCounted makes repeated calls with the same value count once: Run(true) twice adds 1, and a
  // following Run(false) takes it off.
  if (value != FCounted) PendingAnimationCount += value ? 1 : -1;
  FCounted = value;
}

Byte TacMinTimer::AlphaFrom() const {
  const TCustomForm& form = *sp->Form;
  const std::int32_t a = form.AlphaBlend() ? form.AlphaBlendValue() : 255;
  TsSkinManager* manager = MinimizeManager(*sp);
  const std::int32_t time = manager != nullptr ? manager->AnimEffects()->Minimizing->FTime : 0;
  // Example: a form at alpha 200 with a time of 300 starts from 50 where composition is on or the
  // version level is below 6, otherwise from 200; a time of 12 or less always keeps the full
  // value.
  return static_cast<Byte>((WindowsVersionLevel < 6 || CompositionEnabled()) && time > 12 ? a / 4 : a);
}

TRect TacMinTimer::GetRectTo() const {
  const HWND tray = FindTrayWindow();
  if (tray == nullptr) return TRect{};
  // With composition on, the button is not searched for and the task bar edge is used; a rect of
  // zero or negative width falls back the same way.
  TRect r = CompositionEnabled() ? TRect{} : FindTaskbarButtonRect();
  if (r.Right - r.Left <= 0) r = TaskbarEdgeTarget(WindowRectOf(tray), From);
  return r;
}

void TacMinTimer::UpdateDstRect() {
  RectTo = GetRectTo();
  // The motion is aimed from the form's rect at the target over StepCount steps, ending fully
  // transparent.
  Motion.Aim(RectFrom, RectTo, StepCount);
  AlphaTo = 0;
}

void TacMinTimer::InitData() {
  SetInterval(MinimizeInterval);
  BorderForm = sp->BorderForm;
  TsSkinManager* manager = MinimizeManager(*sp);
  // With no manager the time passed is 0.
  StepCount = MinimizeStepCount(manager != nullptr ? manager->AnimEffects()->Minimizing->FTime : 0, MinimizeInterval);
  AlphaOrigin = AlphaFrom();
  // The handle is read once and kept across later InitData calls.
  if (FormHandle == nullptr) FormHandle = sp->Form->Handle();
  CurrentAlpha = AlphaFrom();
  // The geometry is measured only while the form still shows or is not minimized; otherwise the
  // motion starts at the previous target.
  if (CurrentAlpha > 0 || !Minimized) {
    RectFrom = BorderForm != nullptr && BorderForm->AForm != nullptr ? BorderForm->AForm->BoundsRect()
                                                                      : WindowRectOf(FormHandle);
    // The form's centre, which TaskbarEdgeTarget uses.
    From = TPoint{RectFrom.Left + (RectFrom.Right - RectFrom.Left) / 2, RectFrom.Top + (RectFrom.Bottom - RectFrom.Top) / 2};
    UpdateDstRect();
    Motion.Place(RectFrom);
  } else {
    Motion.Place(RectTo);
  }
  // Example: from 255 to 0 over 18 steps, each step changes alpha by 255 / 17 = 15; the max keeps
  // the divisor at least 1 for one step or none.
  BlendStep = (AlphaFrom() - AlphaTo) / static_cast<double>(std::max(1, StepCount - 1));
  const std::int32_t w = RectFrom.Right - RectFrom.Left, h = RectFrom.Bottom - RectFrom.Top;
  // The frame bitmap is reused while the form's size stays the same.
  if (!AlphaBmp || AlphaBmp->Width() != w || AlphaBmp->Height() != h) AlphaBmp = NewDibBitmap32(w, h);
  // With a border form its window is animated but not owned; otherwise a snapshot window of the
  // form is created and owned by this timer, replacing any earlier one.
  if (BorderForm != nullptr) {
    AnimForm = BorderForm->AForm;
  } else {
    if (AlphaFormWasCreated) delete AnimForm;
    AnimForm = CreateSnapshotForm(FormHandle).release();
    AlphaFormWasCreated = true;
    ::SetWindowRgn(AnimForm->Handle(), nullptr, FALSE);
  }
}

void TacMinTimer::DrawStep() {
  if (!AlphaBmp) return;
  // The saved form image is stretched into the current motion rect inside the bitmap, which is
  // then shown at the motion position with the current alpha.
  const TRect stretch = Motion.Stretch(AlphaBmp->Width(), AlphaBmp->Height());
  if (SavedImage && !SavedImage->Empty())
    ::StretchBlt(AlphaBmp->Canvas()->Handle(), stretch.Left, stretch.Top, stretch.Right - stretch.Left,
                 stretch.Bottom - stretch.Top, SavedImage->Canvas()->Handle(), 0, 0, SavedImage->Width(),
                 SavedImage->Height(), SRCCOPY);
  const TPoint at = Motion.Position(AlphaBmp->Width(), AlphaBmp->Height());
  UpdateLayeredWindowBitmap(AnimForm->Handle(), AlphaBmp.get(), static_cast<Byte>(std::lround(CurrentAlpha)), &at);
  // Under the task bar on its way there.
  ::SetWindowPos(AnimForm->Handle(), FindTrayWindow(), 0, 0, 0, 0, MinimizeShowFlags);
}

void TacMinTimer::TimeHandler() {
  // Reentry guard: a tick that arrives while a step runs is dropped, and every return clears the
  // flag.
  if (InHandler) return;
  InHandler = true;
  // The direction follows the provider's flags, so a run can reverse midway: a restore flag turns
  // minimizing into restoring, and a minimize flag turns it back.
  if (!Minimized && (sp->FFormState & FS_ANIMRESTORING) != 0) Minimized = true;
  else if (Minimized && (sp->FFormState & FS_ANIMMINIMIZING) != 0) Minimized = false;
  // A missing or destroyed animation window ends the step, but only a missing one stops the timer.
  if (AnimForm == nullptr || AnimForm->ComponentState().Contains(csDestroying)) {
    if (AnimForm == nullptr) Run(false);
    InHandler = false;
    return;
  }
  if (BorderForm != nullptr) BorderForm->ExBorderShowing = true;
  // While minimizing, the bitmap is cleared to transparent black each frame, so pixels of the
  // larger earlier frame do not remain.
  if (!Minimized) {
    const TPixelView clear = PixelViewOf(*AlphaBmp);
    for (std::int32_t y = 0; y < clear.Height; ++y)
      for (std::int32_t x = 0; x < clear.Width; ++x) clear.Pixel(x, y) = 0;
    Motion.StepToTarget();
    CurrentAlpha = std::max(CurrentAlpha - BlendStep, 0.0);
    if (CurrentAlpha <= 0) {
      FinishMinimize();
      InHandler = false;
      return;
    }
  } else {
    Motion.StepToForm();
    // Restoring ends once alpha reaches the form's own starting level, not 255.
    CurrentAlpha = std::min(CurrentAlpha + BlendStep, 255.0);
    if (CurrentAlpha >= AlphaFrom()) {
      FinishRestore();
      InHandler = false;
      return;
    }
    ::SetWindowRgn(AnimForm->Handle(), nullptr, FALSE);
  }
  DrawStep();
  InHandler = false;
}

void TacMinTimer::FinishMinimize() {
  Run(false);
  sp->fAnimating = false;
  sp->SetFormState(sp->FFormState & ~FS_ANIMMINIMIZING);
  DropFormLayered(FormHandle);
  if (BorderForm != nullptr) {
    // The border form's window stays alive but is no longer referenced, and UpdateExBordersPos
    // puts it back; a snapshot window is instead shown at zero alpha, hidden, and the frame
    // repainted.
    AnimForm = nullptr;
    if (Application->MainFormOnTaskBar() && Application->MainForm() != nullptr)
      ::SetActiveWindow(Application->MainForm()->Handle());
    BorderForm->ExBorderShowing = false;
    BorderForm->UpdateExBordersPos(true, 255);
  } else {
    UpdateLayeredWindowBitmap(AnimForm->Handle(), AlphaBmp.get(), 0, nullptr);
    ::ShowWindow(AnimForm->Handle(), SW_HIDE);
    sp->ProcessMessage(WM_NCPAINT, 0, 0);
  }
  Minimized = true;
}

void TacMinTimer::FinishRestore() {
  Run(false);
  TCustomForm& form = *sp->Form;
  const Byte formAlpha = form.AlphaBlend() ? static_cast<Byte>(form.AlphaBlendValue()) : Byte{255};
  const bool noComposition = WindowsVersionLevel >= 6 && !CompositionEnabled();
  const TPoint at{RectFrom.Left, RectFrom.Top};
  // On version 6 or later without composition the border window shows at the form's alpha;
  // otherwise at the alpha the animation started from.
  UpdateLayeredWindowBitmap(AnimForm->Handle(), SavedImage.get(),
                            noComposition && BorderForm != nullptr ? formAlpha : AlphaOrigin, &at);
  // The setting read by GetMinimizeAnimation is turned off for the ShowWindow call and then
  // restored.
  const bool systemAnimation = GetMinimizeAnimation();
  SetMinimizeAnimation(false);
  ::ShowWindow(FormHandle, form.WindowState() == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
  SetMinimizeAnimation(systemAnimation);
  ::SetWindowPos(AnimForm->Handle(), HWND_TOP, 0, 0, 0, 0, MinimizeShowFlags);
  // A disabled form shows the animation window and waits 50 ms before continuing.
  if ((sp->FFormState & FS_DISABLED) != 0) {
    ::ShowWindow(AnimForm->Handle(), SW_SHOW);
    ::Sleep(50);
  }
  // The form's own layering is set back: its alpha when AlphaBlend is on, none otherwise.
  if (form.AlphaBlend())
    ::SetLayeredWindowAttributes(FormHandle, 0, formAlpha, LWA_ALPHA);
  else
    DropFormLayered(FormHandle);
  sp->fAnimating = false;
  sp->SetFormState(sp->FFormState & ~FS_ANIMRESTORING);
  if (BorderForm != nullptr) BorderForm->ExBorderShowing = false;
  if (BorderForm == nullptr && ::GetMenu(FormHandle) != nullptr && CompositionEnabled()) sp->FCommonData->BGChanged = true;
  ::RedrawWindow(FormHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  Minimized = false;
  ::SetWindowPos(AnimForm->Handle(), FormHandle, 0, 0, 0, 0, MinimizeShowFlags);
  if (BorderForm != nullptr && AnimForm == BorderForm->AForm) {
    BorderForm->UpdateExBordersPos(true, 255);
    AnimForm = nullptr;
  } else {
    if (AlphaFormWasCreated) delete AnimForm;
    AnimForm = nullptr;
    AlphaFormWasCreated = false;
  }
  // The focus goes back only to a form that is enabled and visible; an MDI form's skinned active
  // child is repainted as active instead.
  if (::IsWindowEnabled(FormHandle) && ::IsWindowVisible(FormHandle)) {
    TCustomForm* child = form.FormStyle() == fsMDIForm ? form.ActiveMDIChild() : nullptr;
    if (auto* childProvider = child != nullptr ? dynamic_cast<TsSkinProvider*>(ProviderOf(child)) : nullptr) {
      childProvider->FormActive = true;
      childProvider->RepaintFormFrame();
    } else {
      ::SetActiveWindow(TaskbarWindowOf(form) == Application->Handle() ? Application->Handle() : FormHandle);
      ::SetFocus(FormHandle);
    }
  }
  if ((sp->FFormState & FS_DISABLED) != 0) sp->UpdateDisabledLayer();
  // Raised with the application as sender once the restore has finished.
  Application->OnRestore(Application);
}

bool AnimateMinimize(TsSkinProvider& provider) {
  // Version 6 or later without composition gets no animation and returns false.
  if (WindowsVersionLevel >= 6 && !CompositionEnabled()) return false;
  bool result = false;
  if (MinimizingAllowed(provider)) {
    result = true;
    provider.KillAnimations();
    // Already minimizing: nothing more is done, and it is still reported as handled.
    if ((provider.FFormState & FS_ANIMMINIMIZING) != 0) return true;
    const bool restoring = (provider.FFormState & FS_ANIMRESTORING) != 0;
    // A restore in progress turns into a minimize, and the timer keeps its data so it reverses
    // from where it stands.
    provider.SetFormState((provider.FFormState | FS_ANIMMINIMIZING) & ~FS_ANIMRESTORING);
    provider.fAnimating = true;
    auto* timer = dynamic_cast<TacMinTimer*>(provider.FormTimer.get());
    // A timer of any other kind is replaced by a new minimize timer, which takes the form's
    // geometry at once.
    if (timer == nullptr) {
      provider.FormTimer.reset();
      auto made = std::make_unique<TacMinTimer>(nullptr);
      made->sp = &provider;
      made->InitData();
      timer = made.get();
      provider.FormTimer = std::move(made);
    } else if (!restoring) {
      timer->InitData();
    }
    // A new form image is taken only when starting at full alpha; a reversed restore reuses the
    // saved image.
    if (timer->CurrentAlpha >= timer->AlphaFrom()) {
      if (TacBorderFormBase* border = provider.BorderForm; border != nullptr && border->AForm != nullptr) {
        border->UpdateExBordersPos(false, 255);
        EnableBlurBehind(border->AForm->Handle(), false, nullptr);
        // The border form's cached bitmap becomes the saved image, and its window is raised
        // topmost with no region.
        if (provider.FCommonData->FCacheBmp) CopyBitmapContent(*timer->SavedImage, *provider.FCommonData->FCacheBmp);
        border->ExBorderShowing = true;
        ::SetWindowPos(border->AForm->Handle(), HWND_TOPMOST, 0, 0, 0, 0, MinimizeZOrderFlags);
        ::SetWindowRgn(border->AForm->Handle(), nullptr, FALSE);
      } else if (std::unique_ptr<TBitmap> image = MakeFormImage(provider, false)) {
        timer->SavedImage = std::move(image);
      }
    }
    if (provider.LayerForm && provider.LayerForm->Visible()) provider.LayerForm->Hide();
    // The form itself becomes invisible while the animation window stands in for it.
    SetFormLayeredAlpha(provider.Form->Handle(), 0);
    // Without composition, a 48 ms pause comes before the first frame.
    if (!CompositionEnabled()) ::Sleep(48);
    // The first step is drawn at once; the timer runs only when there is more than one step.
    timer->TimeHandler();
    if (timer->StepCount > 1) timer->Run(true);
  }
  // Reached whether or not the animation ran, except after the early return above.
  SetDwmIconicBitmap(TaskbarWindowOf(*provider.Form), true);
  return result;
}

bool AnimateRestore(TsSkinProvider& provider) {
  auto* timer = dynamic_cast<TacMinTimer*>(provider.FormTimer.get());
  // Restores only with the timer of an earlier minimize, when animation is allowed and no restore
  // is already running; the result is always true.
  if (timer != nullptr && MinimizingAllowed(provider) && (provider.FFormState & FS_ANIMRESTORING) == 0) {
    provider.SetFormState((provider.FFormState & ~FS_ANIMMINIMIZING) | FS_ANIMRESTORING);
    provider.fAnimating = true;
    MinimizeManager(provider)->ShowState = saRestore;
    const HWND wnd = provider.Form->Handle();
    if (TacBorderFormBase* border = provider.BorderForm) {
      border->ExBorderShowing = true;
      // A missing border window is created and cleared to zero alpha with the frame bitmap before
      // it animates.
      if (border->AForm == nullptr) {
        border->CreateNewForm();
        if (border->AForm != nullptr)
          UpdateLayeredWindowBitmap(border->AForm->Handle(), timer->AlphaBmp.get(), 0, nullptr);
      }
      timer->AnimForm = border->AForm;
      if (timer->AnimForm != nullptr)
        ::SetWindowPos(timer->AnimForm->Handle(), HWND_TOPMOST, 0, 0, 0, 0, MinimizeZOrderFlags);
      SetFormLayeredAlpha(wnd, 0);
      timer->Run(true);
      provider.FormActive = true;
      provider.FCommonData->BGChanged = true;
      provider.PaintAll();
    } else if (WindowsVersionLevel < 6 || CompositionEnabled()) {
      SetFormLayeredAlpha(wnd, 0);
      timer->Run(true);
    } else {
      timer->TimeHandler();
    }
    SetDwmIconicBitmap(TaskbarWindowOf(*provider.Form), false);
  }
  // Cleared on every path.
  provider.SkipAnimation = false;
  return true;
}
