// The data grid: columns and titles, layout, painting of the rows in view, and the mouse, keys
// and scroll bars that move the dataset's current record.
#include "data/dbgrids.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "data/dataset.h"
#include "ui/gdi_handles.h"
#include "ui/scroll_info.h"

namespace {

// Width in pixels of the row indicator strip, without its column line; IndicatorWidth adds that
// line, and CellRect and the arrow use this bare width.
constexpr int kIndicatorWidth = 11;

// Decides the default alignment of a column: these field types are right-justified and every other
// type, including a null-free unknown one, falls to the left.
bool IsNumeric(const TField* field) {
  switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return true;
    default:
      return false;
  }
}

// The extent of `text` in `font`, as the screen measures it. The grid asks again at every row
// it places and every column it lays out, and each measure takes the screen's context: what
// was measured is kept for as long as the font keeps its handle, which any change drops.
SIZE MeasureText(TFont* font, const String& text) {
  // One cache entry: the font handle's owner, held weakly so the cache never keeps a handle alive,
  // the measured text, and its extent.
  struct TMeasured {
    std::weak_ptr<const TToolHandle> Font;
    String Text;
    SIZE Extent;
  };
  // Shared by every grid and every font in the process; entries whose owner has expired are
  // dropped only when a lookup misses.
  static std::vector<TMeasured> measured;
  const HFONT handle = font->Handle();
  // A font change drops its handle owner, so entries keyed to the old owner stop matching and
  // expire.
  const std::shared_ptr<const TToolHandle> owner = font->HandleOwner();
  for (const TMeasured& m : measured)
    if (m.Text == text && m.Font.lock() == owner) return m.Extent;
  std::erase_if(measured, [](const TMeasured& m) { return m.Font.expired(); });
  TScreenDC dc;
  // The font is selected into the screen context only for this measure; the guard restores the
  // previous selection when it goes out of scope.
  TSelectGuard select(dc.Get(), handle);
  SIZE size{};
  ::GetTextExtentPoint32W(dc.Get(), reinterpret_cast<const wchar_t*>(text.c_str()),
                          static_cast<int>(text.size()), &size);
  measured.push_back({owner, text, size});
  return size;
}

// Every height query measures the same sample, so each font handle needs only one measure for all
// heights.
int MeasureTextHeight(TFont* font) { return MeasureText(font, u"Wg").cy; }
int MeasureTextWidth(TFont* font, const String& text) { return MeasureText(font, text).cx; }

}  // namespace

// ---- The link to the data source

class TDBGrid::TGridDataLink : public TDataLink {
 public:
  explicit TGridDataLink(TDBGrid& grid) : FGrid(grid) {}

 protected:
  // Opening, closing or changing the source resets scrolling and rebuilds the default columns
  // through LinkActive.
  void ActiveChanged() override { FGrid.LinkActive(); }
  void DataSetChanged() override { FGrid.DataChanged(); }
  // The distance moved is ignored; Scrolled works only from the dataset's new current record.
  void DataSetScrolled(int) override { FGrid.Scrolled(); }

 private:
  TDBGrid& FGrid;
};

// ---- Column titles

TColumnTitle::TColumnTitle(TColumn& column) : FColumn(column), FFont(std::make_unique<TFont>()) {
  // Any change to the owned title font, from SetFont or a caller editing Font(), runs FontChanged
  // and so marks the font as set.
  FFont->SetOnChange(TNotifyEvent(this, &TColumnTitle::FontChanged));
}

String TColumnTitle::Caption() const {
  // Fallback order: the given caption, then the field's display label, then the bare field name
  // when the dataset is closed or lacks the field.
  if (FCaptionSet) return FCaption;
  TField* field = FColumn.Field();
  return field != nullptr ? field->DisplayLabel() : FColumn.FieldName();
}

void TColumnTitle::SetCaption(const String& value) {
  FCaption = value;
  FCaptionSet = true;
  // Reports through the owning column, whose collection relays a layout change to the grid.
  FColumn.Changed(false);
}

void TColumnTitle::SetAlignment(TAlignment value) {
  FAlignment = value;
  FColumn.Changed(false);
}

TColor TColumnTitle::Color() const {
  if (FColor != clNone) return FColor;
  TDBGrid* grid = FColumn.Grid();
  // clBtnFace when the column sits in no grid's column collection.
  return grid != nullptr ? grid->FixedColor() : clBtnFace;
}

void TColumnTitle::SetColor(TColor value) {
  FColor = value;
  FColumn.Changed(false);
}

