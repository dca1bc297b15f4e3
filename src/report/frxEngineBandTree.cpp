// The band tree of a page: data bands linked to their headers, footers, groups and details by
// their positions on the page, with a message for every band that fits nowhere.
#include <map>

#include "base/strutils.h"
#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDataSet.h"
#include "report/frxEngine.h"
#include "report/frxPages.h"
#include "report/frxRes.h"

namespace {

void AddMessage(TfrxReport* report, const String& key, const TfrxBand* band) {
  report->Errors().Add(ReportResources().Get(key) + u" " + band->Name());
}

bool IsDataBand(const TfrxBand* band) { return ClassCast<const TfrxDataBand>(band) != nullptr; }

// Moves the details of `parent` that follow it in `list` into its sub-bands.
void CollectDetails(TfrxDataBand* parent, std::vector<TfrxBand*>& list, size_t from) {
  const int number = parent->BandNumber();
  size_t i = from;
  while (i < list.size()) {
    auto band = static_cast<TfrxDataBand*>(list[i]);
    const int n = band->BandNumber();
    if (n <= number) break;
    if (n != number + 1) {
      ++i;  // two levels deeper: left for the position message
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    // A band without dataset is linked nowhere but still takes its own details, so that
    // neither it nor they are printed.
    if (band->DataSet() != nullptr) parent->FSubBands.push_back(band);
    if (ClassCast<TfrxDataBand6>(band) == nullptr) CollectDetails(band, list, i);
  }
}

}  // namespace

void TfrxEngine::BuildBandTree(bool vertical) {
  FPage->AlignChildren();
  std::vector<TfrxBand*>& pageList = vertical ? FPage->FVSubBands : FPage->FSubBands;
  pageList.clear();

  // Positions as "%9.2f" texts, compared code unit by code unit; the first band of a position
  // takes it, any later one there is left out of the tree.
  std::map<String, TfrxBand*> byPosition;
  for (TfrxComponent* child : FPage->Objects()) {
    auto band = ClassCast<TfrxBand>(child);
    if (band == nullptr || band->Vertical() != vertical) continue;
    band->SetShiftChildren({});
    BuildShiftTree(band);
    band->FSubBands.clear();
    band->FHeader = band->FFooter = band->FGroup = nullptr;
    band->FHasVBands = false;
    if (auto data = ClassCast<TfrxDataBand>(band);
        data != nullptr && data->DataSet() == nullptr && data->RowCount() > 0) {
      data->SetDataSet(data->VirtualDataSet());
      data->DataSet()->Initialize();
    }
    const int number = band->BandNumber();
    if (number < 4 || number > 13) continue;
    const String key = Format(u"%9.2f", {vertical ? band->Left() : band->Top()});
    byPosition.emplace(key, band);
  }
  std::vector<TfrxBand*> list;
  for (const auto& [key, band] : byPosition) list.push_back(band);

  // Groups: a chain of group headers belongs to the next data band below it.
  for (size_t i = 0; i < list.size(); ++i) {
    auto group = ClassCast<TfrxGroupHeader>(list[i]);
    if (group == nullptr) continue;
    group->FSubBands.push_back(group);
    size_t j = i + 1;
    for (; j < list.size() && ClassCast<TfrxGroupHeader>(list[j]) != nullptr; ++j)
      group->FSubBands.push_back(list[j]);
    for (; j < list.size() && !IsDataBand(list[j]); ++j) {
    }
    if (j < list.size())
      list[j]->FGroup = group;
    else
      AddMessage(Report, u"enUnconnGroup", group);
    i = j;  // the chain's inner headers start no chain of their own
  }
  for (size_t i = 0; i < list.size();) {
    if (ClassCast<TfrxGroupFooter>(list[i]) == nullptr) {
      ++i;
      continue;
    }
    TfrxBand* footer = list[i];
    size_t h = i;
    while (h > 0 && ClassCast<TfrxGroupHeader>(list[h - 1]) == nullptr) --h;
    if (h == 0) {
      ++i;
      continue;
    }
    list[h - 1]->FFooter = footer;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(h - 1));
    i = h - 1;
  }
  for (size_t i = 0; i < list.size();) {
    if (ClassCast<TfrxGroupHeader>(list[i]) != nullptr) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (ClassCast<TfrxGroupFooter>(list[i]) != nullptr) {
      AddMessage(Report, u"enUnconnGFooter", list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  // Headers and footers: directly above and below their data band.
  for (size_t i = 0; i < list.size(); ++i) {
    if (!IsDataBand(list[i])) continue;
    TfrxBand* data = list[i];
    if (i > 0 && ClassCast<TfrxHeader>(list[i - 1]) != nullptr) {
      data->FHeader = list[i - 1];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
      --i;
    }
    if (i + 1 < list.size() && ClassCast<TfrxFooter>(list[i + 1]) != nullptr) {
      data->FFooter = list[i + 1];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
  }
  for (size_t i = 0; i < list.size();) {
    if (ClassCast<TfrxHeader>(list[i]) != nullptr ||
        ClassCast<TfrxFooter>(list[i]) != nullptr) {
      AddMessage(Report, u"enUnconnHeader", list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  // Data levels: masters on the page, each level's details under the level above.
  for (size_t i = 0; i < list.size();) {
    auto master = ClassCast<TfrxMasterData>(list[i]);
    if (master == nullptr) {
      ++i;
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (master->DataSet() != nullptr) pageList.push_back(master);
    CollectDetails(master, list, i);
  }
  for (TfrxBand* band : list) AddMessage(Report, u"enBandPos", band);
  if (!vertical) MoveObjectsIntoVerticalBands();
}
