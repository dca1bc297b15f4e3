// The portable side of the PDF export's fonts: glyphs recorded in order of first use, the font
// list of the document, the font's PDF name and subset tag, and the objects of a composite font
// (program, descriptor, ToUnicode map, CID system information, descendant and Type0 font).
#include "report_output/frxExportPDFFont.h"

#include <algorithm>
#include <cmath>

#include "base/codepages.h"
#include "base/strutils.h"
#include "report_output/frxExportPDF.h"
#include "report_output/md5.h"
#include "report_output/truetype_collection.h"

namespace {

// The system's names of the faces that come in one style only.
const char16_t* const kSimulatedStyleFonts[] = {
    u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF",
    u"\uFF2D\uFF33 \u660E\u671D",             u"\uFF2D\uFF33 \uFF30\u660E\u671D",
    u"MS UI Gothic",                          u"Arial Black",
    u"Arial Narrow",                          u"Arial Unicode MS"};

constexpr std::size_t kCMapBlock = 100;  // entries a CMap block may hold

}  // namespace

bool IsSimulatedStyleFont(const TFont& font) {
  return std::any_of(std::begin(kSimulatedStyleFonts), std::end(kSimulatedStyleFonts),
                     [&](const char16_t* name) { return SameText(font.Name(), name); });
}

TfrxPDFFont::TfrxPDFFont(const TFont& font) {
  SourceFont.Assign(&font);
  // An em of 1000 device pixels: advances and metrics come in thousandths of the em.
  SourceFont.SetSize(static_cast<int>(std::nearbyint(750.0 * 96 / font.PixelsPerInch())));
}

TfrxPDFFont::~TfrxPDFFont() = default;

void TfrxPDFFont::AddGlyph(std::uint16_t glyph, int width, StringView characters) {
  if (FGlyphUsed.empty()) FGlyphUsed.assign(0x10000, false);
  if (FGlyphUsed[glyph]) return;
  FGlyphUsed[glyph] = true;
  UsedAlphabet.push_back(glyph);
  Widths.push_back(width);
  UsedAlphabetUnicode.emplace_back(characters);
  // A viewer draws a font without its program by the characters of its glyphs, in a font of its
  // own: each glyph must be its one character's glyph in the face's cmap.
  if (ttf != nullptr && !ShapedGlyphs)
    ShapedGlyphs = characters.size() != 1 || ttf->GlyphOfCharacter(characters[0]) != glyph;
}

void TfrxPDFFont::LoadFace() {
  ttf = nullptr;
  TrueTypeTables.reset();
  if (!PackFont || FontData.empty()) return;
  try {
    auto tables = std::make_unique<TrueTypeCollection>(MessageBox);
    tables->Initialize(reinterpret_cast<const Byte*>(FontData.data()), FontData.size());
    TrueTypeFont* face = tables->LoadFont(SourceFont.Name(), SourceFont.Style().Contains(fsBold),
                                          SourceFont.Style().Contains(fsItalic));
    if (face == nullptr) return;
    FSubstitutedFont = face->SubstitutionName();
    TrueTypeTables = std::move(tables);
    ttf = face;
  } catch (const Exception&) {
    // A face that cannot be read is written without its program, with the shaper's widths.
  }
}

bool TfrxPDFFont::PackTTFFont() {
  if (ttf == nullptr || !PackFont) return false;
  Bytes packed;
  try {
    packed = TrueTypeTables->PackFont(*ttf, UsedAlphabet);
  } catch (const Exception&) {
    return false;
  }
  if (packed.empty()) return false;
  FontData.assign(reinterpret_cast<const char*>(packed.data()), packed.size());
  for (std::size_t i = 0; i < UsedAlphabet.size(); ++i)
    Widths[i] = static_cast<int>(ttf->WidthOfGlyph(static_cast<std::uint16_t>(UsedAlphabet[i])));
  return true;
}

std::string TfrxPDFFont::GetFontName() const {
  String family = SourceFont.Name();
  if (ttf != nullptr && !ttf->SubstitutionName().empty()) family = ttf->FamilyName();
  std::string name = StringToAnsi(family);
  std::string escaped;
  for (char c : name) {
    switch (c) {
      case ' ': escaped += "#20"; break;
      case '(': escaped += "#28"; break;
      case ')': escaped += "#29"; break;
      case '%': escaped += "#25"; break;
      case '<': escaped += "#3C"; break;
      case '>': escaped += "#3E"; break;
      case '[': escaped += "#5B"; break;
      case ']': escaped += "#5D"; break;
      case '{': escaped += "#7B"; break;
      case '}': escaped += "#7D"; break;
      case '/': escaped += "#2F"; break;
      default: escaped += c;
    }
  }
  if (!IsSimulatedStyleFont(SourceFont)) {
    bool bold = SourceFont.Style().Contains(fsBold), italic = SourceFont.Style().Contains(fsItalic);
    if (bold || italic) escaped += ",";
    if (bold) escaped += "Bold";
    if (italic) escaped += "Italic";
  }
  return EscapeName(escaped);
}