TFont* TColumnTitle::Font() const {
  TDBGrid* grid = FColumn.Grid();
  // Once FFontSet is true the owned font is no longer refreshed from the grid, so the copy is
  // frozen at the moment of the first change.
  if (!FFontSet && grid != nullptr) {
    // Until it is changed, the title font is a copy of the grid's; a change starts from it.
    FFont->SetOnChange(TNotifyEvent());
    // The handler is detached while copying so that this refresh does not count as a change and
    // flip FFontSet.
    FFont->Assign(grid->TitleFont());
    FFont->SetOnChange(TNotifyEvent(const_cast<TColumnTitle*>(this), &TColumnTitle::FontChanged));
  }
  return FFont.get();
}

TFont* TColumnTitle::DrawingFont() const {
  TDBGrid* grid = FColumn.Grid();
  // While unset the grid's own title font is returned, not the copy, so drawing follows later
  // changes to the grid's title font without a refresh.
  return FFontSet || grid == nullptr ? FFont.get() : grid->TitleFont();
}

// Copies into the owned font; the caller keeps ownership of value.
void TColumnTitle::SetFont(TFont* value) { FFont->Assign(value); }

void TColumnTitle::FontChanged(TObject*) {
  FFontSet = true;
  FColumn.Changed(false);
}

// Only the source's explicitly set font is copied; otherwise this title keeps its own font and set
// flag.
void TColumnTitle::Assign(const TPersistent* source) {
  if (auto title = dynamic_cast<const TColumnTitle*>(source)) {
    FCaption = title->FCaption;
    FCaptionSet = title->FCaptionSet;
    FAlignment = title->FAlignment;
    FColor = title->FColor;
    if (title->FFontSet) SetFont(title->FFont.get());
    FColumn.Changed(false);
    return;
  }
  // Any other source type goes to the base class.
  inherited::Assign(source);
}

void TColumnTitle::Published(TPublished<TColumnTitle>& p) {
  p.Property(u"Alignment", &TColumnTitle::Alignment, &TColumnTitle::SetAlignment).Default(taLeftJustify);
  // Stored only when given, so a caption derived from the field is never written into a stored
  // description.
  p.Property(u"Caption", &TColumnTitle::Caption, &TColumnTitle::SetCaption).Stored([](const TColumnTitle& t) {
    return t.FCaptionSet;
  });
  // clNone marks an unset colour, which then follows the grid's fixed colour and is not stored.
  p.Property(u"Color", &TColumnTitle::Color, &TColumnTitle::SetColor)
      .Type(ColorTypeInfo())
      .Stored([](const TColumnTitle& t) { return t.FColor != clNone; });
  p.Property(u"Font", &TColumnTitle::Font, &TColumnTitle::SetFont).Stored([](const TColumnTitle& t) {
    return t.FFontSet;
  });
}

// ---- Columns

TColumn::TColumn(TCollection* collection)
    : TCollectionItem(collection), FTitle(std::make_unique<TColumnTitle>(*this)), FFont(std::make_unique<TFont>()) {
  FFont->SetOnChange(TNotifyEvent(this, &TColumn::FontChanged));
}

TColumn::~TColumn() = default;

TDBGrid* TColumn::Grid() const {
  // Null when the column belongs to a collection other than a grid's columns, so every
  // grid-derived default falls back to a constant.
  auto columns = dynamic_cast<TDBGridColumns*>(Collection());
  return columns != nullptr ? columns->Grid() : nullptr;
}

void TColumn::SetFieldName(const String& value) {
  FFieldName = value;
  Changed(false);
}

TField* TColumn::Field() const {
  TDBGrid* grid = Grid();
  TDataSet* dataSet = grid != nullptr ? grid->DataSet() : nullptr;
  // An empty field name yields nullptr without a lookup.
  return dataSet != nullptr && !FFieldName.empty() ? dataSet->FindField(FFieldName) : nullptr;
}

int TColumn::Width() const {
  // A negative FWidth, the initial -1, means automatic width.
  if (FWidth >= 0) return FWidth;
  TDBGrid* grid = Grid();
  if (grid == nullptr) return 64;
  // As many digits as the field shows, or the title, whichever is wider.
  TField* field = Field();
  // Example: a DisplayWidth of 10 and a "0" 7 pixels wide give 10 * 7 + 4 = 74 pixels; without a
  // field the text part is 64.
  const int text = field != nullptr ? field->DisplayWidth() * MeasureTextWidth(DrawingFont(), u"0") + 4 : 64;
  // The title counts only while titles are shown; with a caption 90 pixels wide the result is
  // max(74, 94) = 94.
  const int title =
      grid->Options().Contains(dgTitles) ? MeasureTextWidth(FTitle->DrawingFont(), FTitle->Caption()) + 4 : 0;
  return std::max(text, title);
}

void TColumn::SetWidth(int value) {
  FWidth = value;
  Changed(false);
}

TAlignment TColumn::Alignment() const {
  if (FAlignmentSet) return FAlignment;
  TField* field = Field();
  // Without a field, or with the dataset closed, the default is left-justified.
  return field != nullptr && IsNumeric(field) ? taRightJustify : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment value) {
  FAlignment = value;
  FAlignmentSet = true;
  Changed(false);
}

