// Bands: order numbers, names, child chains without cycles, the fill object printed under a
// band's views, data-band columns, datasets and the virtual dataset, and what each kind stores.
#include "report/frxBands.h"

#include <algorithm>
#include <array>

#include "base/colors.h"
#include "report/frxDMPClass.h"
#include "report/frxDataSet.h"
#include "report/frxDiffText.h"
#include "report/frxMemoView.h"
#include "report/frxRes.h"
#include "report/frxXML.h"

namespace {

// The band kinds in the order of their numbers.
const std::array<TClass, 18>& BandTable() {
  // Built once, on the first call; a kind's index here is its BandNumber, so TfrxReportTitle is 0,
  // TfrxMasterData 6 and TfrxOverlay 17, and reordering the entries renumbers the kinds.
  static const std::array<TClass, 18> table = {
      TfrxReportTitle::StaticClass(),  TfrxReportSummary::StaticClass(),
      TfrxPageHeader::StaticClass(),   TfrxPageFooter::StaticClass(),
      TfrxHeader::StaticClass(),       TfrxFooter::StaticClass(),
      TfrxMasterData::StaticClass(),   TfrxDetailData::StaticClass(),
      TfrxSubdetailData::StaticClass(), TfrxDataBand4::StaticClass(),
      TfrxDataBand5::StaticClass(),    TfrxDataBand6::StaticClass(),
      TfrxGroupHeader::StaticClass(),  TfrxGroupFooter::StaticClass(),
      TfrxChild::StaticClass(),        TfrxColumnHeader::StaticClass(),
      TfrxColumnFooter::StaticClass(), TfrxOverlay::StaticClass()};
  return table;
}

// Removes only the first occurrence of `part`; text without it comes back unchanged.
String WithoutFirst(String text, StringView part) {
  size_t at = text.find(part);
  if (at != String::npos) text.erase(at, part.size());
  return text;
}

// True only for a brush fill with no back colour, a black fore colour and a solid style; a fill of
// any other class fails the cast and never counts as the default.
bool IsDefaultBrush(const TfrxCustomFill* fill) {
  auto brush = ClassCast<const TfrxBrushFill>(fill);
  return brush != nullptr && brush->BackColor() == clNone && brush->ForeColor() == clBlack &&
         brush->Style() == bsSolid;
}

// What the kinds that flow with the data store beyond the common band properties.
struct TFlowProps {
  bool Split;         // AllowSplit, KeepChild
  bool ChildInvisible;  // PrintChildIfInvisible
  bool NewPage;       // StartNewPage
  bool Outline;       // OutlineText
};

template <class T>
void PublishFlow(TPublished<T>& p, TFlowProps props) {
  // Child and Stretched are published for every flow kind; each flag adds its own properties.
  if (props.Split) {
    p.Property(u"AllowSplit", &TfrxBand::AllowSplit).Default(false);
    p.Property(u"KeepChild", &TfrxBand::KeepChild).Default(false);
  }
  p.Property(u"Child", &TfrxBand::Child, &TfrxBand::SetChild);
  if (props.Outline) p.Property(u"OutlineText", &TfrxBand::OutlineText);
  if (props.ChildInvisible)
    p.Property(u"PrintChildIfInvisible", &TfrxBand::PrintChildIfInvisible).Default(false);
  if (props.NewPage) p.Property(u"StartNewPage", &TfrxBand::StartNewPage).Default(false);
  p.Property(u"Stretched", &TfrxBand::Stretched).Default(false);
}

}  // namespace

// ---- TfrxFillGaps

void TfrxFillGaps::Assign(const TPersistent* source) {
  // Copies the four gaps only from another TfrxFillGaps; any other source goes to the inherited
  // Assign.
  if (auto gaps = ClassCast<const TfrxFillGaps>(source)) {
    Top = gaps->Top;
    Left = gaps->Left;
    Bottom = gaps->Bottom;
    Right = gaps->Right;
    return;
  }
  inherited::Assign(source);
}

void TfrxFillGaps::Published(TPublished<TfrxFillGaps>& p) {
  p.Property(u"Top", &TfrxFillGaps::Top).Default(0);
  p.Property(u"Left", &TfrxFillGaps::Left).Default(0);
  p.Property(u"Bottom", &TfrxFillGaps::Bottom).Default(0);
  p.Property(u"Right", &TfrxFillGaps::Right).Default(0);
}

// ---- TfrxBand

