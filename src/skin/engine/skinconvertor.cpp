// Reading the packed skin container. Every count, length and size in it comes from the file, so
// each is checked against the data that is really there before it sizes anything.
#include "skin/engine/skinconvertor.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/codepages.h"
#include "base/files.h"
#include "base/strutils.h"
#include "base/zlib_errors.h"

const String NotPackedSkinMessage = u"Loaded data is not a packed TesseraSkin file";

namespace {

constexpr char Signature[4] = {'A', 'S', 'z', 'f'};
// The smallest member: name length, size, and a zlib stream of header, empty block and checksum.
constexpr std::int64_t MinMemberSize = 4 + 4 + 8;
constexpr std::int64_t OutputChunk = 65536;

[[noreturn]] void DataError() { throw EZDecompressionError(Z_DATA_ERROR); }

// The bytes of PackedData from a cursor, refusing any read that would leave them.
class TPackedReader {
 public:
  explicit TPackedReader(TMemoryStream& data)
      : FData(data.Memory()), FSize(data.Size()), FPos(data.Position()) {}

  std::int64_t Left() const { return FSize - FPos; }
  std::int32_t ReadInt32() {
    if (Left() < 4) DataError();
    const Byte* p = FData + FPos;
    FPos += 4;
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::string_view ReadBytes(std::int64_t count) {
    if (count < 0 || count > Left()) DataError();
    std::string_view bytes(reinterpret_cast<const char*>(FData + FPos), static_cast<std::size_t>(count));
    FPos += count;
    return bytes;
  }
  // Inflates one zlib stream that must unpack to exactly `size` bytes and end there; the cursor
  // then stands on the byte after it. Memory grows with what really comes out, not with `size`.
  std::unique_ptr<TMemoryStream> Inflate(std::int32_t size) {
    z_stream z{};
    if (int code = inflateInit(&z); code != Z_OK) throw EZDecompressionError(code);
    struct TEnd {
      z_stream& z;
      ~TEnd() { inflateEnd(&z); }
    } end{z};
    auto out = std::make_unique<TMemoryStream>();
    z.next_in = const_cast<Byte*>(FData + FPos);
    z.avail_in = static_cast<uInt>(std::min<std::int64_t>(Left(), UINT32_MAX));
    Byte chunk[OutputChunk];
    std::int64_t produced = 0;
    for (;;) {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      int code = inflate(&z, Z_NO_FLUSH);
      if (code == Z_NEED_DICT || code == Z_BUF_ERROR) DataError();  // no dictionary; input ran out
      if (code < 0) throw EZDecompressionError(code);
      std::int64_t got = static_cast<std::int64_t>(sizeof chunk - z.avail_out);
      if (got > size - produced) DataError();
      out->WriteBuffer(chunk, got);
      produced += got;
      if (code == Z_STREAM_END) break;
    }
    if (produced != size) DataError();
    FPos += static_cast<std::int64_t>(z.total_in);
    out->SetPosition(0);
    return out;
  }

 private:
  const Byte* FData;
  std::int64_t FSize;
  std::int64_t FPos;
};

}  // namespace

TacSkinErrorRoutine& SkinErrorRoutine() {
  static TacSkinErrorRoutine routine;
  return routine;
}

TacSkinConvertor::~TacSkinConvertor() { Clear(); }

void TacSkinConvertor::Clear() {
  while (!Files.empty()) Files.pop_back();
  Options.reset();
  PackedData.reset();
}

TMemoryStream* TacSkinConvertor::FindFile(StringView upperName) const {
  for (const TacImageItem& item : Files)
    if (UpperCase(item.FileName) == upperName) return item.FileStream.get();
  return nullptr;
}

void ParsePackedSkin(TacSkinConvertor& container) {
  TMemoryStream& data = *container.PackedData;
  if (data.Size() < 4 || std::memcmp(data.Memory(), Signature, 4) != 0) {
    if (SkinErrorRoutine()) SkinErrorRoutine()(NotPackedSkinMessage);
    return;
  }
  data.SetPosition(4);
  TPackedReader reader(data);
  const std::int32_t count = reader.ReadInt32();
  // A count the data cannot hold is refused before members are made for it.
  if (count < 0 || count > reader.Left() / MinMemberSize) DataError();
  container.ImageCount = count - 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t nameLength = reader.ReadInt32();
    if (nameLength < 0 || nameLength > reader.Left() - 4) DataError();
    String name = AnsiToString(reader.ReadBytes(nameLength));
    const std::int32_t size = reader.ReadInt32();
    if (size < 0 || size > TacSkinConvertor::MaxMemberSize) DataError();
    std::unique_ptr<TMemoryStream> stream = reader.Inflate(size);
    if (UpperCase(name) == u"OPTIONS.DAT") {
      container.Options = std::move(stream);
    } else {
      const bool isBitmap = UpperCase(ExtractFileExt(name)) == u".BMP";
      container.Files.push_back({std::move(name), isBitmap, std::move(stream)});
    }
  }
}

bool FindPackedPreview(const Bytes& packed, Bytes& png) {
  static constexpr std::string_view Marker = "previewimg";
  const std::string_view data(reinterpret_cast<const char*>(packed.data()), packed.size());
  const std::size_t at = data.find(Marker);
  if (at == std::string_view::npos) return false;
  const std::size_t lengthAt = at + Marker.size();
  if (data.size() - lengthAt < 4) return false;
  const Byte* p = packed.data() + lengthAt;
  const std::int32_t length =
      static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
  if (length < 0 || static_cast<std::size_t>(length) > data.size() - lengthAt - 4) return false;
  png.assign(p + 4, p + 4 + length);
  return true;
}

void ReadPackedFile(const String& fileName, std::unique_ptr<TacSkinConvertor>& container) {
  if (!FileExists(fileName)) return;
  if (container)
    container->Clear();
  else
    container = std::make_unique<TacSkinConvertor>();
  container->PackedData = std::make_unique<TMemoryStream>();
  container->PackedData->LoadFromFile(fileName);
  struct TFreePacked {
    TacSkinConvertor& c;
    ~TFreePacked() { c.PackedData.reset(); }
  } freePacked{*container};
  ParsePackedSkin(*container);
}