TColor TColumn::Color() const {
  if (FColor != clNone) return FColor;
  TDBGrid* grid = Grid();
  return grid != nullptr ? grid->Color() : clWindow;
}

void TColumn::SetColor(TColor value) {
  FColor = value;
  Changed(false);
}

TFont* TColumn::Font() const {
  TDBGrid* grid = Grid();
  if (!FFontSet && grid != nullptr) {
    // Same refresh-without-notice as TColumnTitle::Font, copying the grid's cell font instead of
    // its title font.
    FFont->SetOnChange(TNotifyEvent());
    FFont->Assign(grid->Font());
    FFont->SetOnChange(TNotifyEvent(const_cast<TColumn*>(this), &TColumn::FontChanged));
  }
  return FFont.get();
}

TFont* TColumn::DrawingFont() const {
  TDBGrid* grid = Grid();
  // While unset the grid's font itself is used, so cells follow grid font changes.
  return FFontSet || grid == nullptr ? FFont.get() : grid->Font();
}

void TColumn::SetFont(TFont* value) { FFont->Assign(value); }

void TColumn::FontChanged(TObject*) {
  FFontSet = true;
  Changed(false);
}

void TColumn::SetVisible(bool value) {
  FVisible = value;
  Changed(false);
}

// Copies the title as well, then reports a single change for the column.
void TColumn::Assign(const TPersistent* source) {
  if (auto column = dynamic_cast<const TColumn*>(source)) {
    FFieldName = column->FFieldName;
    FTitle->Assign(column->FTitle.get());
    FWidth = column->FWidth;
    FAlignment = column->FAlignment;
    FAlignmentSet = column->FAlignmentSet;
    FColor = column->FColor;
    if (column->FFontSet) SetFont(column->FFont.get());
    FVisible = column->FVisible;
    FExpanded = column->FExpanded;
    Changed(false);
    return;
  }
  inherited::Assign(source);
}

void TColumn::Published(TPublished<TColumn>& p) {
  // Only explicit values are stored, so the numeric default stays derived from the field when the
  // description is read back.
  p.Property(u"Alignment", &TColumn::Alignment, &TColumn::SetAlignment).Stored([](const TColumn& c) {
    return c.FAlignmentSet;
  });
  p.Property(u"Color", &TColumn::Color, &TColumn::SetColor)
      .Type(ColorTypeInfo())
      .Stored([](const TColumn& c) { return c.FColor != clNone; });
  p.Property(u"Expanded", &TColumn::Expanded, &TColumn::SetExpanded).Default(true);
  p.Property(u"FieldName", &TColumn::FieldName, &TColumn::SetFieldName);
  p.Property(u"Font", &TColumn::Font, &TColumn::SetFont).Stored([](const TColumn& c) { return c.FFontSet; });
  p.Property(u"Title", &TColumn::Title, &TColumn::SetTitle);
  // A computed width is not stored; only a width set explicitly, 0 or more, is written.
  p.Property(u"Width", &TColumn::Width, &TColumn::SetWidth).Stored([](const TColumn& c) { return c.FWidth >= 0; });
  p.Property(u"Visible", &TColumn::Visible, &TColumn::SetVisible).Default(true);
}

// Items are created as TColumn and the collection is owned by the grid.
TDBGridColumns::TDBGridColumns(TDBGrid* grid) : TCollection(TColumn::StaticClass(), grid), FGrid(grid) {}

