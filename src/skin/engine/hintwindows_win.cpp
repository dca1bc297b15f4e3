// Hint windows: measuring, the arrow corner, activation, closing, and the show animation.
#include "skin/engine/hintwindows_win.h"

#include <algorithm>
#include <cmath>

#include "skin/engine/hintcomponent_win.h"
#include "skin/engine/formhide.h"
#include "skin/engine/glowform.h"
#include "skin/engine/minihtml_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/dcroutines_win.h"
#include "skin/graphics/pnggraphic_win.h"
#include "skin/graphics/system_win.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/frames.h"
#include "ui/screen.h"

namespace {

// SetWindowPos flags of the picture windows: never activated, owners left where they are.
constexpr UINT HintPlaceFlags = SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// The borderless window showing a hint's picture. Its own window class, so that the system
// shadow it may ask for reaches no other window of the library.
class TacHintForm : public TacGlowForm {
  VELMORA_CLASS(TacHintForm, TacGlowForm)

 public:
  explicit TacHintForm(TComponent* owner) : TacGlowForm(owner) {}
  // Read only in CreateWnd, so it counts only when set before the window handle is made, as
  // CreateHintWindow does.
  bool SystemShadow = false;

 protected:
  // Extended styles make the window layered, never activated, transparent to the mouse and
  // topmost.
  void CreateWnd() override {
    TacGlowForm::CreateWnd();
    const HWND wnd = Handle();
    ::SetWindowLongPtrW(wnd, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_NOACTIVATE |
                            WS_EX_TRANSPARENT | WS_EX_TOPMOST);
    // The class style is shared by every window of this class, including ones already shown, so
    // the last window created decides the shadow for all of them.
    const ULONG_PTR style = ::GetClassLongPtrW(wnd, GCL_STYLE);
    ::SetClassLongPtrW(wnd, GCL_STYLE, SystemShadow ? style | CS_DROPSHADOW : style & ~CS_DROPSHADOW);
  }
};

// std::lround rounds halves away from zero.
std::int32_t HintRound(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

// Any alignment other than right or center draws left.
UINT HintAlignmentFlags(TAlignment alignment) {
  return alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
}

// The caller owns the returned form. It has no owner component, and it is shown at r, topmost,
// without activation.
std::unique_ptr<TCustomForm> CreateHintWindow(const TRect& r, bool ownShadow) {
  auto form = std::make_unique<TacHintForm>(nullptr);
  // A hint that draws its own shadow gets no system shadow.
  form->SystemShadow = !ownShadow;
  form->SetBoundsRect(r);
  ::SetWindowPos(form->Handle(), HWND_TOPMOST, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
                 HintPlaceFlags);
  ::ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  return form;
}

void ShowHintPicture(TCustomForm& window, TBitmap& picture, Byte opacity) {
  PutLayeredFrame(window.Handle(), picture, opacity);
}

// An unskinned hint uses template pictures, which carry their own shadow. A skinned one draws its
// own shadow only with layered windows, a section whose first Transparency is 100, and a border
// mask.
bool HintDrawsOwnShadow(const TacCustomHintWindow* window) {
  if (!TsAlphaHints::Skinned()) return true;
  if (!LayeredWindowsAvailable()) return false;
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // A null window gives index -1, so the check fails before BorderIndex would be read.
  const std::int32_t index = window != nullptr ? window->SkinIndex : -1;
  return index >= 0 && static_cast<std::size_t>(index) < manager->gd.size() &&
         manager->gd[static_cast<std::size_t>(index)].Props[0].Transparency == 100 && window->BorderIndex >= 0;
}

// ---------------------------------------------------------------------------------------------
// The window

TacCustomHintWindow::TacCustomHintWindow(TComponent* owner) : THintWindow(owner) { CurrentHintWindow = this; }

// DoDestroy guards itself with FDestroyed, so it runs once even after WM_DESTROY has already
// called it.
TacCustomHintWindow::~TacCustomHintWindow() {
  DoDestroy();
  if (CurrentHintWindow == this) CurrentHintWindow = nullptr;
}

void TacCustomHintWindow::CreateParams(TCreateParams& params) {
  THintWindow::CreateParams(params);
  params.Style &= ~static_cast<DWORD>(WS_BORDER);
}

void TacCustomHintWindow::WndProc(TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    // The skin command sits in the high word of WParam; other commands fall through to the normal
    // handling below.
    const std::uint32_t command = static_cast<std::uint32_t>(message.WParam) >> 16;
    if (command == SKINCMD_ISSKINNED) {
      message.Result = 1;
      return;
    }
    // The body bitmap is offered as background type 2 at offset 0; without it, type 1 with the
    // window's color.
    if (command == SKINCMD_GETBACKGROUND) {
      auto* query = reinterpret_cast<TacBackgroundQuery*>(message.LParam);
      if (BodyBmp) {
        query->Bmp = BodyBmp.get();
        query->OffsetX = query->OffsetY = 0;
        query->BgType = 2;
      } else {
        query->BgType = 1;
        query->Color = Color();
      }
      return;
    }
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    // The non-client paint only prepares the mask; with a result of 1, nothing is drawn there by
    // the base class.
    case WM_NCPAINT:
      if (DefaultAlphaHints != nullptr) PrepareMask();
      message.Result = 1;
      return;
    case WM_DESTROY:
      DoDestroy();
      break;
  }
  THintWindow::WndProc(message);
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr) return;
  switch (message.Msg) {
    case WM_MOVE:
    case WM_SIZE:
      // AnimWindow follows the window's top-left and keeps its own size, but not during hsInit,
      // when ActivateHint places it itself.
      if (def->AnimWindow && def->State != hsInit) {
        TCustomForm& anim = *def->AnimWindow;
        anim.SetBounds(Left(), Top(), anim.Width(), anim.Height());
        def->NewBounds = anim.BoundsRect();
      }
      break;
    // Hiding ends the hint through OnCloseHint; showing makes this window the current one.
    case WM_SHOWWINDOW:
      if (message.WParam == 0)
        OnCloseHint();
      else
        CurrentHintWindow = this;
      break;
  }
}

