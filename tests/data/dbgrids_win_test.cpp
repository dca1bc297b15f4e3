// The data grid on a form: columns, what it draws, and how clicks, keys and scrolling move the
// dataset's current record.
#include "data/dbgrids.h"

#include <gtest/gtest.h>

#include "base/formatsettings.h"
#include "base/scratch_dir.h"
#include "data/adodb.h"
#include "ui/forms.h"
#include "ui/harness.h"

namespace {

constexpr char16_t kGridPassword[] = u"pw";

// Counts the values it is asked to show: the grid must ask only for the rows in view.
class TCountingField : public TWideStringField {
  VELMORA_CLASS(TCountingField, TWideStringField)

 public:
  explicit TCountingField(TComponent* owner) : TWideStringField(owner) {}
  static inline int Shown = 0;
  String DisplayText() const override {
    ++Shown;
    return TWideStringField::DisplayText();
  }
};

// A form of its own class, so that it is built from a stored description.
class TGridForm : public TForm {
  VELMORA_CLASS(TGridForm, TForm)

 public:
  explicit TGridForm(TComponent* owner) : TForm(owner) {}
};

class TGridEvents : public TObject {
 public:
  std::vector<String> Cells;
  int DoubleClicks = 0;
  int Moves = 0;
  void CellClick(TColumn* column) { Cells.push_back(column->FieldName()); }
  void DblClick(TObject*) { ++DoubleClicks; }
  void MouseMove(TObject*, TShiftState, int, int) { ++Moves; }
};

struct GridFixture : ::testing::Test {
  TScratchDir Dir;
  TFormatSettingsScope Pin{UsFormatSettings()};
  TUiHarness Harness;
  TForm Form{nullptr};
  TADOConnection* Connection = new TADOConnection(&Form);
  TADOQuery* Query = new TADOQuery(&Form);
  TDataSource* Source = new TDataSource(&Form);
  TDBGrid* Grid = new TDBGrid(&Form);

  void SetUp() override {
    TSQLiteDatabase::Create(Dir / u"g.mdb", kGridPassword);
    Connection->SetConnectionString(u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + Dir / u"g.mdb" +
                                    u";Jet OLEDB:Database Password=pw");
    Query->SetConnection(Connection);
    Source->SetDataSet(Query);
    Form.SetBounds(0, 0, 640, 400);
    Grid->SetParent(&Form);
    Grid->SetBounds(8, 8, 600, 200);
    Grid->SetDataSource(Source);
  }

  void Fill(int rows) {
    auto db = TSQLiteDatabase::Open(Dir / u"g.mdb", kGridPassword);
    db->Execute(u"BEGIN");
    TSQLiteStatement insert(*db, u"INSERT INTO carnet (n_ccp, nom_prenom, qte_carnet, obs) VALUES (:A, :N, :Q, :O)");
    for (int i = 1; i <= rows; ++i) {
      insert.Reset();
      insert.BindInt64(1, 1000 + i);
      insert.BindText(2, u"HOLDER " + AsciiToString(std::to_string(i)));
      insert.BindInt64(3, i % 2);
      if (i % 2 == 0) insert.BindText(4, u"LIVR\u00C9"); else insert.BindNull(4);
      insert.Execute();
    }
    db->Execute(u"COMMIT");
  }

  void OpenRegister(StringView sql = u"select * from carnet order by id") {
    Query->Close();
    Query->SQL().SetText(String(sql));
    Query->Open();
  }