// Any change reported to the collection becomes a grid relayout; a collection without a grid
// ignores it.
void TDBGridColumns::Update(TCollectionItem*) {
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

// ---- The grid

TDBGrid::TDBGrid(TComponent* owner)
    : TCustomGrid(owner),
      FDataLink(std::make_unique<TGridDataLink>(*this)),
      FColumns(std::make_unique<TDBGridColumns>(this)),
      FDefaultColumns(std::make_unique<TDBGridColumns>(this)),
      FTitleFont(std::make_unique<TFont>()) {
  // Default size and window colour; the colour is the cell background of columns that set none.
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  FControlStyle.Include(csDoubleClicks);
  // Opaque, since Paint fills the whole client area before drawing cells.
  FControlStyle.Include(csOpaque);
  // A change to the grid's title font changes title heights and column widths, hence a relayout.
  FTitleFont->SetOnChange(TNotifyEvent(this, &TDBGrid::TitleFontChanged));
}

TDBGrid::~TDBGrid() {
  Destroying();
  // The link is detached in the body so the data source stops calling back into this grid while
  // its members are still alive.
  FDataLink->SetDataSource(nullptr);
}

TDataSource* TDBGrid::DataSource() const { return FDataLink->DataSource(); }

void TDBGrid::SetDataSource(TDataSource* value) {
  // Setting the same source again does nothing, so free notifications are not registered twice.
  if (value == DataSource()) return;
  // Free notification moves from the old source to the new one.
  if (DataSource() != nullptr) DataSource()->RemoveFreeNotification(this);
  FDataLink->SetDataSource(value);
  if (value != nullptr) value->FreeNotification(this);
  // Rebuilds and resets scrolling whatever the link itself reports about activity.
  LinkActive();
}

// A closed dataset or disabled source reads as no dataset, so every caller treats it as having no
// records and no fields.
TDataSet* TDBGrid::DataSet() const { return FDataLink->Active() ? FDataLink->DataSet() : nullptr; }

void TDBGrid::SetOptions(TDBGridOptions value) {
  FOptions = value;
  LayoutChanged();
}

void TDBGrid::TitleFontChanged(TObject*) { LayoutChanged(); }

int TDBGrid::ColumnCount() const {
  // Program or stored columns win whenever at least one exists, even if all are hidden, in which
  // case nothing is shown.
  const TDBGridColumns& columns = FColumns->Count() > 0 ? *FColumns : *FDefaultColumns;
  int count = 0;
  for (int i = 0; i < columns.Count(); ++i) count += columns.Items(i)->Visible() ? 1 : 0;
  return count;
}

TColumn* TDBGrid::ShownColumn(int index) const {
  const TDBGridColumns& columns = FColumns->Count() > 0 ? *FColumns : *FDefaultColumns;
  for (int i = 0; i < columns.Count(); ++i) {
    // Counts down over visible columns only; with A visible, B hidden and C visible, index 1
    // returns C; an index past the end returns nullptr.
    if (columns.Items(i)->Visible() && index-- == 0) return columns.Items(i);
  }
  return nullptr;
}

TField* TDBGrid::Fields(int index) const {
  TColumn* column = ShownColumn(index);
  return column != nullptr ? column->Field() : nullptr;
}

void TDBGrid::SetSelectedIndex(int value) {
  // Example: with 3 columns, 5 becomes 2 and -1 becomes 0; with no columns everything becomes 0.
  value = std::clamp(value, 0, std::max(ColumnCount() - 1, 0));
  if (value == FSelectedIndex) return;
  FSelectedIndex = value;
  // Bring the column into view sideways.
  const int left = ColumnLeft(value) - IndicatorWidth();
  const int right = left + ShownColumn(value)->Width();
  const int room = ClientWidth() - IndicatorWidth();
  if (left < FScrollX) FScrollX = left;
  // Example: room 200, column at 300 and 80 wide, FScrollX 0: right is 380 > 200, so FScrollX
  // becomes 180 and the column's right edge meets the client's.
  if (right > FScrollX + room) FScrollX = std::max(0, right - room);
  UpdateScrollBars();
  Invalidate();
}

void TDBGrid::Loaded() {
  inherited::Loaded();
  // Relayout is skipped while loading, so it runs once here after all stored properties are in.
  LayoutChanged();
}

// ---- Following the dataset

void TDBGrid::LinkActive() {
  // Only a new or reopened link resets both scroll positions; DataChanged keeps them.
  FTopRow = 0;
  FScrollX = 0;
  RebuildDefaultColumns();
  LayoutChanged();
  EnsureCurrentVisible();
}

void TDBGrid::DataChanged() {
  RebuildDefaultColumns();
  LayoutChanged();
  EnsureCurrentVisible();
}

void TDBGrid::Scrolled() {
  EnsureCurrentVisible();
  Invalidate();
}

void TDBGrid::RebuildDefaultColumns() {
  // The clear and the adds are bracketed by BeginUpdate and EndUpdate on the default collection.
  FDefaultColumns->BeginUpdate();
  FDefaultColumns->Clear();
  // Default columns exist only while the dataset is open and no program columns are given;
  // otherwise the collection is left empty.
  if (TDataSet* dataSet = DataSet(); dataSet != nullptr && FColumns->Count() == 0) {
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
      TField* field = dataSet->Fields()[i];
      if (field->Visible()) FDefaultColumns->Add()->SetFieldName(field->FieldName());
    }
  }
  FDefaultColumns->EndUpdate();
}

void TDBGrid::LayoutChanged() {
  if (ComponentState().Contains(csLoading)) return;
  // The column count may have shrunk, so the selected column is pulled back into range without
  // scrolling.
  FSelectedIndex = std::clamp(FSelectedIndex, 0, std::max(ColumnCount() - 1, 0));
  UpdateScrollBars();
  Invalidate();
}

int TDBGrid::CurrentRecord() const {
  TDataSet* dataSet = DataSet();
  // RecNo counts from 1; the grid counts records from 0.
  return dataSet != nullptr ? dataSet->RecNo() - 1 : -1;
}

