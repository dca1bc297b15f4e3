// Small classes declared the way later layers declare theirs: a font-like nested object, a
// control with a property of every kind, and a form that owns controls and publishes handlers.
#pragma once

#include <cstdint>
#include <vector>

#include "base/component.h"

VELMORA_ENUM(TTestAlign, taNone, taLeft, taClient);
VELMORA_ENUM(TTestFontStyle, tfsBold, tfsItalic, tfsUnderline);
VELMORA_SET(TTestFontStyles, TTestFontStyle);
// The signature takes CanClose by reference so a handler answers through it; TTestForm::FormClose
// has the matching shape, which lets a stored OnClose bind to it.
VELMORA_EVENT(TTestCloseEvent, void(TObject* Sender, bool& CanClose));

// Counts setter calls, so tests see that access goes through the class's own accessors.
class TTestFont : public TPersistent {
  VELMORA_CLASS(TTestFont, TPersistent)

 public:
  const String& Name() const { return FName; }
  // Each setter bumps Changes, so a test can tell a write that went through SetName or SetSize
  // from one that reached the field some other way.
  void SetName(const String& value) {
    FName = value;
    ++Changes;
  }
  int Size() const { return FSize; }
  void SetSize(int value) {
    FSize = value;
    ++Changes;
  }
  // A font source copies all three fields, Style included, yet counts as a single change; any
  // other source is handed to the inherited Assign.
  void Assign(const TPersistent* source) override {
    if (auto font = dynamic_cast<const TTestFont*>(source)) {
      FName = font->FName;
      FSize = font->FSize;
      FStyle = font->FStyle;
      ++Changes;
      return;
    }
    inherited::Assign(source);
  }

  static void Published(TPublished<TTestFont>& p) {
    p.Property(u"Name", &TTestFont::Name, &TTestFont::SetName);
    // Default(8) equals FSize's initial value, so a new font's Size sits at its declared default.
    p.Property(u"Size", &TTestFont::Size, &TTestFont::SetSize).Default(8);
    // Style is published by field address, so writing it skips the Changes counter.
    p.Property(u"Style", &TTestFont::FStyle).Default(TTestFontStyles{});
  }

  int Changes = 0;

 private:
  String FName;
  int FSize = 8;
  TTestFontStyles FStyle;
};

// A control: owned by the form, placed in a parent control; one published property per kind.
class TTestControl : public TComponent {
  VELMORA_CLASS(TTestControl, TComponent)

 public:
  explicit TTestControl(TComponent* owner) : TComponent(owner) {}
  // Destroying() runs before any unlinking. The loop always takes back() because
  // SetParent(nullptr) erases that child from FControls, so the vector shrinks to empty; children
  // are only unparented here, never deleted. The font is deleted because the control allocates it
  // itself.
  ~TTestControl() override {
    Destroying();
    SetParent(nullptr);
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
    delete FFont;
  }

  TTestControl* Parent() const { return FParent; }
  // The old parent's list loses this control before the new one gains it, so a control sits in at
  // most one list; setting the same parent again moves it to the end of that parent's Controls.
  void SetParent(TTestControl* parent) {
    if (FParent != nullptr) std::erase(FParent->FControls, this);
    FParent = parent;
    if (parent != nullptr) parent->FControls.push_back(this);
  }
  const std::vector<TTestControl*>& Controls() const { return FControls; }

  int Left() const { return FLeft; }
  void SetLeft(int value) {
    FLeft = value;
    ++LeftChanges;
  }
  TTestFont* Font() const { return FFont; }
  // Copies through Assign instead of taking the pointer, so FFont stays the control's own object;
  // a TTestFont source adds exactly one to FFont->Changes.
  void SetFont(TTestFont* value) { FFont->Assign(value); }
  TTestControl* Buddy() const { return FBuddy; }
  void SetBuddy(TTestControl* value) { FBuddy = value; }
  // Only the literal "(none)" is left unstored; an empty caption is still written.
  bool IsCaptionStored() const { return FCaption != u"(none)"; }

