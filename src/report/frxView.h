// TfrxView, the base of every visible report object (frame, fill, hyperlink, visibility per
// output, the bound data field and the drawing contract by which preview, printing and export
// put it on a device canvas at any scale), and TfrxStretcheable, the views whose height can grow
// with their content and be split across pages. Drawing is the win side (frxView_win.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/variant.h"
#include "report/frxClass.h"
#include "report/frxDataSetLink.h"
#include "report/frxFill.h"
#include "report/frxFrame.h"
#include "report/frxHyperlink.h"

class TCanvas;
class TfrxDataSet;

VELMORA_ENUM(TfrxAlign, baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient);
VELMORA_ENUM(TfrxShiftMode, smDontShift, smAlways, smWhenOverlapped);
VELMORA_ENUM(TfrxVisibilityType, vsPreview, vsExport, vsPrint);
VELMORA_SET(TfrxVisibilityTypes, TfrxVisibilityType);
VELMORA_ENUM(TfrxStretchMode, smDontStretch, smActualHeight, smMaxHeight);

// What evaluates a bracketed expression: the report's Calc.
using TfrxCalc = std::function<Variant(const String& expression)>;

// A text cut at its outermost expressions between the delimiters (quoted delimiters do not
// count): literal i stands before expression i, and one more literal ends the text.
struct TfrxDelimitedText {
  std::vector<String> Literals;
  std::vector<String> Expressions;
};
TfrxDelimitedText frxSplitDelimited(StringView text, StringView open, StringView close);

// `text` with each outermost expression between `open` and `close` replaced by `replace` of it;
// delimiters in quotes do not count, and inserted text is not scanned again.
String frxExpandDelimited(String text, StringView open, StringView close,
                          const std::function<String(const String& expression)>& replace);
// The same for "[" and "]" with the values as text.
String frxExpandBrackets(const String& text, const TfrxCalc& calc);

class TfrxView : public TfrxReportComponent {
  VELMORA_CLASS(TfrxView, TfrxReportComponent)

 public:
  explicit TfrxView(TComponent* owner);
  ~TfrxView() override;

  // The device rectangle of the object for a scale and an offset: a report point (x, y) lands on
  // (offsetX + scaleX × x, offsetY + scaleY × y); a drop shadow is drawn inside the bounds.
  virtual void SetupDrawArea(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
                             Extended offsetY);
  // The rectangle the background fills: the device rectangle widened under the frame's lines.
  TRect BackgroundRect() const;
#ifdef _WIN32
  // Background, then frame; descendants put their content between or after them.
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
  virtual void PaintBackground();
  virtual void PaintFrame();
  // A line of `width` device pixels in the canvas's pen, for shapes, lines and check boxes.
  void DrawLine(int x, int y, int x1, int y1, int width);
#endif

  void WriteDiff(String& out, TfrxComponent* component) override;
  // Keeps the design tag and hyperlink; the view becomes the script's "Self".
  void BeforePrint() override;
  // Expands the tag and the hyperlink with the report's expressions.
  void GetData() override;
  void AfterPrint() override;
  // Expands TagStr and the hyperlink's value with `calc`; string values of hyperlink
  // expressions are quoted as literals of `scriptLanguage`, so that report variables can take
  // them.
  void ExpandData(const TfrxCalc& calc, StringView scriptLanguage);

