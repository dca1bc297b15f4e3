// Memo text in the PDF export: the memo laid out by the shared text engine, each wrapped line
// shaped into glyphs of its PDF font and placed by alignment, rotation and justification, with
// the memo's fill, shadow, frame, underlines and the font's underline and strike-out.
#include "ui/win32.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/text_shaping_win.h"
#include "report/frxMemoView.h"
#include "ui/dialogs.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxExportPDFFont.h"
#include "report_output/frxExportPDFGeometry.h"

namespace {

// Serializes the export's use of the shared text engine, taken after the engine's own lock.
std::recursive_mutex& ExportTextLock() {
  static std::recursive_mutex lock;
  return lock;
}

// To the nearest integer, halves to the even one, as the layout rounds; without the rounding
// mode's round trip, which every memo would pay eight times.
int Round(double v) {
  double r = std::round(v);
  if (std::abs(v - std::trunc(v)) == 0.5) r = 2 * std::round(v / 2);
  return static_cast<int>(r);
}

std::string Nums(std::initializer_list<double> values) { return PdfFloats(values); }

}  // namespace

TTrueTypeMessageBox TfrxPDFExport::FontMessageBox(const String& face) {
  return [this, face](const String& caption, const String& text) {
    String shown = face + u"\n" + caption + u"\n" + text;
    if (std::find(FFontMessages.begin(), FFontMessages.end(), shown) != FFontMessages.end()) return;
    FFontMessages.push_back(std::move(shown));
    TMessageBoxRequest request;
    request.Owner = GetDesktopWindow();
    request.Caption = caption;
    request.Text = text;
    request.Flags = MB_YESNO;
    // The answer changes nothing; only a box that cannot be shown stops the export.
    if (DialogService().MessageBox(request) == 0)
      throw EfrxPDFExportError(u"The font warning cannot be shown: " + text);
  };
}

