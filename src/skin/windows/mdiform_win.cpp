// MDI parents: the companion that keeps the client window's handler, and the provider's parts of
// an MDI parent (the companion made and dropped, a maximized child's buttons in the menu line).
#include "skin/windows/mdiform_win.h"

#include "skin/controls/mainwnd_win.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/scrolldata.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/captionlayout.h"
#include "skin/windows/framemetrics.h"
#include "skin/windows/mdiwnd_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/forms.h"

// ---------------------------------------------------------------------------------------------
// TsMDIForm

TsMDIForm::TsMDIForm(TsSkinProvider* provider) : SkinProvider(provider) {
  // Without a form, the companion keeps no form. HandleNeeded makes the parent's window exist so
  // its client handle can be read later.
  if (provider->Form == nullptr) return;
  FForm = provider->Form;
  FForm->HandleNeeded();
}

TsMDIForm::~TsMDIForm() { DestroyScrolls(); }

void TsMDIForm::ConnectToClient() {
  // Skipped at design time, and done only once, since an existing handler means the client is
  // already connected.
  if ((FForm != nullptr && FForm->ComponentState().Contains(csDesigning)) || ListSW != nullptr) return;
  RefreshMDIScrolls();
}

void TsMDIForm::RefreshMDIScrolls() {
  // The old handler is dropped first, so a failed check below leaves none.
  DestroyScrolls();
  TsCommonData* data = SkinProvider->FCommonData;
  if (data == nullptr || !data->Skinned() || FForm == nullptr || FForm->ClientHandle() == nullptr)
    return;
  TacSkinParams params;
  params.SkinSection = u"CHECKBOX";
  params.UseSkinColor = false;
  params.UseSkinFontColor = false;
  // The handler is made on the MDI client window, and the fields set next give it the form, skin
  // data and provider.
  ListSW = TacMainWnd::Create<TacMDIWnd>(FForm->ClientHandle(), nullptr, data->ReadSkinManager(),
                                         params, true);
  auto* client = static_cast<TacMDIWnd*>(ListSW.get());
  client->FForm = FForm;
  client->MDISkinData = data;
  client->SkinProvider = SkinProvider;
}

void TsMDIForm::DestroyScrolls() { ListSW.reset(); }

void TsMDIForm::UpdateMDIIconItem() { SkinProvider->RepaintMenu(); }

// Commands go only to the active child, and only when its window exists.
void TsMDIForm::SendToActiveChild(WPARAM command) {
  TCustomForm* child = FForm != nullptr ? FForm->ActiveMDIChild() : nullptr;
  if (child == nullptr || !child->HandleAllocated()) return;
  ::SendMessageW(child->Handle(), WM_SYSCOMMAND, command, 0);
}

void TsMDIForm::CloseClick(TObject*) { SendToActiveChild(SC_CLOSE); }
void TsMDIForm::MinClick(TObject*) { SendToActiveChild(SC_MINIMIZE); }
void TsMDIForm::RestoreClick(TObject*) { SendToActiveChild(SC_RESTORE); }

void UpdateMDIParentFrame(bool updateNow) {
  // The parent is whichever provider last hooked MDI in HookMDI.
  TsSkinProvider* parent = dynamic_cast<TsSkinProvider*>(MDIParentProvider);
  if (parent == nullptr || !parent->Form->HandleAllocated()) return;
  HWND wnd = parent->Form->Handle();
  // Without non-client drawing, the frame is simply redrawn.
  if (!parent->FDrawNonClientArea) {
    ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    return;
  }
  TsCommonData& data = *parent->FCommonData;
  // Inside one update: the background is marked changed, both glows are dropped, the menu is
  // marked changed and the line count is set to -1.
  data.BeginUpdate();
  if (parent->MDIForm != nullptr) parent->MDIForm->UpdateMDIIconItem();
  data.BGChanged = true;
  parent->FGlow1.reset();
  parent->FGlow2.reset();
  parent->MenuChanged = true;
  parent->FLinesCount = -1;
  data.EndUpdate(false);
  // The client is erased and invalidated, and painted at once only with updateNow; then the
  // parent's frame is invalidated.
  if (HWND client = parent->Form->ClientHandle())
    ::RedrawWindow(client, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_FRAME |
                       (updateNow ? RDW_UPDATENOW : 0));
  ::RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  // With updateNow, the border window's extended borders are repositioned too.
  if (updateNow && parent->BorderForm != nullptr) parent->BorderForm->UpdateExBordersPos(true, 255);
}