std::string TfrxPDFFont::SubsetTag(const std::string& name) const {
  std::string key = name;
  for (int glyph : UsedAlphabet) {
    key += ' ';
    key += std::to_string(glyph);
  }
  Byte digest[16];
  MD5OfBuffer(key.data(), key.size(), digest);
  std::string tag;
  for (int i = 0; i < 6; ++i) tag += static_cast<char>('A' + digest[i] % 26);
  return tag;
}

bool TfrxPDFFont::IsFontFor(const TFont& font) const {
  const bool named = SourceFont.Name() == font.Name() ||
                     std::find(Aliases.begin(), Aliases.end(), font.Name()) != Aliases.end();
  if (!named) return false;
  if (IsSimulatedStyleFont(font)) return true;
  return SourceFont.Style() == font.Style();
}

// ---- The document's fonts

TfrxPDFFont* TfrxPDFExport::FontOf(const TFont& font) {
  for (auto* list : {&FFonts, &FProbeFonts})
    for (auto& f : *list)
      if (f->IsFontFor(font)) return f.get();
  auto made = std::make_unique<TfrxPDFFont>(font);
#ifdef _WIN32
  made->MessageBox = FontMessageBox(font.Name());
  made->FillOutlineTextMetrix();
#endif
  if (made->SourceFont.Name() != font.Name()) {
    // Measured under another name (a bitmap face as Arial): the font of that name stands for
    // this one too, so that its memos share one font object and are found again.
    for (auto* list : {&FFonts, &FProbeFonts})
      for (auto& f : *list)
        if (f->IsFontFor(made->SourceFont)) {
          f->Aliases.push_back(font.Name());
          return f.get();
        }
    made->Aliases.push_back(font.Name());
  }
  FProbeFonts.push_back(std::move(made));
  return FProbeFonts.back().get();
}

TfrxPDFFont* TfrxPDFExport::FindOrAddFont(const TFont& font) {
  TfrxPDFFont* f = FontOf(font);
  auto probe = std::find_if(FProbeFonts.begin(), FProbeFonts.end(),
                            [&](const auto& p) { return p.get() == f; });
  if (probe == FProbeFonts.end()) return f;
  f->Name = "/F" + std::to_string(FFonts.size());
  FFonts.push_back(std::move(*probe));
  FProbeFonts.erase(probe);
  return f;
}

int TfrxPDFExport::PageFontIndex(const TFont& font) {
  TfrxPDFFont* f = FindOrAddFont(font);
  auto it = std::find(FPageFonts.begin(), FPageFonts.end(), f);
  if (it != FPageFonts.end()) return static_cast<int>(it - FPageFonts.begin());
  FPageFonts.push_back(f);
  return static_cast<int>(FPageFonts.size()) - 1;
}

