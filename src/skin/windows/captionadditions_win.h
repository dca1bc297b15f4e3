// What a skin provider adds to a skinned caption, stored in form descriptions: user caption
// buttons (TsTitleButtons of TsTitleButton), a caption icon of its own (TsTitleIcon), a second
// caption text (TacAddedTitle) and extra header height (TacFormHeader). Their layout and painting
// are the provider's; a change here only asks the provider to repaint its frame.
#pragma once

#include <memory>

#include "base/collection.h"
#include "base/drawingtools.h"
#include "skin/engine/seam.h"
#include "ui/bitmap.h"
#include "ui/controls.h"

class TsSkinProvider;
class THintWindow;

// The library's "no colour": the added text takes the skin's caption colour.
constexpr TColor AddedTitleNoColor = 0x1FFFFFFF;

class TsTitleIcon : public TPersistent {
  VELMORA_CLASS(TsTitleIcon, TPersistent)

 public:
  explicit TsTitleIcon(TsSkinProvider* owner);
  ~TsTitleIcon() override;

  // 0: the provider derives the size from the caption height.
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t value) { FHeight = value; }
  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t value) { FWidth = value; }
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

  static void Published(TPublished<TsTitleIcon>& p);

 private:
  void GlyphChanged(TObject* sender);

  std::int32_t FHeight = 0;
  std::int32_t FWidth = 0;
  TsSkinProvider* FOwner;
  std::unique_ptr<TBitmap> FGlyph;
  bool FVisible = true;
};

class TsTitleButton : public TCollectionItem {
  VELMORA_CLASS(TsTitleButton, TCollectionItem)

 public:
  explicit TsTitleButton(TCollection* collection);
  ~TsTitleButton() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool UseSkinData() const { return FUseSkinData; }
  void SetUseSkinData(bool value) { FUseSkinData = value; }
  const String& Name() const { return FName; }
  void SetName(const String& value);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  String DisplayName() const override { return FName; }

  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);

  TMouseEvent OnMouseUp;
  TMouseEvent OnMouseDown;
  std::unique_ptr<THintWindow> HintWnd;
  TsCaptionButton Data;  // the provider's layout and hover state of the button

  static void Published(TPublished<TsTitleButton>& p);

 protected:
  // Copies everything but Visible to another title button.
  void AssignTo(TPersistent* dest) const override;

 private:
  void GlyphChanged(TObject* sender);
  void FreeHoverTimer();

  bool FEnabled = true;
  bool FVisible = true;
  bool FUseSkinData = true;
  String FName;
  std::unique_ptr<TBitmap> FGlyph;
  String FHint;
};

class TsTitleButtons : public TCollection {
  VELMORA_CLASS(TsTitleButtons, TCollection)

 public:
  explicit TsTitleButtons(TsSkinProvider* owner);
  ~TsTitleButtons() override;

  TsTitleButton* Items(int index) const {
    return static_cast<TsTitleButton*>(TCollection::Items(index));
  }
  TsSkinProvider* Provider() const { return FOwner; }

 private:
  TsSkinProvider* FOwner;
};

class TacAddedTitle : public TPersistent {
  VELMORA_CLASS(TacAddedTitle, TPersistent)

 public:
  TacAddedTitle();
  ~TacAddedTitle() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value);
  const String& Text() const { return FText; }
  void SetText(const String& value);
  bool ShowMainCaption() const { return FShowMainCaption; }
  void SetShowMainCaption(bool value);
  // A font still at its defaults is left out of the description.
  bool IsFontStored() const;

  TsSkinProvider* FOwner = nullptr;

  static void Published(TPublished<TacAddedTitle>& p);

 private:
  void Changed();

  bool FShowMainCaption = true;
  std::unique_ptr<TFont> FFont;
  String FText;
};

class TacFormHeader : public TPersistent {
  VELMORA_CLASS(TacFormHeader, TPersistent)

 public:
  explicit TacFormHeader(TsSkinProvider* owner) : FOwner(owner) {}

  std::int32_t AdditionalHeight() const { return FAdditionalHeight; }
  void SetAdditionalHeight(std::int32_t value);

  static void Published(TPublished<TacFormHeader>& p);

 private:
  TsSkinProvider* FOwner;
  std::int32_t FAdditionalHeight = 0;
};
