// The packed skin container (".asz" files and the stored data of internal skins): "ASzf", a
// member count, then per member a name, its unpacked size and a zlib stream. Read into the
// options text and one memory stream per image file; never written here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/persistent.h"
#include "base/streams.h"
#include "base/ustring.h"

// One image member: its name as stored, whether it is a ".BMP", and its unpacked bytes.
struct TacImageItem {
  String FileName;
  bool IsBitmap = false;
  std::unique_ptr<TMemoryStream> FileStream;
};

class TacSkinConvertor : public TPersistent {
  VELMORA_CLASS(TacSkinConvertor, TPersistent)

 public:
  // A member may unpack to no more than this; larger sizes are refused before any allocation.
  static constexpr std::int32_t MaxMemberSize = 256 * 1024 * 1024;

  ~TacSkinConvertor() override;

  std::unique_ptr<TMemoryStream> Options;     // nil until an options member was read
  std::unique_ptr<TMemoryStream> PackedData;  // the container while it is parsed
  std::int32_t ImageCount = 0;                // member count - 1
  std::vector<TacImageItem> Files;            // image members in container order

  // Frees the member streams (last first), then Options and PackedData.
  void Clear();
  // The first image member whose upper-cased name is `upperName`, or nil.
  TMemoryStream* FindFile(StringView upperName) const;
};

// Loads an existing file into a container (made when nil, else cleared) and parses it. A missing
// file leaves the container as it was. Damaged data raises EZDecompressionError "data error"
// (or the inflater's own message) and leaves the members read before it in the container.
void ReadPackedFile(const String& fileName, std::unique_ptr<TacSkinConvertor>& container);

// Reads PackedData from its start into Options and Files. Data without the signature is
// reported through SkinErrorRoutine() and leaves no options.
void ParsePackedSkin(TacSkinConvertor& container);

// The preview picture (PNG bytes) a packed skin carries after the first "previewimg" and its
// 32-bit length; false when there is none or its length is negative or runs past the data.
bool FindPackedPreview(const Bytes& packed, Bytes& png);

// Shows the skinning library's error message. The manager puts its dialog here; tests record
// what would be shown. Until then the message goes nowhere.
using TacSkinErrorRoutine = std::function<void(const String& message)>;
TacSkinErrorRoutine& SkinErrorRoutine();

extern const String NotPackedSkinMessage;  // "Loaded data is not a packed TesseraSkin file"