void TfrxPDFExport::DrawMemo(TfrxCustomMemoView* memo) {
  std::string& out = FOutStream;
  TfrxFrame* frame = memo->Frame();
  double L = memo->AbsLeft(), T = memo->AbsTop(), W = memo->Width(), H = memo->Height();
  double f = frame->Width();
  double x0 = PageX(L);
  // 1. Clip to the view widened by the frame: the preview shows nothing of a memo beyond it,
  // not even the top of a wrapped line that does not fit.
  out += "q\r\n";
  out += Nums({PageX(L - f), PageY(T + H + f), (2 * f + W) * 0.75, (2 * f + H) * 0.75});
  out += " re\r\nW\r\nn\r\n";
  // 2. Drop shadow.
  double S = frame->ShadowWidth(), Wp = W, Hp = H;
  if (frame->DropShadow()) {
    Wp = W - S;
    Hp = H - S;
    const std::string& c = ColorToPDF(frame->ShadowColor());
    out += c + " rg\r\n" + c + " RG\r\n";
    out += Nums({PageX(L + Wp), PageY(T + Hp + S), S * 0.75, Hp * 0.75}) + " re\r\nB\r\n";
    out += Nums({PageX(L + S), PageY(T + Hp + S), Wp * 0.75, S * 0.75}) + " re\r\nB\r\n";
  }
  // 3. The engine's lock, then the export's.
  TfrxDrawText& engine = *frxDrawText();
  TfrxDrawTextLock engineLock(engine);
  std::lock_guard<std::recursive_mutex> exportLock(ExportTextLock());
  // 4. A highlight that holds keeps its font and colour on the view.
  memo->ApplyPreviewHighlight();
  // 5. Layout in whole report pixels.
  engine.SetFont(*memo->Font());
  engine.SetOptions(memo->WordWrap(), memo->AllowHTMLTags(), memo->RTLReading(), memo->WordBreak(),
                    memo->Clipped(), memo->Wysiwyg(), memo->Rotation());
  engine.SetGaps(memo->ParagraphGap(), memo->CharSpacing(), memo->LineSpacing());
  TfrxFrameTypes typ = frame->Typ();
  TRect r;
  r.Left = Round(L) + (typ.Contains(ftLeft) ? Round((f - 1) / 2) : 0);
  r.Top = Round(T) + (typ.Contains(ftTop) ? Round((f - 1) / 2) : 0);
  r.Right = Round(Round(L) + W) - (typ.Contains(ftRight) ? Round(f / 2) : 0);
  r.Bottom = Round(Round(T) + H) - (typ.Contains(ftBottom) ? Round(f / 2) : 0);
  r.Left += Round(memo->GapX());
  r.Top += Round(memo->GapY());
  r.Right -= Round(memo->GapX()) - 1;
  r.Bottom -= Round(memo->GapY()) - 1;
  engine.SetDimensions(1, 1, 1, r, r);
  engine.SetText(*memo->Memo(), false);
  double LH = engine.LineHeight();
  // 6. Fill and 7. frame.
  if (memo->Color() != clNone)
    out += ColorToPDF(memo->Color()) + " rg\r\n" + Nums({x0, PageY(T + Hp), Wp * 0.75, Hp * 0.75}) + " re\r\nf\r\n";
  DrawFrame(memo);
  // 8. Rotation about the centre.
  const TFont& font = *memo->Font();
  double size = font.Size();
  int rotation = memo->Rotation();
  double gapX = memo->GapX(), gapY = memo->GapY();
  const auto& lines = engine.Lines();
  int n = static_cast<int>(lines.size());
  bool sideways = (rotation >= 45 && rotation <= 135) || (rotation >= 225 && rotation <= 315);
  if (rotation > 0) {
    double a = rotation * 3.14159265358979323846 / 180, E = 0, F = 0;
    if (rotation == 90) {
      E = PageX(L + (0.8 * size + W) / 2);
      F = PageY(T + H / 2);
    } else if (rotation == 180) {
      E = PageX(L + (0.8 * size + W) / 2);
      F = n == 1 ? PageY(T + H / 2 - gapY - 2) : PageY(T + H / 2 - gapY);
    } else if (rotation == 270) {
      E = PageX(L + (W - 0.8 * size) / 2);
      F = PageY(T + H / 2);
    } else {
      double ra = sideways ? H : W, rb = sideways ? W : H;
      E = PageX(L + (ra * std::cos(a) + rb * std::sin(a)) / 2);
      F = PageY(T + (ra * std::sin(a) + rb * std::cos(a)) / 2);
    }
    out += Nums({std::cos(a), std::sin(a), -std::sin(a), std::cos(a), E, F}) + " cm\r\n";
  }
  // 9. Underlines of the whole memo.
  if (memo->Underlines()) {
    for (int i = 0; i < static_cast<int>(std::trunc(H / LH)); ++i) {
      double y = PageY(T + gapY + 1 + (i + 1) * LH - memo->LineSpacing());
      out += ColorToPDF(frame->Color()) + " RG\r\n" + PdfFloat(frame->Width() * 0.75) + " w\r\n" +
             Nums({x0, y}) + " m\r\n" + Nums({PageX(L + Wp), y}) + " l\r\nS\r\n";
    }
  }
  // 10.-12. The lines.
  bool countsEqual = n == memo->Memo()->Count();
  if (n > 0) {
    // Characters the font lacks are written in the first linked font that has them all.
    TFont linked;
    const TFont& used = TextFont(font, memo->Text(), linked);
    int index = PageFontIndex(used);
    TfrxPDFFont& pf = *FPageFonts[static_cast<std::size_t>(index)];
    bool simBold = used.Style().Contains(fsBold) && IsSimulatedStyleFont(used);
    bool simItalic = used.Style().Contains(fsItalic) && IsSimulatedStyleFont(used);
    out += pf.Name;
    out += ' ';
    out += std::to_string(used.Size());
    out += " Tf\r\n";
    TColor textColor = used.Color() == clNone ? 0 : used.Color();
    const std::string colour = ColorToPDF(textColor);
    out += colour;
    out += " rg\r\n";
    double cs0 = memo->CharSpacing() * 0.75;
    if (cs0 != 0 && memo->HAlign() != haBlock) out += PdfFloat(cs0) + " Tc\r\n";
    engine.SetGaps(0, memo->CharSpacing(), memo->LineSpacing());
    for (int i = 0; i < n; ++i) {
      const TfrxWrappedLine& line = lines[static_cast<std::size_t>(i)];
      if (line.Text.empty()) continue;
      double g = countsEqual ? (i == 0 ? memo->ParagraphGap() : 0)
                             : ((line.Flags & frxFirstLine) != 0 ? memo->ParagraphGap() : 0);
      double cs = memo->HAlign() == haRight ? memo->CharSpacing() * 0.75 : 0;
      const TfrxPDFGlyphLine& glyphs = pf.RemapString(line.Text, memo->RTLReading());
      if (!pf.FSubstitutedFont.empty() &&
          std::find(FSubstitutedFonts.begin(), FSubstitutedFonts.end(), pf.FSubstitutedFont) == FSubstitutedFonts.end())
        FSubstitutedFonts.push_back(pf.FSubstitutedFont);
      double tw = size * pf.LastRemappedStrWidth / 0.75 / 1000;
      int chars = static_cast<int>(line.Text.size());
      double A, x, y;
      if (rotation < 1) {
        A = Wp - 2 * gapX - g;
        x = PageX(TextLineX(memo->HAlign(), memo->RTLReading(), L + gapX + g, A, tw)) - cs * (chars - 1);
        y = PageY(TextLineY(memo->VAlign(), i, n, T + gapY - 0.1 * size, Hp - 2 * gapY, LH) - memo->LineSpacing());
      } else {
        double ra = sideways ? Hp : Wp, rb = sideways ? Wp : Hp;
        A = ra;
        x = RotatedLineX(memo->HAlign(), ra / 2, tw) * 0.75 - cs * (chars - 1);
        y = 0.4 * size - 0.75 * RotatedLineY(memo->VAlign(), i, n, rb / 2, LH);
      }
      out += "BT\r\n";
      AppendFloat(out, x);
      out += ' ';
      AppendFloat(out, y);
      out += " Td\r\n";
      if (simItalic) out += "1 0 0.3333 1 " + Nums({x, y}) + " Tm\r\n";
      if (simBold) out += "2 Tr " + PdfFloat(size / 35) + " w " + colour + " RG\r\n";
      // A justified line: not the last of its paragraph, with blanks to widen.
      bool paragraphEnd = countsEqual || (line.Flags & frxLastLine) != 0;
      bool justify = memo->HAlign() == haBlock && !paragraphEnd && pf.LastRemappedStrSpacesCount > 0;
      if (justify) {
        double sigma = (pf.LastRemappedStrWidth - A * 0.75 * 1000 / size) / pf.LastRemappedStrSpacesCount;
        tw = A;
        out += "[<";
        GlyphsToHexSpaced(out, glyphs, sigma);
        out += ">] TJ\r\nET\r\n";
      } else {
        out += '<';
        GlyphsToHex(out, glyphs);
        out += "> Tj\r\nET\r\n";
      }
      if (simBold) out += "0 Tr\r\n";
      if (used.Style().Contains(fsUnderline)) {
        double uy = y - 0.12 * size;
        out += "[] 0 d\r\n" + colour + " RG\r\n" + PdfFloat(0.08 * size) + " w\r\n" + Nums({x, uy}) +
               " m\r\n" + Nums({x + 0.75 * tw, uy}) + " l\r\nS\r\n";
      }
      if (used.Style().Contains(fsStrikeOut)) {
        double sy = y + 0.28 * size;
        out += colour + " RG\r\n" + PdfFloat(0.08 * size) + " w\r\n" + Nums({x, sy}) + " m\r\n" +
               Nums({x + 0.75 * tw, sy}) + " l\r\nS\r\n";
      }
    }
  }
  // 13.
  out += "Q\r\n";
}
