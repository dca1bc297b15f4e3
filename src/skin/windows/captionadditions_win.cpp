// The caption additions of a skin provider and what a change of them asks of it.
#include "skin/windows/captionadditions_win.h"

#include "skin/engine/animtimer.h"
#include "skin/engine/commondata.h"
#include "skin/graphics/textdraw_win.h"
#include "skin/windows/skinprovider_win.h"
#include "ui/hintwindow.h"

namespace {

// Repaints the provider's frame unless its description is being read or designed.
void RepaintAdditionsFrame(TsSkinProvider* provider) {
  // A null provider does nothing. The check keeps each property streamed in from repainting the
  // frame.
  if (provider == nullptr) return;
  const TComponentState state = provider->ComponentState();
  if (state.Contains(csLoading) || state.Contains(csDesigning)) return;
  provider->RepaintFormFrame();
}

}  // namespace

// TsTitleIcon

TsTitleIcon::TsTitleIcon(TsSkinProvider* owner)
    : FOwner(owner), FGlyph(std::make_unique<TBitmap>()) {
  // Glyph changes, such as the copy made by SetGlyph, repaint the owner's frame through this
  // handler.
  FGlyph->SetOnChange(TNotifyEvent(this, &TsTitleIcon::GlyphChanged));
}

TsTitleIcon::~TsTitleIcon() = default;

void TsTitleIcon::SetGlyph(TBitmap* value) { FGlyph->Assign(value); }

void TsTitleIcon::GlyphChanged(TObject*) { RepaintAdditionsFrame(FOwner); }

void TsTitleIcon::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  RepaintAdditionsFrame(FOwner);
}

// Registers the streamed properties with their defaults.
void TsTitleIcon::Published(TPublished<TsTitleIcon>& p) {
  using I = TsTitleIcon;
  p.Property(u"Glyph", &I::Glyph, &I::SetGlyph);
  p.Property(u"Height", &I::Height, &I::SetHeight).Default(0);
  p.Property(u"Width", &I::Width, &I::SetWidth).Default(0);
  p.Property(u"Visible", &I::Visible, &I::SetVisible).Default(true);
}

// TsTitleButton

TsTitleButton::TsTitleButton(TCollection* collection)
    : TCollectionItem(collection), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->SetOnChange(TNotifyEvent(this, &TsTitleButton::GlyphChanged));
  // A button without a name takes its class name.
  if (FName.empty()) FName = ClassName();
}

TsTitleButton::~TsTitleButton() { FreeHoverTimer(); }

void TsTitleButton::FreeHoverTimer() {
  // Setting the pointer to null after delete makes repeated calls harmless, as from GlyphChanged
  // and then the destructor.
  delete Data.cpTimer;
  Data.cpTimer = nullptr;
}

// The hover fade was built from the old glyph: the next hover builds it again.
void TsTitleButton::GlyphChanged(TObject*) { FreeHoverTimer(); }

void TsTitleButton::SetGlyph(TBitmap* value) { FGlyph->Assign(value); }

void TsTitleButton::SetName(const String& value) {
  if (FName != value) FName = value;
}

void TsTitleButton::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  // Only a button in a TsTitleButtons collection with a provider repaints; otherwise just the flag
  // changes.
  if (auto* buttons = dynamic_cast<TsTitleButtons*>(Collection()))
    if (buttons->Provider() != nullptr) buttons->Provider()->RepaintFormFrame();
}

// Copies enabled state, glyph, name, hint, skin-data use and mouse handlers to another title
// button; Visible is not copied. Other destinations go to the base class.
void TsTitleButton::AssignTo(TPersistent* dest) const {
  auto* button = dynamic_cast<TsTitleButton*>(dest);
  if (button == nullptr) {
    TCollectionItem::AssignTo(dest);
    return;
  }
  button->SetEnabled(FEnabled);
  button->SetGlyph(FGlyph.get());
  button->SetName(FName);
  button->FHint = FHint;
  button->FUseSkinData = FUseSkinData;
  button->OnMouseDown = OnMouseDown;
  button->OnMouseUp = OnMouseUp;
}

