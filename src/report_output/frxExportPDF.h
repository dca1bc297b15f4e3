// TfrxPDFExport, the export filter that writes prepared report pages as one PDF 1.5 file: its
// options, the per-document state, object numbering and the order in which the export loop's
// calls write the file. The parts live in files of one job each: frxExportPDF.cpp (the filter and
// the document), frxExportPDFOutline.cpp (outline and link annotations), frxExportPDFPage.cpp
// (page geometry), frxExportPDFText_*.cpp (memo text), frxExportPDFFont*.cpp (fonts),
// frxExportPDFImages.cpp, frxExportPDFSecurity.cpp and frxExportPDFArchive.cpp (pictures,
// protection and archive output), frxExportPDFDialog_win.cpp (the options dialog).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "base/file_replacement.h"
#include "base/streams.h"
#include "report/frxPreviewBase.h"
#include "report_output/frxExportPDFWriter.h"
#include "report_output/frxPDFImages.h"
#include "report_output/truetype_font.h"

class TfrxPreviewPages;
class TfrxPDFFont;
class TfrxView;
class TfrxFrame;
class TfrxCustomMemoView;
class TFont;
struct TfrxPDFOutlineNode;

struct TfrxPDFPage {
  double Height = 0;  // points
};

// One link annotation, numbered when the link is met and written by Finish.
struct TfrxPDFAnnot {
  int Number = 0;
  std::string Rect;           // left bottom right top
  std::string Hyperlink;      // the URI operand; empty for a page link
  std::int64_t DestPage = 0;  // 0-based prepared page
  std::int64_t DestY = 0;     // points
};

class TfrxPDFExport : public TfrxCustomExportFilter {
  VELMORA_CLASS(TfrxPDFExport, TfrxCustomExportFilter)

 public:
  explicit TfrxPDFExport(TComponent* owner);
  ~TfrxPDFExport() override;

  String GetDescription() const override;
  int ShowModal() override;
  bool Start() override;
  void ExportObject(TfrxComponent* obj) override;
  void Finish() override;
  void FinishPage(TfrxReportPage* page, int index) override;
  void StartPage(TfrxReportPage* page, int index) override;

  // The prepared pages the export reads its outline and anchors from; the report's store when
  // not set.
  TfrxPreviewPages* PreparedPages() const;
  void SetPreparedPages(TfrxPreviewPages* value) { FPreparedPages = value; }

  // Options
  bool Compressed = true;
  bool EmbeddedFonts = false;
  bool EmbedFontsIfProtected = true;
  bool OpenAfterExport = false;
  bool PrintOptimized = false;
  bool Outline = false;
  bool Background = false;
  bool HTMLTags = true;
  int Quality = 95;
  bool Transparency = false;
  String Title;
  String Author = u"KestrelReport";
  String Subject = u"KestrelReport PDF export";
  String Keywords;
  String Creator;
  String Producer;
  std::string UserPassword;
  std::string OwnerPassword;
  bool HideToolbar = false, HideMenubar = false, HideWindowUI = false, FitWindow = false,
       CenterWindow = false, PrintScaling = false;
  bool PdfA = false;
  TfrxPDFEncBits ProtectionFlags() const { return FProtectionFlags; }
  void SetProtectionFlags(TfrxPDFEncBits value);

  static void Published(TPublished<TfrxPDFExport>& p);

  // ---- Writer (frxExportPDF.cpp)
  // The next object number; the entry records the output position at this moment.
  int NewObject();
  // Records the current output position as object n's offset (objects numbered in advance).
  void SetObjectOffset(int n);
  // Writes, after the object header and the entries before the length, the length, the filter,
  // "stream", the data (encrypted with object n's key when `encrypt`) and "endobj".
  void WriteStreamObject(TfrxPDFOutput& target, std::string data, bool open, bool close,
                         bool encrypt, bool compress, int n);
  TfrxPDFOutput& Output() { return *FOut; }
  std::string& PageContent() { return FOutStream; }
  int ObjectCount() const { return static_cast<int>(FXRef.size()); }

  // ---- Protection (frxExportPDFSecurity.cpp)
  bool Protection() const { return FProtection; }
  // The operand of a text string: a hex UTF-16 string with its byte-order mark, or in a
  // protected document the encrypted literal.
  std::string PrepareTextString(StringView text, int objectNumber);
  // The bytes encrypted with object n's key (protected documents) and escaped for a literal.
  std::string CryptString(std::string_view bytes, int objectNumber);

  // ---- Page content (frxExportPDFPage.cpp)
  void DrawView(TfrxView* view);
  double PageX(double x) const { return x * 0.75 + FMarginLeft; }
  double PageY(double y) const { return (FHeight - FMarginTop) - y * 0.75; }
  // "r g b" of a colour, the last one cached.
  const std::string& ColorToPDF(TColor color);
  void DrawFrame(TfrxView* view);

