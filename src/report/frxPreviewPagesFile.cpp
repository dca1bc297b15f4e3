// Prepared-report files: the store's document written with the report's flags, the source pages,
// the dictionary and the picture cache rebuilt from the live objects, and read back with the
// source pages as objects again. Partial loading leaves page bodies in the file until a page is
// first asked for.
#include "report/frxPreviewPages.h"

#include <cstdint>

#include "base/files.h"
#include "report/frxClass.h"
#include "report/frxDMPClass.h"
#include "report/frxPages.h"
#include "report/frxXMLSerializer.h"

namespace {

// A stream the caller keeps, lent to the document for reading page bodies later.
class TLentStream : public TStream {
 public:
  explicit TLentStream(TStream& stream) : FStream(stream) {}
  std::int64_t Read(void* buffer, std::int64_t count) override { return FStream.Read(buffer, count); }
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    return FStream.Write(buffer, count);
  }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
    return FStream.Seek(offset, origin);
  }
  std::int64_t Size() override { return FStream.Size(); }
  void SetSize(std::int64_t newSize) override { FStream.SetSize(newSize); }

 private:
  TStream& FStream;
};

String BoolText(bool value) { return value ? u"1" : u"0"; }

void CopyOutline(const TfrxXMLItem* from, TfrxXMLItem* to, int pageShift) {
  for (int i = 0; i < from->Count(); ++i) {
    const TfrxXMLItem* item = from->Items(i);
    TfrxXMLItem* copy = to->Add(u"item");
    copy->SetText(item->Text());
    int page = 0;
    TryStrToInt(item->Prop(u"page"), page);
    copy->SetProp(u"page", IntToStr(std::int64_t{page} + pageShift));
    CopyOutline(item, copy, pageShift);
  }
}

}  // namespace

void TfrxPreviewPages::PrepareForSave() {
  FPagesItem = RootItem(u"previewpages");
  TfrxXMLItem* report = RootItem(u"report");
  report->Clear();
  report->Add(FReport->ClassName())
      ->SetText(u"DotMatrixReport=\"" + BoolText(FReport->DotMatrixReport) +
                u"\" PreviewOptions.OutlineVisible=\"" +
                BoolText(FReport->PreviewOptions().OutlineVisible) +
                u"\" PreviewOptions.OutlineWidth=\"" +
                IntToStr(FReport->PreviewOptions().OutlineWidth) + u"\" ReportOptions.Name=\"" +
                EncodeXMLText(FReport->ReportOptions().Name) + u"\"");
  TfrxXMLItem* sources = RootItem(u"sourcepages");
  sources->Clear();
  for (auto& page : FSourcePages) {
    TfrxXMLSerializer serializer(nullptr);
    serializer.WriteRootComponent(page.get(), true, sources->Add(), false);
  }
  TfrxXMLItem* dictionary = RootItem(u"dictionary");
  dictionary->Clear();
  FDictionary.ForEach([&](const String& alias, const String& sourceName) {
    dictionary->Add(alias)->SetText(u"name=\"" + sourceName + u"\"");
  });
  FPictureCache.SaveToXML(RootItem(u"picturecache"));
  // Readers look for the outline even when the report made none.
  RootItem(u"outline");
}

void TfrxPreviewPages::SaveToStream(TStream& stream) {
  PrepareForSave();
  FXMLDoc.SaveToStream(stream);
  // The source pages live as objects; their elements are rebuilt on every save.
  RootItem(u"sourcepages")->Clear();
}

void TfrxPreviewPages::SaveToFile(const String& fileName) {
  PrepareForSave();
  // The document writes beside the target and reads back from the saved file, so that saving
  // over the file page bodies still come from loses nothing; its elements are new afterwards,
  // and may be after a failed save too.
  try {
    FXMLDoc.SaveToFile(fileName);
  } catch (...) {
    AfterSave();
    throw;
  }
  AfterSave();
  FAllowPartialLoading = true;
}

void TfrxPreviewPages::AfterSave() {
  // Pointers into the document are found again when next asked for.
  FPagesItem = nullptr;
  static_cast<TfrxOutline*>(Outline())->Reset();
  RootItem(u"sourcepages")->Clear();
}

void TfrxPreviewPages::LoadFromStream(TStream& stream, bool allowPartialLoading) {
  LoadFromStream(std::make_unique<TLentStream>(stream), allowPartialLoading);
}

