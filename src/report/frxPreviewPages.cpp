// Building prepared pages (source copies with aliases, page and object elements, passes, logical
// page numbers, anchors, cutting and pasting, memory control) and reading them back as page
// objects through the most-recently-used page cache.
#include "report/frxPreviewPages.h"

#include <limits>
#include <map>

#include "report/frxBands.h"
#include "report/frxClass.h"
#include "report/frxDMPClass.h"
#include "report/frxEngineBase.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPictureView.h"
#include "report/frxUtils.h"
#include "report/frxXMLSerializer.h"

namespace {

// The depth ReadObjects accepts; deeper nesting throws the invalid-format exception.
constexpr int kMaxNesting = 256;

// Asked for every printed band: the lengths, known when compiling, turn away the usual "page0".
bool IsWholePageName(StringView name) {
  // Page elements named by a page class hold whole objects and need no source page. Elements named
  // "pageN" hold differences from source page N. The comparison ignores case.
  static constexpr StringView kReportPage = u"TfrxReportPage", kDMPPage = u"TfrxDMPPage";
  return SameText(name, kReportPage) || SameText(name, kDMPPage);
}

// A missing or non-numeric attribute gives `otherwise`, so "12a" gives 0 by default.
int IntProp(const TfrxXMLItem* item, StringView name, int otherwise = 0) {
  int value;
  return TryStrToInt(item->Prop(name), value) ? value : otherwise;
}

// Only an empty attribute falls back; any other text is parsed as it stands.
Extended FloatProp(const TfrxXMLItem* item, StringView name, Extended otherwise) {
  const String text = item->Prop(name);
  return text.empty() ? otherwise : StrToFloatAnySeparator(text);
}

}  // namespace

// Every damaged prepared report ends here with TfrxInvalidXMLException.
void frxInvalidPreparedPages() { throw TfrxInvalidXMLException(u"Invalid file format"); }

// ---- Dictionary

void TfrxDictionary::Add(const String& name, const String& sourceName, TfrxComponent* obj) {
  // FSourceNames keeps entries in insertion order, and FNames maps an alias to its index. Adding
  // an alias again points it at the new entry, but the old entry stays in the vector.
  FSourceNames.emplace_back(sourceName, obj);
  FNames[name] = static_cast<int>(FSourceNames.size()) - 1;
}

// For example, with b1..b5 used: 10000 halves down to 4, which is used, then counting up passes 5
// and returns b6. With nothing used it halves to 1 and returns b1. With only b5..b10 used it stops
// at 9 and returns b11, so the result is not always the smallest free number.
String TfrxDictionary::CreateUniqueName(const String& base) const {
  // Halving first finds the end of a contiguous run of numbers in few lookups.
  int i = 10000;
  auto used = [&](int n) { return FNames.count(base + IntToStr(n)) != 0; };
  while (i > 1 && !used(i)) i /= 2;
  while (used(i)) ++i;
  return base + IntToStr(i);
}

String TfrxDictionary::AddUnique(const String& base, const String& sourceName, TfrxComponent* obj) {
  String name = CreateUniqueName(base);
  Add(name, sourceName, obj);
  return name;
}

// An unknown alias gives nullptr, which ReadObjects takes to mean the element is named by its
// class.
TfrxComponent* TfrxDictionary::GetObject(const String& name) const {
  auto it = FNames.find(name);
  return it == FNames.end() ? nullptr : FSourceNames[static_cast<size_t>(it->second)].second;
}

String TfrxDictionary::GetSourceName(const String& name) const {
  auto it = FNames.find(name);
  return it == FNames.end() ? String() : FSourceNames[static_cast<size_t>(it->second)].first;
}

void TfrxDictionary::Clear() {
  FNames.clear();
  FSourceNames.clear();
}

// ---- Outline

TfrxXMLItem* TfrxOutline::RootItem() const {
  return static_cast<TfrxPreviewPages*>(FPreviewPages)->XMLDoc().Root().FindItem(u"outline");
}

// The count is 0 while no level has been entered.
int TfrxOutline::Count() const { return FCurItem != nullptr ? FCurItem->Count() : 0; }

// A new item records the store's zero-based current page and the given top. The item then becomes
// the current level, so the next AddItem nests under it until LevelUp.
void TfrxOutline::AddItem(const String& text, int top) {
  if (FCurItem == nullptr) LevelRoot();
  TfrxXMLItem* item = FCurItem->Add(u"item");
  item->SetText(u"text=\"" + EncodeXMLText(text) + u"\" page=\"" +
                IntToStr(FPreviewPages->FCurPage) + u"\" top=\"" + IntToStr(top) + u"\"");
  FCurItem = item;
}

void TfrxOutline::LevelDown(int index) {
  // An out-of-range index leaves the current level as it is.
  if (FCurItem != nullptr && index >= 0 && index < FCurItem->Count()) FCurItem = FCurItem->Items(index);
}

void TfrxOutline::LevelRoot() { FCurItem = RootItem(); }

void TfrxOutline::LevelUp() {
  // LevelUp goes no higher than the outline root.
  if (FCurItem != nullptr && FCurItem != RootItem()) FCurItem = FCurItem->Parent();
}