// Runs on each hide and once more in DoDestroy: the show animation stops and its frame is
// released, OnHideHint fires and the check timer starts.
void TacCustomHintWindow::OnCloseHint() {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr) return;
  if (def->ShowTimer) {
    def->ShowTimer->SetEnabled(false);
    def->ReleaseHintFrame();
  }
  if (CurrentHintWindow == this) CurrentHintWindow = nullptr;
  if (def->OnHideHint) def->OnHideHint(def);
  def->StartCheckTimer();
}

// The last picture goes to the component as OldAlphaBmp, where ActivateHint and the animation keep
// it as the previous picture.
void TacCustomHintWindow::DoDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  OnCloseHint();
  if (TsAlphaHints* def = DefaultAlphaHints) {
    def->ReleaseHintFrame();
    if (AlphaBmp) def->OldAlphaBmp = std::move(AlphaBmp);
  }
  AlphaBmp.reset();
  MaskBmp.reset();
  BodyBmp.reset();
}

// With AlphaBmp freed first, the base DoDestroy has no picture to hand on as OldAlphaBmp.
void TacPngHintWindow::DoDestroy() {
  AlphaBmp.reset();
  TacCustomHintWindow::DoDestroy();
}

// 0 without a skin manager or with a border index outside its mask list.
std::int32_t TacCustomHintWindow::SkinBorderWidth(std::int32_t side) const {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (manager == nullptr || BorderIndex < 0 || static_cast<std::size_t>(BorderIndex) >= manager->ma.size()) return 0;
  return ::SkinBorderWidth(&manager->ma[static_cast<std::size_t>(BorderIndex)], side);
}