// ---------------------------------------------------------------------------------------------
// The provider of an MDI parent

void TsSkinProvider::HookMDI(bool active) {
  if (!active) {
    MDIForm.reset();
    return;
  }
  // An existing companion is dropped when the client window is gone or no longer skinned, so a new
  // one connects below.
  if (MDIForm != nullptr &&
      (Form->ClientHandle() == nullptr || !IsWindowSkinned(Form->ClientHandle())))
    MDIForm.reset();
  if (MDIForm != nullptr) return;
  // This provider becomes the parent UpdateMDIParentFrame works on.
  MDIParentProvider = this;
  MDIForm = std::make_unique<TsMDIForm>(this);
  MDIForm->ConnectToClient();
}

namespace {

// The widths (left, right) or heights (top, bottom) of the form's visible children aligned so.
std::int32_t AlignedChildrenExtent(const TCustomForm& form, TAlign align) {
  std::int32_t sum = 0;
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl* child = form.Controls(i);
    if (!child->Visible() || child->Align() != align) continue;
    // Only visible children count: two visible top-aligned panels 30 and 40 high give 70.
    sum += align == alLeft || align == alRight ? child->Width() : child->Height();
  }
  return sum;
}

}  // namespace

void TsSkinProvider::PaintMDIArea(std::int32_t w, std::int32_t h, std::int32_t titleBottom,
                                  const TRect& shadow) {
  // Paints only for an MDI parent with a companion and a skin section named MDIAREA.
  if (Form->FormStyle() != fsMDIForm || MDIForm == nullptr) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const std::int32_t section = manager->GetSkinIndex(u"MDIAREA");
  if (section < 0) return;
  const TacFrameInputs in = FrameInputs();
  const std::int32_t border = BorderWidth(true);
  const std::int32_t menuHeight = MenuHeight(in);
  // The area starts below the title, the form border and the top-aligned children, then the menu
  // lines if there is a menu, and then one more pixel whenever the menu height is not zero.
  std::int32_t top = AlignedChildrenExtent(*Form, alTop) + titleBottom + in.FormBorderWidth;
  if (MenuPresent(in)) top += MenuLinesCount(in, FLinesCount) * menuHeight;
  if (menuHeight != 0) ++top;
  // The other sides are inset by border, shadow and aligned children: w 800, border 4,
  // right-aligned children 100 and right shadow 10 give right 686.
  const TRect r{AlignedChildrenExtent(*Form, alLeft) + border + shadow.Left, top,
                w - border - AlignedChildrenExtent(*Form, alRight) - shadow.Right,
                h - border - AlignedChildrenExtent(*Form, alBottom) - shadow.Bottom};
  TBitmap& cache = *FCommonData->FCacheBmp;
  RenderSectionToDC(section, CacheInfoFor(&cache, 0, 0), 0, r, {0, 0}, cache.Canvas()->Handle(),
                    manager);
}

bool TsSkinProvider::MDIButtonsVisible() const {
  // Shown only in an MDI parent with a menu and a child provider, whose active child is maximized
  // and has a system menu.
  if (MDIChildProvider == nullptr || Form->FormStyle() != fsMDIForm || Form->Menu() == nullptr)
    return false;
  const TCustomForm* child = Form->ActiveMDIChild();
  return child != nullptr && child->WindowState() == wsMaximized &&
         child->BorderIcons().Contains(biSystemMenu);
}