void TfrxOutline::GetItem(int index, String& text, int& page, int& top) {
  // This needs a current level and an index inside it. Page and top keep their values when the
  // item lacks those attributes.
  const TfrxXMLItem* item = FCurItem->Items(index);
  text = item->Prop(u"text");
  if (item->PropExists(u"page")) page = IntProp(item, u"page");
  if (item->PropExists(u"top")) top = IntProp(item, u"top");
}

namespace {
void ShiftTree(TfrxXMLItem* item, int delta) {
  // Every item in the subtree moves to the next page, and its top moves by delta. For example, a
  // sibling at top 700 with newTop 20 gives delta −680, and its child at 740 becomes 60.
  item->SetProp(u"page", IntToStr(IntProp(item, u"page") + 1));
  item->SetProp(u"top", IntToStr(IntProp(item, u"top") + delta));
  for (int i = 0; i < item->Count(); ++i) ShiftTree(item->Items(i), delta);
}
}  // namespace

void TfrxOutline::ShiftItems(TfrxXMLItem* from, int newTop) {
  // Only the sibling right after `from` is shifted, with its sub-items; later siblings keep their
  // page and top. Nothing happens when `from` is last or has no parent.
  if (from == nullptr || from->Parent() == nullptr) return;
  TfrxXMLItem* parent = from->Parent();
  const int next = parent->IndexOf(from) + 1;
  if (next >= parent->Count()) return;
  TfrxXMLItem* sibling = parent->Items(next);
  ShiftTree(sibling, newTop - IntProp(sibling, u"top"));
}

TfrxXMLItem* TfrxOutline::GetCurPosition() {
  return Count() > 0 ? FCurItem->Items(FCurItem->Count() - 1) : nullptr;
}

// ---- The store

TfrxPreviewPages::TfrxPreviewPages(TfrxReport* report)
    : TfrxCustomPreviewPages(report, std::make_unique<TfrxOutline>(this)) {
  // The root is renamed again after every Clear.
  FXMLDoc.Root().SetName(u"preparedreport");
}

TfrxPreviewPages::~TfrxPreviewPages() { ClearPageCache(); }

// Progress always reports as ptRunning.
void TfrxPreviewPages::Progress(TfrxProgressStage stage, int value) {
  if (OnProgress) OnProgress(stage, ptRunning, value);
}

TfrxXMLItem* TfrxPreviewPages::PagesItem() {
  // Looked up once and kept; Clear resets it because it empties the document.
  if (FPagesItem == nullptr) FPagesItem = RootItem(u"previewpages");
  return FPagesItem;
}

TfrxXMLItem* TfrxPreviewPages::CurPageItem() {
  TfrxXMLItem* pages = PagesItem();
  // The result is nullptr while FCurPage is outside the pages, for example -1 before the first
  // AddPage.
  return FCurPage >= 0 && FCurPage < pages->Count() ? pages->Items(FCurPage) : nullptr;
}

int TfrxPreviewPages::Count() { return PagesItem()->Count(); }

void TfrxPreviewPages::Clear() {
  // The cache is cleared first, because releasing entries unloads page elements that are still in
  // the document.
  ClearPageCache();
  FSourcePages.clear();
  const int pages = FXMLDoc.Root().Find(u"previewpages");
  // The page elements' storage goes to FKeptPageRooms before the document is cleared, and AddPage
  // lends it to new pages.
  if (pages >= 0) FKeptPageRooms.TakeChildRooms(*FXMLDoc.Root().Items(pages));
  FXMLDoc.Clear();
  FXMLDoc.Root().SetName(u"preparedreport");
  static_cast<TfrxOutline*>(Outline())->Reset();
  FDictionary.Clear();
  FPictureCache.Clear();
  FCurPage = -1;
  FXMLSize = 0;
  FLastY = 0;
  FLastObjectOver = nullptr;
  FPagesItem = nullptr;
  FAllowPartialLoading = false;
}

void TfrxPreviewPages::Initialize() {
  // The picture cache and the document put their temporary files where the report's engine options
  // say.
  FPictureCache.SetUseFileCache(FReport->PreviewOptions().PictureCacheInFile);
  FPictureCache.SetTempDir(FReport->EngineOptions().TempDir);
  FXMLDoc.SetTempDir(FReport->EngineOptions().TempDir);
  Progress(psStart);
}

void TfrxPreviewPages::BeginPass() {
  // The pass start is recorded as the last existing page, its object count and the outline count.
  // With no pages the index is -1 and the other two keep their old values.
  FFirstPageIndex = Count() - 1;
  if (FFirstPageIndex >= 0) {
    FFirstObjectIndex = PagesItem()->Items(FFirstPageIndex)->Count();
    FFirstOutlineIndex = RootItem(u"outline")->Count();
  }
  ResetLogicalPageNumber();
}