TfrxBand::TfrxBand(TComponent* owner)
    : TfrxReportComponent(owner),
      FFill(std::make_unique<TfrxBrushFill>()),
      FFillGap(std::make_unique<TfrxFillGaps>()) {}

TfrxBand::~TfrxBand() {
  // The fill object is one of the band's children and goes with them; only the link is ours.
  FFillMemo = nullptr;
  // Drops the free-notification registration on the child, so the child does not later notify a
  // band that is gone.
  SetChild(nullptr);
}

int TfrxBand::BandNumber() const {
  const auto& table = BandTable();
  // Matches the exact class, so a subclass of a kind finds no entry and gets 0.
  auto found = std::find(table.begin(), table.end(), ClassType());
  return found == table.end() ? 0 : static_cast<int>(found - table.begin());
}

// For example, "TfrxDataBand4" becomes "DataBand4" and then "Data4".
String TfrxBand::GetBandName() const { return WithoutFirst(WithoutFirst(ClassName(), u"Tfrx"), u"Band"); }

String TfrxBand::GetDescription() const { return ReportResources().Get(u"obBand"); }

void TfrxBand::SetChild(TfrxChild* value) {
  // Walks from `value` down its chain of children and throws if it reaches this band, `value`
  // itself included; the check runs before any change, so after the throw the old child stays
  // linked.
  for (TfrxBand* band = value; band != nullptr; band = band->FChild)
    if (band == this) throw Exception(ReportResources().Get(u"clCirRefNotAllow"));
  // The registration moves from the old child to the new one, so Notification can clear FChild
  // when the linked child is freed.
  if (FChild != nullptr) FChild->RemoveFreeNotification(this);
  FChild = value;
  if (FChild != nullptr) FChild->FreeNotification(this);
}

void TfrxBand::SetFill(const TfrxCustomFill* value) { frxAssignFill(FFill, value); }

void TfrxBand::SetFillType(TfrxFillType value) { frxSetFillType(FFill, value); }

void TfrxBand::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Only removals matter: clearing the links keeps FChild and FFillMemo from pointing at freed
  // objects.
  if (operation != opRemove) return;
  if (component == FChild) FChild = nullptr;
  if (component == FFillMemo) FFillMemo = nullptr;
}

bool TfrxBand::ReferencesLinked() const {
  // True for the 18 kinds of the table and for the three base classes, matched exactly; a further
  // subclass gets false.
  const TClass type = ClassType();
  const auto& table = BandTable();
  return std::find(table.begin(), table.end(), type) != table.end() ||
         type == TfrxBand::StaticClass() || type == TfrxDataBand::StaticClass() ||
         type == TfrxNullBand::StaticClass();
}

bool TfrxBand::OnDotMatrixPage() const {
  // InheritsFrom lets subclasses of the dot-matrix page snap as well.
  return Parent() != nullptr && Parent()->InheritsFrom(TfrxDMPPage::StaticClass());
}

void TfrxBand::WriteLeft(Extended value) {
  inherited::WriteLeft(OnDotMatrixPage() ? frxSnapToCells(value, frxCharWidth) : value);
}

void TfrxBand::WriteTop(Extended value) {
  inherited::WriteTop(OnDotMatrixPage() ? frxSnapToCells(value, frxCharHeight) : value);
}

void TfrxBand::WriteHeight(Extended value) {
  inherited::WriteHeight(OnDotMatrixPage() ? frxSnapToCells(value, frxCharHeight) : value);
}

void TfrxBand::CreateFillMemo() {
  // A null band, or any subclass of one, never gets a fill object.
  if (ClassCast<TfrxNullBand>(this) != nullptr) return;
  if (FillType() == ftBrush && IsDefaultBrush(FFill.get())) return;
  // Made once and then reused on later calls; the band is its owner, and the free notification
  // clears FFillMemo if it is freed elsewhere.
  if (FFillMemo == nullptr) {
    FFillMemo = new TfrxMemoView(this);
    FFillMemo->FreeNotification(this);
  }
  FFillMemo->SetFill(FFill.get());
  // The gaps are subtracted as passed: with every gap 2 on a band 100 by 20, the bounds are (2, 2,
  // 98, 18).
  FFillMemo->SetBounds(FFillGap->Left, FFillGap->Top, Width() - FFillGap->Right,
                       Height() - FFillGap->Bottom);
  // First among the band's objects: printed under all others.
  FFillMemo->SetParent(nullptr);
  // Copied first because SetParent(nullptr) changes Objects() while the loop runs; the other
  // objects come back in their old order, behind the fill object.
  std::vector<TfrxComponent*> others(Objects().begin(), Objects().end());
  for (TfrxComponent* c : others) c->SetParent(nullptr);
  FFillMemo->SetParent(this);
  for (TfrxComponent* c : others) c->SetParent(this);
}

