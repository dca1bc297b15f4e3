// The library commands answered from a control's skin state alone, and the state queries that
// travel up to the parents.
#include "skin/engine/skindispatch.h"

#include "base/colors.h"
#include "base/strutils.h"
#include "skin/engine/animtimer.h"
#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/colormath.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/stdctrls.h"
#include "ui/wincontrol.h"

namespace {

// Commands carrying a manager in LParam act only when it is this control's manager.
bool IsOwnManager(const TsCommonData& data, LPARAM lParam) {
  return reinterpret_cast<TsSkinManager*>(lParam) == data.ReadSkinManager();
}

// A missing cache or one with zero width or height counts as empty.
bool CacheEmpty(const TsCommonData& data) {
  return !data.FCacheBmp || data.FCacheBmp->Width() == 0 || data.FCacheBmp->Height() == 0;
}

// Acts only for the control's own manager while skinned. It drops the manager pointer if that
// manager is being destroyed, clears the indexes, and marks the control as updating.
void SkinRemoved(TsCommonData& data, TMessage& message) {
  if (!IsOwnManager(data, message.LParam) || data.SkinIndex < 0) return;
  StopAnimation(&data);
  if (BeingDestroyed(data.FSkinManager)) data.FSkinManager = nullptr;
  data.BorderIndex = data.SkinIndex = -1;
  data.FUpdating = true;
  data.EmptyCache();
  // Edit controls go back to the standard colours unless their colour or font was set by hand. For
  // other windowed controls, only the labels among their direct children get the standard text
  // colour.
  if (auto edit = dynamic_cast<TCustomEdit*>(data.FOwnerControl)) {
    if (!data.FCustomColor) edit->SetColor(clWindow);
    if (!data.FCustomFont) edit->Font()->SetColor(clWindowText);
    if (edit->HandleAllocated()) ::RedrawWindow(edit->Handle(), nullptr, nullptr, 0x421);
  } else if (auto win = dynamic_cast<TWinControl*>(data.FOwnerControl)) {
    for (int i = 0; i < win->ControlCount(); ++i)
      if (auto label = dynamic_cast<TLabel*>(win->Controls(i))) label->Font()->SetColor(clWindowText);
  }
}

// Unskinned controls answer their own colour, and opaque sections answer their section colour.
// Otherwise the section colour is mixed with what lies behind, weighted by transparency: 50 gives
// weight 127.
LRESULT BackgroundColor(TsCommonData& data) {
  TControl* owner = data.FOwnerControl;
  if (!data.Skinned()) return static_cast<LRESULT>(ColorToRGB(owner->Color()));
  const TsGenState& state = data.ReadSkinManager()->gd[data.SkinIndex].Props[0];
  const std::int32_t t = state.Transparency;
  TWinControl* parent = owner->Parent();
  if (t == 0) return static_cast<LRESULT>(state.Color);
  // Without a parent, the control's own colour stands for what lies behind.
  if (parent == nullptr) {
    const TColor own = ColorToRGB(owner->Color());
    return static_cast<LRESULT>(t >= 100 ? own : MixColorsByWeight(own, state.Color, Byte(t * 255 / 100)));
  }
  const HWND parentWnd = parent->HandleAllocated() ? parent->Handle() : nullptr;
  // At full transparency, a skinned parent window is asked for its colour; any other parent gives
  // its own colour.
  if (t >= 100)
    return parentWnd != nullptr && IsWindowSkinned(parentWnd)
               ? SendSkinCommand(parentWnd, SKINCMD_GETBGCOLOR, 0)
               : static_cast<LRESULT>(parent->Color());
  // A parent without a window yet still answers through its own window procedure.
  const TColor behind = static_cast<TColor>(
      parentWnd != nullptr ? SendSkinCommand(parentWnd, SKINCMD_GETBGCOLOR, 0)
                           : parent->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0));
  return static_cast<LRESULT>(MixColorsByWeight(behind, state.Color, Byte(t * 255 / 100)));
}

