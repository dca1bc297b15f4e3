// Zip container: local headers with raw deflate data, then the central directory.
#include "app/spreadsheet_server/zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace {

// Appends v as two bytes, low byte first, as every zip field is stored; bits above the lowest 16
// are dropped, so 0x12345 writes 0x45 then 0x23.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Four bytes, low half first and then high half, so 0x04034b50 goes out as 50 4b 03 04.
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Windowbits -15 makes zlib write bare deflate data with no zlib header or trailer, which is what
// a zip entry holds. The output buffer is sized by deflateBound, so one Z_FINISH call must end the
// stream; any other result throws, and deflateEnd runs first either way.
std::string RawDeflate(const std::string& data) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  // total_out is the real compressed length; the unused tail of the bound-sized buffer is cut off.
  out.resize(z.total_out);
  return out;
}

constexpr uint32_t kDosTime = 0;           // 00:00:00
// A DOS date packs the day in bits 0-4, the month in bits 5-8 and years since 1980 above them: (1
// << 5) | 1 is month 1, day 1, year offset 0.
constexpr uint32_t kDosDate = (1 << 5) | 1;  // 1980-01-01: entries carry no meaningful time

}  // namespace

// The CRC and both sizes are known before the header is written, so the local header carries them
// and no data descriptor follows. Offset is taken as FOut's size before the header goes in, so the
// central directory can point back to this header.
void TZipWriter::Add(const std::string& name, const std::string& data) {
  const std::string packed = RawDeflate(data);
  TEntry e{name,
           static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                       static_cast<uInt>(data.size()))),
           static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(data.size()),
           static_cast<uint32_t>(FOut.size())};
  Put32(FOut, 0x04034b50);
  Put16(FOut, 20);  // version needed: deflate
  Put16(FOut, 0x0800);  // names are UTF-8
  // Compression method 8, deflate, matching RawDeflate.
  Put16(FOut, 8);
  Put16(FOut, kDosTime);
  Put16(FOut, kDosDate);
  Put32(FOut, e.Crc);
  Put32(FOut, e.CompressedSize);
  Put32(FOut, e.Size);
  Put16(FOut, static_cast<uint32_t>(name.size()));
  // No extra field, so the name is followed directly by the packed data.
  Put16(FOut, 0);
  FOut += name;
  FOut += packed;
  FEntries.push_back(std::move(e));
}

// The central directory repeats each entry's header fields in Add order, and the end record that
// follows gives its size and start. Every Add must come before this call.
std::string TZipWriter::Finish() {
  const uint32_t directoryStart = static_cast<uint32_t>(FOut.size());
  for (const TEntry& e : FEntries) {
    Put32(FOut, 0x02014b50);
    // Version made by, then version needed to extract, both 20.
    Put16(FOut, 20);
    Put16(FOut, 20);
    Put16(FOut, 0x0800);
    Put16(FOut, 8);
    Put16(FOut, kDosTime);
    Put16(FOut, kDosDate);
    Put32(FOut, e.Crc);
    Put32(FOut, e.CompressedSize);
    Put32(FOut, e.Size);
    Put16(FOut, static_cast<uint32_t>(e.Name.size()));
    // Extra field length, file comment length, disk number start and internal attributes are 0;
    // external attributes follow as a 32-bit 0, then the local header's offset.
    Put16(FOut, 0);
    Put16(FOut, 0);
    Put16(FOut, 0);
    Put16(FOut, 0);
    Put32(FOut, 0);
    Put32(FOut, e.Offset);
    FOut += e.Name;
  }
  const uint32_t directorySize = static_cast<uint32_t>(FOut.size()) - directoryStart;
  Put32(FOut, 0x06054b50);
  // The archive is one part, so this disk and the directory's disk are both 0, and the entry count
  // on this disk equals the total; both counts are 16-bit fields.
  Put16(FOut, 0);
  Put16(FOut, 0);
  Put16(FOut, static_cast<uint32_t>(FEntries.size()));
  Put16(FOut, static_cast<uint32_t>(FEntries.size()));
  Put32(FOut, directorySize);
  Put32(FOut, directoryStart);
  // Archive comment length: none.
  Put16(FOut, 0);
  FEntries.clear();
  return std::move(FOut);
}