void TfrxPreviewPages::ClearFirstPassPages() {
  ClearPageCache();
  // With no pages before the pass, every root element except anchors and logical page numbers is
  // emptied.
  if (FFirstPageIndex == -1) {
    TfrxXMLItem& root = FXMLDoc.Root();
    for (int i = 0; i < root.Count(); ++i) {
      TfrxXMLItem* item = root.Items(i);
      if (!SameText(item->Name(), u"anchors") && !SameText(item->Name(), u"logicalpagenumbers"))
        item->Clear();
    }
  } else {
    TfrxXMLItem* pages = PagesItem();
    TfrxXMLItem* first = pages->Items(FFirstPageIndex);
    // An unloaded page must be loaded before its objects can be removed.
    if (!first->Loaded()) FXMLDoc.LoadItem(*first);
    while (first->Count() > FFirstObjectIndex) delete first->Items(first->Count() - 1);
    while (pages->Count() > FFirstPageIndex + 1) delete pages->Items(pages->Count() - 1);
    TfrxXMLItem* outline = RootItem(u"outline");
    while (outline->Count() > FFirstOutlineIndex) delete outline->Items(outline->Count() - 1);
  }
  static_cast<TfrxOutline*>(Outline())->Reset();
  ResetLogicalPageNumber();
  // FCurPage returns to the page before the pass, so the next AddPage moves past it.
  FCurPage = FFirstPageIndex;
  FXMLSize = 0;
}

void TfrxPreviewPages::Finish() {
  FLastY = 0;
  ClearPageCache();
  for (auto& page : FSourcePages) {
    // The links from source copies back to design objects are dropped. After this, AddPage and
    // UpdatePageDimensions no longer find a source by its design page.
    page->FOriginalComponent = nullptr;
    for (TfrxComponent* obj : page->AllObjects()) obj->FOriginalComponent = nullptr;
  }
  Progress(psStop);
}

void TfrxPreviewPages::SwapOutPages() {
  TfrxXMLItem* pages = PagesItem();
  // Pages are unloaded walking back from the second-to-last, stopping at the first one already
  // unloaded. The last page, still being written, stays loaded.
  for (int i = pages->Count() - 2; i >= 0; --i) {
    TfrxXMLItem* page = pages->Items(i);
    if (!page->Loaded()) break;
    FXMLDoc.UnloadItem(*page);
  }
  // The size estimate starts again after swapping out.
  FXMLSize = 0;
}

void TfrxPreviewPages::AddPage(TfrxReportPage* page) {
  FPagesItem = RootItem(u"previewpages");
  const TfrxEngineOptions& options = FReport->EngineOptions();
  // MaxMemSize is in megabytes, so 10 allows 10485760 bytes of the estimate that WriteObject
  // keeps.
  if (options.UseFileCache && FXMLSize > static_cast<std::int64_t>(options.MaxMemSize) * 1048576)
    SwapOutPages();
  ++FCurPage;
  // On another pass over existing pages, the page is simply entered again, unless the engine asked
  // to append.
  if (FCurPage < Count() && FAddPageAction == apWriteOver) return;
  int source = -1;
  // The search does not stop at a match, so the last matching source wins. No match throws, which
  // includes after Finish.
  for (size_t i = 0; i < FSourcePages.size(); ++i)
    if (FSourcePages[i]->FOriginalComponent == page) source = static_cast<int>(i);
  if (source < 0) throw Exception(u"The page was not registered as a source page");
  TfrxXMLItem* last = Count() > 0 ? FPagesItem->Items(Count() - 1) : nullptr;
  // The element is named by the source index, for example "page0", which SourcePageOf parses back.
  TfrxXMLItem* item = FPagesItem->Add(u"page" + IntToStr(source));
  // Pages of a list are much alike: room for the last one's objects, and a little more.
  FKeptPageRooms.Lend(*item);
  if (last != nullptr) item->ReservePackedLike(*last);
  // The first two pages are never unloadable; only pages from the third on are.
  item->SetUnloadable(Count() > 2);
  Progress(psProgress, FCurPage + 1);
  FAddPageAction = apWriteOver;
  // FCurPage is set to the new last page, whatever the incremented value was.
  FCurPage = Count() - 1;
  IncLogicalPageNumber();
}

void TfrxPreviewPages::AddSourcePage(TfrxReportPage* page) {
  // The copy of each visited object by its design object; nullptr for one not shown in previews.
  std::vector<std::pair<TfrxComponent*, TfrxComponent*>> pairs;
  // Each copy keeps its design object's name; pictures are taken from copies so that prepared
  // pages keep them in the picture cache.
  auto copyOf = [](TfrxComponent* design, TfrxComponent* owner) {
    auto copy = static_cast<TfrxComponent*>(design->ClassType()->CreateInstance(owner));
    copy->Assign(design);
    // The picture itself stays with the design view; prepared pages carry it in their cache.
    if (auto picture = ClassCast<TfrxPictureView>(copy)) TfrxPictureCache::ForgetPicture(picture);
    copy->SetName(design->Name());
    return copy;
  };
  std::function<void(TfrxComponent*, TfrxComponent*)> visit = [&](TfrxComponent* design,
                                                                   TfrxComponent* ownerCopy) {
    for (TfrxComponent* child : design->Objects()) {
      // Objects not shown in previews are recorded with nullptr and their subtrees are not
      // visited.
      if (!child->ComponentStyle().Contains(csPreviewVisible)) {
        pairs.emplace_back(child, nullptr);
        continue;
      }
      TfrxComponent* copy = copyOf(child, ownerCopy);
      pairs.emplace_back(child, copy);
      visit(child, copy);
    }
  };
  std::unique_ptr<TfrxReportPage> pageCopy(static_cast<TfrxReportPage*>(copyOf(page, nullptr)));
  visit(page, pageCopy.get());
  // The design page is linked to its copy, which is how AddPage finds the source.
  pageCopy->FOriginalComponent = page;
  FSourcePages.push_back(std::move(pageCopy));
  // Aliases name their source as "Page<n>.<name>", for example "Page0.Memo1" for the first source
  // page.
  const String prefix = u"Page" + IntToStr(SourcePageCount() - 1) + u".";
  TfrxXMLSerializer serializer(nullptr);
  for (auto [design, copy] : pairs) {
    if (copy == nullptr) continue;
    design->FOriginalComponent = copy;
    copy->FOriginalComponent = design;
    // Bands get the base "b", other objects the first letter of their base name in lower case;
    // numbering then gives b1, b2 and so on.
    const String base = ClassCast<TfrxBand>(copy) != nullptr
                            ? String(u"b")
                            : LowerCase(copy->BaseName().substr(0, 1));
    const String alias = FDictionary.AddUnique(base, prefix + copy->Name(), copy);
    if (auto memo = ClassCast<TfrxCustomMemoView>(copy)) {
      // The data link is cleared before the base text is written, so the text does not carry it.
      memo->SetDataSet(nullptr);
      memo->SetDataField({});
    }
    // ReadObjects puts this base text before each element's differences. It is the class name
    // alone for csDefaultDiff objects and the full serialized state otherwise.
    copy->FBaseText = copy->ComponentStyle().Contains(csDefaultDiff)
                          ? copy->ClassName()
                          : serializer.WriteComponentStr(copy);
    design->SetAliasName(alias);
    copy->SetAliasName(alias);
  }
}