  // ---- Fonts (frxExportPDFFont.cpp)
  // The font's index among the page's fonts, the font added to the document at its first use.
  int PageFontIndex(const TFont& font);
  TfrxPDFFont* FindOrAddFont(const TFont& font);
  // The document's font for `font`, or one made to look at its characters that no page uses yet
  // (and that is written only when a page comes to use it).
  TfrxPDFFont* FontOf(const TFont& font);
  const std::vector<std::unique_ptr<TfrxPDFFont>>& Fonts() const { return FFonts; }
#ifdef _WIN32
  // The box that tells the user of faults in the program of the font named `face`, as the font
  // is read: the window layer's message box, each message once a document.
  TTrueTypeMessageBox FontMessageBox(const String& face);
  // The font a memo's text in `font` is written in: `font` when its face has every character,
  // else the first face linked to it that has them all (made in `linked`), else `font`.
  const TFont& TextFont(const TFont& font, StringView text, TFont& linked);
#endif

 private:
  void ResetState();
  void AddPage(TfrxReportPage* page);
  void DrawPageStart(TfrxReportPage* page);
  void WriteInfo(int& infoNumber);
  void WriteCatalog(int outlineRoot, int& rootNumber);
  void WriteXRefAndTrailer(int rootNumber, int infoNumber, int encryptNumber);
  // Closes the output and deletes what was written of a file; an earlier file stays whole.
  void DropOutput();
  // Outline and annotations (frxExportPDFOutline.cpp)
  int WriteOutline();
  void WriteAnnots();
  // The index among the exported pages of 0-based prepared page `page`, or -1.
  int ExportedPageIndex(std::int64_t page) const;
  void ParseExportedPages();
  // Text and pictures (frxExportPDFText_*.cpp, frxExportPDFImages.cpp)
  void DrawMemo(TfrxCustomMemoView* memo);
  void DrawPicture(TfrxView* view);
  void WriteXObjectResources();
  void ResetXObjects();
  // Writes the image (and its soft mask) unless the page already has it; its record index.
  int WriteImage(const TfrxPDFRaster& raster);
  // Draws record `index` into the page content where `plan` places it for a view at (left, top).
  void PlaceImage(int index, const TfrxPDFRasterPlan& plan, Extended left, Extended top);
  // Fonts (frxExportPDFFont.cpp)
  void WriteFont(TfrxPDFFont& font);
  // Protection and archive output (frxExportPDFSecurity.cpp, frxExportPDFArchive.cpp)
  void PrepareKeys();
  void ClearKeys() { FSecurity.Clear(); }
  std::string CryptStream(std::string data, int objectNumber);
  int WriteEncryptionDictionary();
  void WriteStructTree();
  void WriteMetadata();
  void WriteColorProfile();

  // Hyperlinks (frxExportPDFPage.cpp)
  void AddHyperlink(TfrxView* view, double x0, double y0, double x1, double y1);
  void AddLink(const std::string& uri, std::int64_t page, double top, double x0, double y0,
               double x1, double y1);

  TfrxPDFEncBits FProtectionFlags{ePrint, eModify, eCopy, eAnnot};
  TfrxPreviewPages* FPreparedPages = nullptr;

  // Per document
  // The file being written, when the output is not a caller's stream.
  std::unique_ptr<TFileReplacement> FFile;
  std::unique_ptr<TfrxPDFOutput> FOut;
  std::vector<std::int64_t> FXRef;
  std::vector<int> FPagesRef;
  std::vector<TfrxPDFPage> FPages;
  std::vector<int> FExportedPageNumbers;  // 1-based prepared page numbers of the page list
  std::vector<std::unique_ptr<TfrxPDFFont>> FFonts;
  std::vector<TfrxPDFFont*> FPageFonts;
  // Fonts read to see which characters they have, not yet used on a page: a memo's own font
  // whose text all goes to a linked face is never written.
  std::vector<std::unique_ptr<TfrxPDFFont>> FProbeFonts;
  std::vector<TfrxPDFAnnot> FAnnots;
  std::string FPageAnnots;
  std::string FOutStream;
  int FPagesNumber = 1;
  double FWidth = 0, FHeight = 0, FMarginLeft = 0, FMarginTop = 0;
  bool FProtection = false;
  TfrxPDFSecurity FSecurity;
  std::int32_t FEncBits = -4;
  std::string FFileID;
  TColor FLastColor = 0;
  std::string FLastColorResult = "0 0 0";
  TfrxCustomOutline* FPreviewOutline = nullptr;
  std::vector<String> FSubstitutedFonts;
  std::vector<String> FFontMessages;  // face, caption and text of the font messages shown
  int FMetaFileId = 0, FStructId = 0, FColorProfileId = 0;
  // The moment of the document's dates, in its information dictionary and its metadata alike.
  TZonedTime FMoment{};
  TfrxPDFXObjects FXObjects;
};

// An export failure with its context (font, text, file).
VELMORA_EXCEPTION(EfrxPDFExportError, Exception);