  // Every control claims a parent, which keeps controls out of the parentless components that
  // TTestForm::GetChildren adds.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* parent) override {
    // A parent that is not a TTestControl casts to nullptr, leaving the control unparented.
    SetParent(dynamic_cast<TTestControl*>(parent));
  }
  // Children owned by a component other than root are skipped, so each root lists only what it
  // owns.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    for (TTestControl* c : FControls)
      if (c->Owner() == root) proc(c);
  }

  static void Published(TPublished<TTestControl>& p) {
    p.Property(u"Left", &TTestControl::Left, &TTestControl::SetLeft).Default(0);
    // Caption has no default; IsCaptionStored alone decides whether it is written.
    p.Property(u"Caption", &TTestControl::FCaption).Stored(&TTestControl::IsCaptionStored);
    p.Property(u"Align", &TTestControl::FAlign).Default(taNone);
    p.Property(u"Visible", &TTestControl::FVisible).Default(true);
    p.Property(u"Font", &TTestControl::Font, &TTestControl::SetFont);
    p.Property(u"Accel", &TTestControl::FAccel).Default(0);
    p.Property(u"Key", &TTestControl::FKey).Default(0);
    p.Property(u"Big", &TTestControl::FBig);
    p.Property(u"Ratio", &TTestControl::FRatio);
    p.Property(u"Weight", &TTestControl::FWeight);
    p.Property(u"Scale", &TTestControl::FScale);
    p.Property(u"Amount", &TTestControl::FAmount);
    p.Property(u"Value", &TTestControl::FValue);
    p.Property(u"Buddy", &TTestControl::Buddy, &TTestControl::SetBuddy);
    p.Property(u"OnClick", &TTestControl::FOnClick);
    p.Property(u"OnClose", &TTestControl::FOnClose);
    // Count has a getter lambda and a null setter, so it can be read but not assigned; it reports
    // the number of child controls.
    p.Property(
        u"Count", [](const TTestControl& c) { return static_cast<int>(c.FControls.size()); },
        nullptr);
  }

  // Counts SetLeft calls the same way TTestFont::Changes counts its setters.
  int LeftChanges = 0;
  // These public fields are published by address, so reads and writes reach them without
  // accessors.
  String FCaption;
  TTestAlign FAlign = taNone;
  bool FVisible = true;
  char FAccel = 0;
  char16_t FKey = 0;
  std::int64_t FBig = 0;
  double FRatio = 0;
  long double FWeight = 0;
  float FScale = 0;
  Currency FAmount;
  Variant FValue;
  TNotifyEvent FOnClick;
  TTestCloseEvent FOnClose;

 private:
  int FLeft = 0;
  // Created with the control and deleted in its destructor; SetFont never replaces it.
  TTestFont* FFont = new TTestFont;
  TTestControl* FBuddy = nullptr;
  TTestControl* FParent = nullptr;
  std::vector<TTestControl*> FControls;
};

// A root: its stored children are the controls it parents and the owned components that have
// no parent; it publishes the handlers that stored descriptions bind to.
class TTestForm : public TTestControl {
  VELMORA_CLASS(TTestForm, TTestControl)

 public:
  explicit TTestForm(TComponent* owner) : TTestControl(owner) {}

  // Parented controls come first, through the inherited walk, then owned components whose
  // HasParent is false, such as a TTestLink.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    TTestControl::GetChildren(proc, root);
    for (int i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) proc(Components(i));
  }

  // Records each sender in call order, so a test can count clicks and see which control raised
  // them.
  void ButtonClick(TObject* sender) { Clicks.push_back(sender); }
  // Answers the close request with AllowClose, which a test sets beforehand.
  void FormClose(TObject*, bool& canClose) { canClose = AllowClose; }

  static void Published(TPublished<TTestForm>& p) {
    p.Method(u"ButtonClick", &TTestForm::ButtonClick);
    p.Method(u"FormClose", &TTestForm::FormClose);
  }

  std::vector<TObject*> Clicks;
  bool AllowClose = true;
};

// A component without a parent that refers to another component (like a data source).
class TTestLink : public TComponent {
  VELMORA_CLASS(TTestLink, TComponent)

 public:
  explicit TTestLink(TComponent* owner) : TComponent(owner) {}

  TComponent* Target = nullptr;
  std::vector<TComponent*> Removed;

  static void Published(TPublished<TTestLink>& p) { p.Property(u"Target", &TTestLink::Target); }

 protected:
  // Every opRemove is recorded before the call is passed on, so a test can see which components
  // were reported removed; other operations go straight to the inherited handler.
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove) Removed.push_back(component);
    inherited::Notification(component, operation);
  }
};