void TDBGrid::EnsureCurrentVisible() {
  TDataSet* dataSet = DataSet();
  const int count = dataSet != nullptr ? dataSet->RecordCount() : 0;
  // At least one row, so a grid too short for any row still keeps the current record as the top
  // row.
  const int rows = std::max(VisibleRowCount(), 1);
  const int current = CurrentRecord();
  if (current >= 0 && current < FTopRow) FTopRow = current;
  // Example: 4 rows, top 0, current 9: the top becomes 6 so the current record is the bottom row.
  if (current >= FTopRow + rows) FTopRow = current - rows + 1;
  // No empty rows at the bottom while records above are out of view.
  FTopRow = std::clamp(FTopRow, 0, std::max(count - rows, 0));
  UpdateScrollBars();
}

void TDBGrid::MoveTo(int record) {
  TDataSet* dataSet = DataSet();
  if (dataSet == nullptr || dataSet->IsEmpty()) return;
  // Example: with 10 records, 15 becomes 9; the dataset is moved relative to its current record by
  // the difference.
  record = std::clamp(record, 0, dataSet->RecordCount() - 1);
  if (record != CurrentRecord()) dataSet->MoveBy(record - CurrentRecord());
}

// ---- Layout

int TDBGrid::TextHeightOf(TFont* font) const { return MeasureTextHeight(font); }

// Example: a 16-pixel font with row lines gives 16 + 3 + 1 = 20 pixels per row.
int TDBGrid::RowHeight() const { return TextHeightOf(Font()) + 3 + LineWidth(dgRowLines); }

int TDBGrid::TitleHeight() const {
  if (!FOptions.Contains(dgTitles)) return 0;
  // The title row fits the tallest of the grid title font and every shown column's title font.
  int height = TextHeightOf(FTitleFont.get());
  for (int i = 0; i < ColumnCount(); ++i) {
    height = std::max(height, TextHeightOf(ShownColumn(i)->Title()->DrawingFont()));
  }
  return height + 4 + LineWidth(dgRowLines);
}

int TDBGrid::VisibleRowCount() const {
  // Example: client 120, titles 20, rows 20: (120 - 20) / 20 = 5 whole rows; a partly visible row
  // does not count.
  return std::max(0, (ClientHeight() - TitleHeight()) / std::max(RowHeight(), 1));
}

int TDBGrid::IndicatorWidth() const {
  // 11 pixels plus 1 for the column line when dgColLines is set; 0 without dgIndicator.
  return FOptions.Contains(dgIndicator) ? kIndicatorWidth + LineWidth(dgColLines) : 0;
}

int TDBGrid::ColumnLeft(int column) const {
  int left = IndicatorWidth();
  // Each earlier column adds its width and one column line.
  for (int i = 0; i < column; ++i) left += ShownColumn(i)->Width() + LineWidth(dgColLines);
  return left;
}

// The total width of all shown columns with their lines, without the indicator; the horizontal
// scroll range.
int TDBGrid::ColumnsWidth() const { return ColumnLeft(ColumnCount()) - IndicatorWidth(); }

bool TDBGrid::CellAt(int x, int y, int& column, int& record) const {
  // Points outside the client area belong to no cell.
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return false;
  const int titles = TitleHeight();
  if (y < titles) {
    record = -1;
  } else {
    TDataSet* dataSet = DataSet();
    // Example: titles 20, rows 20, top 3, y 65: record 3 + 45 / 20 = 5.
    record = FTopRow + (y - titles) / RowHeight();
    // Rows below the last record, or with no dataset, hit nothing.
    if (dataSet == nullptr || record >= dataSet->RecordCount()) return false;
  }
  if (x < IndicatorWidth()) {
    // The indicator strip reports column -1 whether the point is on the titles or a data row.
    column = -1;
    return true;
  }
  for (int i = 0; i < ColumnCount(); ++i) {
    const int left = ColumnLeft(i) - FScrollX;
    // A column owns the line on its right, so clicks on that line select it.
    if (x >= left && x < left + ShownColumn(i)->Width() + LineWidth(dgColLines)) {
      column = i;
      return true;
    }
  }
  return false;
}

TRect TDBGrid::CellRect(int column, int record) const {
  // The record must be in view; one above FTopRow gives a top above the titles.
  const int top = TitleHeight() + (record - FTopRow) * RowHeight();
  const int left = column < 0 ? 0 : ColumnLeft(column) - FScrollX;
  const int width = column < 0 ? kIndicatorWidth : ShownColumn(column)->Width();
  // The height leaves out the row line, matching the cell area Paint fills.
  return Bounds(left, top, width, RowHeight() - LineWidth(dgRowLines));
}

// ---- Painting

