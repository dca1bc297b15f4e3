// Hint templates: how the alpha hints draw a hint without a skin. A picture with per-pixel alpha
// is cut in nine parts around the text, with the margins that keep the text inside its body, the
// width of its shadow and up to three more pictures for the other arrow corners. Templates live
// in a collection of the alpha-hints component, which hears of their changes, and travel in the
// "AShh" template file. One template, made at start-up from the program's "ACHINT" picture,
// serves whenever a component names none of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/collection.h"
#include "base/drawingtools.h"
#include "base/typinfo.h"
#include "skin/engine/hinttemplatefile.h"

class TBitmap;
class TPNGGraphic;
class TacHintImage;
class TacHintTemplate;

VELMORA_ENUM(TacBorderDrawMode, dmRepeat, dmStretch);
VELMORA_ENUM(TacHintAlign, haHorzCenter, haVertCenter);

// Four sides of a picture. Indexes: 0 Top, 1 Left, 2 Bottom, 3 Right.
class TacBordersSizes : public TPersistent {
  VELMORA_CLASS(TacBordersSizes, TPersistent)

 public:
  explicit TacBordersSizes(TacHintImage* owner) : FOwner(owner) {}

  // A negative value reads as 0; it stays stored as it was.
  std::int32_t GetInteger(std::int32_t index) const;
  // With CheckSize the value is kept inside the picture and the opposite side reduced so that
  // both leave at least one pixel between them.
  void SetInteger(std::int32_t index, std::int32_t value);
  std::int32_t Top() const { return GetInteger(0); }
  std::int32_t Left() const { return GetInteger(1); }
  std::int32_t Bottom() const { return GetInteger(2); }
  std::int32_t Right() const { return GetInteger(3); }
  void SetValues(std::int32_t aLeft, std::int32_t aTop, std::int32_t aRight, std::int32_t aBottom);
  // As stored, in the file's order (Top, Left, Right, Bottom); reading a file writes them
  // without notification.
  TacHintSides Stored() const { return {FTop, FLeft, FRight, FBottom}; }
  void SetStored(const TacHintSides& sides);

  bool CheckSize = false;

  static void Published(TPublished<TacBordersSizes>& p);

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  std::int32_t FTop = 0, FLeft = 0, FRight = 0, FBottom = 0;
  TacHintImage* FOwner;
};

// How the nine parts fill the hint. Indexes: 0 Top, 1 Left, 2 Bottom, 3 Right, 4 Center.
class TacBorderDrawModes : public TPersistent {
  VELMORA_CLASS(TacBorderDrawModes, TPersistent)

 public:
  explicit TacBorderDrawModes(TacHintImage* owner) : FOwner(owner) {}

  TacBorderDrawMode GetByIndex(std::int32_t index) const { return FModes[static_cast<std::size_t>(index)]; }
  void SetByIndex(std::int32_t index, TacBorderDrawMode value);
  TacBorderDrawMode Top() const { return GetByIndex(0); }
  TacBorderDrawMode Left() const { return GetByIndex(1); }
  TacBorderDrawMode Bottom() const { return GetByIndex(2); }
  TacBorderDrawMode Right() const { return GetByIndex(3); }
  TacBorderDrawMode Center() const { return GetByIndex(4); }

  static void Published(TPublished<TacBorderDrawModes>& p);

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  std::array<TacBorderDrawMode, 5> FModes{dmStretch, dmStretch, dmStretch, dmStretch, dmStretch};
  TacHintImage* FOwner;

  friend class TacHintImage;
};

// One picture of a template with its cut, margins and shadow. A picture read from a PNG file
// keeps the file's bytes as its stored data, from which it can be loaded again.
class TacHintImage : public TPersistent {
  VELMORA_CLASS(TacHintImage, TPersistent)

 public:
  explicit TacHintImage(TacHintTemplate* owner);
  ~TacHintImage() override;

