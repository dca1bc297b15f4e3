// The PDF export filter as the export loop drives it: options, output file, object numbering,
// stream objects, page objects, the pages tree, the information dictionary, the catalog, the
// cross-reference table and the trailer.
#include "report_output/frxExportPDF.h"

#include <algorithm>
#include <random>

#include "base/datetime.h"
#include "base/files.h"
#include "base/stringlist.h"
#include "report/frxClass.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxRes.h"
#include "report/frxUtils.h"
#include "report/frxView.h"
#include "report_output/frxExportPDFDialog.h"
#include "report_output/frxExportPDFFont.h"
#include "report_output/frxPDFA.h"
#include "report_output/md5.h"

namespace {

// A new identifier in the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (version 4).
std::string NewGUIDString() {
  // Both are static, so the engine is seeded once, from two device draws and the current time in
  // milliseconds, and later calls continue the same sequence.
  static std::random_device device;
  static std::mt19937_64 engine(
      (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
      static_cast<std::uint64_t>(Now() * 86400000.0));
  Byte b[16];
  // Two 64-bit draws fill the 16 bytes, least significant byte first.
  for (int i = 0; i < 16; i += 8) {
    std::uint64_t v = engine();
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<Byte>(v >> (8 * k));
  }
  // Sets the version nibble to 4 and the variant bits to binary 10, as a version-4 identifier
  // carries.
  b[6] = static_cast<Byte>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<Byte>((b[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = "{";
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 hex digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += kHex[b[i] >> 4];
    s += kHex[b[i] & 15];
  }
  return s + "}";
}

}  // namespace

TfrxPDFExport::TfrxPDFExport(TComponent* owner) : TfrxCustomExportFilter(owner) {
  FFilterDesc = ResourceStringById(8707);
  FDefaultExt = ResourceStringById(8708);
  // Creator defaults to the running module's file name without its extension.
  Creator = ChangeFileExt(ExtractFileName(GetModuleName()), u"");
}

// The writer goes before the file replacement because it writes into that replacement's stream.
TfrxPDFExport::~TfrxPDFExport() {
  ResetState();
  DropOutput();
}

void TfrxPDFExport::Published(TPublished<TfrxPDFExport>& p) {
  using F = TfrxPDFExport;
  p.Property(u"Compressed", &F::Compressed).Default(true);
  p.Property(u"EmbeddedFonts", &F::EmbeddedFonts).Default(false);
  p.Property(u"EmbedFontsIfProtected", &F::EmbedFontsIfProtected).Default(true);
  p.Property(u"OpenAfterExport", &F::OpenAfterExport).Default(false);
  p.Property(u"PrintOptimized", &F::PrintOptimized);
  p.Property(u"Outline", &F::Outline);
  p.Property(u"Background", &F::Background);
  p.Property(u"HTMLTags", &F::HTMLTags);
  p.Property(u"Quality", &F::Quality);
  p.Property(u"Transparency", &F::Transparency);
  p.Property(u"Title", &F::Title);
  p.Property(u"Author", &F::Author);
  p.Property(u"Subject", &F::Subject);
  p.Property(u"Keywords", &F::Keywords);
  p.Property(u"Creator", &F::Creator);
  p.Property(u"Producer", &F::Producer);
  // ProtectionFlags is stored through its setter, so FEncBits follows each change.
  p.Property(u"ProtectionFlags", &F::ProtectionFlags, &F::SetProtectionFlags);
  p.Property(u"HideToolbar", &F::HideToolbar);
  p.Property(u"HideMenubar", &F::HideMenubar);
  p.Property(u"HideWindowUI", &F::HideWindowUI);
  p.Property(u"FitWindow", &F::FitWindow);
  p.Property(u"CenterWindow", &F::CenterWindow);
  p.Property(u"PrintScaling", &F::PrintScaling);
  p.Property(u"PdfA", &F::PdfA);
}

String TfrxPDFExport::GetDescription() const { return ReportResources().Get(u"PDFexport"); }

void TfrxPDFExport::SetProtectionFlags(TfrxPDFEncBits value) {
  FProtectionFlags = value;
  FEncBits = EncBitsOf(value);
}

// An explicitly set FPreparedPages wins. Otherwise the report's preview pages are used, or null
// when there is no report or its pages are not TfrxPreviewPages.
TfrxPreviewPages* TfrxPDFExport::PreparedPages() const {
  if (FPreparedPages != nullptr || Report() == nullptr) return FPreparedPages;
  return dynamic_cast<TfrxPreviewPages*>(Report()->PreviewPages());
}

// The title is taken from the report's name only while empty. With a target stream set, this
// returns 1 without showing the dialog, and Outline keeps its value.
int TfrxPDFExport::ShowModal() {
  if (Title.empty() && Report() != nullptr) Title = Report()->ReportOptions().Name;
  if (FStream != nullptr) return 1;
  Outline = Report() == nullptr || Report()->PreviewOptions().OutlineVisible;
  return RunPDFExportDialog(*this);
}

bool TfrxPDFExport::Start() {
  // A slave export without a file name writes to the temp directory under the report file's name.
  // Without a report file it takes a fresh temporary name, deletes that file and keeps only the
  // name with the default extension.
  if (FSlaveExport && FileName().empty()) {
    String reportFile = Report() != nullptr ? Report()->FileName() : String();
    if (!reportFile.empty()) {
      SetFileName(GetTempDirectory() + ChangeFileExt(ExtractFileName(reportFile), FDefaultExt));
    } else {
      String temp = CreateTempFileName(GetTempDirectory(), u"fr");
      DeleteFile(temp);
      SetFileName(ChangeFileExt(temp, FDefaultExt));
    }
  }
  // Fails before anything is opened when there is neither a file name nor a target stream.
  if (FileName().empty() && FStream == nullptr) return false;
  // A bare file name is put under DefaultPath when one is set.
  if (!FileName().empty() && ExtractFilePath(FileName()).empty() && !DefaultPath.empty())
    SetFileName(DefaultPath + u"\\" + FileName());
  // Either password turns protection on. PDF/A then turns it off again and forces embedded fonts.
  FProtection = !OwnerPassword.empty() || !UserPassword.empty();
  if (PdfA) {
    FProtection = false;
    EmbeddedFonts = true;
  }
  // Anything left from an earlier export is discarded before the new writer is made.
  ResetState();
  DropOutput();
  // A caller's stream takes precedence over writing a file.
  TStream* target = FStream;
  if (target == nullptr) {
    // Written beside the target under a temporary name: an error or a stop part way leaves an
    // earlier file of that name whole, and Finish moves the complete file into place.
    FFile = std::make_unique<TFileReplacement>(FileName());
    target = &FFile->Stream();
  }
  FOut = std::make_unique<TfrxPDFOutput>(*target);
  // The file identifier is the MD5 hex of a fresh GUID's text, and the trailer's /ID repeats it
  // twice.
  FFileID = StringToAnsi(MD5HexOfText(std::string_view(NewGUIDString())));
  ClearKeys();
  // If preparing keys fails, the output is dropped so no partial file is committed, and the error
  // propagates.
  if (FProtection) {
    try {
      PrepareKeys();
    } catch (...) {
      DropOutput();
      throw;
    }
    // A protected export embeds fonts according to EmbedFontsIfProtected, overriding
    // EmbeddedFonts.
    EmbeddedFonts = EmbedFontsIfProtected;
  }
  FPreviewOutline = nullptr;
  if (Outline && PreparedPages() != nullptr) FPreviewOutline = PreparedPages()->Outline();
  ParseExportedPages();
  FOut->WriteLine("%PDF-1.5");
  FOut->WriteLine("%\xE2\xE3\xCF\xD3");
  // The pages tree's number is reserved here and its offset is fixed in Finish. Page objects name
  // their parent as object 1, which holds when this is the first object numbered after ResetState.
  FPagesNumber = NewObject();
  return true;
}

// An empty FPageNumbers leaves the list empty, which means every page is exported. Otherwise the
// ranges are expanded against the prepared page count.
void TfrxPDFExport::ParseExportedPages() {
  FExportedPageNumbers.clear();
  if (FPageNumbers.empty()) return;
  int last = PreparedPages() != nullptr ? PreparedPages()->Count() : 0;
  TStringList list;
  ParsePageNumbers(FPageNumbers, list, last);
  for (int i = 0; i < list.Count(); ++i) FExportedPageNumbers.push_back(StrToInt(list[i]));
}

// Maps a 0-based page to its place among exported pages. With the list {3, 5}, page 4 matches 5
// and gives index 1. Without a list, the page itself is the index. The result is -1 when the page
// is not listed or no page object exists for it yet in FPagesRef.
int TfrxPDFExport::ExportedPageIndex(std::int64_t page) const {
  // A damaged prepared report may name any 64-bit page: the list's numbers are lowered to
  // meet it, never the page raised.
  std::int64_t index = page;
  if (!FExportedPageNumbers.empty()) {
    auto it = std::find_if(FExportedPageNumbers.begin(), FExportedPageNumbers.end(),
                           [&](int number) { return std::int64_t{number} - 1 == page; });
    index = it == FExportedPageNumbers.end() ? -1 : it - FExportedPageNumbers.begin();
  }
  if (index < 0 || index >= static_cast<std::int64_t>(FPagesRef.size())) return -1;
  return static_cast<int>(index);
}

// Stores the page height with the same 0.75 factor used for FWidth and FHeight.
void TfrxPDFExport::AddPage(TfrxReportPage* page) { FPages.push_back({static_cast<double>(page->Height() * 0.75)}); }

void TfrxPDFExport::StartPage(TfrxReportPage* page, int) {
  // XObjects are reset here and again at FinishPage, so each page starts its resources with none.
  ResetXObjects();
  AddPage(page);
  FWidth = page->Width() * 0.75;
  FHeight = page->Height() * 0.75;
  // Millimetres × 0.05, not the point factor: the export loop has already moved every view by
  // the margin, and this small term is what the placement expects.
  FMarginLeft = page->LeftMargin * 0.05;
  FMarginTop = page->TopMargin * 0.05;
  // FOutStream collects this page's content stream until FinishPage writes it.
  FOutStream.clear();
  DrawPageStart(page);
}

void TfrxPDFExport::ExportObject(TfrxComponent* obj) {
  auto* view = dynamic_cast<TfrxView*>(obj);
  if (view == nullptr) return;
  if ((ExportNotPrintable && !view->Printable()) || view->Visibility().Contains(vsExport))
    DrawView(view);
}

// Object numbers are 1-based: number n's offset is FXRef[n - 1], taken as the writer's position
// when the number is issued. SetObjectOffset rewrites it for objects numbered before they are
// written, such as the pages tree.
int TfrxPDFExport::NewObject() {
  FXRef.push_back(FOut->Position());
  return static_cast<int>(FXRef.size());
}

void TfrxPDFExport::SetObjectOffset(int n) { FXRef[static_cast<std::size_t>(n - 1)] = FOut->Position(); }

// The flags let the caller write dictionary entries before the "<<" or after the missing ">>".
// /Length counts the data after compression.
void TfrxPDFExport::WriteStreamObject(TfrxPDFOutput& target, std::string data, bool open,
                                      bool close, bool encrypt, bool compress, int n) {
  if (open) target.Write("<<");
  if (compress) data = DeflateBytes(data);
  target.Write("/Length " + std::to_string(data.size()));
  if (compress) target.Write("/Filter/FlateDecode");
  target.WriteLine(close ? ">>" : "");
  target.WriteLine("stream");
  if (encrypt) data = CryptStream(std::move(data), n);
  target.Write(data);
  // The data is followed by a newline before endstream.
  target.Write("\n");
  target.WriteLine("endstream");
  target.WriteLine("endobj");
}

void TfrxPDFExport::FinishPage(TfrxReportPage*, int) {
  TfrxPDFOutput& out = *FOut;
  // The content stream is written first, so the page object that follows can reference it by
  // number.
  int c = NewObject();
  out.WriteLine(ObjectHeader(c));
  WriteStreamObject(out, std::move(FOutStream), true, true, FProtection, Compressed, c);
  FOutStream.clear();
  // Fonts used for the first time get a number now, so the page's /Font entry can name them. Their
  // objects are written later, by WriteFont in Finish.
  for (TfrxPDFFont* font : FPageFonts) {
    if (!font->Saved) {
      font->Reference = NewObject();
      font->Saved = true;
    }
  }
  int p = NewObject();
  // FPagesRef feeds the pages tree's /Kids and bounds ExportedPageIndex.
  FPagesRef.push_back(p);
  out.WriteLine(ObjectHeader(p));
  out.WriteLine("<<");
  out.WriteLine("/Type /Page");
  out.WriteLine("/Parent 1 0 R");
  out.WriteLine("/MediaBox [0 0 " + PdfFloat(FWidth) + " " + PdfFloat(FHeight) + " ]");
  // This page's annotations are emitted and then cleared, so they do not carry over to the next
  // page.
  if (!FPageAnnots.empty()) {
    out.WriteLine("/Annots [");
    out.Write(FPageAnnots);
    out.WriteLine("]");
    FPageAnnots.clear();
  }
  out.WriteLine("/Group << /Type /Group /S /Transparency /CS /DeviceRGB >>");
  out.WriteLine("/Resources <<");
  std::string fonts = "/Font << ";
  for (TfrxPDFFont* font : FPageFonts) fonts += font->Name + " " + ObjectRef(font->Reference) + " ";
  out.WriteLine(fonts + ">>");
  WriteXObjectResources();
  out.WriteLine("/ProcSet [/PDF /Text /ImageC ]");
  out.WriteLine(">>");
  out.WriteLine("/Contents " + ObjectRef(c));
  out.WriteLine(">>");
  out.WriteLine("endobj");
  ResetXObjects();
}

// When protected, the dates are written as text strings through PrepareTextString for object i,
// like the other entries. Otherwise they are plain literals.
void TfrxPDFExport::WriteInfo(int& infoNumber) {
  TfrxPDFOutput& out = *FOut;
  int i = infoNumber = NewObject();
  out.WriteLine(ObjectHeader(i));
  out.WriteLine("<<");
  const std::pair<const char*, const String*> entries[] = {
      {"/Title ", &Title},       {"/Author ", &Author},   {"/Subject ", &Subject},
      {"/Keywords ", &Keywords}, {"/Creator ", &Creator}, {"/Producer ", &Producer}};
  for (const auto& [key, value] : entries) out.WriteLine(key + PrepareTextString(*value, i));
  // With the time zone's offset, so that the moment is the metadata's (PDF/A requires it).
  const std::string date = PdfDate(FMoment);
  if (FProtection) {
    String wide(date.begin(), date.end());
    out.WriteLine("/CreationDate " + PrepareTextString(wide, i));
    out.WriteLine("/ModDate " + PrepareTextString(wide, i));
  } else {
    out.WriteLine("/CreationDate (" + date + ")");
    out.WriteLine("/ModDate (" + date + ")");
  }
  out.WriteLine(">>");
  out.WriteLine("endobj");
}

// The PDF/A references use ids set by WriteStructTree, WriteMetadata and WriteColorProfile, which
// is why Finish writes the catalog after them.
void TfrxPDFExport::WriteCatalog(int outlineRoot, int& rootNumber) {
  TfrxPDFOutput& out = *FOut;
  int r = rootNumber = NewObject();
  out.WriteLine(ObjectHeader(r));
  out.WriteLine("<<");
  out.WriteLine("/Type /Catalog");
  out.WriteLine("/Version /1.5");
  out.WriteLine("/MarkInfo << /Marked true >>");
  out.WriteLine("/Pages " + ObjectRef(FPagesNumber));
  out.WriteLine(Outline ? "/PageMode /UseOutlines" : "/PageMode /UseNone");
  if (outlineRoot > 0) out.WriteLine("/Outlines " + ObjectRef(outlineRoot));
  if (PdfA) {
    out.WriteLine("/Metadata " + ObjectRef(FMetaFileId));
    out.WriteLine("/OutputIntents [ " + ObjectRef(FColorProfileId) + " ]");
    out.WriteLine("/StructTreeRoot " + ObjectRef(FStructId));
  }
  out.WriteLine("/ViewerPreferences <<");
  if (!Title.empty()) out.WriteLine("/DisplayDocTitle true");
  if (HideToolbar) out.WriteLine("/HideToolbar true");
  if (HideMenubar) out.WriteLine("/HideMenubar true");
  if (HideWindowUI) out.WriteLine("/HideWindowUI true");
  if (FitWindow) out.WriteLine("/FitWindow true");
  if (CenterWindow) out.WriteLine("/CenterWindow true");
  if (!PrintScaling) out.WriteLine("/PrintScaling false");
  out.WriteLine(">>");
  out.WriteLine(">>");
  out.WriteLine("endobj");
}

// Entry 0 is the free-list head, so /Size and the subsection count are the number of objects plus
// one.
void TfrxPDFExport::WriteXRefAndTrailer(int rootNumber, int infoNumber, int encryptNumber) {
  TfrxPDFOutput& out = *FOut;
  // startxref must hold the offset of the "xref" keyword itself, so the position is taken before
  // it is written.
  std::int64_t startXRef = out.Position();
  out.WriteLine("xref");
  out.WriteLine("0 " + std::to_string(FXRef.size() + 1));
  out.WriteLine("0000000000 65535 f");
  for (std::int64_t offset : FXRef) out.WriteLine(XRefOffset(offset) + " 00000 n");
  out.WriteLine("trailer");
  out.WriteLine("<<");
  out.WriteLine("/Size " + std::to_string(FXRef.size() + 1));
  out.WriteLine("/Root " + ObjectRef(rootNumber));
  out.WriteLine("/Info " + ObjectRef(infoNumber));
  out.WriteLine("/ID [<" + FFileID + "><" + FFileID + ">]");
  if (FProtection) out.WriteLine("/Encrypt " + ObjectRef(encryptNumber));
  out.WriteLine(">>");
  out.WriteLine("startxref");
  out.WriteLine(std::to_string(startXRef));
  out.WriteLine("%%EOF");
}

// Without a writer, Finish does nothing, and an abandoned export is discarded. Objects are written
// in order: fonts, the pages tree, the PDF/A objects, info, encryption, outline and annotations.
// The catalog comes last, because it references those numbers.
void TfrxPDFExport::Finish() {
  if (!FOut) return;
  if (FAbandoned) {
    ResetState();
    DropOutput();
    return;
  }
  try {
    FMoment = LocalZonedTime();
    for (auto& font : FFonts) WriteFont(*font);
    TfrxPDFOutput& out = *FOut;
    SetObjectOffset(FPagesNumber);
    out.WriteLine(ObjectHeader(FPagesNumber));
    out.WriteLine("<<");
    out.WriteLine("/Type /Pages");
    std::string kids = "/Kids [";
    for (int p : FPagesRef) kids += std::to_string(p) + " 0 R ";
    out.WriteLine(kids + "]");
    out.WriteLine("/Count " + std::to_string(FPagesRef.size()));
    out.WriteLine(">>");
    out.WriteLine("endobj");
    if (PdfA) {
      WriteStructTree();
      WriteMetadata();
      WriteColorProfile();
    }
    int info = 0, root = 0, encrypt = 0;
    WriteInfo(info);
    if (FProtection) encrypt = WriteEncryptionDictionary();
    int outlineRoot = Outline ? WriteOutline() : 0;
    WriteAnnots();
    WriteCatalog(outlineRoot, root);
    WriteXRefAndTrailer(root, info, encrypt);
    out.Flush();
  } catch (...) {
    ResetState();
    DropOutput();
    throw;
  }
  // The writer is released before Commit, so it is done with the file's stream before the file
  // moves into place.
  ResetState();
  FOut.reset();
  if (!FFile) return;
  // FFile is moved out first, so the member is empty whatever Commit does.
  const std::unique_ptr<TFileReplacement> file = std::move(FFile);
  file->Commit();
  if (OpenAfterExport) OpenPDFWithShell(ExpandFileName(file->FileName()));
}

void TfrxPDFExport::DropOutput() {
  FOut.reset();
  FFile.reset();
}

// The colour cache goes back to black, with FLastColor 0 matching "0 0 0".
void TfrxPDFExport::ResetState() {
  FPages.clear();
  FPageFonts.clear();
  FFonts.clear();
  FProbeFonts.clear();
  FXRef.clear();
  FPageAnnots.clear();
  FAnnots.clear();
  FPagesRef.clear();
  FOutStream.clear();
  FSubstitutedFonts.clear();
  FFontMessages.clear();
  FLastColor = 0;
  FLastColorResult = "0 0 0";
  FMetaFileId = FStructId = FColorProfileId = 0;
  FXObjects.Clear();
}
