// TDBGrid: a read-only grid over a data source, one row per record and one column per field,
// with titles, a row indicator, lines and colours per column; it follows the dataset's current
// record and moves it on clicks, keys and scrolling. Only the rows in view are read and drawn.
// Win only.
#pragma once

#include <memory>

#include "base/collection.h"
#include "data/datasource.h"
#include "data/fields.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

class TColumn;
class TDBGrid;

VELMORA_ENUM(TDBGridOption, dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize,
             dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete,
             dgCancelOnExit, dgMultiSelect);
VELMORA_SET(TDBGridOptions, TDBGridOption);

VELMORA_EVENT(TDBGridClickEvent, void(TColumn* Column));

// A column's title: caption, alignment, colour and font.
class TColumnTitle : public TPersistent {
  VELMORA_CLASS(TColumnTitle, TPersistent)

 public:
  explicit TColumnTitle(TColumn& column);

  // The field's display label unless a caption was given.
  String Caption() const;
  void SetCaption(const String& value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // The grid's fixed colour and title font unless set.
  TColor Color() const;
  void SetColor(TColor value);
  TFont* Font() const;
  void SetFont(TFont* value);
  // The font titles are drawn with: the grid's title font until this one is changed.
  TFont* DrawingFont() const;

  void Assign(const TPersistent* source) override;
  static void Published(TPublished<TColumnTitle>& p);

 private:
  void FontChanged(TObject* sender);

  TColumn& FColumn;
  String FCaption;
  bool FCaptionSet = false;
  TAlignment FAlignment = taLeftJustify;
  TColor FColor = clNone;
  std::unique_ptr<TFont> FFont;
  bool FFontSet = false;
};

class TColumn : public TCollectionItem {
  VELMORA_CLASS(TColumn, TCollectionItem)

 public:
  explicit TColumn(TCollection* collection);
  ~TColumn() override;

  TDBGrid* Grid() const;
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& value);
  // The field of that name in the grid's open dataset; nullptr when there is none.
  TField* Field() const;
  TColumnTitle* Title() const { return FTitle.get(); }
  void SetTitle(TColumnTitle* value) { FTitle->Assign(value); }
  // In pixels; unless set, enough for the field's display width and the title.
  int Width() const;
  void SetWidth(int value);
  // Unless set: numbers to the right, everything else to the left.
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  // The grid's colour and font unless set.
  TColor Color() const;
  void SetColor(TColor value);
  TFont* Font() const;
  void SetFont(TFont* value);
  // The font cells are drawn with: the grid's until this one is changed.
  TFont* DrawingFont() const;
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // Kept for stored descriptions; columns have no sub-columns here.
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value) { FExpanded = value; }

  void Assign(const TPersistent* source) override;
  String DisplayName() const override { return FFieldName.empty() ? ClassName() : FFieldName; }
  static void Published(TPublished<TColumn>& p);

 private:
  friend class TColumnTitle;
  void FontChanged(TObject* sender);

  String FFieldName;
  std::unique_ptr<TColumnTitle> FTitle;
  int FWidth = -1;
  TAlignment FAlignment = taLeftJustify;
  bool FAlignmentSet = false;
  TColor FColor = clNone;
  std::unique_ptr<TFont> FFont;
  bool FFontSet = false;
  bool FVisible = true;
  bool FExpanded = true;
};

class TDBGridColumns : public TCollection {
  VELMORA_CLASS(TDBGridColumns, TCollection)

 public:
  explicit TDBGridColumns(TDBGrid* grid);
  TDBGrid* Grid() const { return FGrid; }
  TColumn* Items(int index) const { return static_cast<TColumn*>(TCollection::Items(index)); }
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TDBGrid* FGrid;
};

class TDBGrid : public TCustomGrid {
  VELMORA_CLASS(TDBGrid, TCustomGrid)
  VELMORA_MESSAGES(VELMORA_ON(WM_VSCROLL, WMVScroll), VELMORA_ON(WM_HSCROLL, WMHScroll),
                   VELMORA_ON(WM_MOUSEWHEEL, WMMouseWheel), VELMORA_ON(WM_GETDLGCODE, WMGetDlgCode),
                   VELMORA_ON(WM_SIZE, WMSize), VELMORA_ON(WM_SETFOCUS, WMFocusChanged),
                   VELMORA_ON(WM_KILLFOCUS, WMFocusChanged), VELMORA_ON(CM_FONTCHANGED, CMFontChanged))