  // The centre of a data cell in the grid's client area.
  TPoint CellCentre(int column, int record) {
    const TRect r = Grid->CellRect(column, record);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

}  // namespace

TEST_F(GridFixture, ShowsAColumnPerFieldTitledWithItsLabelUntilColumnsAreGiven) {
  Fill(3);
  OpenRegister(u"select id, n_ccp, nom_prenom from carnet");
  ASSERT_EQ(Grid->ColumnCount(), 3);
  EXPECT_EQ(Grid->Fields(1)->FieldName(), u"n_ccp");
  EXPECT_EQ(Grid->ShownColumn(2)->Title()->Caption(), u"nom_prenom");
  EXPECT_EQ(Grid->ShownColumn(0)->Alignment(), taRightJustify);  // numbers to the right
  EXPECT_EQ(Grid->ShownColumn(2)->Alignment(), taLeftJustify);

  TColumn* name = Grid->Columns()->Add();
  name->SetFieldName(u"nom_prenom");
  name->Title()->SetCaption(u"NOM / PRENOM");
  name->SetWidth(175);
  TColumn* hidden = Grid->Columns()->Add();
  hidden->SetFieldName(u"id");
  hidden->SetVisible(false);
  ASSERT_EQ(Grid->ColumnCount(), 1);
  EXPECT_EQ(Grid->ShownColumn(0)->Title()->Caption(), u"NOM / PRENOM");
  EXPECT_EQ(Grid->ShownColumn(0)->Width(), 175);
  EXPECT_EQ(Grid->SelectedField()->AsString(), u"HOLDER 1");

  Query->Close();
  EXPECT_EQ(Grid->Fields(0), nullptr);  // a closed dataset has no fields to show
  EXPECT_EQ(Grid->ShownColumn(0)->Title()->Caption(), u"NOM / PRENOM");
}

TEST_F(GridFixture, ClicksMoveTheCurrentRecordAndReportTheColumn) {
  Fill(5);
  OpenRegister(u"select id, n_ccp, obs from carnet order by id");
  TGridEvents events;
  Grid->OnCellClick = TDBGridClickEvent(&events, &TGridEvents::CellClick);
  Grid->OnDblClick = TNotifyEvent(&events, &TGridEvents::DblClick);
  Grid->OnMouseMove = TMouseMoveEvent(&events, &TGridEvents::MouseMove);
  Form.Show();

  TPoint p = CellCentre(1, 2);
  Harness.Click(Grid, p.X, p.Y);
  EXPECT_EQ(Query->RecNo(), 3);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  EXPECT_EQ(events.Cells, std::vector<String>{u"n_ccp"});

  p = {Grid->CellRect(2, 4).Left + 10, CellCentre(2, 4).Y};  // the obs column of the last record
  Harness.DoubleClick(Grid, p.X, p.Y);
  EXPECT_EQ(Query->FieldByName(u"obs")->AsString(), u"");
  EXPECT_EQ(Query->RecNo(), 5);
  EXPECT_EQ(events.DoubleClicks, 1);
  EXPECT_EQ(events.Cells.back(), u"obs");

  // A click on a title or below the last row moves nothing and reports no cell.
  const size_t clicks = events.Cells.size();
  Harness.Click(Grid, p.X, 2);
  Harness.Click(Grid, p.X, Grid->ClientHeight() - 2);
  EXPECT_EQ(events.Cells.size(), clicks);
  EXPECT_EQ(Query->RecNo(), 5);

  Harness.MouseMove(Grid, 20, 30);
  EXPECT_GE(events.Moves, 1);

  // Keys move the record too.
  Harness.PressKey(Grid, VK_UP);
  EXPECT_EQ(Query->RecNo(), 4);
  Harness.PressKey(Grid, VK_HOME);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
}

TEST_F(GridFixture, AHundredThousandRowsAreReadOnlyWhereTheyShow) {
  Fill(100000);
  auto* name = new TCountingField(&Form);
  name->SetFieldName(u"nom_prenom");
  name->SetDataSet(Query);
  auto* id = new TAutoIncField(&Form);
  id->SetFieldName(u"id");
  id->SetDataSet(Query);
  OpenRegister();
  Form.Show();
  const int rows = Grid->VisibleRowCount();
  ASSERT_GT(rows, 3);

  TCountingField::Shown = 0;
  Harness.Snapshot(Grid);
  EXPECT_GT(TCountingField::Shown, 0);
  EXPECT_LE(TCountingField::Shown, rows + 1);

  Query->Last();  // the view follows to the end
  EXPECT_EQ(Grid->TopRow(), 100000 - rows);
  TCountingField::Shown = 0;
  Harness.Snapshot(Grid);
  EXPECT_LE(TCountingField::Shown, rows + 1);

  Grid->Perform(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(Query->RecNo(), 1);
  EXPECT_EQ(Grid->TopRow(), 0);
  Grid->Perform(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(Query->RecNo(), 1 + rows);
  Grid->Perform(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(Grid->TopRow(), 2);
  Query->Locate(u"id", 50000);
  EXPECT_LE(Grid->TopRow(), 49999);
  EXPECT_GT(Grid->TopRow() + rows, 49999);
  Harness.PressKey(Grid, VK_NEXT);
  EXPECT_EQ(Query->RecNo(), 50000 + rows);
}

TEST_F(GridFixture, AStoredGridDrawsItsColoursAndFollowsItsSource) {
  Fill(2);
  RegisterDataClasses();
  RegisterDataControlClasses();
  // The main window's grid, as its stored description gives it.
  std::unique_ptr<TGridForm> form(Harness.Build<TGridForm>(uR"(object Form1: TGridForm
  Left = 0
  Top = 0
  ClientWidth = 640
  ClientHeight = 300
  object DBGrid1: TDBGrid
    Left = 8
    Top = 8
    Width = 600
    Height = 154
    Color = clMoneyGreen
    DataSource = DataSource1
    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit]
    ReadOnly = True
    TabOrder = 0
    TitleFont.Charset = DEFAULT_CHARSET
    TitleFont.Color = clBlue
    TitleFont.Height = -13
    TitleFont.Name = 'Tahoma'
    TitleFont.Style = [fsBold]
    Columns = <
      item
        Alignment = taCenter
        Expanded = False
        FieldName = 'id'
        Title.Alignment = taCenter
        Title.Caption = 'N'#176' '
        Width = 81
        Visible = True
      end
      item
        Alignment = taCenter
        Expanded = False
        FieldName = 'nom_prenom'
        Title.Alignment = taCenter
        Title.Caption = 'NOM / PRENOM'
        Width = 175
        Visible = True
      end>
  end
  object DataSource1: TDataSource
  end
end
)"));
  auto* grid = static_cast<TDBGrid*>(form->FindComponent(u"DBGrid1"));
  auto* source = static_cast<TDataSource*>(form->FindComponent(u"DataSource1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->DataSource(), source);
  EXPECT_TRUE(grid->ReadOnly());
  EXPECT_FALSE(grid->Options().Contains(dgRowSelect));
  EXPECT_EQ(grid->TitleFont()->Color(), clBlue);
  EXPECT_TRUE(grid->TitleFont()->Style().Contains(fsBold));
  ASSERT_EQ(grid->ColumnCount(), 2);
  EXPECT_EQ(grid->ShownColumn(0)->Title()->Caption(), u"N\u00B0 ");
  EXPECT_EQ(grid->ShownColumn(1)->Alignment(), taCenter);
  EXPECT_EQ(grid->ShownColumn(1)->Width(), 175);

  source->SetDataSet(Query);
  OpenRegister();
  form->Show();
  std::unique_ptr<TBitmap> shot = Harness.Snapshot(grid);
  TCanvas& pixels = *shot->Canvas();
  // A point of the second record's name cell away from its centred text, and the indicator.
  const TRect cell = grid->CellRect(1, 1);
  EXPECT_EQ(ColorToRGB(pixels.Pixels(cell.Left + 3, cell.Top + 2)), ColorToRGB(clMoneyGreen));
  const TRect mark = grid->CellRect(-1, 1);
  EXPECT_EQ(ColorToRGB(pixels.Pixels(mark.Left + 1, mark.Top + 1)), ColorToRGB(clBtnFace));

  // With rows selected whole, every cell of the current row shows the selection.
  grid->SetOptions(grid->Options() + TDBGridOptions{dgRowSelect});
  Query->Last();
  shot = Harness.Snapshot(grid);
  for (int column : {0, 1}) {
    const TRect selected = grid->CellRect(column, 1);
    EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(selected.Left + 3, selected.Top + 2)), ColorToRGB(clHighlight));
  }
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(cell.Left + 3, grid->CellRect(1, 0).Top + 2)), ColorToRGB(clMoneyGreen));

  // The data source going away leaves the grid empty, not dangling.
  delete source;
  EXPECT_EQ(grid->DataSource(), nullptr);
  EXPECT_EQ(grid->Fields(0), nullptr);
  Harness.Snapshot(grid);
}

TEST_F(GridFixture, TextWiderThanItsCellLeavesTheCellsBesideItUntouched) {
  Fill(1);  // one holder, "HOLDER 1", with no observation
  OpenRegister(u"select nom_prenom, obs from carnet");
  // An empty cell on either side of the narrow one.
  TColumn* columns[3];
  for (int i = 0; i < 3; ++i) {
    columns[i] = Grid->Columns()->Add();
    columns[i]->SetFieldName(i == 1 ? u"nom_prenom" : u"obs");
    columns[i]->Title()->SetCaption(i == 1 ? u"NOM / PRENOM" : u" ");
    columns[i]->SetWidth(i == 1 ? 24 : 100);  // far narrower than either text
  }
  TColumn* name = columns[1];
  Form.Show();
  for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    name->SetAlignment(alignment);
    name->Title()->SetAlignment(alignment);
    std::unique_ptr<TBitmap> shot = Harness.Snapshot(Grid);
    TCanvas& pixels = *shot->Canvas();
    const TRect cell = Grid->CellRect(1, 0);
    pixels.Font()->Assign(name->Font());
    ASSERT_GT(pixels.TextWidth(u"HOLDER 1"), 2 * (cell.Right - cell.Left));
    // The cells beside it and their titles hold no text of their own: one colour each.
    for (int column : {0, 2}) {
      const TRect beside = Grid->CellRect(column, 0);
      for (const TRect& r : {beside, Rect(beside.Left, 0, beside.Right, Grid->TitleHeight() - 1)}) {
        const TColor background = pixels.Pixels(r.Right - 1, r.Top + 1);
        int touched = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
          for (int x = r.Left; x < r.Right; ++x) touched += pixels.Pixels(x, y) != background;
        EXPECT_EQ(touched, 0) << "column " << column << ", rows " << r.Top << " to " << r.Bottom;
      }
    }
    // The narrow cell itself shows some of its text.
    int ink = 0;
    for (int x = cell.Left; x < cell.Right; ++x)
      ink += pixels.Pixels(x, (cell.Top + cell.Bottom) / 2) != pixels.Pixels(cell.Left, cell.Top);
    EXPECT_GT(ink, 0);
  }
}

TEST_F(GridFixture, TheGradientStyleShadesTheFixedCellsAndTheBarsFollowTheScrollStyle) {
  Fill(40);
  OpenRegister();
  Form.Show();
  Grid->SetDrawingStyle(gdsGradient);
  Grid->SetGradientStartColor(clRed);
  Grid->SetGradientEndColor(clBlue);
  std::unique_ptr<TBitmap> shot = Harness.Snapshot(Grid);
  TCanvas& pixels = *shot->Canvas();
  // Titles and indicator run from the start colour in their top row to the end colour in their
  // bottom row; a data cell keeps the grid's colour.
  const TRect title = Grid->CellRect(0, -1);
  const int titleBottom = Grid->TitleHeight() - 2;
  EXPECT_EQ(ColorToRGB(pixels.Pixels(title.Left + 1, 0)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(pixels.Pixels(title.Left + 1, titleBottom)), ColorToRGB(clBlue));
  const TRect mark = Grid->CellRect(-1, 2);
  EXPECT_EQ(ColorToRGB(pixels.Pixels(mark.Left + 1, mark.Top)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(pixels.Pixels(mark.Left + 1, mark.Bottom)), ColorToRGB(clBlue));
  const TRect cell = Grid->CellRect(1, 3);
  EXPECT_EQ(ColorToRGB(pixels.Pixels(cell.Left + 1, cell.Top + 1)), ColorToRGB(clWindow));

  struct TBarsCase {
    TScrollStyle Style;
    bool Vertical, Horizontal;
  };
  for (const TBarsCase& c : {TBarsCase{ssVertical, true, false}, TBarsCase{ssNone, false, false},
                             TBarsCase{ssHorizontal, false, true}, TBarsCase{ssBoth, true, true}}) {
    Grid->SetScrollBars(c.Style);
    const LONG style = ::GetWindowLongW(Grid->Handle(), GWL_STYLE);
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.Vertical) << static_cast<int>(c.Style);
    EXPECT_EQ((style & WS_HSCROLL) != 0, c.Horizontal) << static_cast<int>(c.Style);
  }
  // A remade window still scrolls over the whole register.
  SCROLLINFO info{sizeof(info), SIF_RANGE};
  ::GetScrollInfo(Grid->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nMax, 39);
}
