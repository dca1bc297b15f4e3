// The speed-button handler: hooking, message handling and the cache rendering of background,
// caption, glyph and disabled look.
#include "skin/controls/speedbutton_win.h"

#include "skin/controls/buttonlayout.h"
#include "skin/controls/handlerpaint_win.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/buttons.h"

// skinData must be non-null, since it is dereferenced whatever manager is. The default section is
// written only when the data has none. The current WindowProc is kept before the hook goes in, so
// CallPrevWndProc can fall back to it.
TacSpeedButtonHandler::TacSpeedButtonHandler(TControl* btn, const String& skinSection,
                                             TsSkinManager* manager, TsCommonData* skinData)
    : TComponent(nullptr), Ctrl(btn), SkinData(skinData) {
  SkinManager = manager != nullptr ? manager : skinData->ReadSkinManager();
  if (SkinData->SkinSection().empty()) SkinData->WriteSkinSection(skinSection);
  OldWndProc = btn->WindowProc();
  const TWndMethod entry(this, &TacSpeedButtonHandler::acWndProc);
  FHook = std::make_unique<TWindowProcHook>(btn, entry);
  SkinData->WndProc = entry;
  // A button freed without a WM_DESTROY reaching here tells the handler all the same.
  btn->FreeNotification(this);
}

// Only a handler still attached unregisters and gives the procedure back. After WM_DESTROY or the
// button's free notification, Destroyed is already set.
TacSpeedButtonHandler::~TacSpeedButtonHandler() {
  if (!Destroyed && Ctrl != nullptr) {
    Ctrl->RemoveFreeNotification(this);
    GiveWindowProcBack();
  }
  SkinManager = nullptr;
}

void TacSpeedButtonHandler::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Reacts only to the removal of its own button.
  if (operation != opRemove || component != Ctrl) return;
  // The button is half destroyed already: only forget it (the hook knows it went first).
  Ctrl = nullptr;
  Destroyed = true;
  FHook.reset();
}

// Destroyed is set even when there is no skin data to restore.
void TacSpeedButtonHandler::GiveWindowProcBack() {
  FHook.reset();
  if (SkinData != nullptr) SkinData->WndProc = OldWndProc;
  Destroyed = true;
}

// Prefers the hook's previous procedure and falls back to OldWndProc once the hook is gone. With
// neither, it answers 0 and leaves lParam as it was. Otherwise lParam is written back, since the
// procedure may change it.
LRESULT TacSpeedButtonHandler::CallPrevWndProc(UINT msg, WPARAM wParam, LPARAM& lParam) {
  TMessage message{msg, wParam, lParam, 0};
  if (FHook)
    FHook->CallPrevious(message);
  else if (OldWndProc)
    OldWndProc(message);
  else
    return 0;
  lParam = message.LParam;
  return message.Result;
}

void TacSpeedButtonHandler::RepaintButton() {
  if (Ctrl != nullptr) Ctrl->Repaint();
}