// With no component, or an inactive one, the margins are zero.
TRect TacCustomHintWindow::GetShadowMargins() const {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr || !def->Active()) return TRect();
  if (!TsAlphaHints::Skinned()) {
    if (CurrentTemplate == nullptr) return TRect();
    // The shadow sizes are those of the image for the current arrow corner, even when that image
    // is empty; any other corner uses the default image.
    TacHintImage* image = FMousePos == mpLeftBottom  ? CurrentTemplate->Img_LeftBottom()
                          : FMousePos == mpRightTop  ? CurrentTemplate->Img_RightTop()
                          : FMousePos == mpRightBottom ? CurrentTemplate->Img_RightBottom()
                                                       : CurrentTemplate->ImageDefault();
    const TacBordersSizes& s = *image->ShadowSizes();
    return Rect(s.Left(), s.Top(), s.Right(), s.Bottom());
  }
  if (!HintDrawsOwnShadow(this)) return TRect();
  // Sides 0 to 3 are left, top, right and bottom, as in CalcHintRect. Each margin is one pixel
  // less than its border width and never below 0: a border of 5 gives 4.
  return Rect(std::max(0, SkinBorderWidth(0) - 1), std::max(0, SkinBorderWidth(1) - 1),
              std::max(0, SkinBorderWidth(2) - 1), std::max(0, SkinBorderWidth(3) - 1));
}

// An X of -1 means no fixed point, and ActivateHint sets it after each show, so the mouse position
// is used unless a point is set again.
TPoint TacCustomHintWindow::GetHintPoint() const {
  const TsAlphaHints* def = DefaultAlphaHints;
  return def != nullptr && def->FHintPos.X != -1 ? def->FHintPos : GetMousePosition();
}

// Requires DefaultAlphaHints; gives the size of NewBounds at the origin.
TRect TacCustomHintWindow::HintClientRect() const {
  const TRect& b = DefaultAlphaHints->NewBounds;
  return Rect(0, 0, b.Right - b.Left, b.Bottom - b.Top);
}

TacMousePosition TacCustomHintWindow::GetArrowPos(TRect& rect, TPoint mPos) {
  TsAlphaHints* def = DefaultAlphaHints;
  FMousePos = def != nullptr ? def->DefaultMousePos() : mpLeftTop;
  const TRect m = GetShadowMargins();
  // The monitor is the one nearest to the body's top-left corner at the preferred corner.
  const std::int32_t w = (rect.Right - m.Right) - (rect.Left + m.Left);
  const std::int32_t h = (rect.Bottom - m.Bottom) - (rect.Top + m.Top);
  TPoint corner = Point(rect.Left + m.Left, rect.Top + m.Top);
  if (FMousePos == mpLeftBottom || FMousePos == mpRightBottom) corner.Y -= h;
  if (FMousePos == mpRightTop || FMousePos == mpRightBottom) corner.X -= w;
  std::optional<TRect> monitor;
  if (const std::optional<TMonitor> found = Screen->MonitorFromPoint(corner)) monitor = found->BoundsRect;
  // The free GetArrowPos learns whether the corners have their own pictures or everything uses
  // one.
  const TacHintPicture picture = TsAlphaHints::Skinned() ? TacHintPicture::Skinned
                                 : CurrentTemplate != nullptr && CurrentTemplate->SingleImageUsed()
                                     ? TacHintPicture::SingleImage
                                     : TacHintPicture::CornerImages;
  return ::GetArrowPos(rect, mPos, m, FMousePos, monitor, picture);
}

