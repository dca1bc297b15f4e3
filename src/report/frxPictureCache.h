// The pictures of prepared pages, each stored once: a view keeps only the index (from 1) of its
// picture here. The bytes live in memory segments or in "frPic" temporary files, and go into a
// prepared-report file as hexadecimal text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/streams.h"
#include "base/ustring.h"

class TGraphic;
class TfrxPictureView;
class TfrxXMLItem;

class TfrxPictureCache {
 public:
  TfrxPictureCache() = default;
  TfrxPictureCache(const TfrxPictureCache&) = delete;
  TfrxPictureCache& operator=(const TfrxPictureCache&) = delete;
  ~TfrxPictureCache();

  // Both take effect only while nothing is cached, so one cache never mixes the two kinds.
  void SetTempDir(const String& value);
  void SetUseFileCache(bool value);
  bool UseFileCache() const { return FUseFileCache; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // Stores one picture's bytes and returns its index.
  int AddBytes(const Bytes& bytes);
  // The bytes of picture `index`; empty for an index from none of the pictures.
  Bytes PictureBytes(int index);

  // The view's picture is stored and the view gets its index, or 0 when it has no picture.
  void AddPicture(TfrxPictureView* picture);
  // The view's picture from its index; an index of none of the pictures clears it.
  void GetPicture(TfrxPictureView* picture);
  // Drops a view's picture without touching its index.
  static void ForgetPicture(TfrxPictureView* picture);
#ifdef _WIN32
  // A bare graphic: stored when there is one, and `imageIndex` set to its index.
  void AddPicture(TGraphic* graphic, int& imageIndex);
  void GetPicture(TGraphic* graphic, int imageIndex);
#endif

  // Frees the segments (deleting their temporary files) and the records.
  void Clear();
  void SaveToXML(TfrxXMLItem* item);
  void LoadFromXML(TfrxXMLItem* item);

  // The temporary files of the segments, while file caching.
  const std::vector<String>& TempFiles() const { return FTempFile; }

 private:
  struct TfrxCacheItem {
    int Segment;
    std::int64_t Offset;
  };
  // A new record at the end of the last segment (a new segment when it is full); the segment
  // is left positioned there for the picture's bytes.
  TStream& StartRecord();
  // The segment and byte range of picture `index` (from 1); false for none.
  bool Range(int index, TStream*& segment, std::int64_t& offset, std::int64_t& length);

  std::vector<TfrxCacheItem> FItems;
  std::vector<std::unique_ptr<TStream>> FCacheStreamList;
  std::vector<String> FTempFile;
  String FTempDir;
  bool FUseFileCache = false;
};