void TfrxBand::Published(TPublished<TfrxBand>& p) {
  using B = TfrxBand;
  p.Property(u"FillType", &B::FillType, &B::SetFillType).Default(ftBrush);
  p.Property(u"Fill", &B::Fill, &B::SetFill);
  p.Property(u"FillGap", &B::FillGap, &B::SetFillGap);
  p.Property(u"Font", &B::Font, &B::SetFont);
  p.Property(u"Height", &B::Height, &B::SetHeight);
  p.Property(u"Left", &B::Left, &B::SetLeft);
  p.Property(u"Top", &B::Top, &B::SetTop);
  p.Property(u"Width", &B::Width, &B::SetWidth);
  p.Property(u"ParentFont", &B::ParentFont, &B::SetParentFont).Default(true);
  // Restrictions are written only when some are set.
  p.Property(u"Restrictions", &B::Restrictions, &B::SetRestrictions)
      .Stored([](const B& b) { return !b.Restrictions().Empty(); });
  p.Property(u"Vertical", &B::Vertical, &B::SetVertical).Default(false);
  p.Property(u"Visible", &B::Visible, &B::SetVisible).Default(true);
  p.Property(u"OnAfterCalcHeight", &B::OnAfterCalcHeight);
  p.Property(u"OnAfterPrint", &B::OnAfterPrint, &B::SetOnAfterPrint);
  p.Property(u"OnBeforePrint", &B::OnBeforePrint, &B::SetOnBeforePrint);
}

// ---- TfrxDataBand

TfrxDataBand::TfrxDataBand(TComponent* owner)
    : TfrxBand(owner), FVirtualDataSet(std::make_unique<TfrxUserDataSet>(nullptr)) {
  // The virtual dataset runs for a count of records, which SetRowCount sets.
  FVirtualDataSet->SetRangeEnd(reCount);
}

TfrxDataBand::~TfrxDataBand() = default;

String TfrxDataBand::GetDescription() const { return ReportResources().Get(u"obDataBand"); }

void TfrxDataBand::SetCurColumn(int value) {
  // Past the last column, the count starts again at 1: with Columns 3, a value of 4 gives 1. With
  // Columns 0, any positive value gives 1. With ColumnWidth 200 and ColumnGap 10, column 3 lies at
  // left 420.
  if (value > Columns) value = 1;
  FCurColumn = value;
  // FMaxY starts again at 0 for each new row of columns.
  if (FCurColumn == 1) FMaxY = 0;
  // Straight to the position: columns lie off the character grid of dot-matrix pages too.
  TfrxComponent::WriteLeft((FCurColumn - 1) * (ColumnWidth + ColumnGap));
}

void TfrxDataBand::SetRowCount(int value) {
  FRowCount = value;
  // Keeps the virtual dataset's record count equal to RowCount.
  FVirtualDataSet->SetRangeEndCount(value);
}

void TfrxDataBand::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The link drops its dataset when that dataset is removed.
  FDataSetLink.Removed(component, operation);
}

void TfrxDataBand::Published(TPublished<TfrxDataBand>& p) {
  using D = TfrxDataBand;
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = true, .Outline = true});
  p.Property(u"Columns", &D::Columns).Default(0);
  // ColumnWidth and ColumnGap are written only when they are not zero.
  p.Property(u"ColumnWidth", &D::ColumnWidth).Stored([](const D& d) { return d.ColumnWidth != 0; });
  p.Property(u"ColumnGap", &D::ColumnGap).Stored([](const D& d) { return d.ColumnGap != 0; });
  // Only the name is stored; the dataset is found again through DataSetName.
  p.Property(u"DataSet", &D::DataSet, &D::SetDataSet).Stored(false);
  p.Property(u"DataSetName", &D::DataSetName, &D::SetDataSetName);
  p.Property(u"Filter", &D::Filter);
  p.Property(u"FooterAfterEach", &D::FooterAfterEach).Default(false);
  p.Property(u"KeepFooter", &D::KeepFooter).Default(false);
  p.Property(u"KeepHeader", &D::KeepHeader).Default(false);
  p.Property(u"KeepTogether", &D::KeepTogether).Default(false);
  p.Property(u"PrintIfDetailEmpty", &D::PrintIfDetailEmpty).Default(false);
  p.Property(u"RowCount", &D::RowCount, &D::SetRowCount).Default(0);
  p.Property(u"OnMasterDetail", &D::OnMasterDetail);
}