TRect TacCustomHintWindow::CalcHintRect(int, const String& hint, const void*) {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr) return TRect();
  const bool skinned = TsAlphaHints::Skinned();
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // An unknown section falls back to the edit section's border mask and its "EDIT" pattern.
  if (skinned && manager->Active()) {
    SkinIndex = manager->GetSkinIndex(def->SkinSection);
    if (SkinIndex < 0) {
      SkinIndex = manager->ConstData.Sections[static_cast<std::size_t>(ssEdit)];
      BorderIndex = manager->GetMaskIndex(SkinIndex, u"BORDERSMASK");
      BGIndex = manager->GetTextureIndex(SkinIndex, u"EDIT", u"PATTERN");
    } else {
      BorderIndex = manager->GetMaskIndex(SkinIndex, u"BORDERSMASK");
      BGIndex = manager->GetTextureIndex(SkinIndex, def->SkinSection, u"PATTERN");
    }
  }
  TRect r;
  // Size source, in order: the width and height given for this show, the hint frame's size, or the
  // measured text.
  if (def->TmpShowData.Width != 0) {
    r = Rect(0, 0, def->TmpShowData.Width, def->TmpShowData.Height);
  } else if (def->HintFrame != nullptr) {
    r = Rect(0, 0, def->HintFrame->Width(), def->HintFrame->Height());
  } else {
    // Text is measured at MaxWidth, or at the screen width when MaxWidth is below 1. The height
    // starts at 0 and grows through DT_CALCRECT or the HTML layout.
    r = Rect(0, 0, def->MaxWidth < 1 ? Screen->Width() : def->MaxWidth, 0);
    // Only a skinned hint sets the screen hint font here; unskinned, the cache keeps the template
    // font set by TacPngHintWindow::CalcHintRect.
    TBitmap& cache = *def->FCacheBmp;
    if (skinned) {
      cache.Canvas()->Font()->Assign(Screen->HintFont());
      TsAlphaHints::ScaleHintFont(*cache.Canvas()->Font());
    }
    if (def->HTMLMode) {
      TacBitmapHtmlCanvas canvas(cache);
      TsHtml html;
      html.Init(&canvas, hint, r, -1, -1);
      TacLinks links;
      r = html.HTMLText(links, true);
    } else {
      cache.Canvas()->RequiredState(csAllValid);
      DrawTextCapped(cache.Canvas()->Handle(), hint, r,
                     HintAlignmentFlags(def->TextAlignment) | DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK |
                         DT_VCENTER | DrawTextBiDiModeFlagsReadingOnly());
    }
    // OnMeasure may replace the width and height; Left and Top are kept.
    if (def->OnMeasure) {
      THintInfo info;
      info.HintControl = def->CurrentHintInfo.HintControl;
      info.HintPos = def->CurrentHintInfo.HintPos;
      std::int32_t width = r.Right - r.Left, height = r.Bottom - r.Top;
      def->OnMeasure(hint, info, width, height);
      r.Right = r.Left + width;
      r.Bottom = r.Top + height;
    }
  }
  // Example: borders of 3 on each side and a scaled margin of 4 widen the result by 3 + 3 + 8 = 14
  // and raise it by as much.
  if (skinned) {
    const std::int32_t margin = 2 * TsAlphaHints::ScaledHintMargin();
    r.Right += SkinBorderWidth(0) + SkinBorderWidth(2) + margin;
    r.Bottom += SkinBorderWidth(1) + SkinBorderWidth(3) + margin;
  }
  return r;
}

