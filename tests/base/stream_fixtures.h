// Classes whose descriptions hold a collection, a string list, binary data and a date, plus
// helpers that run text through the filer.
#pragma once

#include <vector>

#include "base/filer.h"
#include "base/stringlist.h"
#include "base/textform.h"
#include "object_fixtures.h"

// Stands in for a string list: a persistent that streams its lines as the defined property
// "Strings".
class TTestColumn : public TCollectionItem {
  VELMORA_CLASS(TTestColumn, TCollectionItem)

 public:
  explicit TTestColumn(TCollection* collection) : TCollectionItem(collection) {}

  // Width starts at 64, the same value declared as its default below.
  String Title;
  int Width = 64;
  TTestFontStyles Style;
  TComponent* Link = nullptr;

  // Copies all four fields from another column; any other source goes to the inherited Assign.
  void Assign(const TPersistent* source) override {
    if (auto column = dynamic_cast<const TTestColumn*>(source)) {
      Title = column->Title;
      Width = column->Width;
      Style = column->Style;
      Link = column->Link;
      return;
    }
    inherited::Assign(source);
  }
  static void Published(TPublished<TTestColumn>& p) {
    p.Property(u"Title", &TTestColumn::Title);
    p.Property(u"Width", &TTestColumn::Width).Default(64);
    p.Property(u"Style", &TTestColumn::Style).Default(TTestFontStyles{});
    p.Property(u"Link", &TTestColumn::Link);
  }
};

// A control with columns, lines, a date and binary data of its own; logs its Loaded calls.
class TTestGrid : public TTestControl {
  VELMORA_CLASS(TTestGrid, TTestControl)

 public:
  explicit TTestGrid(TComponent* owner) : TTestControl(owner) {}
  // The grid owns the collection and the string list it creates, and frees them here.
  ~TTestGrid() override {
    delete FColumns;
    delete FLines;
  }

  TCollection* Columns() const { return FColumns; }
  // Both setters copy the given contents into the grid's own object, so the caller keeps the one
  // it passed.
  void SetColumns(TCollection* value) { FColumns->Assign(value); }
  TStringList* Lines() const { return FLines; }
  void SetLines(TStringList* value) { FLines->Assign(value); }

  Bytes Data;
  double Stamp = 0;
  // One log is shared by every grid in every test, so names accumulate until something clears it.
  static inline std::vector<String> LoadedLog;
  bool WasLoadingInLoaded = false;

  void DefineProperties(TFiler& filer) override {
    inherited::DefineProperties(filer);
    // When writing a descendent, Data is written only if it differs from the ancestor's; with no
    // ancestor, only if it is not empty.
    auto ancestor = dynamic_cast<TTestGrid*>(filer.Ancestor());
    filer.DefineBinaryProperty(
        u"Data",
        [this](TStream& stream) {
          // The reader's stream holds just this property's bytes, so its size is the size of the
          // data.
          Data.assign(static_cast<size_t>(stream.Size()), 0);
          stream.ReadBuffer(Data.data(), stream.Size());
        },
        [this](TStream& stream) {
          stream.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
        },
        ancestor != nullptr ? ancestor->Data != Data : !Data.empty());
  }

  static void Published(TPublished<TTestGrid>& p) {
    p.Property(u"Columns", &TTestGrid::Columns, &TTestGrid::SetColumns);
    p.Property(u"Lines", &TTestGrid::Lines, &TTestGrid::SetLines);
    p.Property(u"Stamp", &TTestGrid::Stamp).Type(DateTimeTypeInfo());
  }

 protected:
  // Records whether csLoading is still set, and logs the name, before the inherited Loaded runs.
  void Loaded() override {
    WasLoadingInLoaded = ComponentState().Contains(csLoading);
    LoadedLog.push_back(Name());
    inherited::Loaded();
  }

 private:
  // The collection creates TTestColumn items and has the grid as its owner.
  TCollection* FColumns = new TCollection(TTestColumn::StaticClass(), this);
  TStringList* FLines = new TStringList;
};

// Registers the fixture classes so that reading a description can create them from their stored
// class names.
inline void RegisterStreamFixtures() {
  RegisterClasses({TTestForm::StaticClass(), TTestControl::StaticClass(), TTestGrid::StaticClass(),
                   TTestLink::StaticClass()});
}

// Converts the text form of a description into the binary form the reader takes; TextToBinary and
// BinaryToText are opposites.
inline Bytes TextToBinary(const String& text) {
  TStringStream input(text);
  TBytesStream output;
  ObjectTextToBinary(input, output);
  return output.GetBytes();
}

inline String BinaryToText(const Bytes& binary) {
  TBytesStream input(binary);
  TStringStream output;
  ObjectBinaryToText(input, output);
  return output.DataString();
}

// With no ancestor the whole tree is written; with one, the description is written against that
// ancestor.
inline Bytes WriteTree(TComponent* root, TComponent* ancestor = nullptr) {
  TBytesStream stream;
  TWriter writer(stream);
  writer.WriteDescendent(root, ancestor);
  return stream.GetBytes();
}

// Reads a description into `root` (nullptr: a new instance of the stored class).
inline TComponent* ReadTree(const Bytes& binary, TComponent* root = nullptr) {
  TBytesStream stream(binary);
  TReader reader(stream);
  return reader.ReadRootComponent(root);
}