void TfrxPreviewPages::AddToSourcePage(TfrxComponent* obj) {
  // This does nothing before any source page exists; otherwise it adds to the latest one.
  if (FSourcePages.empty()) return;
  TfrxReportPage* page = FSourcePages.back().get();
  auto copy = static_cast<TfrxComponent*>(obj->ClassType()->CreateInstance(page));
  copy->Assign(obj);
  // The copy gets a unique name on its page before the alias records it.
  copy->CreateUniqueName();
  const String alias = FDictionary.AddUnique(
      LowerCase(copy->BaseName().substr(0, 1)),
      u"Page" + IntToStr(SourcePageCount() - 1) + u"." + copy->Name(), copy);
  TfrxXMLSerializer serializer(nullptr);
  copy->FBaseText = copy->ComponentStyle().Contains(csDefaultDiff) ? copy->ClassName()
                                                                   : serializer.WriteComponentStr(copy);
  obj->FOriginalComponent = copy;
  obj->SetAliasName(alias);
  copy->SetAliasName(alias);
}

void TfrxPreviewPages::WriteObject(TfrxComponent* obj, TfrxXMLItem* parent, bool wholePage) {
  // Hidden and non-preview objects are skipped together with their children.
  if (!obj->Visible() || !obj->ComponentStyle().Contains(csPreviewVisible)) return;
  // A changed picture goes to the cache once and is marked stored, so unchanged pictures are not
  // stored again.
  if (auto picture = ClassCast<TfrxPictureView>(obj); picture != nullptr && picture->PictureChanged())
    AddPictureView(picture);
  TfrxComponent* source = obj->FOriginalComponent;
  // Objects with no source copy, and all objects on whole pages, are named by class and carry full
  // state. Others carry their alias and the differences from the source.
  const String& name = source == nullptr || wholePage ? obj->ClassName() : obj->AliasName();
  // One buffer for the texts of all objects: the text is copied into the page before the
  // children are written, so each object's text starts from an empty buffer.
  String& text = FDiffText;
  text.clear();
  if (source == nullptr || wholePage) {
    text = obj->AllDiff(nullptr);
  } else {
    // Outside the final pass only the base component's differences are written; csDefaultDiff
    // objects carry all their differences.
    const bool finalPass = FEngine == nullptr || FEngine->FinalPass;
    if (!finalPass)
      obj->TfrxComponent::WriteDiff(text, source);
    else if (obj->ComponentStyle().Contains(csDefaultDiff))
      text = obj->AllDiff(source);
    else
      obj->WriteDiff(text, source);
  }
  // The estimate per object is the name, the text and 16; "m1" with a 40-character text adds 58.
  FXMLSize += static_cast<std::int64_t>(name.size() + text.size() + 16);
  if (parent->PacksChildren()) {
    // Most printed objects are memos without children: their element is written closed at once.
    if (obj->Objects().empty()) {
      parent->AddPacked(name, text);
      return;
    }
    parent->OpenPacked(name, text);
    for (TfrxComponent* child : obj->Objects()) WriteObject(child, parent, wholePage);
    parent->ClosePacked(name);
    return;
  }
  // A page whose objects were read as items (cut and pasted, or read back) keeps items.
  TfrxXMLItem* item = parent->Add(name);
  item->SetText(text);
  // Item-based pages also count the item itself.
  FXMLSize += static_cast<std::int64_t>(sizeof(TfrxXMLItem));
  for (TfrxComponent* child : obj->Objects()) WriteObject(child, item, wholePage);
}

void TfrxPreviewPages::AddObject(TfrxComponent* obj) {
  TfrxXMLItem* page = CurPageItem();
  // An object written with no current page is dropped.
  if (page == nullptr) return;
  // A page swapped out by SwapOutPages is loaded back before writing.
  if (!page->Loaded()) FXMLDoc.LoadItem(*page);
  WriteObject(obj, page, IsWholePageName(page->Name()));
}

