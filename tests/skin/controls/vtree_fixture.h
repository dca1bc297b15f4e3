// The published properties of a virtual tree, as the skin knows one: its colour objects, its
// header (options, font, height, sort direction), its two header drawing events, the paint
// info column and "Themed". Any test class that holds a TVTTestParts publishes them with
// PublishTreeParts.
#pragma once

#include <memory>

#include "base/collection.h"
#include "base/colors.h"
#include "base/drawingtools.h"
#include "base/persistent.h"
#include "base/typinfo.h"
#include "skin/controls/vtreeproperties.h"

// These enumerations and sets give the option names that the header's and column's Options
// properties store.
VELMORA_ENUM(TVTTestHeaderOption, hoColumnResize, hoOwnerDraw, hoVisible);
VELMORA_SET(TVTTestHeaderOptions, TVTTestHeaderOption);
VELMORA_ENUM(TVTTestColumnOption, coVisible, coWrapCaption);
VELMORA_SET(TVTTestColumnOptions, TVTTestColumnOption);

// A colour object: every colour name either colour object of a tree has.
class TVTTestColors : public TPersistent {
  VELMORA_CLASS(TVTTestColors, TPersistent)

 public:
  // Every colour starts at 0 and is published with the colour type info.
  TColor FHotColor = 0, FSelectionTextColor = 0, FFocusedSelectionColor = 0,
         FUnfocusedSelectionColor = 0, FFocusedSelectionBorderColor = 0,
         FUnfocusedSelectionBorderColor = 0, FCompressedTextColor = 0, FFileTextColor = 0,
         FFolderTextColor = 0, FColor = 0;
  std::int32_t FStyle = 0;

  static void Published(TPublished<TVTTestColors>& p) {
    // Each pair binds a published name to its field, so adding a colour takes one more pair here.
    for (auto [name, field] :
         {std::pair{u"HotColor", &TVTTestColors::FHotColor},
          {u"SelectionTextColor", &TVTTestColors::FSelectionTextColor},
          {u"FocusedSelectionColor", &TVTTestColors::FFocusedSelectionColor},
          {u"UnfocusedSelectionColor", &TVTTestColors::FUnfocusedSelectionColor},
          {u"FocusedSelectionBorderColor", &TVTTestColors::FFocusedSelectionBorderColor},
          {u"UnfocusedSelectionBorderColor", &TVTTestColors::FUnfocusedSelectionBorderColor},
          {u"CompressedTextColor", &TVTTestColors::FCompressedTextColor},
          {u"FileTextColor", &TVTTestColors::FFileTextColor},
          {u"FolderTextColor", &TVTTestColors::FFolderTextColor},
          {u"Color", &TVTTestColors::FColor}})
      p.Property(name, field).Type(ColorTypeInfo());
    // Style is published as a plain integer, without colour type info.
    p.Property(u"Style", &TVTTestColors::FStyle);
  }
};

// A header's published options, colour, height, sort direction and font.
class TVTTestHeader : public TPersistent {
  VELMORA_CLASS(TVTTestHeader, TPersistent)

 public:
  // By default the header has column resize and visible set, but not owner draw.
  TVTTestHeaderOptions FOptions{hoColumnResize, hoVisible};
  TColor FColor = 0;
  std::int32_t FHeight = 20;
  std::int32_t FSortDirection = 0;
  // The header owns its font. It is published through the Font getter with a null setter, so it is
  // read as an object but never replaced.
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();

  TFont* Font() const { return FFont.get(); }

  static void Published(TPublished<TVTTestHeader>& p) {
    p.Property(u"Options", &TVTTestHeader::FOptions);
    p.Property(u"Color", &TVTTestHeader::FColor).Type(ColorTypeInfo());
    p.Property(u"Height", &TVTTestHeader::FHeight);
    p.Property(u"SortDirection", &TVTTestHeader::FSortDirection);
    p.Property(u"Font", &TVTTestHeader::Font, nullptr);
  }
};

// A header column: its caption and options.
class TVTTestColumn : public TCollectionItem {
  VELMORA_CLASS(TVTTestColumn, TCollectionItem)

 public:
  // The collection may be null, giving a column that belongs to no collection.
  explicit TVTTestColumn(TCollection* collection = nullptr) : TCollectionItem(collection) {}
  String FText;
  TVTTestColumnOptions FOptions{coVisible};

  static void Published(TPublished<TVTTestColumn>& p) {
    p.Property(u"Text", &TVTTestColumn::FText);
    p.Property(u"Options", &TVTTestColumn::FOptions);
  }
};

// The test class holds one of these as a member named Parts. Every part but PaintInfoColumn is
// made at construction.
struct TVTTestParts {
  std::unique_ptr<TVTTestColors> Colors = std::make_unique<TVTTestColors>();
  std::unique_ptr<TVTTestColors> VETColors = std::make_unique<TVTTestColors>();
  std::unique_ptr<TVTTestHeader> Header = std::make_unique<TVTTestHeader>();
  // This stays null unless a test creates it, and the published PaintInfoColumn then reads as
  // null.
  std::unique_ptr<TVTTestColors> PaintInfoColumn;  // only some trees have one
  TVTAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
  TVTHeaderPaintQueryElementsEvent OnHeaderDrawQueryElements;
  bool Themed = false;
};

// C must have a member Parts of type TVTTestParts. The object parts are published read-only as raw
// pointers into Parts, which keeps ownership.
template <class C>
void PublishTreeParts(TPublished<C>& p) {
  p.Property(u"Colors", [](const C& c) { return c.Parts.Colors.get(); }, nullptr);
  p.Property(u"VETColors", [](const C& c) { return c.Parts.VETColors.get(); }, nullptr);
  p.Property(u"Header", [](const C& c) { return c.Parts.Header.get(); }, nullptr);
  p.Property(u"PaintInfoColumn", [](const C& c) { return c.Parts.PaintInfoColumn.get(); }, nullptr);
  // The events and Themed each get a setter that writes straight into Parts, so assigning them
  // through the published property changes the test object.
  p.Property(
      u"OnAdvancedHeaderDraw", [](const C& c) { return c.Parts.OnAdvancedHeaderDraw; },
      [](C& c, const TVTAdvancedHeaderPaintEvent& e) { c.Parts.OnAdvancedHeaderDraw = e; });
  p.Property(
      u"OnHeaderDrawQueryElements", [](const C& c) { return c.Parts.OnHeaderDrawQueryElements; },
      [](C& c, const TVTHeaderPaintQueryElementsEvent& e) { c.Parts.OnHeaderDrawQueryElements = e; });
  p.Property(
      u"Themed", [](const C& c) { return c.Parts.Themed; },
      [](C& c, bool value) { c.Parts.Themed = value; });
}