// When the state shows the parent, the answer is the parent's answer. A state within the section's
// states gives 1 with the control's own section. Otherwise the answer is -1 with index -1. For
// example, with States 3, state 2 gives 1 and state 3 gives -1.
LRESULT StateSection(TsCommonData& data, TacStateSectionQuery& query) {
  TsSkinManager* manager = data.ReadSkinManager();
  if (StateShowsParent(manager, data.SkinIndex, query.State, data.FOwnerControl)) {
    if (data.FOwnerControl != nullptr) return ForwardStateSectionQuery(data.FOwnerControl->Parent(), query);
    // A skinned window without a control asks its parent window; without a parent, the answer is
    // 0.
    HWND parent = data.FSWHandle != nullptr ? ::GetParent(data.FSWHandle) : nullptr;
    return parent != nullptr ? DeliverWindowMessage(parent, SM_SKINCMD,
                                                    SkinCommandWParam(SKINCMD_GETSTATESECTION),
                                                    reinterpret_cast<LPARAM>(&query))
                             : 0;
  }
  if (query.State < manager->gd[data.SkinIndex].States) {
    query.SkinIndex = data.SkinIndex;
    return 1;
  }
  query.SkinIndex = -1;
  return -1;
}

void PerformOnChildren(TWinControl* win, std::uint32_t command, std::uint32_t low) {
  for (int i = 0; i < win->ControlCount(); ++i) {
    TControl* child = win->Controls(i);
    // Children being destroyed are skipped.
    if (!BeingDestroyed(child)) child->Perform(SM_SKINCMD, SkinCommandWParam(command, low), 0);
  }
}

}  // namespace