// Both events are optional; without a handler the call does nothing.
void TsTitleButton::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TsTitleButton::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TsTitleButton::Published(TPublished<TsTitleButton>& p) {
  using B = TsTitleButton;
  p.Property(u"Enabled", &B::Enabled, &B::SetEnabled).Default(true);
  p.Property(u"Glyph", &B::Glyph, &B::SetGlyph);
  p.Property(u"Hint", &B::Hint, &B::SetHint);
  p.Property(u"Name", &B::Name, &B::SetName);
  p.Property(u"UseSkinData", &B::UseSkinData, &B::SetUseSkinData).Default(true);
  p.Property(u"Visible", &B::Visible, &B::SetVisible).Default(true);
  p.Property(u"OnMouseDown", &B::OnMouseDown);
  p.Property(u"OnMouseUp", &B::OnMouseUp);
}

// TsTitleButtons

TsTitleButtons::TsTitleButtons(TsSkinProvider* owner)
    : TCollection(TsTitleButton::StaticClass(), owner), FOwner(owner) {}

// The buttons going now must not ask a provider that is going too.
TsTitleButtons::~TsTitleButtons() {
  FOwner = nullptr;
  Clear();
}

// TacAddedTitle

namespace {

// Builds the default font, used for new titles and as the reference in IsFontStored.
std::unique_ptr<TFont> NewAddedTitleFont() {
  auto font = std::make_unique<TFont>();
  font->SetColor(AddedTitleNoColor);
  return font;
}

}  // namespace

TacAddedTitle::TacAddedTitle() : FFont(NewAddedTitleFont()) {}

TacAddedTitle::~TacAddedTitle() = default;

// Without an owner, or while it loads, a change only updates the field.
void TacAddedTitle::Changed() {
  if (FOwner != nullptr && !FOwner->ComponentState().Contains(csLoading))
    FOwner->RepaintFormFrame();
}

void TacAddedTitle::SetFont(const TFont* value) {
  FFont->Assign(value);
  Changed();
}

void TacAddedTitle::SetText(const String& value) {
  if (FText == value) return;
  FText = value;
  Changed();
}

void TacAddedTitle::SetShowMainCaption(bool value) {
  if (FShowMainCaption == value) return;
  FShowMainCaption = value;
  Changed();
}

// The font is streamed only when it differs from a newly built default font, which is made on
// every call.
bool TacAddedTitle::IsFontStored() const {
  return !SameFontAttributes(*FFont, *NewAddedTitleFont());
}

void TacAddedTitle::Published(TPublished<TacAddedTitle>& p) {
  using A = TacAddedTitle;
  // The lambda adapts SetFont's const parameter to the property setter.
  p.Property(u"Font", &A::Font, [](A& a, TFont* v) { a.SetFont(v); })
      .Stored(&A::IsFontStored);
  p.Property(u"ShowMainCaption", &A::ShowMainCaption, &A::SetShowMainCaption).Default(true);
  p.Property(u"Text", &A::Text, &A::SetText);
}

// TacFormHeader

void TacFormHeader::SetAdditionalHeight(std::int32_t value) {
  if (FAdditionalHeight == value) return;
  FAdditionalHeight = value;
  // A real change invalidates the provider's common data, unless the provider is loading or has
  // none.
  if (FOwner != nullptr && !FOwner->ComponentState().Contains(csLoading) &&
      FOwner->FCommonData != nullptr)
    FOwner->FCommonData->Invalidate(false);
}

void TacFormHeader::Published(TPublished<TacFormHeader>& p) {
  p.Property(u"AdditionalHeight", &TacFormHeader::AdditionalHeight,
             &TacFormHeader::SetAdditionalHeight)
      .Default(0);
}