 public:
  explicit TDBGrid(TComponent* owner);
  ~TDBGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* value);
  // The dataset shown: the source's, when the source is enabled and the dataset open.
  TDataSet* DataSet() const;

  // The columns of a stored description or of the program. While there are none the grid
  // shows one column per visible field of the dataset, made anew for each result.
  TDBGridColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TDBGridColumns* value) { FColumns->Assign(value); }
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions value);
  // Cells are never edited here; kept for stored descriptions.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  TFont* TitleFont() const { return FTitleFont.get(); }
  void SetTitleFont(TFont* value) { FTitleFont->Assign(value); }

  // The columns shown, in order, and the fields under them.
  int ColumnCount() const;
  TColumn* ShownColumn(int index) const;
  int FieldCount() const { return ColumnCount(); }
  // The field of the index-th shown column; nullptr when it has none.
  TField* Fields(int index) const;
  // The column of the current cell (among the shown ones).
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int value);
  TField* SelectedField() const { return FSelectedIndex < ColumnCount() ? Fields(FSelectedIndex) : nullptr; }

  // The record (from 0) drawn in the first data row, and how many rows fit whole.
  int TopRow() const { return FTopRow; }
  int VisibleRowCount() const;
  int RowHeight() const;
  int TitleHeight() const;
  // The shown column and the record (from 0) under a point of the client area: a column of -1
  // is the indicator, a record of -1 the titles; false when the point is on neither.
  bool CellAt(int x, int y, int& column, int& record) const;
  // The client rectangle of a data cell (record from 0, which must be in view).
  TRect CellRect(int column, int record) const;

  TDBGridClickEvent OnCellClick;

  static void Published(TPublished<TDBGrid>& p);

 protected:
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void CreateWindowExtras() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void Loaded() override;

 private:
  class TGridDataLink;
  friend class TDBGridColumns;
  friend class TColumn;
  friend class TColumnTitle;

  void LinkActive();
  void DataChanged();
  void Scrolled();
  void LayoutChanged();
  void RebuildDefaultColumns();
  void EnsureCurrentVisible();
  void UpdateScrollBars();
  int IndicatorWidth() const;
  int LineWidth(TDBGridOption option) const { return FOptions.Contains(option) ? 1 : 0; }
  int ColumnLeft(int column) const;  // before horizontal scrolling
  int ColumnsWidth() const;
  int CurrentRecord() const;  // -1 without records
  void MoveTo(int record);
  void DrawCell(TCanvas& canvas, const TRect& rect, const String& text, TAlignment alignment);
  void DrawTitle(TCanvas& canvas, const TRect& rect, TColumnTitle& title);
  void DrawIndicator(TCanvas& canvas, const TRect& rect);
  int TextHeightOf(TFont* font) const;

  void WMVScroll(TMessage& message);
  void WMHScroll(TMessage& message);
  void WMMouseWheel(TMessage& message);
  void WMGetDlgCode(TMessage& message);
  void WMSize(TMessage& message);
  void WMFocusChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void TitleFontChanged(TObject* sender);

  std::unique_ptr<TGridDataLink> FDataLink;
  std::unique_ptr<TDBGridColumns> FColumns;
  std::unique_ptr<TDBGridColumns> FDefaultColumns;  // while Columns is empty
  TDBGridOptions FOptions{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                          dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
  bool FReadOnly = false;
  std::unique_ptr<TFont> FTitleFont;
  int FSelectedIndex = 0;
  int FTopRow = 0;
  int FScrollX = 0;
  int FMouseDownColumn = -2;
  bool FUpdatingScrollBars = false;
};

// Registers the data-aware controls for stored descriptions (RegisterDataClasses registers the
// rest of the data layer).
void RegisterDataControlClasses();