// The command is in the high word of WParam and its argument in the low word.
bool DispatchSkinCommand(TMessage& message, TsCommonData* data) {
  if (data == nullptr || message.Msg != SM_SKINCMD) return false;
  TsCommonData& d = *data;
  auto win = dynamic_cast<TWinControl*>(d.FOwnerControl);
  const std::uint32_t low = LOWORD(message.WParam);
  switch (HIWORD(message.WParam)) {
    case SKINCMD_SKINCHANGED:
      // The section is resolved again. If the named section exists in the new skin, it is
      // selected. Most commands return true even when they did nothing.
      if (IsOwnManager(d, message.LParam)) {
        StopAnimation(&d);
        d.ResolveSection();
        TsSkinManager* manager = d.ReadSkinManager();
        if (!d.FSkinSection.empty() && manager != nullptr && manager->GetSkinIndex(d.FSkinSection) >= 0)
          d.SelectFirstSection({d.FSkinSection});
        d.EmptyCache();
      }
      return true;
    case SKINCMD_SKINREMOVED:
      SkinRemoved(d, message);
      // Returns false so the message also reaches the previous window procedure.
      return false;
    case SKINCMD_SKINREFRESH:
      if (IsOwnManager(d, message.LParam)) {
        StopAnimation(&d);
        d.BGChanged = true;
        d.FUpdating = false;
        d.ApplySkinColors(true);
        if (win != nullptr && win->HandleAllocated() && KindInSet(TKindSet::FrameRefresh, d.COC))
          ::SetWindowPos(win->Handle(), nullptr, 0, 0, 0, 0, 0x727);
      }
      return true;
    case SKINCMD_PARENTUPDATED:
      // Acts only while updating. It redraws when the refresh no longer keeps the control
      // updating, and tells children in both cases.
      if (d.FUpdating && win != nullptr) {
        if (!d.RefreshUpdating(true) && win->HandleAllocated())
          ::RedrawWindow(win->Handle(), nullptr, nullptr, 0x585);
        NotifyChildrenParentUpdated(win);
      }
      return true;
    case SKINCMD_ISSKINNED:
      message.Result = 1;
      return true;
    case SKINCMD_SETUPDATING:
      // A low word of 1 sets updating; any other value clears it.
      d.FUpdating = low == 1;
      return true;
    case SKINCMD_ISBGPENDING:
      // Still updating counts as pending. A custom colour or no window means nothing is pending.
      // An empty or changed cache is prepared first and stays pending only if still empty.
      // Otherwise it is pending when the cache size differs from the control's size.
      if (d.RefreshUpdating(false)) {
        message.Result = 1;
      } else if (d.FCustomColor || win == nullptr) {
        message.Result = 0;
      } else if (CacheEmpty(d) || d.BGChanged) {
        if (win->HandleAllocated()) SendSkinCommand(win->Handle(), SKINCMD_PREPARECACHE, 0);
        message.Result = CacheEmpty(d);
      } else {
        message.Result = d.FCacheBmp->Width() != win->Width() || d.FCacheBmp->Height() != win->Height();
      }
      return true;
    case SKINCMD_GETHALFVISIBLE:
      message.Result = d.HalfVisible;
      return true;
    case SKINCMD_SECTIONCHANGED:
      // LParam points to the section name, compared against the upper-cased section.
      if (message.LParam != 0 &&
          UpperCase(d.FSkinSection) == StringView(reinterpret_cast<const Char*>(message.LParam)))
        d.Invalidate(false);
      return true;
    case SKINCMD_SETSECTION:
      if (message.LParam == 0) {
        message.Result = 0;
      } else {
        // LParam points to a String, not to characters.
        d.WriteSkinSection(*reinterpret_cast<const String*>(message.LParam));
        message.Result = 1;
      }
      return true;
    case SKINCMD_STOPANIMATION:
      StopAnimation(&d);
      return true;
    case SKINCMD_SETBGCHANGED:
      d.BGChanged = true;
      return true;
    case SKINCMD_INVALIDATE:
      d.Invalidate(false);
      return true;
    case SKINCMD_ISBGVARYING:
      message.Result = 1;
      return true;
    case SKINCMD_REPAINTIFMOVED: {
      const bool repaint = d.RepaintIfMoved();
      // A move keeps BGChanged set even if it was clear.
      d.BGChanged = d.BGChanged || repaint;
      if (win != nullptr) {
        // A low word of 1 redraws the control's own window. Children are told, with a low word of
        // 1, only when the control moved.
        if (low == 1 && win->HandleAllocated()) ::RedrawWindow(win->Handle(), nullptr, nullptr, 0xB1);
        if (repaint) PerformOnChildren(win, SKINCMD_REPAINTIFMOVED, 1);
      }
      return true;
    }
    case SKINCMD_GETBGCOLOR:
      if (d.FOwnerControl != nullptr) message.Result = BackgroundColor(d);
      return true;
    case SKINCMD_SETHALFVISIBLE:
      d.HalfVisible = true;
      return true;
    case SKINCMD_PREPARECACHE:
      d.BGChanged = false;
      return true;
    case SKINCMD_GETSKININDEX:
      // LParam points to integers. Only the second one is written.
      if (message.LParam != 0) reinterpret_cast<std::int32_t*>(message.LParam)[1] = d.SkinIndex;
      return true;
    case SKINCMD_CLEARCACHES:
      // Acts only when a cache exists. Child windows are cleared first, and each passes the
      // command on to its own children.
      if (d.FCacheBmp) {
        if (win != nullptr)
          for (int i = 0; i < win->ControlCount(); ++i)
            if (auto child = dynamic_cast<TWinControl*>(win->Controls(i)); child && child->HandleAllocated())
              SendSkinCommand(child->Handle(), SKINCMD_CLEARCACHES, 0);
        d.EmptyCache();
        d.BGChanged = true;
      }
      return true;
    case SKINCMD_GETSKINDATA:
      message.Result = reinterpret_cast<LRESULT>(data);
      return true;
    case SKINCMD_SETPRINTDC:
      // One flag bit of CtrlSkinState follows whether a print DC is set.
      d.CtrlSkinState = message.LParam != 0 ? (d.CtrlSkinState | 0x200) : (d.CtrlSkinState & ~0x200);
      d.PrintDC = reinterpret_cast<HDC>(message.LParam);
      return true;
    case SKINCMD_FRAMECHANGED:
      if (win != nullptr) {
        if (win->HandleAllocated()) ::SetWindowPos(win->Handle(), nullptr, 0, 0, 0, 0, 0x727);
        BroadcastToChildControls(win, message);
      }
      return true;
    case SKINCMD_GETAPPLICATION:
      message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    case SKINCMD_GETSTATESECTION:
      // Answered only while skinned; the result comes from StateSection.
      if (d.Skinned() && message.LParam != 0)
        message.Result = StateSection(d, *reinterpret_cast<TacStateSectionQuery*>(message.LParam));
      return true;
    case SKINCMD_SETSCALE:
      // The percent is stored and broadcast to children, and false lets the message go on.
      d.ScalePercent = static_cast<std::int32_t>(message.LParam);
      if (win != nullptr) BroadcastToChildControls(win, message);
      return false;
    case SKINCMD_GETSCALE:
      message.Result = d.ScalePercent;
      return true;
    case SKINCMD_GETBOUNDS:
      if (message.LParam != 0)
        *reinterpret_cast<TRect*>(message.LParam) =
            d.FOwnerControl != nullptr ? d.FOwnerControl->BoundsRect() : TRect{};
      return true;
    case SKINCMD_GETBACKGROUND:
      if (message.LParam != 0) {
        // Hot when focused, or when the mouse is above for kinds not excluded from a hot
        // background. Hot asks for state 1, otherwise state 0.
        const bool hot = d.FFocused || (d.FMouseAbove && !KindInSet(TKindSet::NoHotBackground, d.COC));
        d.ProvideBackground(*reinterpret_cast<TacBackgroundQuery*>(message.LParam), hot ? 1 : 0, nullptr);
      }
      return true;
    case SKINCMD_PAINTOUTEREFFECT:
      if (message.LParam != 0)
        d.PaintOwnOuterEffect(*reinterpret_cast<TacBackgroundQuery*>(message.LParam), LOWORD(message.WParam));
      return true;
    default:
      return false;
  }
}

