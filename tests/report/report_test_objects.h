// Small report-object classes for the report tests, standing in for the views and pages that
// come later: a view with bounds, a font, an enumeration, a set, a string list, a memo text, a
// nested persistent, a reference to another object and data of its own ("Extra"), and a page.
#pragma once

#include <memory>

#include "base/filer.h"
#include "report/frxClass.h"
#include "report/frxXMLSerializer.h"

// Shape and Options give the serializer an enumeration and a set to write by name.
VELMORA_ENUM(TfrxTestShape, tsNone, tsCircle, tsSquare);
VELMORA_ENUM(TfrxTestOption, toShadow, toBorder, toGlow);
VELMORA_SET(TfrxTestOptions, TfrxTestOption);

class TfrxTestFrame : public TPersistent {
  VELMORA_CLASS(TfrxTestFrame, TPersistent)

 public:
  double FWidth = 1;
  int FColor = 0;

  // Copies only from another frame; any other source goes to the base class.
  void Assign(const TPersistent* source) override {
    auto from = dynamic_cast<const TfrxTestFrame*>(source);
    if (from == nullptr) return inherited::Assign(source);
    FWidth = from->FWidth;
    FColor = from->FColor;
  }

  // Color declares 0 as its default while Width declares none, so the tests cover a property both
  // with and without a default.
  static void Published(TPublished<TfrxTestFrame>& p) {
    p.Property(u"Width", &TfrxTestFrame::FWidth);
    p.Property(u"Color", &TfrxTestFrame::FColor).Default(0);
  }
};

// Publishes the bounds and font as the views do.
template <class Self>
void PublishBoundsAndFont(TPublished<Self>& p) {
  p.Property(u"Left", &Self::Left, &Self::SetLeft);
  p.Property(u"Top", &Self::Top, &Self::SetTop);
  p.Property(u"Width", &Self::Width, &Self::SetWidth);
  p.Property(u"Height", &Self::Height, &Self::SetHeight);
  // Font is stored only while ParentFont is false, and ParentFont defaults to true, so a view that
  // uses its parent's font stores no font.
  p.Property(u"Font", &Self::Font, &Self::SetFont)
      .Stored([](const Self& self) { return !self.ParentFont(); });
  p.Property(u"ParentFont", &Self::ParentFont, &Self::SetParentFont).Default(true);
}

class TfrxTestView : public TfrxReportComponent, public TfrxMemoTextHolder {
  VELMORA_CLASS(TfrxTestView, TfrxReportComponent)

 public:
  explicit TfrxTestView(TComponent* owner) : TfrxReportComponent(owner) {}

  // The view is its own memo-text holder and keeps the text in FMemo.
  TfrxMemoTextHolder* MemoTextHolder() override { return this; }
  String MemoText() const override { return FMemo.Text(); }
  void SetMemoText(const String& text) override { FMemo.SetText(text); }

  // The setters Assign into the objects the view owns, so Lines and Frame keep their own instances
  // and the caller keeps the value it passed.
  TStringList* Lines() const { return FLines.get(); }
  void SetLines(TStringList* value) { FLines->Assign(value); }
  TfrxTestFrame* Frame() const { return FFrame.get(); }
  void SetFrame(TfrxTestFrame* value) { FFrame->Assign(value); }

  void DefineProperties(TFiler& filer) override {
    inherited::DefineProperties(filer);
    // Extra is written only while nonzero; reading it sets FExtra.
    filer.DefineProperty(
        u"Extra", [this](TReader& reader) { FExtra = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(FExtra); }, FExtra != 0);
  }

  static void Published(TPublished<TfrxTestView>& p) {
    PublishBoundsAndFont(p);
    p.Property(u"Shape", &TfrxTestView::FShape).Default(tsNone);
    p.Property(u"Options", &TfrxTestView::FOptions).Default(TfrxTestOptions{});
    p.Property(u"Lines", &TfrxTestView::Lines, &TfrxTestView::SetLines);
    p.Property(u"Frame", &TfrxTestView::Frame, &TfrxTestView::SetFrame);
    // Link publishes a pointer to another component, written and read as a reference.
    p.Property(u"Link", &TfrxTestView::FLink);
    p.Property(u"Caption", &TfrxTestView::FCaption);
  }

  TfrxTestShape FShape = tsNone;
  TfrxTestOptions FOptions;
  TfrxComponent* FLink = nullptr;
  String FCaption;
  int FExtra = 0;
  TStringList FMemo;

 private:
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TfrxTestFrame> FFrame = std::make_unique<TfrxTestFrame>();
};

class TfrxTestPage : public TfrxReportComponent {
  VELMORA_CLASS(TfrxTestPage, TfrxReportComponent)

 public:
  explicit TfrxTestPage(TComponent* owner) : TfrxReportComponent(owner) {}

  static void Published(TPublished<TfrxTestPage>& p) { PublishBoundsAndFont(p); }
};

// Registers both classes so that reading can create them by class name.
inline void RegisterReportTestObjects() {
  RegisterClasses({TfrxTestView::StaticClass(), TfrxTestPage::StaticClass()});
}

// Creates a T with `parent` as its owner and gives it `name`.
template <class T>
T* MakeNamed(TfrxComponent* parent, const String& name) {
  auto object = new T(parent);
  object->SetName(name);
  return object;
}