void TfrxPreviewPages::AddPictureView(TfrxPictureView* picture) {
  FPictureCache.AddPicture(picture);
  picture->PictureStored();
}

void TfrxPreviewPages::CutObjects(int position) {
  TfrxXMLItem* page = CurPageItem();
  if (page == nullptr) return;
  TfrxXMLItem* cutted = RootItem(u"cutted");
  while (page->Count() > position) cutted->AddItem(page->Items(position));
}

void TfrxPreviewPages::PasteObjects(Extended x, Extended y) {
  const int at = FXMLDoc.Root().Find(u"cutted");
  if (at < 0) return;
  TfrxXMLItem* cutted = FXMLDoc.Root().Items(at);
  TfrxXMLItem* page = CurPageItem();
  if (cutted->Count() > 0 && page != nullptr) {
    // The shift puts the first cut item at (x, y), and the same shift applies to all. For example,
    // a first item at l=10,t=500 pasted at (10, 20) gives dy=−480, so an item at t=530 lands at
    // 50.
    const Extended dx = x - FloatProp(cutted->Items(0), u"l", 0);
    const Extended dy = y - FloatProp(cutted->Items(0), u"t", 0);
    while (cutted->Count() > 0) {
      TfrxXMLItem* item = cutted->Items(0);
      item->SetProp(u"l", FloatToStr(FloatProp(item, u"l", 0) + dx));
      item->SetProp(u"t", FloatToStr(FloatProp(item, u"t", 0) + dy));
      page->AddItem(item);
    }
  }
  // The cut element is deleted even when there was no page to paste on, and its objects go with
  // it.
  delete cutted;
}

int TfrxPreviewPages::GetCurPosition() {
  TfrxXMLItem* page = CurPageItem();
  return page != nullptr ? page->Count() : 0;
}

bool TfrxPreviewPages::BandExists(TfrxComponent* band) {
  TfrxXMLItem* page = CurPageItem();
  if (page == nullptr) return false;
  // The band's own copy counts, and for a page or column footer any copy of that class. The
  // aliases of those copies are looked for among the page's elements, compared where the names
  // lie: asked before each page footer, this read every element's name into a text and looked
  // it up.
  const bool pageFooter = ClassCast<TfrxPageFooter>(band) != nullptr;
  const bool columnFooter = ClassCast<TfrxColumnFooter>(band) != nullptr;
  bool exists = false;
  // The search stops early once a match is found; dictionary entries without a copy are skipped.
  FDictionary.ForEachObject([&](const String& alias, TfrxComponent* copy) {
    if (exists || copy == nullptr) return;
    const bool counts = copy->FOriginalComponent == band ||
                        (pageFooter && ClassCast<TfrxPageFooter>(copy) != nullptr) ||
                        (columnFooter && ClassCast<TfrxColumnFooter>(copy) != nullptr);
    for (int i = 0; counts && !exists && i < page->Count(); ++i)
      exists = page->ChildNameIs(i, alias);
  });
  return exists;
}

Extended TfrxPreviewPages::GetLastY(Extended columnPosition) {
  Extended result = 0;
  TfrxXMLItem* page = CurPageItem();
  // The result is the bottom of the lowest band on the current page. Page footers, overlays and
  // elements that are not bands are skipped.
  for (int i = 0; page != nullptr && i < page->Count(); ++i) {
    const TfrxXMLItem* item = page->Items(i);
    auto band = ClassCast<TfrxBand>(FDictionary.GetObject(item->Name()));
    if (band == nullptr || ClassCast<TfrxPageFooter>(band) || ClassCast<TfrxOverlay>(band))
      continue;
    // Missing position attributes fall back to the source band's design values.
    const Extended left = FloatProp(item, u"l", band->Left());
    // Column position 0 accepts every band; otherwise only bands whose left edge is within 0.001
    // of it count, plus page headers and report titles.
    if (columnPosition == 0 || std::abs(columnPosition - left) < 0.001 ||
        ClassCast<TfrxPageHeader>(band) || ClassCast<TfrxReportTitle>(band)) {
      // For example, t=100 and h=30 give 130.
      const Extended bottom = FloatProp(item, u"t", band->Top()) + FloatProp(item, u"h", band->Height());
      if (bottom > result) result = bottom;
    }
  }
  // An empty result falls back to FLastY.
  return result == 0 && FLastY != 0 ? FLastY : result;
}

// ---- Anchors and logical page numbers

void TfrxPreviewPages::AddAnchor(const String& text) {
  // The anchor takes the engine's current Y, rounded (0 without an engine), and the zero-based
  // current page.
  const int top = FEngine != nullptr ? static_cast<int>(Round(FEngine->CurY)) : 0;
  RootItem(u"anchors")->Add(u"item")->SetText(u"text=\"" + EncodeXMLText(text) + u"\" page=\"" +
                                              IntToStr(FCurPage) + u"\" top=\"" + IntToStr(top) + u"\"");
}

TfrxXMLItem* TfrxPreviewPages::FindAnchor(const String& text) {
  TfrxXMLItem* anchors = RootItem(u"anchors");
  // The search runs from the end, so the latest of duplicate anchors wins; the text comparison
  // ignores case.
  for (int i = anchors->Count() - 1; i >= 0; --i)
    if (AnsiCompareText(anchors->Items(i)->Prop(u"text"), text) == 0) return anchors->Items(i);
  return nullptr;
}

