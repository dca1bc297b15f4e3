// Text objects: TfrxCustomMemoView and its two published forms, TfrxMemoView (text with
// bracketed expressions) and TfrxSysMemoView (page numbers, dates, totals). They hand their
// text to the text layout engine to measure, grow, split across pages and draw it, and write
// their differences for prepared pages. Drawing is the win side (frxMemoView_win.cpp); the
// evaluation of the text per record is frxMemoData.cpp.
#pragma once

#include "report/frxDrawText.h"
#include "report/frxMemoFormats.h"
#include "report/frxUnicodeUtils.h"
#include "report/frxView.h"
#include "report/frxXMLSerializer.h"

class TfrxCustomMemoView : public TfrxStretcheable, public TfrxMemoTextHolder {
  VELMORA_CLASS(TfrxCustomMemoView, TfrxStretcheable)

 public:
  explicit TfrxCustomMemoView(TComponent* owner);
  ~TfrxCustomMemoView() override;

  String GetDescription() const override;
  void WriteDiff(String& out, TfrxComponent* component) override;
  void SetupDrawArea(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                     Extended offsetY) override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif
  // The height and width the text needs with the gaps and frame, in whole report pixels.
  Extended CalcHeight() override;
  virtual Extended CalcWidth();
  void InitPart() override;
  // Keeps what fits the current height, leaves the rest for the next part and returns the
  // height left free below the kept lines (the whole height when they fill it exactly).
  Extended DrawPart() override;
  // The text laid out at scale 1: the wrapped lines, or with `wrapWords` false the text with its
  // tags removed.
  String WrapText(bool wrapWords);
  // The text; with expressions allowed, "[TOTALPAGES]" reads as the page count.
  String GetComponentText() override;

  // ---- Evaluation per record (frxMemoData.cpp)
  // Saves the design text, which AfterPrint puts back with the look a highlight changed.
  void BeforePrint() override;
  // The text for the current record: the bound field, or each bracketed expression replaced by
  // its formatted value; then the first highlight whose condition holds, suppression of a
  // repeated text and the flow of what does not fit into FlowTo.
  void GetData() override;
  void AfterPrint() override;
  // One value as text by `format` (DisplayFormat when nullptr); a value the format cannot take
  // gives its plain text.
  String FormatData(const Variant& value, TfrxFormat* format = nullptr);
  // Fills in the page-count and copy-name markers when the memo is drawn.
  void ExtractMacros();
  // Font, fill and frame as the highlight's apply flags say, then its visibility.
  void ApplyHighlight(TfrxHighlight* highlight);
  // The first highlight, when it was marked active (a prepared page read back).
  void ApplyPreviewHighlight();
  // The next value prints even when it repeats the last one.
  void ResetSuppress() {
    if (FPrint != nullptr) FPrint->LastValue.clear();
  }
  // The text through the font's character set.
  String AnsiText() const;
  void SetAnsiText(const String& value);

  // Item 0 of Formats serves DisplayFormat and the first bracketed expression, item i the
  // (i+1)-th; the last item serves the rest. Both lists are made when first asked for: most
  // memos have neither, and a cross-tab makes a memo for every cell.
  TfrxFormatCollection* Formats() const;
  int FormatCount() const { return FFormats == nullptr ? 0 : FFormats->Count(); }
  // Item 0 of Formats, made when there is none. Inline: asked for every value a memo prints.
  TfrxFormat* DisplayFormat() const {
    return FormatCount() > 0 ? FFormats->Items(0) : AddDisplayFormat();
  }
  void SetDisplayFormat(const TfrxFormat* value) { DisplayFormat()->Assign(value); }
  TfrxHighlightCollection* Highlights() const;
  int HighlightCount() const { return FHighlights == nullptr ? 0 : FHighlights->Count(); }
  // Item 0 of Highlights, made when there is none.
  TfrxHighlight* Highlight() const;
  void SetHighlight(const TfrxHighlight* value) { Highlight()->Assign(value); }
  // More than one format or highlight is written as the elements "Formats" and "Highlights".
  void WriteNestedProperties(TfrxXMLItem* item) override;
  bool ReadNestedProperty(TfrxXMLItem* item) override;
  // Window descriptions hold them as the extra properties of the same names.
  void DefineProperties(TFiler& filer) override;

  // The text as one string with line breaks; report XML stores it so.
  String Text() const { return FMemo->Text(); }
  TfrxMemoTextHolder* MemoTextHolder() override { return this; }
  String MemoText() const override { return FMemo->Text(); }
  void SetMemoText(const String& text) override { FMemo->SetText(text); }
  void SetText(const String& value) { FMemo->SetText(value); }
  TfrxWideStrings* Memo() const { return FMemo.get(); }
  void SetMemo(const TStrings* value) { FMemo->Assign(value); }

