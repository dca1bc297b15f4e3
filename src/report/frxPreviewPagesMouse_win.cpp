// The preview's mouse over prepared pages: the view under the mouse (the topmost one) gets its
// hint, cursor and status text, the report's mouse events, and on a click its hyperlink is
// followed (a web address, an anchor, a page number, a detail report or page in a tab of its
// own); a click on a drill-down group header toggles the group and prepares the report again.
#include <cmath>
#include <memory>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxEngineBase.h"
#include "report/frxPages.h"
#include "report/frxPreviewControl_win.h"
#include "report/frxPreviewPages.h"
#include "report/frxUtils.h"
#include "report/frxView.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/hintwindow.h"

namespace {

// The preview's tab strip pushes its pages down by this much.
constexpr int kTabStripHeight = 22;

bool Hits(const TfrxComponent* obj, int x, int y, Extended scale, Extended offsetX,
          Extended offsetY) {
  const int left = frxRoundAwayToInt(obj->AbsLeft() * scale + offsetX);
  const int top = frxRoundAwayToInt(obj->AbsTop() * scale + offsetY);
  const int right = frxRoundAwayToInt((obj->AbsLeft() + obj->Width()) * scale + offsetX);
  const int bottom = frxRoundAwayToInt((obj->AbsTop() + obj->Height()) * scale + offsetY);
  return x >= left && x < right && y >= top && y < bottom;
}

TfrxGroupHeader* DrillDownGroup(TfrxComponent* obj) {
  auto group = dynamic_cast<TfrxGroupHeader*>(obj);
  return group != nullptr && group->DrillDown ? group : nullptr;
}

// The detail report of a hyperlink in a tab of its own; the preview owns it and frees it with
// the tab.
void OpenDetailReport(TfrxReport* report, const TfrxHyperlink& link, TfrxCustomPreview* preview) {
  std::unique_ptr<TfrxReport> detail(new TfrxReport(preview));
  if (report->OnLoadDetailTemplate) {
    if (!report->OnLoadDetailTemplate(detail.get(), link.DetailReport(), &link)) return;
  } else {
    detail->LoadFromFile(link.DetailReport(), true);
  }
  link.AssignVariables(detail.get());
  detail->PrepareReport();
  preview->AddPreviewTab(detail.get(), link.Value(), link.TabCaption(), true, nullptr);
  detail.release();
}

// A page of the report prepared alone into a store of its own, shown in a tab that frees the
// store.
void OpenDetailPage(TfrxReport* report, const TfrxHyperlink& link, TfrxCustomPreview* preview) {
  auto page = dynamic_cast<TfrxReportPage*>(report->FindObject(link.DetailPage()));
  if (page == nullptr) return;
  link.AssignVariables(report);
  TfrxCustomPreviewPages* previous = report->PreviewPages();
  auto pages = std::make_unique<TfrxPreviewPages>(report);
  report->SetPreviewPages(pages.get());
  // Prepared without the preview, which would take the new pages as those it shows.
  report->SetPreview(nullptr);
  try {
    report->PreparePage(page);
    report->SetPreview(preview);
    preview->AddPreviewTab(report, link.Value(), link.TabCaption(), true, page);
  } catch (...) {
    report->SetPreviewPages(previous);
    report->SetPreview(preview);
    throw;
  }
  pages.release();
}

}  // namespace