// maxWidth is passed on, and the base ignores it.
TRect TacPngHintWindow::CalcHintRect(int maxWidth, const String& hint, const void* data) {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr) return TRect();
  const auto recordPlace = [def] {
    def->FHintLocation = def->TmpShowData.Position;
    def->CurrentHintInfo.HintControl = def->TmpShowData.Control;
    def->CheckAutoHintPos();
  };
  if (TsAlphaHints::Skinned()) {
    const TRect r = TacCustomHintWindow::CalcHintRect(maxWidth, hint, data);
    if (def->TmpShowData.Control != nullptr) recordPlace();
    return r;
  }
  // The template's font is set on the cache before the base measures, so the text is measured in
  // it.
  def->InitTemplate();
  if (CurrentTemplate != nullptr) {
    def->FCacheBmp->Canvas()->Font()->Assign(CurrentTemplate->Font());
    TsAlphaHints::ScaleHintFont(*def->FCacheBmp->Canvas()->Font());
  }
  const TRect r = TacCustomHintWindow::CalcHintRect(maxWidth, hint, data);
  // Without a current image, the result is the bare text size.
  if (CurrentHintImage == nullptr) return r;
  const TacBordersSizes* margins = CurrentHintImage->ClientMargins();
  if (def->TmpShowData.Control != nullptr) {
    recordPlace();
  } else if (def->TmpShowData.Width == 0) {
    // FHintLocation counts only when both X and Y are non-zero. The rect grown by the default
    // image's margins picks the arrow corner.
    const TPoint p = def->FHintLocation.X != 0 && def->FHintLocation.Y != 0 ? def->FHintLocation : GetHintPoint();
    TRect grown = Bounds(p.X, p.Y, r.Right - r.Left + margins->Left() + margins->Right(),
                         r.Bottom - r.Top + margins->Top() + margins->Bottom());
    FMousePos = GetArrowPos(grown, p);
  }
  if (FMousePos != mpLeftTop) {
    TacHintImage* corner = FMousePos == mpLeftBottom ? CurrentTemplate->Img_LeftBottom()
                           : FMousePos == mpRightTop ? CurrentTemplate->Img_RightTop()
                                                     : CurrentTemplate->Img_RightBottom();
    // An empty corner picture is first loaded from its stored data. If it is still empty, the
    // default image stays in use.
    if (corner->Image()->Empty()) corner->StreamChanged();
    if (!corner->Image()->Empty()) {
      CurrentHintImage = corner;
      def->CheckAutoHintPos();
    }
  }
  // The result grows by the client margins of the chosen image, which may be a corner image.
  const TacBordersSizes* m = CurrentHintImage->ClientMargins();
  return Rect(r.Left, r.Top, r.Right + m->Left() + m->Right(), r.Bottom + m->Top() + m->Bottom());
}

void TacCustomHintWindow::ActivateHint(TRect rect, const String& hint) {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr) return;
  // hsInit keeps WM_MOVE and WM_SIZE from moving AnimWindow while it is being placed.
  def->State = hsInit;
  def->CheckTimer.reset();
  def->HintShowing = true;
  if (def->AnimWindow) {
    TCustomForm& anim = *def->AnimWindow;
    // A zero-width AnimWindow, or one at (0, 0), is dropped so that a new one is made below.
    if (anim.Width() == 0 || (anim.Left() == 0 && anim.Top() == 0)) {
      def->AnimWindow.reset();
    } else {
      if (def->ShowTimer && def->ShowTimer->Enabled()) def->KillTimer();
      // The current picture is kept as the old one for the cross-fade, unless a second window
      // already exists.
      if (!def->NewWindow && AlphaBmp) def->OldAlphaBmp = std::move(AlphaBmp);
    }
  }
  def->KillTimer();
  FDestroyed = false;
  if (def->Active())
    Text = hint;
  else
    SetText(hint);
  // Example: point (200, 150) with shadow margins left 4 and top 3 puts the window at (196, 147),
  // so that the body, not its shadow, starts at the point.
  const TPoint p = def->FHintLocation.X != 0 && def->FHintLocation.Y != 0 ? def->FHintLocation : Point(rect.Left, rect.Top);
  const std::int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  const TRect m = GetShadowMargins();
  rect = Bounds(p.X - m.Left, p.Y - m.Top, w, h);

  // The hint window itself stays an empty layered window; the picture shows in AnimWindow.
  const HWND wnd = Handle();
  ::SetWindowLongPtrW(wnd, GWL_EXSTYLE, ::GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_NOACTIVATE);
  SetBounds(rect.Left, rect.Top, w, h);
  ::SetClassLongPtrW(wnd, GCL_STYLE, ::GetClassLongPtrW(wnd, GCL_STYLE) & ~CS_DROPSHADOW);
  ::ShowWindow(wnd, SW_SHOWNOACTIVATE);

  // GetArrowPos may move rect, so its Left and Top may have changed afterwards.
  FMousePos = GetArrowPos(rect, p);
  // Unskinned, a bottom corner without automatic alignment lifts the hint by 16 pixels.
  if (!TsAlphaHints::Skinned() && (FMousePos == mpLeftBottom || FMousePos == mpRightBottom) && !def->AutoAlignment())
    rect.Top -= 16;
  // The size is restored to w by h at the rect's new top-left.
  rect = Bounds(rect.Left, rect.Top, w, h);
  // The cache becomes a 32-bit bitmap of the hint's size.
  def->FCacheBmp->SetPixelFormat(pf32bit);
  def->FCacheBmp->SetSize(w, h);
  def->NewBounds = rect;
  // A reused AnimWindow only takes the new size here; the animation or the move below places it.
  if (def->AnimWindow) {
    TCustomForm& anim = *def->AnimWindow;
    anim.SetBounds(anim.Left(), anim.Top(), w, h);
  } else {
    def->AnimWindow = CreateHintWindow(rect, HintDrawsOwnShadow(this));
  }
  // Without layered windows, nothing is drawn here.
  if (LayeredWindowsAvailable()) {
    if (def->Animated) {
      def->ShowTimer.reset();
      def->ShowTimer = std::make_unique<TsShowTimer>(nullptr);
      def->ShowTimer->Init(this, w, h);
    } else {
      CreateAlphaBmp(w, h);
      TCustomForm& anim = *def->AnimWindow;
      ShowHintPicture(anim, *AlphaBmp, 255);
      ::SetWindowPos(anim.Handle(), HWND_TOPMOST, def->NewBounds.Left, def->NewBounds.Top, w, h,
                     HintPlaceFlags | SWP_SHOWWINDOW);
      def->OldAlphaBmp = std::move(AlphaBmp);
    }
  }
  // The hide timer follows the control given for this show, or else the control under the cursor.
  def->State = hsNormal;
  def->FHintPos.X = -1;
  def->HintTimeCtrl = def->TmpShowData.Control != nullptr ? def->TmpShowData.Control : ControlAtCursor();
  def->StartHideTimer(0);
}