void TDBGrid::DrawCell(TCanvas& canvas, const TRect& rect, const String& text, TAlignment alignment) {
  // A clear brush skips the fill, as DrawTitle uses it over its fixed-cell fill.
  if (canvas.Brush()->Style() != bsClear) canvas.FillRect(rect);
  const int width = canvas.TextWidth(text);
  int x = rect.Left + 2;
  // Text sits 2 pixels in from the chosen edge; centred text ignores that margin.
  if (alignment == taRightJustify) x = rect.Right - width - 2;
  if (alignment == taCenter) x = rect.Left + (rect.Right - rect.Left - width) / 2;
  // TextRect clips the text to the cell, so long values are cut at the cell's edge.
  canvas.TextRect(rect, x, rect.Top + 2, text);
}

void TDBGrid::DrawTitle(TCanvas& canvas, const TRect& rect, TColumnTitle& title) {
  FillFixedCell(canvas, rect, title.Color());
  // The text goes over the fill, which a gradient drew row by row.
  canvas.Brush()->SetStyle(bsClear);
  DrawCell(canvas, rect, title.Caption(), title.Alignment());
  canvas.Brush()->SetStyle(bsSolid);
}

void TDBGrid::DrawIndicator(TCanvas& canvas, const TRect& rect) {
  // A right-pointing triangle 4 pixels high each way, centred on the row's vertical middle and 3
  // pixels in.
  const int midY = (rect.Top + rect.Bottom) / 2;
  const int left = rect.Left + 3;
  const TPoint arrow[] = {{left, midY - 4}, {left + 4, midY}, {left, midY + 4}};
  canvas.Brush()->SetColor(clWindowText);
  canvas.Pen()->SetColor(clWindowText);
  canvas.Polygon(arrow);
}

void TDBGrid::Paint() {
  TCanvas& canvas = *Canvas();
  const TRect client = ClientRect();
  TDataSet* dataSet = DataSet();
  const int titles = TitleHeight();
  const int rowHeight = RowHeight();
  const int indicator = IndicatorWidth();
  const int colLine = LineWidth(dgColLines);
  const int rowLine = LineWidth(dgRowLines);
  const int records = dataSet != nullptr ? dataSet->RecordCount() : 0;
  const int current = CurrentRecord();
  // Without focus the current cell is highlighted only with dgAlwaysShowSelection; dgRowSelect
  // ignores this and always highlights the current row.
  const bool showSelection = Focused() || FOptions.Contains(dgAlwaysShowSelection);

  // The columns in view, measured once for the whole paint.
  struct TShown {
    int Index;
    TColumn* Column;
    TField* Field;
    int Left, Right;
  };
  std::vector<TShown> shown;
  int left = indicator - FScrollX;
  for (int c = 0; c < ColumnCount(); ++c) {
    TColumn* column = ShownColumn(c);
    const int right = left + column->Width();
    // Kept when any part, including its line, is right of the indicator and its left edge is
    // before the client's right edge.
    if (right + colLine > indicator && left < client.Right) shown.push_back({c, column, column->Field(), left, right});
    left = right + colLine;
  }

  // What lies below the last row and right of the last column.
  canvas.Brush()->SetColor(Color());
  // This fill is the background for what lies below and beside the cells and is covered by them.
  canvas.FillRect(client);

  // Data rows: only those in view are read.
  const int lastRow = std::min(records, FTopRow + (client.Bottom - titles) / std::max(rowHeight, 1) + 1);
  for (int record = FTopRow; record < lastRow; ++record) {
    // Each row's cells are drawn while a view of that record exists, and DisplayText is read only
    // inside it.
    TDataSet::TRecordView view(*dataSet, record);
    const bool isCurrent = record == current;
    const int top = titles + (record - FTopRow) * rowHeight;
    const int bottom = top + rowHeight - rowLine;
    for (const TShown& c : shown) {
      const bool selected =
          isCurrent && (FOptions.Contains(dgRowSelect) || (showSelection && c.Index == FSelectedIndex));
      // The font is reassigned for every cell so a highlight colour set for the previous cell does
      // not carry over.
      canvas.Font()->Assign(c.Column->DrawingFont());
      canvas.Brush()->SetColor(selected ? clHighlight : c.Column->Color());
      if (selected) canvas.Font()->SetColor(clHighlightText);
      DrawCell(canvas, Rect(c.Left, top, c.Right, bottom), c.Field != nullptr ? c.Field->DisplayText() : String(),
               c.Column->Alignment());
      // Grid lines are drawn in silver over the cell's right and bottom edges.
      canvas.Brush()->SetColor(clSilver);
      if (colLine > 0) canvas.FillRect(Rect(c.Right, top, c.Right + colLine, bottom + rowLine));
      if (rowLine > 0) canvas.FillRect(Rect(c.Left, bottom, c.Right, bottom + rowLine));
    }
    if (indicator > 0) {
      // The indicator strip is filled after the row's cells so it covers columns scrolled under
      // it.
      FillFixedCell(canvas, Rect(0, top, indicator, bottom + rowLine), FixedColor());
      if (isCurrent) DrawIndicator(canvas, Rect(0, top, kIndicatorWidth, bottom));
    }
  }

  // Titles over the columns, then the indicator's corner.
  if (titles > 0) {
    // Titles are drawn after the data rows, with the same left and right edges as their columns.
    for (const TShown& c : shown) {
      TColumnTitle* title = c.Column->Title();
      canvas.Font()->Assign(title->DrawingFont());
      DrawTitle(canvas, Rect(c.Left, 0, c.Right, titles - rowLine), *title);
      // Title separators use the shadow colour, unlike the silver lines between data cells.
      canvas.Brush()->SetColor(clBtnShadow);
      canvas.FillRect(Rect(c.Right, 0, c.Right + colLine, titles));
      canvas.FillRect(Rect(c.Left, titles - rowLine, c.Right + colLine, titles));
    }
    // The corner is drawn last so it covers titles scrolled left under the indicator.
    if (indicator > 0) FillFixedCell(canvas, Rect(0, 0, indicator, titles), FixedColor());
  }
}

