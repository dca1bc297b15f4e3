// Picture records over segment streams: the pictures of a segment lie one after another from
// offset 0, so a picture ends where the next one of its segment starts.
#include "report/frxPictureCache.h"

#include "base/files.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"

namespace {
// A segment takes no new picture from here on, which keeps record offsets within 32 bits.
constexpr std::int64_t kSegmentLimit = 1789569706;
}  // namespace

// Clear also deletes any temporary files of the segments.
TfrxPictureCache::~TfrxPictureCache() { Clear(); }

void TfrxPictureCache::SetTempDir(const String& value) {
  if (FCacheStreamList.empty()) FTempDir = value;
}

void TfrxPictureCache::SetUseFileCache(bool value) {
  if (FCacheStreamList.empty()) FUseFileCache = value;
}

TStream& TfrxPictureCache::StartRecord() {
  // Only the size before a record is checked, so a picture started just under the limit may carry
  // its segment past it.
  if (FCacheStreamList.empty() || FCacheStreamList.back()->Size() >= kSegmentLimit) {
    if (FUseFileCache) {
      const String name = CreateTempFileName(FTempDir, u"frPic");
      // If the file stream cannot be built, its name is not yet in FTempFile for Clear to find, so
      // the file is deleted here before the error goes on.
      try {
        FCacheStreamList.push_back(std::make_unique<TFileStream>(name, fmOpenReadWrite));
      } catch (...) {
        DeleteFile(name);
        throw;
      }
      FTempFile.push_back(name);
    } else {
      FCacheStreamList.push_back(std::make_unique<TMemoryStream>());
    }
  }
  TStream& segment = *FCacheStreamList.back();
  // A record starts at the segment's current end, which is also where the next record of the
  // segment will measure its own start from.
  const std::int64_t offset = segment.Size();
  FItems.push_back({static_cast<int>(FCacheStreamList.size()) - 1, offset});
  segment.Seek(offset, soBeginning);
  return segment;
}

int TfrxPictureCache::AddBytes(const Bytes& bytes) {
  TStream& segment = StartRecord();
  // An empty picture still gets a record, of length 0.
  if (!bytes.empty()) segment.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // The new record is the last one, so Count is its index from 1.
  return Count();
}

bool TfrxPictureCache::Range(int index, TStream*& segment, std::int64_t& offset,
                             std::int64_t& length) {
  if (index < 1 || index > Count() || FCacheStreamList.empty()) return false;
  const TfrxCacheItem& item = FItems[static_cast<size_t>(index - 1)];
  segment = FCacheStreamList[static_cast<size_t>(item.Segment)].get();
  offset = item.Offset;
  // A record ends where the next record starts if that one shares its segment, else at the
  // segment's end: with records at 0 and 500 in one segment, picture 1 is 500 bytes long.
  const bool lastOfSegment = index == Count() || FItems[static_cast<size_t>(index)].Segment != item.Segment;
  length = (lastOfSegment ? segment->Size() : FItems[static_cast<size_t>(index)].Offset) - offset;
  return true;
}

Bytes TfrxPictureCache::PictureBytes(int index) {
  TStream* segment = nullptr;
  std::int64_t offset = 0, length = 0;
  if (!Range(index, segment, offset, length)) return {};
  // A zero-length record gives empty bytes, just like an unknown index, so readers treat both as
  // no picture.
  Bytes bytes(static_cast<size_t>(length), 0);
  segment->Seek(offset, soBeginning);
  if (length > 0) segment->ReadBuffer(bytes.data(), length);
  return bytes;
}

void TfrxPictureCache::Clear() {
  // The streams are freed first, which closes the files before they are deleted.
  FCacheStreamList.clear();
  // A file someone removed already is simply gone.
  for (const String& name : FTempFile) DeleteFile(name);
  FTempFile.clear();
  FItems.clear();
}

void TfrxPictureCache::SaveToXML(TfrxXMLItem* item) {
  item->Clear();
  // Pictures are written in index order, so LoadFromXML's AddBytes gives each one back the same
  // index.
  for (int i = 1; i <= Count(); ++i) {
    TBytesStream bytes(PictureBytes(i));
    item->Add(u"item")->SetProp(u"stream", StreamToHexText(bytes));
  }
}

void TfrxPictureCache::LoadFromXML(TfrxXMLItem* item) {
  // Loading replaces the whole cache, one record per child item.
  Clear();
  for (int i = 0; i < item->Count(); ++i) {
    TMemoryStream bytes;
    HexTextToStream(item->Items(i)->Prop(u"stream"), bytes);
    Bytes data(static_cast<size_t>(bytes.Size()), 0);
    bytes.Seek(0, soBeginning);
    if (!data.empty()) bytes.ReadBuffer(data.data(), bytes.Size());
    AddBytes(data);
  }
}
