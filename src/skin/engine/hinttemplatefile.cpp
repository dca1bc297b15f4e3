// Reading and writing the "AShh" template file. The reader checks every length against the data
// left, since the files come from outside the program.
#include "skin/engine/hinttemplatefile.h"

#include <cstdint>

namespace {

// Every file starts with these four bytes, and the reader rejects data without them.
constexpr std::string_view Signature = "AShh";

// Integers are written low byte first. For example, 0x01020304 is written as 04 03 02 01, and a
// negative value is written as its two's-complement bytes.
void PutInt(std::string& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void PutSides(std::string& out, const TacHintSides& sides) {
  for (std::int32_t v : sides) PutInt(out, v);
}

// The reader is a cursor over the data. Any read that lacks bytes returns false, and the callers
// then give up on the whole file.
class TReader {
 public:
  explicit TReader(std::string_view data) : FData(data) {}
  std::size_t Left() const { return FData.size() - FPos; }
  bool Byte(std::uint8_t& value) {
    if (Left() < 1) return false;
    value = static_cast<std::uint8_t>(FData[FPos++]);
    return true;
  }
  bool Int(std::int32_t& value) {
    if (Left() < 4) return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(FData[FPos + i])) << (8 * i);
    FPos += 4;
    value = static_cast<std::int32_t>(u);
    return true;
  }
  bool Sides(TacHintSides& sides) {
    for (std::int32_t& v : sides)
      if (!Int(v)) return false;
    return true;
  }
  // A length read from the file, then that many bytes.
  bool Counted(std::string& out, std::int32_t limit) {
    std::int32_t n = 0;
    // A negative length, one above limit, or one longer than the data left is refused. For
    // example, a length of 10 with 6 bytes left fails.
    if (!Int(n) || n < 0 || n > limit || static_cast<std::size_t>(n) > Left()) return false;
    out.assign(FData.substr(FPos, static_cast<std::size_t>(n)));
    FPos += static_cast<std::size_t>(n);
    return true;
  }

 private:
  std::string_view FData;
  std::size_t FPos = 0;
};

// The fields come in the writer's order: draw modes, border widths, client margins, shadow sizes,
// a kind byte, and the counted picture. A kind byte '1' marks a PNG.
bool ReadImage(TReader& in, TacHintImageRecord& image) {
  for (std::uint8_t& m : image.DrawModes)
    if (!in.Byte(m)) return false;
  std::uint8_t kind = 0;
  if (!in.Sides(image.BordersWidths) || !in.Sides(image.ClientMargins) || !in.Sides(image.ShadowSizes) ||
      !in.Byte(kind))
    return false;
  image.IsPng = kind == '1';
  return in.Counted(image.Picture, INT32_MAX);
}

}  // namespace

// Layout: signature, corner flag, font colour, size, style byte, counted font name, then for each
// image the fields ReadImage expects.
std::string WriteHintTemplateFile(const TacHintTemplateFile& file) {
  std::string out(Signature);
  out.push_back(file.HasCorners ? '1' : '0');
  // A system colour means nothing to another program.
  PutInt(out, static_cast<std::int32_t>(file.FontColor) < 0 ? 0 : static_cast<std::int32_t>(file.FontColor));
  PutInt(out, file.FontSize);
  out.push_back(static_cast<char>(file.FontStyle));
  PutInt(out, static_cast<std::int32_t>(file.FontName.size()));
  out += file.FontName;
  for (const TacHintImageRecord& image : file.Images) {
    out.append(reinterpret_cast<const char*>(image.DrawModes.data()), image.DrawModes.size());
    PutSides(out, image.BordersWidths);
    PutSides(out, image.ClientMargins);
    PutSides(out, image.ShadowSizes);
    out.push_back(image.IsPng ? '1' : '0');
    PutInt(out, static_cast<std::int32_t>(image.Picture.size()));
    out += image.Picture;
  }
  return out;
}

// A corner flag of '1' allows four images. Data that ends right after the first image still reads
// as a file with only that image. Any cut-off field rejects the whole file.
std::optional<TacHintTemplateFile> ReadHintTemplateFile(std::string_view data) {
  if (!data.starts_with(Signature)) return std::nullopt;
  TReader in(data.substr(Signature.size()));
  TacHintTemplateFile file;
  std::uint8_t flag = 0;
  std::int32_t color = 0;
  if (!in.Byte(flag) || !in.Int(color) || !in.Int(file.FontSize) || !in.Byte(file.FontStyle) ||
      !in.Counted(file.FontName, MaxHintFontNameLength))
    return std::nullopt;
  file.HasCorners = flag == '1';
  file.FontColor = color < 0 ? 0 : static_cast<TColor>(color);
  const std::size_t count = file.HasCorners ? 4 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 1 && in.Left() == 0) break;
    if (!ReadImage(in, file.Images.emplace_back())) return std::nullopt;
  }
  return file;
}

// The name starts after the last backslash, slash or colon and stops at the first dot. For
// example, "hints\\blue.dark.ashh" gives "blue".
String HintTemplateNameFromFile(StringView fileName) {
  const std::size_t slash = fileName.find_last_of(u"\\/:");
  StringView name = slash == StringView::npos ? fileName : fileName.substr(slash + 1);
  return String(name.substr(0, name.find(u'.')));
}