void TsSkinProvider::PaintMDIButtons(std::int32_t w) {
  if (!MDIButtonsVisible()) return;
  TsSkinManager* manager = FCommonData->ReadSkinManager();
  const TacFrameInputs in = FrameInputs();
  const std::int32_t bw = MDIButtonWidth(in), bh = MDIButtonHeight(in);
  const std::int32_t b = WindowBorderWidth(in, true, true);
  const TRect shadow = FrameShadowSize(in);
  const std::int32_t menuHeight = MenuHeight(in);
  // The buttons are centred in the last menu line: menu height 20 and button height 16 put them 2
  // pixels down in that line.
  const std::int32_t y = PlainBorderWidth(in, true) + FrameCaptionHeight(in, true) + shadow.Top +
                         (menuHeight - bh) / 2 +
                         (MenuLinesCount(in, FLinesCount) - 1) * menuHeight;
  const TCustomForm* child = Form->ActiveMDIChild();
  TsSystemMenu* childMenu = MDIChildProvider->SystemMenu;
  const auto paint = [&](TsCaptionButton& button, TacTitleGlyph glyph, std::int32_t right,
                         bool enabled, bool placeAlways) {
    const std::int32_t e = manager->ConstData.TitleGlyphs[glyph];
    const bool exists = manager->IsValidImgIndex(e);
    // A button whose glyph is missing is skipped unless placeAlways is set. In that case it gets
    // its rectangle but is not painted.
    if (!exists && !placeAlways) return;
    // Buttons are placed leftward from the right border and shadow, close at bw+1, restore at
    // 2(bw+1) and minimize at 3(bw+1); bw 16 gives 17, 34 and 51.
    button.cpRect = TRect(w - b - right - shadow.Right, y, w - b - right - shadow.Right + bw, y + bh);
    if (!exists) return;
    const TPixelView pixels = PixelViewOf(*FCommonData->FCacheBmp);
    ::GdiFlush();
    PaintMaskGlyph(pixels, {button.cpRect.Left, button.cpRect.Top}, button.cpState,
                   FormActive && enabled ? 1 : 2, manager->ma[static_cast<std::size_t>(e)],
                   CacheViewFor(pixels, 0, 0), manager);
  };
  paint(MDIMin, tgSmallMin, 3 * (bw + 1), childMenu != nullptr && childMenu->EnabledMin(), false);
  // The restore glyph is used when there is no child or the child is maximized; otherwise the
  // button keeps its own glyph type.
  const bool restoreLook = child == nullptr || child->WindowState() == wsMaximized;
  paint(MDIMax, restoreLook ? tgSmallNormal : MDIMax.cpGlyphType, 2 * (bw + 1),
        childMenu != nullptr && childMenu->EnabledRestore(), true);
  paint(MDIClose, tgSmallClose, bw + 1, true, false);
}

void TsSkinProvider::AddMDIButtonHits(std::vector<TacHitElement>& elements) {
  if (!MDIButtonsVisible()) return;
  const TacFrameInputs in = FrameInputs();
  const TRect shadow = FrameShadowSize(in);
  // The buttons lie in the cache, which a border window widens by its extra border.
  const std::int32_t dx = shadow.Left + ExtraBorderWidth(in), dy = shadow.Top + ExtraCaptionHeight(in);
  const auto at = [&](const TsCaptionButton& button) {
    const TRect& r = button.cpRect;
    return TRect{r.Left - dx, r.Top - dy, r.Right - dx, r.Bottom - dy};
  };
  // Hit areas are added in the order close, restore, minimize.
  elements.push_back({at(MDIClose), MDICloseCode});
  elements.push_back({at(MDIMax), MDIRestoreCode});
  elements.push_back({at(MDIMin), MDIMinimizeCode});
}

bool TsSkinProvider::MDIButtonRelease(std::int32_t code) {
  // Other codes return false so the caller handles them; an MDI button code returns true even when
  // nothing is done.
  if (code != MDICloseCode && code != MDIRestoreCode && code != MDIMinimizeCode) return false;
  // Only a release that follows a press acts, and the press flag is cleared.
  if (!biClicked) return true;
  biClicked = false;
  if (MDIForm == nullptr) return true;
  if (code == MDICloseCode) {
    MDIForm->CloseClick(this);
    SetHotHT(0, false);
  } else if (code == MDIRestoreCode) {
    MDIForm->RestoreClick(this);
    SetHotHT(0, false);
  } else {
    // The parent keeps its picture while the child goes, then draws its frame once.
    FCommonData->BeginUpdate();
    MDIForm->MinClick(this);
    FCommonData->EndUpdate(false);
    UpdateMDIParentFrame(true);
    SetHotHT(0, true);
  }
  return true;
}