bool StateShowsParent(TsSkinManager* manager, std::int32_t skinIndex, std::int32_t state,
                      TControl* control) {
  // A control without a parent, a missing manager, or an invalid section gives false.
  if ((control != nullptr && control->Parent() == nullptr) || manager == nullptr ||
      !manager->IsValidSkinIndex(skinIndex))
    return false;
  const TsGeneralData& section = manager->gd[skinIndex];
  // The state is clamped to the section's states, and its props to index 2. With States 2, state 5
  // becomes 1.
  const std::int32_t s = std::max(0, std::min(state, section.States - 1));
  const std::int32_t t = std::min(s, 2);
  const std::int32_t transparency = section.Props[t].Transparency;
  // Transparency up to 50 gives false; above 50, a section without a valid border gives true.
  if (transparency <= 50 || !manager->IsValidImgIndex(section.BorderIndex)) return transparency > 50;
  const TsMaskData& border = manager->ma[section.BorderIndex];
  const std::int32_t d = border.DrawMode;
  // The normal state shows the parent when DrawMode bit 4 is clear or bit 2 is set.
  if (s == 0) return (d & (1 << 4)) == 0 || (d & (1 << 2)) != 0;
  if ((d & (1 << 4)) == 0) return true;
  if (border.MaskType == 0) return false;
  const TPixelBuffer& image = border.Bmp ? *border.Bmp : manager->MasterBitmap;
  // Samples the middle of frame s in the last row of frames. With Left 0 and Width 20, s 1 gives x
  // 30. A low byte of 128 or more means the parent shows.
  const std::int32_t x = border.R.Left + s * border.Width + border.Width / 2;
  const std::int32_t y = border.R.Bottom - border.Height / 2;
  if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return false;
  return (image.Pixels()[static_cast<std::size_t>(y) * image.Width() + x] & 0xFF) >= 128;
}

LRESULT ForwardStateSectionQuery(TControl* parent, TacStateSectionQuery& query) {
  if (parent == nullptr) return 0;
  // When the parent has a parent itself, R is moved by the parent's position. For example, Left 10
  // turns R.Left 5 into 15.
  if (parent->Parent() != nullptr) {
    query.R.Left += parent->Left();
    query.R.Right += parent->Left();
    query.R.Top += parent->Top();
    query.R.Bottom += parent->Top();
  }
  return SendMessageToControl(parent, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSTATESECTION),
                              reinterpret_cast<LPARAM>(&query));
}