void TfrxPreviewPages::LoadFromStream(std::unique_ptr<TStream> stream, bool allowPartialLoading) {
  Clear();
  FAllowPartialLoading = allowPartialLoading;
  FXMLDoc.LoadFromStream(std::move(stream), allowPartialLoading);
  try {
    AfterLoad();
  } catch (...) {
    // A file that names what it does not hold leaves nothing half read.
    Clear();
    throw;
  }
}

bool TfrxPreviewPages::LoadFromFile(const String& fileName, bool exceptionIfNotFound) {
  const bool exists = FileExists(fileName);
  if (!exists && !exceptionIfNotFound) return false;
  LoadFromStream(std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite), false);
  return exists;
}

void TfrxPreviewPages::ReadSourcePages(TfrxXMLSerializer& serializer) {
  FSourcePages.clear();
  TfrxXMLItem* sources = RootItem(u"sourcepages");
  for (int i = 0; i < sources->Count(); ++i) {
    TfrxXMLItem* item = sources->Items(i);
    std::unique_ptr<TfrxReportPage> page(SameText(item->Name(), u"TfrxDMPPage")
                                             ? new TfrxDMPPage(nullptr)
                                             : new TfrxReportPage(nullptr));
    TfrxXMLSerializer reader(nullptr);
    reader.SetOldFormat(serializer.OldFormat());
    reader.ReadRootComponent(page.get(), item);
    for (TfrxComponent* obj : page->AllObjects()) obj->FBaseText = serializer.WriteComponentStr(obj);
    FSourcePages.push_back(std::move(page));
  }
  sources->Clear();
}

void TfrxPreviewPages::ReadDictionary() {
  FDictionary.Clear();
  TfrxXMLItem* dictionary = RootItem(u"dictionary");
  for (int i = 0; i < dictionary->Count(); ++i) {
    TfrxXMLItem* item = dictionary->Items(i);
    const String sourceName = item->Prop(u"name");
    // "Page" + the source page's index + "." + the object's name; nothing else may be trusted.
    const size_t dot = sourceName.find(u'.');
    int index = -1;
    if (dot == String::npos || dot < 5 || !SameText(StringView(sourceName).substr(0, 4), u"Page") ||
        !TryStrToInt(sourceName.substr(4, dot - 4), index) || index < 0 ||
        index >= SourcePageCount())
      frxInvalidPreparedPages();
    TfrxComponent* obj = FSourcePages[static_cast<size_t>(index)]->FindObject(sourceName.substr(dot + 1));
    FDictionary.Add(item->Name(), sourceName, obj);
  }
}

void TfrxPreviewPages::AfterLoad() {
  FPagesItem = RootItem(u"previewpages");
  TfrxXMLSerializer serializer(nullptr);
  serializer.SetOldFormat(FXMLDoc.OldVersion());
  TfrxXMLItem* report = RootItem(u"report");
  if (report->Count() > 0) serializer.XMLToObj(report->Items(0)->Text(), FReport);
  ReadSourcePages(serializer);
  ReadDictionary();
  FPictureCache.LoadFromXML(RootItem(u"picturecache"));
  if (FXMLDoc.OldVersion()) ReadOldFormatPages();
}

void TfrxPreviewPages::AddFrom(TfrxPreviewPages& other) {
  const int shift = Count();
  TfrxXMLItem* pages = PagesItem();
  for (int i = 0; i < other.Count(); ++i) {
    TfrxXMLSerializer serializer(nullptr);
    serializer.WriteRootComponent(other.GetPage(i), true, pages->Add(), false);
  }
  TfrxXMLItem* anchors = other.RootItem(u"anchors");
  for (int i = 0; i < anchors->Count(); ++i) {
    TfrxXMLItem* anchor = RootItem(u"anchors")->Add(u"item");
    anchor->SetText(anchors->Items(i)->Text());
    // A damaged file's page may lie past the last integer once shifted: written in 64 bits, it
    // reads back as no page, and a link to it leads nowhere.
    int page = 0;
    TryStrToInt(anchors->Items(i)->Prop(u"page"), page);
    anchor->SetProp(u"page", IntToStr(std::int64_t{page} + shift));
  }
  Outline()->LevelRoot();
  other.Outline()->LevelRoot();
  CopyOutline(other.RootItem(u"outline"), RootItem(u"outline"), shift);
  if (other.Count() > 0) {
    other.FCurPage = other.Count() - 1;
    FLastY = other.GetLastY(0);
    other.FCurPage = -1;
  }
  ClearPageCache();
}