void TfrxPreviewPages::ObjectOver(int index, int x, int y, TMouseButton button,
                                  const TSet<TShiftStateFlag>& shift, Extended scale, int offsetX,
                                  int offsetY, TCursor& cursor, TfrxMouseIntEvents mouseEvent) {
  if (index < 0 || index >= Count() || (FEngine != nullptr && FEngine->Running)) return;
  TfrxReportPage* page = GetPage(index);
  if (page == nullptr) return;
  TfrxCustomPreview* preview = FReport->Preview();
  const bool reportHints = preview != nullptr && preview->UseReportHints();
  const bool mirrored = page->MirrorMargins && index % 2 == 1;
  const Extended ox = offsetX + (mirrored ? page->RightMargin : page->LeftMargin) * frxPixelsPerMM * scale;
  const Extended oy = offsetY + page->TopMargin * frxPixelsPerMM * scale;
  FReport->SetProgressMessage(String(), false);
  FReport->SetProgressMessage(String(), true);

  TfrxView* hit = nullptr;
  TfrxGroupHeader* drill = nullptr;
  const std::vector<TfrxComponent*> objects = page->AllObjects();
  for (auto it = objects.rbegin(); it != objects.rend() && hit == nullptr; ++it) {
    const bool inside = Hits(*it, x, y, scale, ox, oy);
    if (inside && DrillDownGroup(*it) != nullptr) drill = DrillDownGroup(*it);
    auto view = dynamic_cast<TfrxView*>(*it);
    if (view == nullptr) continue;
    if (inside)
      hit = view;
    else if (view->ShowHint() && reportHints)
      preview->SetShowHint(false);
  }

  if (hit != nullptr && DrillDownGroup(hit->Parent()) != nullptr)
    drill = DrillDownGroup(hit->Parent());
  // Handlers below may write the page back, which frees its objects: the group's name is kept.
  const bool drillDown = drill != nullptr;
  const String drillName = drillDown ? drill->DrillName : String();
  bool refresh = false;
  if (hit != nullptr) {
    if (FLastObjectOver != hit) {
      if (auto last = dynamic_cast<TfrxView*>(FLastObjectOver)) FReport->DoMouseLeave(last, refresh);
      FReport->DoMouseEnter(hit, refresh);
      FLastObjectOver = hit;
    }

    if (hit->Cursor() != 0) cursor = TCursor(hit->Cursor());
    const TfrxHyperlink* link = hit->Hyperlink();
    if (!link->Value().empty()) {
      FReport->SetProgressMessage(link->Value(), false);
      if (hit->Cursor() == 0) cursor = crHandPoint;
    }
    if (!hit->Hint().empty() && hit->ShowHint() && reportHints) {
      FReport->SetProgressMessage(GetLongHint(hit->Hint()), true);
      preview->SetHint(GetShortHint(hit->Hint()));
      preview->SetShowHint(true);
      TPoint point = preview->ClientToScreen(TPoint{x, y});
      if (preview->HasVisibleTabs()) point.Y += kTabStripHeight;
      if (Application != nullptr) Application->ActivateHint(POINT{point.X, point.Y});
    }

    if (mouseEvent == meMouseUp) FReport->DoMouseUp(hit, x, y, button, shift, refresh);
    bool modified = false;
    if (mouseEvent == meClick || mouseEvent == meDbClick)
      FReport->DoPreviewClick(hit, button, shift, modified, mouseEvent == meDbClick);
    if (mouseEvent == meMouseMove || mouseEvent == meMouseUp || mouseEvent == meMouseDown ||
        drillDown || FLastObjectOver == nullptr) {
      FReport->OnMouseOverObject(hit);
    } else if (link->Kind() == hkURL) {
      if (!link->Value().empty()) ShellExecute(nullptr, u"open", link->Value());
    } else if (link->Kind() == hkAnchor) {
      int pageNo = 0, top = 0;
      if (preview != nullptr && GetAnchorPosition(link->Value(), pageNo, top))
        preview->SetPosition(pageNo, top);
    } else if (link->Kind() == hkPageNumber) {
      if (preview != nullptr) preview->SetPageNo(StrToIntDef(link->Value(), 1));
    } else if (link->Kind() == hkDetailReport || link->Kind() == hkDetailPage) {
      if (preview != nullptr) {
        if (preview->HasTab(link->Value()))
          preview->SwitchToTab(link->Value());
        else if (link->Kind() == hkDetailReport)
          OpenDetailReport(FReport, *link, preview);
        else
          OpenDetailPage(FReport, *link, preview);
      }
      FLastObjectOver = nullptr;
    }
    // The click changed the page (a script or the host edited its objects): keep the change.
    if (modified) {
      ModifyPage(index, page);
      FLastObjectOver = nullptr;
      if (preview != nullptr) preview->Invalidate();
    }
  } else if (auto last = dynamic_cast<TfrxView*>(FLastObjectOver)) {
    FReport->DoMouseLeave(last, refresh);
    FLastObjectOver = nullptr;
  }

  if (refresh && preview != nullptr) preview->RepaintWorkspace();
  if (drillDown) {
    cursor = crHandPoint;
    if (mouseEvent == meClick && button == mbLeft) {
      TStringList& state = FReport->DrillState();
      const int at = state.IndexOf(drillName);
      if (at == -1)
        state.Add(drillName);
      else
        state.Delete(at);
      FLastObjectOver = nullptr;
      if (preview != nullptr) preview->RefreshReport();
    }
  }
}
