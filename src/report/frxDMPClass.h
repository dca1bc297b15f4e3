// Dot-matrix reports: a page, texts and lines laid on a grid of character cells in one
// fixed-pitch font whose printer modes are carried as a style set, and commands holding control
// characters. They are drawn like their ordinary counterparts.
#pragma once

#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxShapes.h"

// A character cell, in pixels at 96 per inch.
inline constexpr Extended frxCharWidth = 9.6;
inline constexpr int frxCharHeight = 17;

// The nearest multiple of `cell` (halves to the even multiple) and the multiple towards zero.
Extended frxSnapToCells(Extended value, Extended cell);
Extended frxTruncToCells(Extended value, Extended cell);

VELMORA_ENUM(TfrxDMPFontStyle, fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript,
             fsxCondensed, fsxWide, fsx12cpi, fsx15cpi);
VELMORA_SET(TfrxDMPFontStyles, TfrxDMPFontStyle);

// Makes `font` the printer's font ("Courier New" 12) with the screen styles of `style`; the font
// stops telling its object of changes.
void frxSetDMPFont(TFont* font, TfrxDMPFontStyles style);

class TfrxDMPPage : public TfrxReportPage {
  VELMORA_CLASS(TfrxDMPPage, TfrxReportPage)

 public:
  explicit TfrxDMPPage(TComponent* owner);

  TfrxDMPFontStyles FontStyle() const { return FFontStyle; }
  // Every object that follows its parent's font takes the page's style again.
  void SetFontStyle(TfrxDMPFontStyles value);
  // The margins one cell and the paper cut to whole cells.
  void SetDefaults() override;

  static void Published(TPublished<TfrxDMPPage>& p);

 protected:
  // As a report page: its dataset is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
  void WritePaperHeight(Extended value) override;
  void WritePaperWidth(Extended value) override;
  void WritePaperSize(int value) override;

 private:
  // Both paper dimensions to whole cells.
  void SnapPaper();

  TfrxDMPFontStyles FFontStyle;
};

class TfrxDMPMemoView : public TfrxCustomMemoView {
  VELMORA_CLASS(TfrxDMPMemoView, TfrxCustomMemoView)

 public:
  explicit TfrxDMPMemoView(TComponent* owner);

  String GetDescription() const override;
  Extended CalcHeight() override;
  Extended CalcWidth() override;
#ifdef _WIN32
  // The frame lies in the cells around the text.
  void PaintFrame() override;
#endif
  // The bounds as given, off the grid.
  void SetBoundsDirect(Extended left, Extended top, Extended width, Extended height);
  // The lines of Memo that fit the object, each cut to the characters that fit and ended by a
  // line break.
  String GetoutBoundText() const;

  TfrxDMPFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TfrxDMPFontStyles value);
  bool TruncOutboundText = true;

  static void Published(TPublished<TfrxDMPMemoView>& p);

 protected:
  // Its dataset and the memo its text flows into are linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
  void WriteLeft(Extended value) override;
  void WriteTop(Extended value) override;
  void WriteWidth(Extended value) override;
  void WriteHeight(Extended value) override;
  void WriteParentFont(bool value) override;

 private:
  TfrxDMPFontStyles FFontStyle;
};

class TfrxDMPLineView : public TfrxCustomLineView {
  VELMORA_CLASS(TfrxDMPLineView, TfrxCustomLineView)

 public:
  explicit TfrxDMPLineView(TComponent* owner) : TfrxCustomLineView(owner) {}

  String GetDescription() const override;
  TfrxDMPFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TfrxDMPFontStyles value);

  static void Published(TPublished<TfrxDMPLineView>& p);

 protected:
  // Its one reference, the view's dataset, is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
  // Lines run through the middle of a cell.
  void WriteLeft(Extended value) override;
  void WriteTop(Extended value) override;
  void WriteWidth(Extended value) override;
  void WriteParentFont(bool value) override;

 private:
  TfrxDMPFontStyles FFontStyle;
};

class TfrxDMPCommand : public TfrxView {
  VELMORA_CLASS(TfrxDMPCommand, TfrxView)

 public:
  explicit TfrxDMPCommand(TComponent* owner) : TfrxView(owner) {}

  String GetDescription() const override;
  // The control characters of Command: decimal codes each after a "#" ("#27#64"), or pairs of
  // hexadecimal digits ("1B40", a last single digit ignored). A code that is no number raises.
  String ToChr() const;

  String Command;

  static void Published(TPublished<TfrxDMPCommand>& p);

 protected:
  // Its one reference, the view's dataset, is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
  void WriteLeft(Extended value) override;
  void WriteTop(Extended value) override;
};

// The dot-matrix page of `component`'s page chain, nullptr when it is on another page.
TfrxDMPPage* frxDMPPageOf(const TfrxComponent* component);

// Start-up registers the page by name and the three objects in the object registry (dot-matrix
// category); shut-down takes them out again.
void RegisterDotMatrixObjects();
void UnregisterDotMatrixObjects();