// A width or height of 0 takes that of the current hint window, or else that of AnimWindow.
void TacCustomHintWindow::UpdateWnd(std::int32_t w, std::int32_t h) {
  TsAlphaHints* def = DefaultAlphaHints;
  if (def == nullptr || !def->AnimWindow) return;
  TCustomForm& anim = *def->AnimWindow;
  const TControl* sized = CurrentHintWindow != nullptr ? static_cast<const TControl*>(CurrentHintWindow) : &anim;
  if (w == 0) w = sized->Width();
  if (h == 0) h = sized->Height();
  CreateAlphaBmp(w, h);
  // A hint that is not showing is first drawn fully transparent; when animated, it then slides to
  // NewBounds.
  if (!def->HintShowing) {
    ShowHintPicture(anim, *AlphaBmp, 0);
    if (def->Animated && !FDestroyed) {
      // Ten steps of 12 ms to the new place; nothing else runs meanwhile.
      const double startX = anim.Left(), startY = anim.Top();
      // Example: from x 100 to 200, dx is 10 and the steps place it at 110, 120 and so on up to
      // 200.
      const double dx = (def->NewBounds.Left - startX) / 10, dy = (def->NewBounds.Top - startY) / 10;
      for (std::int32_t i = 1; i <= 10; ++i) {
        const std::uint32_t started = ::GetTickCount();
        ::SetWindowPos(anim.Handle(), HWND_TOPMOST, HintRound(startX + dx * i), HintRound(startY + dy * i), 0, 0,
                       HintPlaceFlags | SWP_NOSIZE);
        WaitUntilTick(started, 12);
      }
      def->NewWindow.reset();
    }
  }
  // The end state is always full opacity and shown, with the picture kept as OldAlphaBmp.
  ShowHintPicture(anim, *AlphaBmp, 255);
  ::ShowWindow(anim.Handle(), SW_SHOWNOACTIVATE);
  def->HintShowing = true;
  def->OldAlphaBmp = std::move(AlphaBmp);
}

// ---------------------------------------------------------------------------------------------
// The show animation