void TacSpeedButtonHandler::acWndProc(TMessage& message) {
  const bool ourManager = message.LParam == reinterpret_cast<LPARAM>(SkinManager);
  switch (message.Msg) {
    case WM_DESTROY:
      if (Destroyed) break;
      if (Ctrl != nullptr) {
        TControl* btn = Ctrl;
        btn->RemoveFreeNotification(this);
        Ctrl = nullptr;
        GiveWindowProcBack();
        // The handler is unhooked first, so the message goes through the button's current
        // WindowProc and does not re-enter this handler.
        btn->WindowProc()(message);
        return;
      }
      Destroyed = true;
      break;
    case WM_PAINT:
      AC_WMPaint(reinterpret_cast<HDC>(message.WParam));
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      // Hot state and a background rebuild are set before the previous procedure runs, then the
      // button is repainted.
      SkinData->FMouseAbove = message.Msg == CM_MOUSEENTER;
      SkinData->BGChanged = true;
      LPARAM lParam = message.LParam;
      message.Result = CallPrevWndProc(message.Msg, message.WParam, lParam);
      RepaintButton();
      return;
    }
    case SM_SKINCMD:
      switch (HIWORD(message.WParam)) {
        case SKINCMD_SKINCHANGED:
          if (!ourManager) break;
          HandleCommonWindowMessage(message, SkinData);
          return;
        case SKINCMD_SKINREMOVED: {
          // For a removal of this manager's skin on a live button: common handling, then the
          // handler unhooks and repaints the button unskinned.
          if (!ourManager || Ctrl == nullptr || BeingDestroyed(Ctrl)) break;
          HandleCommonWindowMessage(message, SkinData);
          TControl* btn = Ctrl;
          GiveWindowProcBack();
          if (btn->Visible()) btn->Repaint();
          return;
        }
        case SKINCMD_SKINREFRESH:
          if (!ourManager) break;
          HandleCommonWindowMessage(message, SkinData);
          if (Ctrl != nullptr && Ctrl->Visible()) RepaintButton();
          return;
        case SKINCMD_PARENTUPDATED:
          if (SkinData->RefreshUpdating(false)) SkinData->FUpdating = false;
          return;
        case SKINCMD_ISSKINNED:
          message.Result = 1;
          return;
        case SKINCMD_INVALIDATE:
          SkinData->FUpdating = false;
          SkinData->BGChanged = true;
          RepaintButton();
          return;
        case SKINCMD_GETAPPLICATION:
          message.Result = reinterpret_cast<LRESULT>(Application);
          return;
        case SKINCMD_GETSTATESECTION:
          DispatchSkinCommand(message, SkinData);
          return;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Everything not finished above goes to the previous procedure, with lParam written back.
  LPARAM lParam = message.LParam;
  message.Result = CallPrevWndProc(message.Msg, message.WParam, lParam);
  message.LParam = lParam;
}

// A speed button that is down or exclusive is pressed. Otherwise the state is 1 when hot and 0
// when not. Controls that are not speed buttons are never pressed.
std::int32_t TacSpeedButtonHandler::CurrentState() {
  if (auto* btn = dynamic_cast<TSpeedButton*>(Ctrl))
    if (btn->State() == bsDown || btn->State() == bsExclusive) return ButtonStatePressed;
  return IsControlHot(SkinData) != 0 ? 1 : 0;
}

// Content shifts only while pressed: always when the data is unskinned, otherwise according to the
// manager's ShiftContentOnClick.
bool TacSpeedButtonHandler::Shifted() {
  if (CurrentState() != ButtonStatePressed) return false;
  if (!SkinData->Skinned(false)) return true;
  return SkinManager != nullptr && SkinManager->ButtonsOptions()->ShiftContentOnClick;
}

// The width is that of one image of the glyph strip, split by NumGlyphs. Without a glyph the size
// is (0,0).
TPoint TacSpeedButtonHandler::GlyphSize() {
  auto* btn = dynamic_cast<TSpeedButton*>(Ctrl);
  if (btn == nullptr || btn->Glyph()->Empty()) return {};
  return {GlyphStripImageWidth(btn->Glyph()->Width(), btn->NumGlyphs()), btn->Glyph()->Height()};
}

TPoint TacSpeedButtonHandler::TextRectSize() {
  const String text = Ctrl->Text();
  if (text.empty()) return {};
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  canvas.SetFont(Ctrl->Font());
  canvas.RequiredState(csHandleValid | csFontValid);  // measured in the button's font
  // Measured word-wrapped within 255 pixels of width, so the height grows with the line count.
  TRect r{0, 0, 255, 0};
  DrawTextCapped(canvas.Handle(), text, r, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

namespace {

TacSpeedButtonShape SpeedButtonShapeOf(TControl* ctrl, TPoint glyph, TPoint text, bool shift) {
  TacSpeedButtonShape shape;
  shape.Size = {ctrl->Width(), ctrl->Height()};
  shape.Glyph = glyph;
  shape.Text = text;
  shape.Shift = shift;
  // Margin, spacing and layout come only from speed buttons. Other controls keep the shape's
  // defaults.
  if (auto* btn = dynamic_cast<TSpeedButton*>(ctrl)) {
    shape.Margin = btn->Margin();
    shape.Spacing = btn->Spacing();
    shape.Side = static_cast<TacGlyphSide>(btn->Layout());
  }
  return shape;
}

}  // namespace

TRect TacSpeedButtonHandler::ImgRect() {
  // Each call rebuilds the whole shape and measures the text anew.
  return SpeedButtonGlyphRect(SpeedButtonShapeOf(Ctrl, GlyphSize(), TextRectSize(), Shifted()));
}

TRect TacSpeedButtonHandler::CaptionRect() {
  return SpeedButtonCaptionRect(SpeedButtonShapeOf(Ctrl, GlyphSize(), TextRectSize(), Shifted()));
}

void TacSpeedButtonHandler::DrawCaption() {
  const String text = Ctrl->Text();
  if (text.empty()) return;
  TCanvas& canvas = *SkinData->FCacheBmp->Canvas();
  canvas.SetFont(Ctrl->Font());
  canvas.Brush()->SetStyle(bsClear);
  TRect r = CaptionRect();
  // Centred, wrapped, tabs expanded, with the control's bidi flags and single-line cleared.
  const UINT flags = Ctrl->DrawTextBiDiModeFlags(DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS) &
                     ~static_cast<UINT>(DT_SINGLELINE);
  // The font is set again after CaptionRect, which measures on this same canvas.
  canvas.SetFont(Ctrl->Font());
  DrawControlCaptionText(canvas, text, true, r, flags, *SkinData, CurrentState() != 0 ? 1 : 0);
}

void TacSpeedButtonHandler::DrawGlyph() {
  auto* btn = dynamic_cast<TSpeedButton*>(Ctrl);
  if (btn == nullptr || btn->Glyph()->Empty()) return;
  DrawButtonGlyphStrip(*btn->Glyph(), btn->NumGlyphs(), *SkinData, SkinManager, ImgRect(),
                       CurrentState(), btn->Down(), btn->Enabled());
}

// The background comes from the parent. A zero-width background bitmap leaves the cache as it is,
// with BGChanged still set. Otherwise the skin is rendered at the control's position on its
// parent, then the caption and glyph, with the disabled effect last. The answer is always true.
bool TacSpeedButtonHandler::PrepareCache() {
  SkinData->PrepareCacheBitmap();
  TBitmap& cache = *SkinData->FCacheBmp;
  cache.Canvas()->SetFont(Ctrl->Font());
  TacBackgroundQuery query;
  QueryControlBackground(query, Ctrl->Parent(), false);
  TCacheInfo ci;
  BackgroundToCacheInfo(query, ci);
  if (ci.Bmp != nullptr && ci.Bmp->Width() == 0) return true;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(Ctrl->Width(), Ctrl->Height());
  const std::int32_t state = CurrentState();
  RenderControlSkin(*SkinData, ci, state, {0, 0, Ctrl->Width(), Ctrl->Height()},
                    {Ctrl->Left(), Ctrl->Top()}, &cache, true);
  SkinData->FillCorners(state, 15);
  DrawCaption();
  DrawGlyph();
  if (!Ctrl->Enabled()) {
    TCacheInfo parentInfo;
    SkinData->GetParentCacheInfo(parentInfo);
    ApplyDisabledEffects(cache, 1, Ctrl->Parent(), parentInfo, {Ctrl->Left(), Ctrl->Top()});
  }
  SkinData->BGChanged = false;
  return true;
}

void TacSpeedButtonHandler::AC_WMPaint(HDC dc) {
  // Paints only into a supplied DC, with the DC state saved around it. The cache is rebuilt on
  // every paint and then copied whole.
  if (dc == nullptr || Ctrl == nullptr) return;
  const int saved = ::SaveDC(dc);
  PrepareCache();
  SkinData->FillCorners(0, 15);
  TBitmap& cache = *SkinData->FCacheBmp;
  ::BitBlt(dc, 0, 0, Ctrl->Width(), Ctrl->Height(), cache.Canvas()->Handle(), 0, 0, SRCCOPY);
  ::RestoreDC(dc, saved);
}