int TfrxPreviewPages::GetAnchorPage(const String& text) {
  const TfrxXMLItem* anchor = FindAnchor(text);
  // A damaged file's page may be the largest integer, which has no page number after it.
  int page = 0;
  if (anchor == nullptr || !TryStrToInt(anchor->Prop(u"page"), page) ||
      page == std::numeric_limits<int>::max())
    return 1;
  // The stored zero-based page becomes one-based, so "4" gives 5.
  return page + 1;
}

bool TfrxPreviewPages::GetAnchorPosition(const String& text, int& pageNo, int& top) {
  const TfrxXMLItem* anchor = FindAnchor(text);
  int page = 0;
  // Pages outside the stored pages are rejected here, unlike in GetAnchorPage.
  if (anchor == nullptr || !TryStrToInt(anchor->Prop(u"page"), page) || page < 0 || page >= Count())
    return false;
  pageNo = page + 1;
  top = IntProp(anchor, u"top");
  return true;
}

// The result is -1 when there are no anchors.
int TfrxPreviewPages::GetAnchorCurPosition() { return RootItem(u"anchors")->Count() - 1; }

void TfrxPreviewPages::ShiftAnchors(int from, int newTop) {
  TfrxXMLItem* anchors = RootItem(u"anchors");
  // Unlike the outline, every anchor after `from` moves to the next page.
  if (from + 1 < 0 || from + 1 >= anchors->Count()) return;
  // Each top moves by the same delta, which puts the first moved anchor at newTop. For example,
  // tops 700 and 750 with newTop 20 become 20 and 70.
  const int delta = newTop - IntProp(anchors->Items(from + 1), u"top");
  for (int i = from + 1; i < anchors->Count(); ++i) {
    TfrxXMLItem* item = anchors->Items(i);
    item->SetProp(u"page", IntToStr(IntProp(item, u"page") + 1));
    item->SetProp(u"top", IntToStr(IntProp(item, u"top") + delta));
  }
}

namespace {
bool InFinalOfTwoPasses(TfrxCustomEngine* engine) {
  return engine != nullptr && engine->FinalPass && engine->DoublePass();
}
}  // namespace

void TfrxPreviewPages::IncLogicalPageNumber() {
  // In the final pass of two, the numbers recorded in the first pass are kept unchanged.
  if (InFinalOfTwoPasses(FEngine)) return;
  ++FLogicalPageN;
  // Each page gets its element in order, so the element index matches the physical page index.
  RootItem(u"logicalpagenumbers")->Add(u"page")->SetText(u"n=\"" + IntToStr(FLogicalPageN) + u"\"");
}

void TfrxPreviewPages::ResetLogicalPageNumber() {
  if (InFinalOfTwoPasses(FEngine)) return;
  TfrxXMLItem* numbers = RootItem(u"logicalpagenumbers");
  // The current count is written as the total, walking back from the current page through pages
  // after the pass start, and stopping after the page numbered 1. For example, with n=1,2,3 at
  // indexes 0..2 all three get t=3.
  for (int i = FCurPage; i > FFirstPageIndex; --i) {
    if (i >= numbers->Count()) continue;
    TfrxXMLItem* item = numbers->Items(i);
    item->SetProp(u"t", IntToStr(FLogicalPageN));
    if (item->Prop(u"n") == u"1") break;
  }
  FLogicalPageN = 0;
}

int TfrxPreviewPages::GetLogicalPageNo() {
  TfrxXMLItem* numbers = RootItem(u"logicalpagenumbers");
  if (FCurPage >= 0 && FCurPage < numbers->Count()) return IntProp(numbers->Items(FCurPage), u"n");
  // Without a recorded number, the page's position from FFirstPage is used: FCurPage 4 with
  // FFirstPage 2 gives 3.
  return FCurPage - FFirstPage + 1;
}

int TfrxPreviewPages::GetLogicalTotalPages() {
  TfrxXMLItem* numbers = RootItem(u"logicalpagenumbers");
  if (FCurPage >= 0 && FCurPage < numbers->Count()) return IntProp(numbers->Items(FCurPage), u"t");
  return (FEngine != nullptr ? FEngine->TotalPages : 0) - FFirstPage;
}

// ---- Page dimensions and columns

void TfrxPreviewPages::UpdatePageDimensions(TfrxReportPage* page, Extended width, Extended height) {
  for (auto& source : FSourcePages) {
    if (source->FOriginalComponent != page) continue;
    source->SetSizeAndDimensions(256, width / frxPixelsPerMM, height / frxPixelsPerMM);
    TfrxXMLItem scratch(u"x");
    // The class name up to the first space is dropped before the attributes are edited. A text
    // with no space leaves no attributes.
    scratch.SetText(source->FBaseText.substr(std::min(source->FBaseText.find(u' '), source->FBaseText.size())));
    scratch.SetProp(u"PaperSize", u"256");
    scratch.SetProp(u"PaperWidth", FloatToStrTwoDecimals(source->PaperWidth()));
    scratch.SetProp(u"PaperHeight", FloatToStrTwoDecimals(source->PaperHeight()));
    source->FBaseText = source->ClassName() + u" " + scratch.Text();
    return;
  }
}