void TfrxPDFExport::WriteFont(TfrxPDFFont& font) {
  TfrxPDFOutput& out = Output();
  std::string name = font.GetFontName();
  int ff = 0;
  if ((EmbeddedFonts || font.ShapedGlyphs) && font.PackTTFFont()) {
    // A subset is named with a tag, so that a viewer never takes it for the whole font.
    name = font.SubsetTag(name) + "+" + name;
    ff = NewObject();
    out.WriteLine(ObjectHeader(ff));
    WriteStreamObject(out, std::move(font.FontData), true, true, Protection(), Compressed, ff);
    font.FontData.clear();
  }
  // An archive file must carry every font it uses: rather no file than one that claims PDF/A.
  if (PdfA && ff == 0)
    throw EfrxPDFExportError(u"Font \"" + font.SourceFont.Name() +
                             u"\" cannot be embedded in a PDF/A file");
  const TfrxPDFFontMetrics& m = font.Metrics;
  int fd = NewObject();
  out.WriteLine(ObjectHeader(fd));
  out.WriteLine("<<");
  out.WriteLine("/Type /FontDescriptor");
  out.WriteLine("/FontName /" + name);
  out.WriteLine("/Flags 32");
  out.WriteLine("/FontBBox [" + std::to_string(m.BBoxLeft) + " " + std::to_string(m.BBoxBottom) + " " +
                std::to_string(m.BBoxRight) + " " + std::to_string(m.BBoxTop) + " ]");
  out.WriteLine("/ItalicAngle " + std::to_string(m.ItalicAngle));
  out.WriteLine("/Ascent " + std::to_string(m.Ascent));
  out.WriteLine("/Descent " + std::to_string(m.Descent));
  out.WriteLine("/Leading " + std::to_string(m.InternalLeading));
  out.WriteLine("/CapHeight " + std::to_string(m.Height));
  double stem = std::nearbyint(std::pow(m.Weight / 65.0, 2));
  out.WriteLine("/StemV " + std::to_string(static_cast<long long>(stem) + 50));
  out.WriteLine("/AvgWidth " + std::to_string(m.AvgWidth));
  out.WriteLine("/MxWidth " + std::to_string(m.MaxWidth));
  out.WriteLine("/MissingWidth " + std::to_string(m.AvgWidth));
  if (ff != 0) out.WriteLine("/FontFile2 " + ObjectRef(ff));
  out.WriteLine(">>");
  out.WriteLine("endobj");

  std::string cmapName = name;
  std::replace(cmapName.begin(), cmapName.end(), ',', '+');
  // Glyphs that stand for no character of their own (the further glyphs of a cluster) get no
  // entry.
  std::vector<std::size_t> mapped;
  for (std::size_t i = 0; i < font.UsedAlphabet.size(); ++i)
    if (!font.UsedAlphabetUnicode[i].empty()) mapped.push_back(i);
  int tu = NewObject();
  out.WriteLine(ObjectHeader(tu));
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\r\n12 dict begin\r\nbegincmap\r\n/CIDSystemInfo\r\n"
      "<< /Registry (Adobe)\r\n/Ordering (UCS)\r\n/Ordering (Identity)\r\n/Supplement 0\r\n>> def\r\n"
      "/CMapName /" + cmapName + " def\r\n/CMapType 2 def\r\n"
      "1 begincodespacerange\r\n<0000> <FFFF>\r\nendcodespacerange\r\n";
  for (std::size_t start = 0; start < mapped.size(); start += kCMapBlock) {
    const std::size_t end = std::min(mapped.size(), start + kCMapBlock);
    cmap += std::to_string(end - start) + " beginbfchar\r\n";
    for (std::size_t k = start; k < end; ++k) {
      const std::size_t i = mapped[k];
      cmap += '<';
      AppendHex4(cmap, static_cast<unsigned>(font.UsedAlphabet[i]));
      cmap += "> <";
      for (Char c : font.UsedAlphabetUnicode[i]) AppendHex4(cmap, c);
      cmap += ">\r\n";
    }
    cmap += "endbfchar\r\n";
  }
  cmap += "endcmap\r\nCMapName currentdict /CMap defineresource pop\r\nend\r\nend\r\n";
  WriteStreamObject(out, std::move(cmap), true, true, Protection(), Compressed, tu);

  int cs = NewObject();
  out.WriteLine(ObjectHeader(cs));
  out.WriteLine("<<");
  out.WriteLine("/Registry (" + CryptString("Adobe", cs) + ") /Ordering (" + CryptString("Identity", cs) +
                ") /Supplement 0");
  out.WriteLine(">>");
  out.WriteLine("endobj");

  int cf = NewObject();
  out.WriteLine(ObjectHeader(cf));
  out.WriteLine("<<");
  out.WriteLine("/Type /Font");
  out.WriteLine("/Subtype /CIDFontType2");
  out.WriteLine("/BaseFont /" + name);
  out.WriteLine("/CIDToGIDMap /Identity");
  out.WriteLine("/CIDSystemInfo " + ObjectRef(cs));
  out.WriteLine("/FontDescriptor " + ObjectRef(fd));
  // Every used glyph, zero widths too: a missing one would take the default width of 1000.
  std::string widths = "/W [ ";
  for (std::size_t i = 0; i < font.UsedAlphabet.size(); ++i)
    widths += std::to_string(font.UsedAlphabet[i]) + " [" + std::to_string(font.Widths[i]) + "] ";
  out.WriteLine(widths + "]");
  out.WriteLine(">>");
  out.WriteLine("endobj");

  if (font.Reference == 0) font.Reference = NewObject();
  SetObjectOffset(font.Reference);
  out.WriteLine(ObjectHeader(font.Reference));
  out.WriteLine("<<");
  out.WriteLine("/Type /Font");
  out.WriteLine("/Subtype /Type0");
  out.WriteLine("/BaseFont /" + name);
  out.WriteLine("/Encoding /Identity-H");
  out.WriteLine("/DescendantFonts [" + ObjectRef(cf) + "]");
  out.WriteLine("/ToUnicode " + ObjectRef(tu));
  out.WriteLine(">>");
  out.WriteLine("endobj");
}