namespace {
// Whether the control is asked which section lies behind state `state`.
bool AsksBehind(std::int32_t skinIndex, TsSkinManager* manager, std::int32_t state) {
  // Only a state above normal, within the section's states and below 40 transparency, needs no
  // asking. The normal state and invalid sections always ask.
  if (state != 0 && skinIndex >= 0 && manager != nullptr && manager->IsValidSkinIndex(skinIndex)) {
    const TsGeneralData& section = manager->gd[skinIndex];
    if (state < section.States && section.Props[std::min(state, 2)].Transparency < 40) return false;
  }
  return true;
}

TColor FontColorOf(TsSkinManager* manager, std::int32_t skinIndex, std::int32_t state) {
  // An invalid section gives the palette's label text colour. The manager must not be null.
  if (manager->IsValidSkinIndex(skinIndex))
    return manager->gd[skinIndex].Props[std::clamp(state, 0, 2)].FontColor.Color;
  return manager->Palette[pcLabelText];
}
}  // namespace

std::int32_t ResolveFontSection(TControl* control, std::int32_t skinIndex, TsSkinManager* manager,
                                std::int32_t state) {
  // An answer of -1 keeps the control's section, and 0 gives -1. Any other answer uses the section
  // found, if one was set.
  if (control == nullptr || !AsksBehind(skinIndex, manager, state)) return skinIndex;
  // The state asked about is always the normal one: what lies behind shows in it.
  TacStateSectionQuery query{0, skinIndex, control->BoundsRect()};
  const LRESULT answer = control->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSTATESECTION),
                                          reinterpret_cast<LPARAM>(&query));
  if (answer == -1) return skinIndex;
  if (answer == 0) return -1;
  return query.SkinIndex >= 0 ? query.SkinIndex : skinIndex;
}

TColor ResolveControlFontColor(TControl* control, std::int32_t skinIndex, TsSkinManager* manager,
                               std::int32_t state) {
  if (control == nullptr) return clBtnText;
  if (AsksBehind(skinIndex, manager, state)) {
    TacStateSectionQuery query{state, skinIndex, control->BoundsRect()};
    const LRESULT answer = control->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETSTATESECTION),
                                            reinterpret_cast<LPARAM>(&query));
    // With no answer, the parent's font colour is used, or the control's own without a parent.
    if (answer == 0)
      return control->Parent() != nullptr ? control->Parent()->Font()->Color() : control->Font()->Color();
    if (query.SkinIndex >= 0) skinIndex = query.SkinIndex;
  }
  // Only an active skin uses the section's font colour; otherwise the control's font colour is
  // used.
  TColor color = manager != nullptr && manager->CommonSkinData.Active
                     ? FontColorOf(manager, skinIndex, state)
                     : control->Font()->Color();
  if (!control->Enabled() && control->Parent() != nullptr) {
    // A disabled control's colour is mixed with weight 128 against its parent's background.
    color = MixColorsByWeight(color, ControlBackgroundColor(control->Parent()), 128);
  }
  return color;
}

TColor ResolveWindowFontColor(HWND wnd, std::int32_t skinIndex, TsSkinManager* manager,
                              std::int32_t state) {
  // Unlike the control version, no bounds are sent. No answer, a missing manager, or an inactive
  // skin gives clBtnText.
  if (AsksBehind(skinIndex, manager, state)) {
    TacStateSectionQuery query{state, skinIndex, TRect{}};
    const LRESULT answer = DeliverWindowMessage(wnd, SM_SKINCMD,
                                                SkinCommandWParam(SKINCMD_GETSTATESECTION),
                                                reinterpret_cast<LPARAM>(&query));
    if (answer == 0) return clBtnText;
    if (query.SkinIndex >= 0) skinIndex = query.SkinIndex;
  }
  if (manager == nullptr || !manager->CommonSkinData.Active) return clBtnText;
  return FontColorOf(manager, skinIndex, state);
}