// ---- Scroll bars

void TDBGrid::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // A sunken client edge around the grid.
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDBGrid::CreateWindowExtras() {
  inherited::CreateWindowExtras();
  // Calls made before the window existed returned early, so the bars are first set here.
  UpdateScrollBars();
}

void TDBGrid::UpdateScrollBars() {
  // No window yet, or already inside an update; both return without touching FScrollX.
  if (!HandleAllocated() || FUpdatingScrollBars) return;
  // Showing or hiding a bar resizes the client area, which comes back here.
  TScopedValue<bool> guard(FUpdatingScrollBars, true);
  TDataSet* dataSet = DataSet();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Example: 100 records and 5 rows give range 0..99 with page 5, so the thumb position runs up to
  // 95, the same bound EnsureCurrentVisible keeps FTopRow within.
  info.nMax = dataSet != nullptr ? std::max(dataSet->RecordCount() - 1, 0) : 0;
  info.nPage = static_cast<UINT>(std::max(VisibleRowCount(), 1));
  info.nPos = FTopRow;
  // Setting a range would show a bar the window's style lacks.
  if (HasScrollBar(true)) SetScrollBarInfo(Handle(), SB_VERT, info);
  const int room = std::max(ClientWidth() - IndicatorWidth(), 1);
  const int width = ColumnsWidth();
  // Example: columns 500 wide, room 300: FScrollX is kept within 0..200; columns narrower than the
  // room force it to 0.
  FScrollX = std::clamp(FScrollX, 0, std::max(width - room, 0));
  info.nMax = std::max(width - 1, 0);
  info.nPage = static_cast<UINT>(room);
  info.nPos = FScrollX;
  if (HasScrollBar(false)) SetScrollBarInfo(Handle(), SB_HORZ, info);
}

// Vertical scrolling moves the current record rather than just the view; the rows follow through
// the dataset's scroll notification.
void TDBGrid::WMVScroll(TMessage& message) {
  TDataSet* dataSet = DataSet();
  if (dataSet == nullptr) return;
  const int page = std::max(VisibleRowCount(), 1);
  switch (LOWORD(message.WParam)) {
    case SB_LINEUP: dataSet->Prior(); break;
    case SB_LINEDOWN: dataSet->Next(); break;
    case SB_PAGEUP: dataSet->MoveBy(-page); break;
    case SB_PAGEDOWN: dataSet->MoveBy(page); break;
    case SB_TOP: dataSet->First(); break;
    case SB_BOTTOM: dataSet->Last(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      ::GetScrollInfo(Handle(), SB_VERT, &info);  // the 32-bit position, not the message's 16
      // The top row is set first so that, after the move, the current record is drawn at the
      // thumb's row instead of wherever it was.
      FTopRow = info.nTrackPos;
      MoveTo(info.nTrackPos);
      EnsureCurrentVisible();
      Invalidate();
      break;
    }
    default: break;
  }
}

void TDBGrid::WMHScroll(TMessage& message) {
  const int room = std::max(ClientWidth() - IndicatorWidth(), 1);
  switch (LOWORD(message.WParam)) {
    // Line steps are 16 pixels; page steps are the room beside the indicator.
    case SB_LINELEFT: FScrollX -= 16; break;
    case SB_LINERIGHT: FScrollX += 16; break;
    case SB_PAGELEFT: FScrollX -= room; break;
    case SB_PAGERIGHT: FScrollX += room; break;
    case SB_LEFT: FScrollX = 0; break;
    // Overshoots on purpose; UpdateScrollBars below clamps it to the last full page of columns.
    case SB_RIGHT: FScrollX = ColumnsWidth(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      ::GetScrollInfo(Handle(), SB_HORZ, &info);
      FScrollX = info.nTrackPos;
      break;
    }
    // Other codes, such as the end of a scroll, change nothing and cause no repaint.
    default: return;
  }
  UpdateScrollBars();
  Invalidate();
}