void TfrxPreviewPages::UpdatePageLastColumn(int column, bool reset, Extended columnPos) {
  TfrxXMLItem* page = CurPageItem();
  if (page == nullptr) return;
  // A column is recorded only when positive, and a position only when non-zero, unless reset
  // forces both.
  if (reset || column > 0) page->SetProp(u"c", IntToStr(column));
  if (reset || columnPos != 0) page->SetProp(u"cp", FloatToStr(columnPos));
}

void TfrxPreviewPages::GetLastColumnPos(int& column, Extended& columnPos) {
  TfrxXMLItem* page = CurPageItem();
  if (page == nullptr) return;
  // The outputs keep their values when the page lacks these attributes.
  if (page->PropExists(u"c")) column = IntProp(page, u"c");
  if (page->PropExists(u"cp")) columnPos = FloatProp(page, u"cp", columnPos);
}

// ---- Page access

TfrxReportPage* TfrxPreviewPages::SourcePageOf(TfrxXMLItem* pageItem) {
  const String& name = pageItem->Name();
  int index;
  // The name must be "page" followed by a valid source index, case ignored: "page3" gives source
  // 3, and anything else throws.
  if (name.size() < 5 || !SameText(StringView(name).substr(0, 4), u"page") ||
      !TryStrToInt(name.substr(4), index) || index < 0 || index >= SourcePageCount())
    frxInvalidPreparedPages();
  return FSourcePages[static_cast<size_t>(index)].get();
}

void TfrxPreviewPages::ReadObjects(TfrxXMLItem* item, TfrxComponent* owner, int depth) {
  // Bands nest views a few levels deep; a file nesting far deeper is no prepared report.
  if (depth > kMaxNesting) frxInvalidPreparedPages();
  TfrxXMLSerializer serializer(nullptr);
  serializer.SetOldFormat(FXMLDoc.OldVersion());
  for (int i = 0; i < item->Count(); ++i) {
    TfrxXMLItem* child = item->Items(i);
    // A known alias rebuilds the object as base text plus the element's differences; an unknown
    // name is taken as a class name with its full state.
    TfrxComponent* source = FDictionary.GetObject(child->Name());
    TfrxComponent* obj;
    if (source != nullptr) {
      obj = serializer.ReadComponentStr(owner, source->FBaseText + u" " + child->Text());
      obj->SetName(source->Name());
      auto picture = ClassCast<TfrxPictureView>(obj);
      // A picture view left without an image, 0 by 0, takes its picture from the picture cache.
      if (picture != nullptr && picture->PictureWidth() == 0 && picture->PictureHeight() == 0)
        FPictureCache.GetPicture(picture);
    } else {
      obj = serializer.ReadComponentStr(owner, child->Name() + u" " + child->Text());
    }
    if (obj == nullptr) continue;
    if (auto memo = ClassCast<TfrxMemoView>(obj)) memo->ApplyPreviewHighlight();
    // Children are read into the object just made, one level deeper.
    ReadObjects(child, obj, depth + 1);
  }
}

void TfrxPreviewPages::ReadOldFormatPages() {
  // The old format held memo texts as UTF-8 bytes in 8-bit characters, while the base texts of
  // the source copies are written in the current format. The page elements are read into the
  // current format's meaning once, here, by the serializer's own rule; from then on the document
  // is the current format's, for page reads and saves alike.
  FXMLDoc.TakeAsCurrentFormat();
  TfrxXMLSerializer serializer(nullptr);
  // What an element's attributes belong to: the source copy its alias names on a page written as
  // differences, else an object of the class it names.
  std::map<String, std::unique_ptr<TObject>> samples;
  // A sample is made once per element name and kept. A name with no creatable TfrxComponent class
  // gives nullptr, and that element's text is left as it is.
  auto objectOf = [&](const TfrxXMLItem& element, bool wholePage) -> TPersistent* {
    if (!wholePage) {
      if (TfrxComponent* source = FDictionary.GetObject(element.Name())) return source;
    }
    std::unique_ptr<TObject>& sample = samples[element.Name()];
    const TClass objClass = sample ? nullptr : GetClass(element.Name());
    if (objClass != nullptr && objClass->CanCreate() &&
        objClass->InheritsFrom(TfrxComponent::StaticClass()))
      sample.reset(objClass->CreateInstance());
    return ClassCast<TPersistent>(sample.get());
  };
  TfrxXMLItem* pages = PagesItem();
  for (int i = 0; i < pages->Count(); ++i) {
    // Each page decides once whether its elements are read as whole objects or as aliases.
    const bool wholePage = IsWholePageName(pages->ChildName(i));
    // A work list: a damaged file nesting deep must not exhaust the stack.
    std::vector<TfrxXMLItem*> pending{pages->Items(i)};
    while (!pending.empty()) {
      TfrxXMLItem* element = pending.back();
      pending.pop_back();
      if (TPersistent* obj = objectOf(*element, wholePage))
        element->SetText(serializer.FromOldFormat(element->Text(), obj));
      for (int k = 0; k < element->Count(); ++k) pending.push_back(element->Items(k));
    }
  }
}