void TsShowTimer::Init(TacCustomHintWindow* hintForm, std::int32_t w, std::int32_t h) {
  TsAlphaHints* def = DefaultAlphaHints;
  SetInterval(TacShowAnimation::IntervalMs);
  SetOnTimer(TNotifyEvent(this, &TsShowTimer::IntOnTimer));
  CurrentHintForm = hintForm;
  const bool skinned = TsAlphaHints::Skinned();
  std::int32_t transparency = 0;
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // Only a skinned hint with a section passes its section's transparency to the animation.
  if (skinned && hintForm->SkinIndex >= 0)
    transparency = manager->gd[static_cast<std::size_t>(hintForm->SkinIndex)].Props[0].Transparency;
  hintForm->CreateAlphaBmp(w, h);
  SrcRect = def->AnimWindow->BoundsRect();
  FAnimation = std::make_unique<TacShowAnimation>(SrcRect, def->NewBounds, hintForm->MousePos(), skinned, transparency);
  SetEnabled(true);
  // The application's hint pause is saved only when none is saved yet, then set to 100 ms.
  if (def->FOldHintPause == 0) def->FOldHintPause = Application->HintPause();
  Application->SetHintPause(100);
}

// A tick does nothing once the window, its picture or the animation is gone.
void TsShowTimer::IntOnTimer(TObject*) {
  TsAlphaHints* def = DefaultAlphaHints;
  if (Destroyed || def == nullptr || !def->AnimWindow || !def->AnimWindow->HandleAllocated() ||
      CurrentHintForm == nullptr || !CurrentHintForm->AlphaBmp || !FAnimation)
    return;
  TBitmap& picture = *CurrentHintForm->AlphaBmp;
  const TacShowStep step = FAnimation->Tick();
  if (!step.Done) {
    def->Blend = step.Opacity;
    TCustomForm& anim = *def->AnimWindow;
    // Without movement, the picture only fades in place.
    if (!step.Moving) {
      ShowHintPicture(anim, picture, step.Opacity);
      ::ShowWindow(anim.Handle(), SW_SHOWNOACTIVATE);
      return;
    }
    // NewWindow was made with SystemShadow = !ownShadow, so equality means the shadow choice
    // changed and the window is made again.
    const bool ownShadow = HintDrawsOwnShadow(CurrentHintForm);
    if (def->NewWindow && static_cast<TacHintForm*>(def->NewWindow.get())->SystemShadow == ownShadow)
      def->NewWindow.reset();
    if (!def->NewWindow) def->NewWindow = CreateHintWindow(SrcRect, ownShadow);
    // With no old picture, an empty 32-bit bitmap is used, so AnimWindow is sized to 0 by 0.
    if (!def->OldAlphaBmp) {
      def->OldAlphaBmp = std::make_unique<TBitmap>();
      def->OldAlphaBmp->SetPixelFormat(pf32bit);
    }
    ::SetWindowPos(anim.Handle(), HWND_TOPMOST, step.X, step.Y, def->OldAlphaBmp->Width(), def->OldAlphaBmp->Height(),
                   HintPlaceFlags);
    // Cross-fade: the old picture fades in AnimWindow while the new one shows in NewWindow, placed
    // behind it at the same step position.
    ShowHintPicture(anim, *def->OldAlphaBmp, step.OldOpacity);
    ::SetWindowPos(def->NewWindow->Handle(), anim.Handle(), step.X, step.Y, picture.Width(), picture.Height(),
                   HintPlaceFlags);
    ShowHintPicture(*def->NewWindow, picture, step.Opacity);
    return;
  }
  SetEnabled(false);
  // At the end NewWindow replaces AnimWindow, which frees the old window.
  if (def->NewWindow) def->AnimWindow = std::move(def->NewWindow);
  TCustomForm& anim = *def->AnimWindow;
  ShowHintPicture(anim, picture, step.Opacity);
  ::SetWindowPos(anim.Handle(), HWND_TOPMOST, def->NewBounds.Left, def->NewBounds.Top,
                 def->NewBounds.Right - def->NewBounds.Left, def->NewBounds.Bottom - def->NewBounds.Top,
                 HintPlaceFlags | SWP_SHOWWINDOW);
  def->Blend = 0;
  // The shown picture becomes the old picture for the next hint.
  def->OldAlphaBmp = std::move(CurrentHintForm->AlphaBmp);
}