void TDBGrid::WMMouseWheel(TMessage& message) {
  TDataSet* dataSet = DataSet();
  // WHEEL_DELTA per notch; example: a delta of 240 gives 2, moving back two records; deltas under
  // one notch give 0 and are dropped.
  const int notches = static_cast<short>(HIWORD(message.WParam)) / WHEEL_DELTA;
  if (dataSet != nullptr && notches != 0) dataSet->MoveBy(-notches);
  message.Result = 0;
}

// Arrow keys reach KeyDown instead of moving the dialog's focus.
void TDBGrid::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

void TDBGrid::WMSize(TMessage& message) {
  // The base handling runs first so client sizes are current before the top row is adjusted.
  Inherited(message);
  EnsureCurrentVisible();
  Invalidate();
}

void TDBGrid::WMFocusChanged(TMessage& message) {
  Inherited(message);
  Invalidate();  // the current cell shows its selection only with the focus
}

void TDBGrid::CMFontChanged(TMessage& message) {
  Inherited(message);
  LayoutChanged();  // the rows' height follows the font
}

// ---- Mouse and keys

void TDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A click takes the focus, which also shows the current cell's selection.
  if (CanFocus() && !Focused()) SetFocus();
  // -2 means no press on a cell; -1 means a press on the indicator.
  FMouseDownColumn = -2;
  int column = 0, record = 0;
  // Only left clicks on a data row move the record; clicks on titles do nothing here.
  if (button == mbLeft && CellAt(x, y, column, record) && record >= 0) {
    MoveTo(record);
    // A click on the indicator moves the record but keeps the selected column.
    if (column >= 0) SetSelectedIndex(column);
    FMouseDownColumn = column;
  }
  inherited::MouseDown(button, shift, x, y);
}

void TDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseUp(button, shift, x, y);
  int column = 0, record = 0;
  const bool onData = CellAt(x, y, column, record) && record >= 0 && column >= 0;
  // The press is consumed either way, so a later release without a new press reports nothing.
  const bool pressedHere = std::exchange(FMouseDownColumn, -2) >= 0;
  // Fires with the column under the release, which need not be the one pressed; a press on the
  // indicator never fires it.
  if (button == mbLeft && onData && pressedHere) OnCellClick(ShownColumn(column));
}

void TDBGrid::KeyDown(WORD& key, TShiftState shift) {
  // The base runs first; a key it zeroes counts as handled and is skipped below.
  inherited::KeyDown(key, shift);
  TDataSet* dataSet = DataSet();
  if (dataSet == nullptr || key == 0) return;
  const int page = std::max(VisibleRowCount(), 1);
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_UP: dataSet->Prior(); break;
    case VK_DOWN: dataSet->Next(); break;
    case VK_PRIOR: dataSet->MoveBy(-page); break;
    case VK_NEXT: dataSet->MoveBy(page); break;
    case VK_HOME:
      // Home and End without Ctrl move between columns; with Ctrl they go to the first or last
      // record.
      if (ctrl) dataSet->First(); else SetSelectedIndex(0);
      break;
    case VK_END:
      if (ctrl) dataSet->Last(); else SetSelectedIndex(ColumnCount() - 1);
      break;
    // SetSelectedIndex clamps, so Left on the first column and Right on the last do nothing.
    case VK_LEFT: SetSelectedIndex(FSelectedIndex - 1); break;
    case VK_RIGHT: SetSelectedIndex(FSelectedIndex + 1); break;
    default: return;
  }
  // A zeroed key marks it as handled; unlisted keys are returned unchanged.
  key = 0;
}

void TDBGrid::Published(TPublished<TDBGrid>& p) {
  p.Property(u"Columns", &TDBGrid::Columns, &TDBGrid::SetColumns);
  p.Property(u"DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource);
  // The default matches the initial FOptions, so unchanged options are not stored.
  p.Property(u"Options", &TDBGrid::Options, &TDBGrid::SetOptions)
      .Default(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                              dgConfirmDelete, dgCancelOnExit});
  p.Property(u"ReadOnly", &TDBGrid::ReadOnly, &TDBGrid::SetReadOnly).Default(false);
  p.Property(u"TitleFont", &TDBGrid::TitleFont, &TDBGrid::SetTitleFont);
  p.Property(u"OnCellClick", &TDBGrid::OnCellClick);
}

// Only the grid class is registered here.
void RegisterDataControlClasses() { RegisterClass(TDBGrid::StaticClass()); }