// ---- The other kinds

void TfrxHeader::Published(TPublished<TfrxHeader>& p) {
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = true, .Outline = false});
  p.Property(u"ReprintOnNewPage", &TfrxHeader::ReprintOnNewPage).Default(false);
}

void TfrxFooter::Published(TPublished<TfrxFooter>& p) {
  // Footers publish no StartNewPage.
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = false, .Outline = false});
}

void TfrxPageHeader::Published(TPublished<TfrxPageHeader>& p) {
  // Page headers publish no AllowSplit or KeepChild.
  PublishFlow(p, {.Split = false, .ChildInvisible = true, .NewPage = false, .Outline = false});
  p.Property(u"PrintOnFirstPage", &TfrxPageHeader::PrintOnFirstPage).Default(true);
}

// Page footers skip PublishFlow, so they publish no Child and no Stretched.
void TfrxPageFooter::Published(TPublished<TfrxPageFooter>& p) {
  p.Property(u"PrintOnFirstPage", &TfrxPageFooter::PrintOnFirstPage).Default(true);
  p.Property(u"PrintOnLastPage", &TfrxPageFooter::PrintOnLastPage).Default(true);
}

void TfrxColumnHeader::Published(TPublished<TfrxColumnHeader>& p) {
  // Column headers publish only Child and Stretched from the flow set.
  PublishFlow(p, {.Split = false, .ChildInvisible = false, .NewPage = false, .Outline = false});
}

void TfrxGroupHeader::WriteDiff(String& out, TfrxComponent* component) {
  inherited::WriteDiff(out, component);
  // The drill name is written, XML-encoded, only when DrillDown is set.
  if (DrillDown) AppendDiff(out, u"DrillName", EncodeXMLText(DrillName));
}

void TfrxGroupHeader::Published(TPublished<TfrxGroupHeader>& p) {
  using G = TfrxGroupHeader;
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = true, .Outline = true});
  p.Property(u"Condition", &G::Condition);
  p.Property(u"DrillDown", &G::DrillDown).Default(false);
  p.Property(u"ExpandDrillDown", &G::ExpandDrillDown).Default(false);
  p.Property(u"ShowFooterIfDrillDown", &G::ShowFooterIfDrillDown).Default(false);
  p.Property(u"ShowChildIfDrillDown", &G::ShowChildIfDrillDown).Default(false);
  p.Property(u"KeepTogether", &G::KeepTogether).Default(false);
  p.Property(u"ReprintOnNewPage", &G::ReprintOnNewPage).Default(false);
  p.Property(u"ResetPageNumbers", &G::ResetPageNumbers).Default(false);
  p.Property(u"DrillName", &G::DrillName);
}

void TfrxGroupFooter::Published(TPublished<TfrxGroupFooter>& p) {
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = false, .Outline = false});
  p.Property(u"HideIfSingleDataRecord", &TfrxGroupFooter::HideIfSingleDataRecord).Default(false);
}

void TfrxReportTitle::Published(TPublished<TfrxReportTitle>& p) {
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = true, .Outline = false});
}

void TfrxReportSummary::Published(TPublished<TfrxReportSummary>& p) {
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = true, .Outline = false});
}

void TfrxChild::Published(TPublished<TfrxChild>& p) {
  PublishFlow(p, {.Split = true, .ChildInvisible = true, .NewPage = true, .Outline = false});
}

void TfrxOverlay::Published(TPublished<TfrxOverlay>& p) {
  // Overlays skip PublishFlow and publish only PrintOnTop.
  p.Property(u"PrintOnTop", &TfrxOverlay::PrintOnTop).Default(false);
}

std::vector<TClass> frxBandClasses() {
  // The 18 kinds in table order, then the three base classes: 21 classes in all.
  std::vector<TClass> classes(BandTable().begin(), BandTable().end());
  classes.insert(classes.end(), {TfrxBand::StaticClass(), TfrxDataBand::StaticClass(),
                                 TfrxNullBand::StaticClass()});
  return classes;
}