  // Properties
  TfrxAlign Align() const { return FAlign; }
  void SetAlign(TfrxAlign value) { FAlign = value; }
  std::int16_t Cursor() const { return FCursor; }
  void SetCursor(std::int16_t value) { FCursor = value; }
  const String& DataField() const { return FDataField; }
  void SetDataField(const String& value) { FDataField = value; }
  // The bound dataset; setting it copies its user name into DataSetName.
  TfrxDataSet* DataSet() const { return FDataSetLink.DataSet(); }
  void SetDataSet(TfrxDataSet* value) { FDataSetLink.SetDataSet(value); }
  // The bound dataset's user name, else the name stored; setting a name looks the dataset up
  // through the report (its own list, or the process-wide one).
  String DataSetName() const { return FDataSetLink.DataSetName(); }
  void SetDataSetName(const String& value) { FDataSetLink.SetDataSetName(value); }
  bool IsDataField() const { return DataSet() != nullptr && !FDataField.empty(); }
  TfrxFrame* Frame() const { return FFrame.get(); }
  void SetFrame(const TfrxFrame* value) { FFrame->Assign(value); }
  TfrxHyperlink* Hyperlink() const { return FHyperlink.get(); }
  void SetHyperlink(const TfrxHyperlink* value) { FHyperlink->Assign(value); }
  TfrxCustomFill* Fill() const { return FFill.get(); }
  // Takes the kind of `value` first, then copies it.
  void SetFill(const TfrxCustomFill* value);
  TfrxFillType FillType() const { return frxGetFillType(FFill.get()); }
  // Another kind discards the fill's settings; the same kind keeps them.
  void SetFillType(TfrxFillType value);
  // The back colour of a brush fill, the middle colour of a gradient, clNone for glass; writing
  // changes a brush fill only.
  TColor Color() const;
  void SetColor(TColor value);
  TBrushStyle BrushStyle() const;
  void SetBrushStyle(TBrushStyle value);
  TfrxShiftMode ShiftMode() const { return FShiftMode; }
  void SetShiftMode(TfrxShiftMode value) { FShiftMode = value; }
  const String& TagStr() const { return RareText(rtTagStr); }
  void SetTagStr(const String& value) { SetRareText(rtTagStr, value); }
  const String& Hint() const { return RareText(rtHint); }
  void SetHint(const String& value) { SetRareText(rtHint, value); }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  // Always empty: "@12" makes a page-number hyperlink, "#name" an anchor, anything else a web
  // address; an empty text changes nothing.
  const String& URL() const;
  void SetURL(const String& value);
  TfrxVisibilityTypes Visibility() const { return FVisibility; }
  void SetVisibility(TfrxVisibilityTypes value) { FVisibility = value; }
  bool Printable() const { return FVisibility.Contains(vsPrint); }
  void SetPrintable(bool value);
  bool DrawAsMask() const { return FDrawAsMask; }
  void SetDrawAsMask(bool value) { FDrawAsMask = value; }
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool value) { FPlainText = value; }

  // Names of script procedures for the preview's mouse events.
  const TfrxNotifyEvent& OnMouseEnter() const { return RareText(rtOnMouseEnter); }
  void SetOnMouseEnter(const TfrxNotifyEvent& value) { SetRareText(rtOnMouseEnter, value); }
  const TfrxNotifyEvent& OnMouseLeave() const { return RareText(rtOnMouseLeave); }
  void SetOnMouseLeave(const TfrxNotifyEvent& value) { SetRareText(rtOnMouseLeave, value); }
  const TfrxNotifyEvent& OnMouseDown() const { return RareText(rtOnMouseDown); }
  void SetOnMouseDown(const TfrxNotifyEvent& value) { SetRareText(rtOnMouseDown, value); }
  const TfrxNotifyEvent& OnMouseMove() const { return RareText(rtOnMouseMove); }
  void SetOnMouseMove(const TfrxNotifyEvent& value) { SetRareText(rtOnMouseMove, value); }
  const TfrxNotifyEvent& OnMouseUp() const { return RareText(rtOnMouseUp); }
  void SetOnMouseUp(const TfrxNotifyEvent& value) { SetRareText(rtOnMouseUp, value); }

  // Device state of the last SetupDrawArea.
  std::int32_t FX = 0, FY = 0, FX1 = 0, FY1 = 0, FDX = 0, FDY = 0, FFrameWidth = 0;
  Extended FScaleX = 1, FScaleY = 1, FOffsetX = 0, FOffsetY = 0;
  TCanvas* FCanvas = nullptr;

  static void Published(TPublished<TfrxView>& p);

 protected:
  // WriteDiff with the template as a view, or nullptr when it is none: a descendant that has
  // already asked the template's class for its own part passes the answer on.
  void WriteViewDiff(String& out, TfrxComponent* component, const TfrxView* view);
  // Whether the view's own nested objects copy directly: a brush fill (other kinds are made
  // by their kind first) and a hyperlink whose separator a copy through the stored properties
  // would not leave at its default (an empty text is not stored).
  bool CopiesStoredDirectly() const;
  // The stored properties the view publishes, with those of its bases, taken from `source`.
  void CopyStoredView(const TfrxView& source);

  // A bound dataset that goes leaves the view unbound; its name stays.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TfrxAlign FAlign = baNone;
  std::int16_t FCursor = 0;
  TfrxShiftMode FShiftMode = smAlways;
  bool FShowHint = false;
  bool FPlainText = false;
  TfrxVisibilityTypes FVisibility{vsPreview, vsExport, vsPrint};
  bool FDrawAsMask = false;
  // The members with destructors side by side: fewer cache lines touched freeing a view.
  String FDataField;
  TfrxDataSetLink FDataSetLink{this};
  std::unique_ptr<TfrxFrame> FFrame;
  std::unique_ptr<TfrxHyperlink> FHyperlink;
  std::unique_ptr<TfrxCustomFill> FFill;
};

class TfrxStretcheable : public TfrxView {
  VELMORA_CLASS(TfrxStretcheable, TfrxView)

 public:
  explicit TfrxStretcheable(TComponent* owner) : TfrxView(owner) {}

  // The height the content needs; the base has none to measure.
  virtual Extended CalcHeight() { return Height(); }
  // Places what fits the current height and returns the height left free below it.
  virtual Extended DrawPart() { return 0; }
  virtual void InitPart() {}
  // Whether the designed extent does not fit in `freeSpace`.
  virtual bool HasNextDataPart(Extended freeSpace) { return Top() + FSaveHeight > freeSpace; }

  TfrxStretchMode StretchMode() const { return FStretchMode; }
  void SetStretchMode(TfrxStretchMode value) { FStretchMode = value; }

  // The designed height and top, kept by the band engine while it stretches and splits.
  Extended FSaveHeight = 0, FSavedTop = 0;

  static void Published(TPublished<TfrxStretcheable>& p);

 private:
  TfrxStretchMode FStretchMode = smDontStretch;
};
