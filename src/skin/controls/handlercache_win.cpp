// The handlers' cache: background, frame, disabled text and look, border corners.
#include "skin/controls/handlercache_win.h"

#include <algorithm>
#include <optional>

#include "base/colors.h"
#include "base/typinfo.h"
#include "skin/controls/bordercorners.h"
#include "skin/engine/backgrounds.h"
#include "skin/engine/commondata.h"
#include "skin/engine/elementpainters.h"
#include "skin/engine/seam.h"
#include "skin/engine/sectionpainters_win.h"
#include "skin/engine/sectiontext_win.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skindispatch.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/graphics/colormath.h"
#include "skin/graphics/pixelops.h"
#include "skin/graphics/textdraw_win.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/stdctrls.h"

namespace {

// The password character a skinned edit shows for "*": a black circle.
constexpr Char SkinnedPasswordCircle = u'\u25CF';

// The text a disabled edit shows in its cache: its own text, or its password character as
// many times, and the inset from its border and bevels.
void DrawDisabledEditText(TsCommonData& data, TCustomEdit& edit, TBitmap& cache) {
  // A border adds 1 for Ctl3D plus 1, and each present outer or inner bevel adds 1 more; without a
  // bevel kind the inset drops back to 0. The bsSingle extra pixel applies to left, top and right
  // but not bottom. For example, a 100x20 cache with bsSingle, Ctl3D and bkNone gives r =
  // {1,1,99,20}.
  TCanvas& canvas = *cache.Canvas();
  canvas.SetFont(edit.Font());
  std::int32_t inset = 0;
  if (edit.BorderStyle() != bsNone) {
    inset = (edit.Ctl3D() ? 1 : 0) + 1;
    if (edit.BevelKind() != bkNone)
      inset += (edit.BevelOuter() != bvNone ? 1 : 0) + (edit.BevelInner() != bvNone ? 1 : 0);
    else
      inset = 0;
  }
  const std::int32_t single = edit.BorderStyle() == bsSingle ? 1 : 0;
  TRect r{inset + single, inset + single, cache.Width() - inset - single, cache.Height() - inset};
  // DT_VCENTER is cleared from whatever the alignment flags add, so the text starts at the top of
  // r.
  const UINT flags = (DT_SINGLELINE | DT_NOPREFIX |
                      AlignmentDrawTextFlags(&edit, static_cast<int>(edit.Alignment()))) &
                     ~static_cast<UINT>(DT_VCENTER);
  const String text = edit.Text();
  if (!text.empty()) {
    String shown = text;
    // The text is replaced by one password character per character of text, and "*" is drawn as
    // the circle.
    if (edit.PasswordChar() != 0)
      shown.assign(text.size(), edit.PasswordChar() == u'*' ? SkinnedPasswordCircle
                                                             : edit.PasswordChar());
    DrawControlCaptionText(canvas, shown, false, r, flags, data, IsControlHot(&data));
  } else if (!edit.TextHint().empty()) {
    // The hint is drawn only for an empty edit, in the font and edit colours mixed with weight
    // 180, on a clear brush.
    const TColor hint = MixColorsByWeight(ColorToRGB(edit.Font()->Color()),
                                          ColorToRGB(edit.Color()), 180);
    canvas.Font()->SetColor(hint);
    canvas.Brush()->SetStyle(bsClear);
    DrawTextCapped(canvas.Handle(), edit.TextHint(), r, flags);
  }
}

// The disabled look: blended by default; a control with DisabledKind chooses its effects.
std::int32_t DisabledEffectsOf(TControl* control) {
  // A control without DisabledKind gets the blended effect (1). With the property, the set text is
  // wrapped in commas so that only whole names match. For example, "dkBlended,dkGrayed" gives 3,
  // and an empty set gives 0, meaning no effect.
  constexpr std::int32_t blended = 1, grayed = 2;
  if (!IsPublishedProp(control, u"DisabledKind")) return blended;
  const String kinds = u"," + GetSetProp(control, u"DisabledKind") + u",";
  std::int32_t effects = 0;
  if (kinds.find(u",dkBlended,") != String::npos) effects |= blended;
  if (kinds.find(u",dkGrayed,") != String::npos) effects |= grayed;
  return effects;
}

}  // namespace