std::unique_ptr<TfrxReportPage> TfrxPreviewPages::BuildPage(TfrxXMLItem* item) {
  // A swapped-out page is loaded before it is read.
  if (!item->Loaded()) FXMLDoc.LoadItem(*item);
  std::unique_ptr<TfrxReportPage> page;
  if (IsWholePageName(item->Name())) {
    page.reset(SameText(item->Name(), u"TfrxDMPPage") ? new TfrxDMPPage(nullptr)
                                                      : new TfrxReportPage(nullptr));
    TfrxXMLSerializer serializer(nullptr);
    serializer.SetOldFormat(FXMLDoc.OldVersion());
    serializer.ReadRootComponent(page.get(), item);
  } else {
    TfrxReportPage* source = SourcePageOf(item);
    // The page class follows the source page, and the page starts as a copy of it before its
    // objects are read.
    page.reset(ClassCast<TfrxDMPPage>(source) ? new TfrxDMPPage(nullptr)
                                                  : new TfrxReportPage(nullptr));
    page->Assign(source);
    page->SetName(source->Name());
    ReadObjects(item, page.get(), 0);
  }
  // Children are aligned only after all objects are read.
  page->AlignChildren();
  ++FPagesBuilt;
  return page;
}

void TfrxPreviewPages::ReleaseCacheEntry(int key) {
  TfrxXMLItem* pages = PagesItem();
  // An entry's element is unloaded only when the file cache is on. Every release also clears
  // FLastObjectOver.
  if (key >= 0 && key < pages->Count() && FReport->EngineOptions().UseFileCache)
    FXMLDoc.UnloadItem(*pages->Items(key));
  FLastObjectOver = nullptr;
}

void TfrxPreviewPages::ClearPageCache() {
  // The cache is emptied before any release, so nothing during the releases sees the old entries.
  // Each page is freed after its element.
  auto cache = std::move(FPageCache);
  FPageCache.clear();
  for (auto& entry : cache) {
    ReleaseCacheEntry(entry.first);
    entry.second.reset();
  }
  FLastObjectOver = nullptr;
}

TfrxReportPage* TfrxPreviewPages::GetPage(int index) {
  TfrxXMLItem* pages = PagesItem();
  if (pages->Count() == 0 || index < 0 || index >= pages->Count()) return nullptr;
  const bool running = FEngine != nullptr && FEngine->Running;
  // While the engine runs, cached pages are bypassed and a fresh page is built each time, even for
  // an index already cached.
  if (!running) {
    for (size_t i = 0; i < FPageCache.size(); ++i) {
      if (FPageCache[i].first != index) continue;
      // A hit is swapped to the front, and the former front takes its slot.
      std::swap(FPageCache[i], FPageCache[0]);
      return FPageCache[0].second.get();
    }
  }
  FPageCache.insert(FPageCache.begin(), {index, BuildPage(pages->Items(index))});
  const int limit = FReport->PreviewOptions().PagesInCache;
  // At least one page is always kept, even when PagesInCache is 0. With a limit of 3, the fourth
  // page built evicts the last entry.
  if (FPageCache.size() > 1 && static_cast<int>(FPageCache.size()) > limit) {
    auto last = std::move(FPageCache.back());
    FPageCache.pop_back();
    ReleaseCacheEntry(last.first);
  }
  // The cache owns the page, which stays valid until it is evicted or the cache is cleared.
  return FPageCache[0].second.get();
}

TPoint TfrxPreviewPages::GetPageSize(int index) {
  TfrxXMLItem* pages = PagesItem();
  if (index < 0 || index >= pages->Count()) return TPoint{0, 0};
  TfrxXMLItem* item = pages->Items(index);
  // Whole pages must be built to know their size; other pages use their source page.
  TfrxReportPage* page = IsWholePageName(item->Name()) ? GetPage(index) : SourcePageOf(item);
  return TPoint{static_cast<int>(Round(page->Width())), static_cast<int>(Round(page->Height()))};
}

void TfrxPreviewPages::AddEmptyPage(int index) {
  TfrxXMLItem* pages = PagesItem();
  // The empty page is inserted at index with the same element name, so it shares that page's
  // source. The cache is cleared because indexes shift.
  if (pages->Count() == 0 || index < 0 || index >= pages->Count()) return;
  auto item = new TfrxXMLItem(pages->Items(index)->Name());
  pages->InsertItem(index, item);
  ClearPageCache();
}

void TfrxPreviewPages::DeletePage(int index) {
  TfrxXMLItem* pages = PagesItem();
  // The last remaining page is never deleted. The cache is cleared first because its entries are
  // keyed by index.
  if (pages->Count() < 2 || index < 0 || index >= pages->Count()) return;
  ClearPageCache();
  delete pages->Items(index);
}

void TfrxPreviewPages::ModifyPage(int index, TfrxReportPage* page) {
  TfrxXMLItem* pages = PagesItem();
  if (index < 0 || index >= pages->Count()) return;
  TfrxXMLItem* item = pages->Items(index);
  // The element is rewritten as a whole page, which the first write argument marks, and is kept
  // loaded from now on.
  item->Clear();
  item->SetUnloadable(false);
  item->SetText({});
  TfrxXMLSerializer serializer(nullptr);
  serializer.WriteRootComponent(page, true, item);
  // Only now: the page written may be the cached page itself (a page edited in the preview).
  ClearPageCache();
}
