// Screen snapping, glued forms and the disabled-state layer of a skinned form.
#include <algorithm>

#include "skin/engine/commondata.h"
#include "skin/engine/formhide.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinforms.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/windowroutines.h"
#include "skin/graphics/bitmaps_win.h"
#include "skin/windows/formsnapping.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/bitmap.h"
#include "ui/canvas.h"

namespace {

// The form's screen rectangle, frame included.
TRect GluedWindowRect(TCustomForm* form) {
  RECT r{};
  ::GetWindowRect(form->Handle(), &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

// The work area of the monitor nearest the window, which is the monitor area minus taskbars.
TRect GluedWorkArea(HWND wnd) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(::MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info);
  return TRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

// The skinned forms snapping and gluing consider: visible forms other than form itself.
template <class F>
void ForEachOtherSkinnedForm(TCustomForm* form, F&& f) {
  // Only TForm instances count, and a callback returning false stops the walk.
  for (TCustomForm* other : SkinnedForms()) {
    auto* candidate = dynamic_cast<TForm*>(other);
    if (candidate != nullptr && candidate != form && candidate->Visible() && candidate->HandleAllocated() &&
        !f(candidate))
      return;
  }
}

}  // namespace

// One list for all providers. Each couple's Pos is the slave's offset from its master's top-left
// corner.
std::vector<TacFormsCouple>& FormsCouples() {
  static std::vector<TacFormsCouple> couples;
  return couples;
}

// Removes every couple in which form is either master or slave.
void RemoveFormsCouples(TCustomForm* form) {
  std::erase_if(FormsCouples(), [form](const TacFormsCouple& c) { return c.Slave == form || c.Master == form; });
}

bool IsGluedSlave(const TsSkinProvider& provider, const TControl* ctrl) {
  return std::any_of(FormsCouples().begin(), FormsCouples().end(), [&](const TacFormsCouple& c) {
    return c.Master == provider.Form && c.Slave == ctrl;
  });
}

// How far the border window's extended frame and shadow reach past the form on each side. Left,
// right and bottom use the extra border width and the top uses the extra caption height, each plus
// its shadow offset; the result is zero without a border window or manager.
TRect TsSkinProvider::OuterMargins() {
  TsSkinManager* manager = FCommonData != nullptr ? FCommonData->ReadSkinManager() : nullptr;
  if (BorderForm == nullptr || manager == nullptr) return TRect{};
  const TacFrameInputs in = FrameInputs();
  const std::int32_t border = ExtraBorderWidth(in);
  const TsSkinData& c = manager->CommonSkinData;
  return TRect{border + c.ExShadowOffs, ExtraCaptionHeight(in) + c.ExShadowOffsT, border + c.ExShadowOffsR,
               border + c.ExShadowOffsB};
}

// x and y are the proposed position and are adjusted in place.
void TsSkinProvider::SnapPosition(std::int32_t& x, std::int32_t& y) {
  // Skipped while the form is being moved as a glued slave, so snapping does not undo its master's
  // move.
  if ((FFormState & FS_GLUEDMOVING) != 0 || Form == nullptr || !Form->HandleAllocated()) return;
  // A form the user moves itself leaves its master.
  std::erase_if(FormsCouples(), [this](const TacFormsCouple& c) { return c.Slave == Form; });
  const TRect workArea = GluedWorkArea(Form->Handle());
  const TRect formRect = GluedWindowRect(Form);
  const TRect margins = OuterMargins();
  TPoint d;
  // Glued slaves of this form are skipped. The walk stops at the first form SnapAgainstForm
  // reports true for, with its offsets left in d.
  ForEachOtherSkinnedForm(Form, [&](TForm* other) {
    if (IsGluedSlave(*this, other)) return true;
    return !SnapAgainstForm(d, WidenedRect(GluedWindowRect(other), margins), workArea, formRect, margins, x, y,
                            FSnapBuffer);
  });
  // The work-area edges are tried only for an axis the forms left at zero: d = (5,0) keeps the 5
  // and takes only the Y offset from the screen.
  if (d.X == 0 || d.Y == 0) {
    const TPoint s = SnapOffsets(NarrowedRect(workArea, margins), formRect, x, y, FSnapBuffer);
    if (d.X == 0) d.X = s.X;
    if (d.Y == 0) d.Y = s.Y;
  }
  // The offsets are subtracted from the proposed position.
  x -= d.X;
  y -= d.Y;
}

// For each name in FGluedForms, a visible skinned form of that name whose widened rectangle
// touches this form's widened rectangle becomes a slave of this form.
void TsSkinProvider::UpdateGluedForms() {
  if (Form == nullptr || !Form->HandleAllocated()) return;
  const TRect margins = OuterMargins();
  for (int i = 0; i < FGluedForms->Count(); ++i) {
    const String& name = FGluedForms->Strings(i);
    ForEachOtherSkinnedForm(Form, [&](TForm* other) {
      if (other->Name() != name) return true;
      const TRect master = WidenedRect(GluedWindowRect(Form), margins);
      if (!RectsTouch(master, WidenedRect(GluedWindowRect(other), margins))) return true;
      auto& couples = FormsCouples();
      auto couple = std::find_if(couples.begin(), couples.end(), [&](const TacFormsCouple& c) {
        return c.Master == Form && c.Slave == other;
      });
      // A new couple is appended; a known one only has its Pos refreshed. A slave at (500,100)
      // with its master at (200,100) gets Pos (300,0).
      if (couple == couples.end()) couple = couples.insert(couples.end(), TacFormsCouple{other, Form, TPoint{}});
      couple->Pos = TPoint{other->Left() - Form->Left(), other->Top() - Form->Top()};
      return true;
    });
  }
}

void TsSkinProvider::MoveGluedForms(bool fromBorderForm) {
  if ((FFormState & FS_GLUEDMOVING) != 0 || Form == nullptr) return;
  TPoint reference{Form->Left(), Form->Top()};
  // When the move comes from the border window, the reference is that window's corner moved in to
  // where the form's content starts.
  if (fromBorderForm && BorderForm != nullptr && BorderForm->AForm != nullptr) {
    const TacFrameInputs in = FrameInputs();
    const TsSkinManager* manager = FCommonData->ReadSkinManager();
    reference = TPoint{BorderForm->AForm->Left(), BorderForm->AForm->Top()};
    // In draw mode 0 the content starts after the shadow plus the extra border and caption; in
    // other modes it starts after the extra border and caption plus ExContentOffs.
    if (manager != nullptr && manager->CommonSkinData.ExDrawMode == 0) {
      const TRect shadow = ShadowSize();
      reference.X += shadow.Left + ExtraBorderWidth(in);
      reference.Y += shadow.Top + ExtraCaptionHeight(in);
    } else {
      const std::int32_t content = manager != nullptr ? manager->CommonSkinData.ExContentOffs : 0;
      reference.X += ExtraBorderWidth(in) + content;
      reference.Y += ExtraCaptionHeight(in) + content;
    }
  }
  for (int i = 0; i < FGluedForms->Count(); ++i) {
    const String& name = FGluedForms->Strings(i);
    // A copy: a slave's own moves may change the list.
    const std::vector<TacFormsCouple> couples = FormsCouples();
    for (const TacFormsCouple& c : couples) {
      if (c.Master != Form || c.Slave->Name() != name) continue;
      // Each slave's move is wrapped in SKINCMD_SETGLUEDMOVING 1 and 0, so the slave is told it is
      // being moved by its master.
      SendSkinCommand(c.Slave->Handle(), SKINCMD_SETGLUEDMOVING, 1);
      // The slave keeps its size and goes to the reference plus its stored offset.
      c.Slave->SetBounds(reference.X + c.Pos.X, reference.Y + c.Pos.Y, c.Slave->Width(), c.Slave->Height());
      SendSkinCommand(c.Slave->Handle(), SKINCMD_SETGLUEDMOVING, 0);
    }
  }
}

void TsSkinProvider::UpdateDisabledLayer() {
  // No form, or an enabled form, means no layer; an existing layer is freed.
  if (Form == nullptr || Form->Enabled()) {
    LayerForm.reset();
    return;
  }
  if (!LayerForm) {
    // The layer window is made once, in colour 0 and with the layered style, then reused.
    LayerForm = std::make_unique<TacGlowForm>(nullptr);
    LayerForm->SetColor(0);
    const HWND layer = LayerForm->Handle();
    ::SetWindowLongPtrW(layer, GWL_EXSTYLE, ::GetWindowLongPtrW(layer, GWL_EXSTYLE) | WS_EX_LAYERED);
  }
  if (BorderForm != nullptr) {
    const TacFrameInputs in = FrameInputs();
    const std::int32_t border = ExtraBorderWidth(in), caption = ExtraCaptionHeight(in);
    // With a border window the layer covers the extra border and caption plus one pixel on each
    // side. For border 5, caption 20 and a 300x200 form at (100,100), it lies at (94,79) with size
    // 312x227.
    LayerForm->SetBounds(Form->Left() - border - 1, Form->Top() - caption - 1, 2 * border + Form->Width() + 2,
                         caption + Form->Height() + border + 2);
  } else {
    LayerForm->SetBounds(Form->Left(), Form->Top(), Form->Width(), Form->Height());
  }
  std::unique_ptr<TBitmap> colour = NewDibBitmap32(LayerForm->Width(), LayerForm->Height());
  if (colour) {
    const TPixelView pixels = PixelViewOf(*colour);
    const TColor c = FDisabledBlendColor;
    // TColor keeps red in its low byte, while the pixel keeps red in bits 16-23, so red and blue
    // are swapped: 0x0000FF becomes 0xFFFF0000. Every pixel is opaque.
    const std::uint32_t pixel = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    for (std::int32_t row = 0; row < pixels.Height; ++row)
      for (std::int32_t col = 0; col < pixels.Width; ++col) pixels.Pixel(col, row) = pixel;
    // The window's opacity is 255 minus the blend value, so a value of 0 covers the form
    // completely.
    PutLayeredFrame(LayerForm->Handle(), *colour, static_cast<Byte>(255 - FDisabledBlendValue));
  }
  ::SetWindowPos(LayerForm->Handle(), HWND_TOP, LayerForm->Left(), LayerForm->Top(), 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
                     SWP_NOSENDCHANGING);
  LayerForm->Show();
}

void TsSkinProvider::WriteDisabledBlendValue(Byte value) {
  // An unchanged value does nothing. At design time the value is only stored.
  if (value == FDisabledBlendValue) return;
  FDisabledBlendValue = value;
  if (!Designing()) UpdateDisabledLayer();
}

void TsSkinProvider::WriteDisabledBlendColor(TColor value) {
  if (value == FDisabledBlendColor) return;
  FDisabledBlendColor = value;
  if (!Designing()) UpdateDisabledLayer();
}