void PrepareHandlerCache(TsCommonData* data, HWND wnd, bool simple) {
  // Work happens only while BGChanged is set. Every early return below leaves it set, so a later
  // call renders again.
  if (data == nullptr || !data->BGChanged || wnd == nullptr) return;
  RECT wr{};
  ::GetWindowRect(wnd, &wr);
  data->PrepareCacheBitmap();
  const HWND parent = ::GetParent(wnd);
  TCacheInfo ci = EmptyCacheInfo;
  if (parent != nullptr) {
    TacBackgroundQuery query;
    QueryWindowBackground(query, parent, false);
    if (query.BgType == 3) {
      data->FUpdating = true;
      return;
    }
    // The fill rectangle is cleared before the query is turned into cache info.
    query.FillRect = TRect{};
    BackgroundToCacheInfo(query, ci);
  }
  TBitmap& cache = *data->FCacheBmp;
  cache.SetPixelFormat(pf32bit);
  cache.SetSize(wr.right - wr.left, wr.bottom - wr.top);
  const TRect whole{0, 0, cache.Width(), cache.Height()};
  // Only in simple mode is the dialog look tried first. When that paints nothing, or in normal
  // mode, the skin is rendered, which needs a parent and the window's position in it.
  if (!simple || !PaintDialogModeCache(cache)) {
    if (parent == nullptr) return;
    POINT p{wr.left, wr.top};
    if (!::ScreenToClient(parent, &p)) return;
    if (Application->BiDiMode() == bdRightToLeft && ci.Bmp != nullptr) {
      HDC dc = ::GetDC(parent);
      // With a mirrored parent DC, x is measured from the background bitmap's right edge, less
      // twice ci.X with extended borders. For example, width 300, x 40 and ci.X 5 give 260, then
      // 250.
      if (::GetLayout(dc) & LAYOUT_RTL) {
        p.x = ci.Bmp->Width() - p.x;
        TsSkinManager* m = data->ReadSkinManager();
        if (m != nullptr && m->ExtendedBorders()) p.x -= 2 * ci.X;
      }
      ::ReleaseDC(parent, dc);
    }
    TsSkinManager* manager = data->ReadSkinManager();
    if (manager != nullptr && manager->IsValidSkinIndex(data->SkinIndex)) {
      const std::int32_t hot =
          data->FFocused || (data->FMouseAbove && CanShowHotState(data, true)) ? 1 : 0;
      auto edit = dynamic_cast<TCustomEdit*>(data->FOwnerControl);
      // A borderless edit gets only the section fill; every other control gets the full section
      // with its border.
      if (edit != nullptr && edit->BorderStyle() == bsNone)
        RenderControlFill(ControlSkinLookOf(*data), CacheViewOf(ci), hot, whole,
                          TPoint{p.x, p.y}, PixelViewOf(cache), manager);
      else
        RenderControlSkin(*data, ci, hot, whole, TPoint{p.x, p.y}, &cache, !simple);
    }
  }
  // The edit-text step tests the window's enabled state, while the effects step below tests the
  // owner control's Enabled, so the two can run independently.
  if (auto edit = dynamic_cast<TCustomEdit*>(data->FOwnerControl);
      edit != nullptr && !::IsWindowEnabled(wnd))
    DrawDisabledEditText(*data, *edit, cache);
  if (TControl* owner = data->FOwnerControl; owner != nullptr && !owner->Enabled()) {
    TCacheInfo parentInfo;
    data->GetParentCacheInfo(parentInfo);
    ApplyDisabledEffects(cache, DisabledEffectsOf(owner), owner, parentInfo,
                         TPoint{owner->Left(), owner->Top()});
  }
  // BGChanged is cleared only here, after a full render.
  data->BGChanged = false;
}