  TacHintTemplate* Owner() const { return FOwner; }
  std::int32_t OffsetHorz() const { return FOffsetHorz; }
  void SetOffsetHorz(std::int32_t value);
  std::int32_t OffsetVert() const { return FOffsetVert; }
  void SetOffsetVert(std::int32_t value);
  std::int32_t ImageWidth() const;
  std::int32_t ImageHeight() const;
  TPNGGraphic* Image() const { return FImage.get(); }
  // A copy of value; the cut and the margins start over from its size.
  void SetImage(const TPersistent* value);
  TacBorderDrawModes* BorderDrawModes() const { return FBorderDrawModes.get(); }
  TacBordersSizes* ClientMargins() const { return FClientMargins.get(); }
  TacBordersSizes* BordersWidths() const { return FBordersWidths.get(); }
  TacBordersSizes* ShadowSizes() const { return FShadowSizes.get(); }
  void SetClientMargins(const TacBordersSizes* value) { FClientMargins->Assign(value); }
  void SetBordersWidths(const TacBordersSizes* value) { FBordersWidths->Assign(value); }
  void SetShadowSizes(const TacBordersSizes* value) { FShadowSizes->Assign(value); }
  const std::string& ImageData() const { return FImageData; }

  // Borders and margins at the middle of the picture, leaving a middle of one or two pixels.
  void ImageChanged();
  // The picture loaded again from the stored data, when there is any.
  void StreamChanged();
  // The image record of the template file, and back. Reading sets the sizes without notifying
  // or limiting them; a damaged picture raises.
  TacHintImageRecord SaveToRecord() const;
  void LoadFromRecord(const TacHintImageRecord& record);
  // The owning component hears that something changed.
  void Changed() const;

  // The picture is stored only when there is no stored data, which goes as "ImgData" always.
  static void Published(TPublished<TacHintImage>& p);

 protected:
  void AssignTo(TPersistent* dest) const override;
  void DefineProperties(TFiler& filer) override;

 private:
  std::int32_t FOffsetHorz = 0;
  std::int32_t FOffsetVert = 0;
  std::unique_ptr<TacBordersSizes> FShadowSizes;
  std::unique_ptr<TacBordersSizes> FClientMargins;
  std::unique_ptr<TacBordersSizes> FBordersWidths;
  std::unique_ptr<TacBorderDrawModes> FBorderDrawModes;
  TacHintTemplate* FOwner;
  std::unique_ptr<TPNGGraphic> FImage;
  std::string FImageData;
};

class TacHintTemplate : public TCollectionItem {
  VELMORA_CLASS(TacHintTemplate, TCollectionItem)

 public:
  // Without a collection (the default template) it notifies nobody.
  explicit TacHintTemplate(TCollection* collection);
  ~TacHintTemplate() override;

  // 0 ImageDefault (mpLeftTop, and every corner with a single picture), 1 Img_LeftBottom,
  // 2 Img_RightBottom, 3 Img_RightTop.
  TacHintImage* Images(std::int32_t index) const { return FImages[static_cast<std::size_t>(index)].get(); }
  void SetImages(std::int32_t index, const TacHintImage* value) { Images(index)->Assign(value); }
  TacHintImage* ImageDefault() const { return Images(0); }
  TacHintImage* Img_LeftBottom() const { return Images(1); }
  TacHintImage* Img_RightBottom() const { return Images(2); }
  TacHintImage* Img_RightTop() const { return Images(3); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value);
  TacHintAlign HintAlign = haHorzCenter;
  String Name;

  // Only ImageDefault is used (and saved): Img_LeftBottom has neither data nor picture.
  bool SingleImageUsed() const;
  // The component owning the collection hears of a change.
  void NotifyOwner() const;

  static void Published(TPublished<TacHintTemplate>& p);

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  std::array<std::unique_ptr<TacHintImage>, 4> FImages;
  std::unique_ptr<TFont> FFont;
};

class TacHintTemplates : public TCollection {
  VELMORA_CLASS(TacHintTemplates, TCollection)

 public:
  // owner is the component whose Templates the collection is; OwnerChanged is its change call.
  explicit TacHintTemplates(TPersistent* owner);
  TacHintTemplate* Items(std::int32_t index) const {
    return static_cast<TacHintTemplate*>(TCollection::Items(index));
  }
  TacHintTemplate* Add() { return static_cast<TacHintTemplate*>(TCollection::Add()); }

  std::function<void()> OwnerChanged;
};

// The template file of one template (header, then the default image record and, unless a single
// picture is used, right-top, right-bottom and left-bottom).
std::string SaveHintTemplate(const TacHintTemplate& hintTemplate);
// A template read from data added to templates; nil, with the message "Unknown file format"
// shown and nothing added, for data that is not a whole template.
TacHintTemplate* LoadHintTemplate(TacHintTemplates& templates, std::string_view data);

// The template made at start-up; nil before it and after shut-down.
TacHintTemplate* DefaultHintTemplate();
// Makes (and frees) the default template at its place in the library's start-up.
void RegisterHintTemplatesStartup();