  bool AllowExpressions() const { return FAllowExpressions; }
  void SetAllowExpressions(bool value) { FAllowExpressions = value; }
  bool AllowHTMLTags() const { return FAllowHTMLTags; }
  void SetAllowHTMLTags(bool value) { FAllowHTMLTags = value; }
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool value) { FAutoWidth = value; }
  Extended CharSpacing() const { return FCharSpacing; }
  void SetCharSpacing(Extended value) { FCharSpacing = value; }
  bool Clipped() const { return FClipped; }
  void SetClipped(bool value) { FClipped = value; }
  const String& ExpressionDelimiters() const { return FExpressionDelimiters; }
  void SetExpressionDelimiters(const String& value) { FExpressionDelimiters = value; }
  // The memo that takes the text this one cannot hold.
  TfrxCustomMemoView* FlowTo() const { return FFlowTo; }
  void SetFlowTo(TfrxCustomMemoView* value);
  bool FirstParaBreak() const { return FFirstParaBreak; }
  void SetFirstParaBreak(bool value) { FFirstParaBreak = value; }
  bool LastParaBreak() const { return FLastParaBreak; }
  void SetLastParaBreak(bool value) { FLastParaBreak = value; }
  Extended GapX() const { return FGapX; }
  void SetGapX(Extended value) { FGapX = value; }
  Extended GapY() const { return FGapY; }
  void SetGapY(Extended value) { FGapY = value; }
  TfrxHAlign HAlign() const { return FHAlign; }
  void SetHAlign(TfrxHAlign value) { FHAlign = value; }
  bool HideZeros() const { return FHideZeros; }
  void SetHideZeros(bool value) { FHideZeros = value; }
  Extended LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(Extended value) { FLineSpacing = value; }
  Extended ParagraphGap() const { return FParagraphGap; }
  void SetParagraphGap(Extended value) { FParagraphGap = value; }
  // Degrees; the remainder of 360 with the sign of the value (450 is 90, -90 stays -90).
  int Rotation() const { return FRotation; }
  void SetRotation(int value) { FRotation = value % 360; }
  bool RTLReading() const { return FRTLReading; }
  void SetRTLReading(bool value) { FRTLReading = value; }
  const String& Style() const { return RareText(rtStyle); }
  // Applies the report's style of that name, if any.
  void SetStyle(const String& value);
  bool SuppressRepeated() const { return FSuppressRepeated; }
  void SetSuppressRepeated(bool value) { FSuppressRepeated = value; }
  bool Underlines() const { return FUnderlines; }
  void SetUnderlines(bool value) { FUnderlines = value; }
  TfrxVAlign VAlign() const { return FVAlign; }
  void SetVAlign(TfrxVAlign value) { FVAlign = value; }
  bool WordBreak() const { return FWordBreak; }
  void SetWordBreak(bool value) { FWordBreak = value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value) { FWordWrap = value; }
  bool Wysiwyg() const { return FWysiwyg; }
  void SetWysiwyg(bool value) { FWysiwyg = value; }
  bool UseDefaultCharset() const { return FUseDefaultCharset; }
  void SetUseDefaultCharset(bool value) { FUseDefaultCharset = value; }
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& value) { FValue = value; }
  // The text still to be printed by further parts of a split memo.
  const String& PartMemo() const;

  // The text area in device pixels after SetupDrawArea.
  TRect FTextRect;
  // Printer-to-screen scale while printing; 1 otherwise.
  Extended FPrintScale = 1;
  // Set by the prepared-page drawing before Draw.
  int FTotalPages = 0, FCopyNo = 0;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TfrxFormat* AddDisplayFormat() const;
  // Font, options and gaps of the engine (the first steps of every use).
  TfrxDrawText& SetupEngine();
  // Makes the engine ready to draw or split at that scale: grows the width with AutoWidth, then
  // lays the text out in the design and the scaled text rectangle.
  // With `kept`, the text laid out for an earlier draw serves again while nothing it was made of
  // changed.
  TfrxDrawText& PrepareEngine(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                              Extended offsetY, TfrxKeptLayout* kept = nullptr);
  // The text cut at its expressions (frxMemoData.cpp): made again only when the text or the
  // delimiters are no longer those it was cut from, so a memo printed for every record reads
  // its text once.
  struct TTextPlan {
    // One expression with its inline format (after " #") read off, or one of the markers that
    // only drawing fills in.
    struct TExpression {
      String Expression;
      std::unique_ptr<TfrxFormat> InlineFormat;
      StringView Marker;
      // The system variable the expression names ([LINE#], [PAGE#]), -1 when none: read
      // straight from the report, as Calc would find it first.
      int SysVariable = -1;
    };
    String Text, Delimiters;
    // The text holds the opening delimiter (then it is set again even without an expression).
    bool HasOpen = false;
    // Literal i stands before expression i; one more literal ends the text.
    std::vector<String> Literals;
    std::vector<TExpression> Expressions;
  };
  // The plan, made again when stale, taken out of the memo (GetData puts it back).
  std::unique_ptr<TTextPlan> TakeTextPlan();
  // One expression: its value formatted by the inline format or `format`, HideZeros.
  String CalcAndFormat(const TTextPlan::TExpression& expression, TfrxFormat* format);
  // Writes into text the plan's text with each expression replaced by its formatted value.
  void ExpandPlan(const TTextPlan& plan, String& text);
  // The text read in the font's character set (or back) when the font has one of its own.
  bool ConvertsCharset() const;
  // By value: a memo without a character set of its own hands the text back without a copy.
  String ToFontCharset(String text) const;
  String FromFontCharset(String text) const;
  // What the gaps, the frame lines and the shadow take of the height (of the width).
  Extended VerticalAllowance() const;
  Extended HorizontalAllowance() const;

  // The 80-bit floats first, then the small values, then the members with destructors side by
  // side: no padding between them, and freeing a memo touches fewer cache lines.
  Extended FCharSpacing = 0;
  Extended FGapX = 2, FGapY = 1;
  Extended FLineSpacing = 2;
  Extended FParagraphGap = 0;
  TfrxCustomMemoView* FFlowTo = nullptr;
  int FRotation = 0;
  TfrxHAlign FHAlign = haLeft;
  TfrxVAlign FVAlign = vaTop;
  bool FAllowExpressions = true;
  bool FAllowHTMLTags = false;
  bool FAutoWidth = false;
  bool FClipped = true;
  bool FFirstParaBreak = false;
  bool FHideZeros = false;
  bool FLastParaBreak = false;
  bool FRTLReading = false;
  bool FSuppressRepeated = false;
  bool FUnderlines = false;
  bool FWordBreak = false;
  bool FWordWrap = true, FWysiwyg = true;
  bool FUseDefaultCharset = false;
  std::unique_ptr<TfrxWideStrings> FMemo;
  mutable std::unique_ptr<TfrxFormatCollection> FFormats;
  mutable std::unique_ptr<TfrxHighlightCollection> FHighlights;
  String FExpressionDelimiters = u"[,]";
  Variant FValue;
  // What only a memo being printed holds, made on its first print: copies made for prepared
  // pages never print, and a memo that fits the allocator's small sizes is made and freed
  // much faster.
  struct TPrintState {
    // The design text, the look a highlight replaced (and whether it did), the last value
    // printed, and the text left for the further parts of a split memo.
    String TempMemo;
    std::unique_ptr<TfrxCustomFill> TempFill;
    std::unique_ptr<TFont> TempFont;
    std::unique_ptr<TfrxFrame> TempFrame;
    bool HighlightActivated = false;
    bool TempVisible = true;
    String LastValue;
    String PartMemo;
    // The bound field's text as last read, and an expression memo's text as last expanded:
    // their buffers serve every record.
    String FieldText;
    String ExpandedText;
  };
  TPrintState& PrintState();
  std::unique_ptr<TPrintState> FPrint;
  std::unique_ptr<TTextPlan> FTextPlan;
  // The text as last drawn: the preview repaints the same page objects, and wrapping and
  // measuring every memo again took a good part of drawing a page.
  std::unique_ptr<TfrxKeptLayout> FKeptLayout;
};

class TfrxMemoView : public TfrxCustomMemoView {
  VELMORA_CLASS(TfrxMemoView, TfrxCustomMemoView)

 public:
  using TfrxCustomMemoView::TfrxCustomMemoView;

  // A memo of this very class without a style, a memo its text flows into, highlights or more
  // than one format copies member by member: a cross-tab copies one for every cell it prints.
  bool CopyStoredFrom(const TfrxComponent* source) override;

  static void Published(TPublished<TfrxMemoView>& p);

 protected:
  // Its dataset and the memo its text flows into are linked by free notification; its nested
  // objects, formats and highlights hold no components.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};

class TfrxSysMemoView : public TfrxCustomMemoView {
  VELMORA_CLASS(TfrxSysMemoView, TfrxCustomMemoView)

 public:
  using TfrxCustomMemoView::TfrxCustomMemoView;

  String GetDescription() const override;

  static void Published(TPublished<TfrxSysMemoView>& p);

 protected:
  // Its dataset and the memo its text flows into are linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }
};