void PaintBorderCorners(TsCommonData* data, std::int32_t state, const TacHandlerBase* handler) {
  // Nothing is painted in dialog mode, without a valid border image or cache, or for a window no
  // bigger than 1x1.
  if (data == nullptr || handler == nullptr || handler->DlgMode) return;
  TsSkinManager* manager = data->ReadSkinManager();
  if (manager == nullptr || !manager->IsValidImgIndex(data->BorderIndex) ||
      data->FCacheBmp == nullptr || (handler->WndSize.X <= 1 && handler->WndSize.Y <= 1))
    return;
  TCacheInfo ci;
  GetWindowParentCacheInfo(handler->CtrlHandle, ci);
  TsMaskData& element = manager->ma[data->BorderIndex];
  if (element.Width == 0 || element.Height == 0) return;
  // An element with a bitmap but no image count is changed in place in the manager to mask type 1
  // with three images over the whole bitmap. Every later call then sees these values.
  if (element.ImageCount == 0 && element.Bmp) {
    element.MaskType = 1;
    element.ImageCount = 3;
    element.R = TRect{0, 0, element.Bmp->Width(), element.Bmp->Height()};
  }
  // The state is clamped to the last image here and to 0 below. For example, R.Left 10, Width 20,
  // state 5 and ImageCount 3 give state 2, so the frame runs from 50 to 70.
  state = std::min<std::int32_t>(state, element.ImageCount - 1);
  TacBorderCornerSource source;
  source.Element = ElementSource(element, *manager);
  source.Frame.Left = element.R.Left + std::max(state, 0) * element.Width;
  source.Frame.Right = source.Frame.Left + element.Width;
  source.Frame.Top = element.R.Top;
  // Mask type 0 takes the rectangle's full height; any other type takes one element height.
  source.Frame.Bottom = element.MaskType == 0 ? element.R.Bottom : element.R.Top + element.Height;
  source.WL = element.WL;
  source.WT = element.WT;
  source.WR = element.WR;
  source.WB = element.WB;
  TPixelView parent;
  TPoint offset;
  std::optional<std::uint32_t> fill;
  // Corners come from the parent's bitmap at its offset plus WndPos. Otherwise an opaque fill is
  // used unless the fill colour is clFuchsia, in which case neither a bitmap nor a fill is passed.
  if (ci.Bmp != nullptr) {
    parent = PixelViewOf(*ci.Bmp);
    offset = {ci.X + handler->WndPos.X, ci.Y + handler->WndPos.Y};
  } else if (ColorToRGB(ci.FillColor) != clFuchsia) {
    fill = 0xFF000000u | ColorToArgbOrder(ColorToRGB(ci.FillColor));
  }
  PaintKeyedBorderCorners(PixelViewOf(*data->FCacheBmp),
                          {handler->WndSize.X, handler->WndSize.Y}, source, parent, offset, fill);
}

// The whole cache is filled with clWindow and given a one-pixel frame.
bool PaintDialogModeCache(TBitmap& cache) {
  TsSkinManager* def = TsSkinManager::DefaultManager();
  if (def == nullptr || def->Palette[pcBorder] == clFuchsia) return false;
  const TRect whole{0, 0, cache.Width(), cache.Height()};
  TCanvas& canvas = *cache.Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(ColorToRGB(clWindow));
  canvas.FillRect(whole);
  canvas.Brush()->SetColor(def->Palette[pcBorder]);
  canvas.FrameRect(whole);
  return true;
}

bool CanShowHotState(const TsCommonData* data, bool applyHoverRules) {
  if (data == nullptr) return false;
  TsSkinManager* manager = data->ReadSkinManager();
  // Negative indices rule out any hot look before the hover rules are checked.
  if (manager == nullptr || data->SkinIndex < 0 || data->BorderIndex < 0) return false;
  // Edits, lists and the like light up by the focus alone, never under the mouse.
  if (applyHoverRules && KindInSet(TKindSet::FocusHot, data->COC)) return false;
  if (applyHoverRules && manager->Options()->GetBoolOption(TacOptions::NoMouseHover))
    return false;
  const bool frames = manager->IsValidImgIndex(data->BorderIndex) &&
                      manager->ma[data->BorderIndex].ImageCount > 1;
  const bool states = manager->IsValidSkinIndex(data->SkinIndex) &&
                      manager->gd[data->SkinIndex].States > 1;
  return frames || states;
}
