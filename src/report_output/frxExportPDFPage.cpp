// The geometry of a PDF page's content: coordinates, colours and dash patterns, the page colour
// and frame, lines with arrows, shapes, check boxes, view frames and the link annotations of
// hyperlinks. Memo text and pictures are handed on to their own paths.
#include <algorithm>
#include <cmath>

#include "base/codepages.h"
#include "base/colors.h"
#include "base/strutils.h"
#include "base/typinfo.h"
#include "report/frxMemoView.h"
#include "report/frxPages.h"
#include "report/frxPreviewPages.h"
#include "report/frxShapes.h"
#include "report/frxUtils.h"
#include "report/frxXML.h"
#include "report_output/frxExportPDF.h"
#include "report_output/frxExportPDFGeometry.h"

namespace {

// Report pixels per millimetre at 96 pixels per inch (96 / 25.4); 0.75 elsewhere is the
// points-per-pixel factor 72 / 96.
constexpr double kPixelsPerMM = 3.77953;

struct TPt {
  double X, Y;
};

// Lines of operands and operators, numbers with two decimals.
class TOps {
 public:
  // Appends to the referenced string; FFirst is true at the start of a line, so the first operand
  // or operator gets no leading space.
  explicit TOps(std::string& out) : FOut(out) {}
  TOps& N(double v) {
    Sep();
    AppendFloat(FOut, v);
    return *this;
  }
  TOps& P(TPt p) { return N(p.X).N(p.Y); }
  TOps& T(std::string_view text) {
    Sep();
    FOut.append(text);
    return *this;
  }
  // Ends the line with CRLF and starts the next one without a separator.
  void End() {
    FOut += "\r\n";
    FFirst = true;
  }
  void Line(std::string_view text) {
    T(text);
    End();
  }

 private:
  void Sep() {
    if (!FFirst) FOut += ' ';
    FFirst = false;
  }
  std::string& FOut;
  bool FFirst = true;
};

}  // namespace

// ---- Portable helpers

std::string PDFPageColor(TColor color) {
  // The low byte is red, then green, then blue. Each middle value is truncated to two decimals as
  // c * 100 / 256: 128 gives 50, so "0.50"; 0 gives "0" and 255 gives "1".
  TColor rgb = ColorToRGB(color);
  std::string s;
  for (int shift : {0, 8, 16}) {
    int c = static_cast<int>((rgb >> shift) & 0xFF);
    if (!s.empty()) s += ' ';
    if (c < 1) {
      s += "0";
    } else if (c > 254) {
      s += "1";
    } else {
      int d = c * 100 / 256;
      s += "0.";
      s += static_cast<char>('0' + d / 10);
      s += static_cast<char>('0' + d % 10);
    }
  }
  return s;
}

// Each factor is multiplied by the line width: fsDot with width 2 gives a dash of 4 and a gap of
// 12. Every other style, solid and double included, gives the empty array, a solid line.
std::string PDFDashPattern(TfrxFrameStyle style, double w) {
  std::string s = "[";
  auto add = [&](std::initializer_list<double> factors) {
    for (double f : factors) {
      AppendFloat(s, f * w);
      s += ' ';
    }
  };
  switch (style) {
    case fsDash: add({6}); break;
    case fsDot: add({2, 6}); break;
    case fsDashDot: add({6, 6, 2, 6}); break;
    case fsDashDotDot: add({6, 6, 2, 6, 2, 6}); break;
    default: break;
  }
  return s + "] 0 d";
}

// A width of 1 or less reaches no further than the line's own position, so it counts as 0.
double FrameLineExtent(double w) { return w > 1 ? w : 0; }

// Finds the point on the line from tip to other that lies length from the tip, then offsets it by
// halfWidth across the line to get the two base corners. Example: tip (0,0), other (10,0), length
// 3, half width 1: k = 0, m = 0, the quadratic gives xs = 3, and the horizontal case gives (3,-1)
// and (3,1).
TfrxArrowBase PDFArrowBase(double xTip, double yTip, double xOther, double yOther, double length,
                           double halfWidth) {
  TfrxArrowBase r{};
  if (xTip != xOther) {
    double k = (yTip - yOther) / (xTip - xOther);
    double m = (xTip * yOther - yTip * xOther) / (xTip - xOther);
    double a = k * k + 1;
    double b = 2 * (k * (m - yTip) - xTip);
    double c = xTip * xTip + yTip * yTip - length * length + m * m - 2 * yTip * m;
    // A negative discriminant is clamped to zero, which gives a single root instead of NaN.
    double root = std::sqrt(std::max(0.0, b * b - 4 * a * c));
    double xs = (root - b) / (2 * a);
    // Of the two roots, the one lying between tip and other is kept.
    if ((xs < xTip && xs < xOther) || (xs > xTip && xs > xOther)) xs = (-root - b) / (2 * a);
    double ys = m + k * xs;
    if (yTip != yOther) {
      double alpha = std::atan(k);
      r = {xs + halfWidth * std::sin(alpha), ys - halfWidth * std::cos(alpha),
           xs - halfWidth * std::sin(alpha), ys + halfWidth * std::cos(alpha)};
    } else {
      r = {xs, ys - halfWidth, xs, ys + halfWidth};
    }
  } else {
    // A vertical line has no slope: the base is length away vertically, toward the other end, and
    // lies horizontal.
    double ys = yTip - length;
    if ((ys < yTip && ys < yOther) || (ys > yTip && ys > yOther)) ys = yTip + length;
    r = {xTip - halfWidth, ys, xTip + halfWidth, ys};
  }
  return r;
}

// ---- Colours

const std::string& TfrxPDFExport::ColorToPDF(TColor color) {
  // Only the last colour is cached, and the empty check makes the first call compute even if
  // FLastColor already matches. The returned reference is overwritten by the next call, so callers
  // that need it longer must copy it.
  if (color == FLastColor && !FLastColorResult.empty()) return FLastColorResult;
  FLastColor = color;
  if (color == 0) {
    FLastColorResult = "0 0 0";
  } else if (color == 0xFFFFFF) {
    FLastColorResult = "1 1 1";
  } else {
    // Other colours are divided by 255, unlike PDFPageColor's truncation by 256.
    TColor rgb = ColorToRGB(color);
    FLastColorResult = PdfFloats({(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                  ((rgb >> 16) & 0xFF) / 255.0});
  }
  return FLastColorResult;
}

// ---- Page start

namespace {

// Strokes one segment into the page content: stroke colour, dash pattern, width in points, move,
// line, stroke. Points are page coordinates.
void StrokeLine(TfrxPDFExport& pdf, TColor color, TfrxFrameStyle style, double width, TPt a, TPt b) {
  TOps ops(pdf.PageContent());
  ops.T(pdf.ColorToPDF(color)).T("RG").End();
  ops.Line(PDFDashPattern(style, width));
  ops.N(width * 0.75).T("w").End();
  ops.P(a).T("m").End();
  ops.P(b).T("l").End();
  ops.Line("S");
}

}  // namespace

// Writes straight into FOutStream: the page colour fills the area inside the margins. Margins are
// in millimetres, converted at 72 / 25.4 points each, and FWidth and FHeight are the page size in
// points. The page frame follows.
void TfrxPDFExport::DrawPageStart(TfrxReportPage* page) {
  TOps ops(FOutStream);
  TColor pageColor = page->Color();
  if (pageColor != clNone) {
    constexpr double kPt = 72 / 25.4;
    double l = page->LeftMargin * kPt, b = page->BottomMargin * kPt;
    double r = FWidth - page->RightMargin * kPt, t = FHeight - page->TopMargin * kPt;
    // The same colour both strokes and fills the rectangle, which "B" paints at once.
    std::string c = PDFPageColor(pageColor);
    ops.Line("0 w");
    ops.T(c).T("RG").End();
    ops.T(c).T("rg").End();
    ops.N(l).N(b).T("m").End();
    ops.N(r).N(b).T("l").End();
    ops.N(r).N(t).T("l").End();
    ops.N(l).N(t).T("l").End();
    ops.Line("B");
  }
  TfrxFrame* frame = page->Frame();
  // No frame is drawn unless at least one side is set and the frame has a colour.
  if (frame->Typ().Empty() || frame->Color() == clNone) return;
  // p, s, r and q are the left, bottom, right and top of the frame in points: margins go from
  // millimetres to pixels and then to points, and the page size from pixels to points.
  double p = 0.75 * kPixelsPerMM * page->LeftMargin;
  double s = 0.75 * kPixelsPerMM * page->BottomMargin;
  double r = 0.75 * (page->Width() - kPixelsPerMM * page->RightMargin);
  double q = 0.75 * (page->Height() - kPixelsPerMM * page->TopMargin);
  double lw = frame->LeftLine()->Width() * 0.75, rw = frame->RightLine()->Width() * 0.75;
  double tw = frame->TopLine()->Width() * 0.75, bw = frame->BottomLine()->Width() * 0.75;
  // A double side is drawn as two lines, each one side width out and in; the top and bottom lines
  // stretch past the corners by 1.5 and 0.5 of the side widths.
  auto side = [&](TfrxFrameType type, TfrxFrameLine* line, TPt a, TPt b, TPt a1, TPt b1, TPt a2, TPt b2) {
    if (!frame->Typ().Contains(type)) return;
    if (line->Style() == fsDouble) {
      StrokeLine(*this, line->Color(), line->Style(), line->Width(), a1, b1);
      StrokeLine(*this, line->Color(), line->Style(), line->Width(), a2, b2);
    } else {
      StrokeLine(*this, line->Color(), line->Style(), line->Width(), a, b);
    }
  };
  side(ftLeft, frame->LeftLine(), {p, q}, {p, s}, {p - lw, q + tw}, {p - lw, s - bw}, {p + lw, q - tw},
       {p + lw, s + bw});
  side(ftRight, frame->RightLine(), {r, q}, {r, s}, {r - rw, q - tw}, {r - rw, s + bw}, {r + rw, q + tw},
       {r + rw, s - bw});
  side(ftTop, frame->TopLine(), {p, q}, {r, q}, {p - 1.5 * lw, q + tw}, {r + 1.5 * rw, q + tw},
       {p + 0.5 * lw, q - tw}, {r - 0.5 * rw, q - tw});
  side(ftBottom, frame->BottomLine(), {p, s}, {r, s}, {p - 1.5 * lw, s - bw}, {r + 1.5 * rw, s - bw},
       {p + 0.5 * lw, s + bw}, {r - 0.5 * rw, s + bw});
  ops.Line(pageColor == clNone ? "S" : "B");
}

// ---- Views

void TfrxPDFExport::DrawFrame(TfrxView* view) {
  // Works in report pixels, mapped by PageX and PageY. A drop shadow pulls the right and bottom
  // edges in by the shadow width so the frame sits on the unshadowed part.
  TfrxFrame* frame = view->Frame();
  if (frame->Typ().Empty() || frame->Color() == clNone) return;
  double L = view->AbsLeft(), T = view->AbsTop();
  double S = frame->DropShadow() ? frame->ShadowWidth() : 0;
  double R = L + view->Width() - S, B = T + view->Height() - S;
  // Half and full line extents carry the ends past the corners so sides meet: width 3 gives hl 1.5
  // and el 3, and width 1 gives 0.
  double hl = FrameLineExtent(frame->LeftLine()->Width()) / 2;
  double ht = FrameLineExtent(frame->TopLine()->Width()) / 2;
  double hr = FrameLineExtent(frame->RightLine()->Width()) / 2;
  double hb = FrameLineExtent(frame->BottomLine()->Width()) / 2;
  double el = FrameLineExtent(frame->LeftLine()->Width());
  double er = FrameLineExtent(frame->RightLine()->Width());
  double eb = FrameLineExtent(frame->BottomLine()->Width());
  auto pt = [&](double x, double y) { return TPt{PageX(x), PageY(y)}; };
  struct TSide {
    TfrxFrameType Type;
    TfrxFrameLine* Line;
    TPt A, B, OuterA, OuterB, InnerA, InnerB;
  };
  bool shadow = frame->DropShadow();
  // Each side has a single segment and, for fsDouble, an outer pair and an inner pair; the inner
  // line sits 2 pixels in, beyond the half width.
  TSide sides[] = {
      {ftLeft, frame->LeftLine(), pt(L, T), pt(L, B), pt(L - hl, T - ht),
       pt(L - hl, shadow ? B - hb : B + hb), pt(L + hl + 2, T + ht + 2),
       pt(L + hl + 2, shadow ? B - 1.5 * eb - 2 : B - hb - 2)},
      {ftRight, frame->RightLine(), pt(R, T), pt(R, B),
       pt(shadow ? R - hr : R + hr, T - ht), pt(shadow ? R - hr : R + hr, shadow ? B - hb : B + hb),
       pt(shadow ? R - 1.5 * er - 2 : R - hr - 2, T + ht + 2),
       pt(shadow ? R - 1.5 * er - 2 : R - hr - 2, shadow ? B - 1.5 * eb - 2 : B - hb - 2)},
      {ftTop, frame->TopLine(), pt(L - hl, T), pt(R + hr, T), pt(L - el, T - ht),
       pt(shadow ? R : R + er, T - ht), pt(L + 2, T + ht + 2), pt(shadow ? R - er - 2 : R - 2, T + ht + 2)},
      {ftBottom, frame->BottomLine(), pt(L - hl, B), pt(R + hr, B),
       pt(L - el, shadow ? B - hb : B + hb), pt(shadow ? R : R + er, shadow ? B - hb : B + hb),
       pt(L + 2, shadow ? B - 1.5 * eb - 2 : B - hb - 2),
       pt(shadow ? R - er - 2 : R - 2, shadow ? B - 1.5 * eb - 2 : B - hb - 2)},
  };
  // Sides are stroked in array order: left, right, top, bottom.
  for (const TSide& side : sides) {
    if (!frame->Typ().Contains(side.Type)) continue;
    TfrxFrameLine& line = *side.Line;
    if (line.Style() == fsDouble) {
      StrokeLine(*this, line.Color(), line.Style(), line.Width(), side.OuterA, side.OuterB);
      StrokeLine(*this, line.Color(), line.Style(), line.Width(), side.InnerA, side.InnerB);
    } else {
      StrokeLine(*this, line.Color(), line.Style(), line.Width(), side.A, side.B);
    }
  }
}

namespace {

// Tip and other are already in points, so arrow length and width are scaled by 0.75 to match. The
// path runs from one base corner to the tip to the other; a solid arrow gets round joins and is
// closed, filled in the frame colour and stroked by "b", and an open one stays a stroked V.
void DrawArrow(TfrxPDFExport& pdf, TfrxCustomLineView* line, TPt tip, TPt other) {
  TfrxArrowBase base = PDFArrowBase(tip.X, tip.Y, other.X, other.Y, line->ArrowLength * 0.75,
                                    line->ArrowWidth * 0.75);
  TOps ops(pdf.PageContent());
  ops.Line(PDFDashPattern(line->Frame()->Style(), line->Frame()->Width()));
  ops.N(base.X1).N(base.Y1).T("m").P(tip).T("l").N(base.X2).N(base.Y2).T("l").End();
  if (line->ArrowSolid) {
    ops.Line("1 j");
    ops.T(pdf.ColorToPDF(line->Frame()->Color())).T("rg").End();
    ops.Line("b");
  } else {
    ops.Line("S");
  }
}

// Matches by class name anywhere up the class hierarchy, so classes derived from the check box are
// drawn as one too.
bool IsCheckBoxView(TfrxView* view) {
  for (TClass c = view->ClassType(); c != nullptr; c = c->ClassParent())
    if (c->ClassName() == u"TfrxCheckBoxView") return true;
  return false;
}

// Check boxes are read through their published properties: the class belongs to a later layer
// of the report engine than the one this export stands on.
void DrawCheckBox(TfrxPDFExport& pdf, TfrxView* view) {
  // Cross and check marks fit a centred square whose side is half the view's smaller side: W 20
  // and H 16 give rho 8, with the square from L + 6 to L + 14 and from T + 4 to T + 12.
  double L = view->AbsLeft(), T = view->AbsTop(), W = view->Width(), H = view->Height();
  auto pt = [&](double x, double y) { return TPt{pdf.PageX(x), pdf.PageY(y)}; };
  TfrxFrame* frame = view->Frame();
  bool checked = GetOrdProp(view, u"Checked") != 0;
  String style = GetEnumProp(view, checked ? u"CheckStyle" : u"UncheckStyle");
  auto checkColor = static_cast<TColor>(GetOrdProp(view, u"CheckColor"));
  double rho = std::min(W, H) / 2;
  double sqL = L + W / 2 - rho / 2, sqR = sqL + rho, sqT = T + H / 2 - rho / 2, sqB = sqT + rho;
  double fw = frame->Width() * 0.75;
  std::string& out = pdf.PageContent();
  TOps ops(out);
  ops.Line("[] 0 d");
  // The mark is stroked in the check colour at twice the frame width, with the view's colour as
  // fill.
  ops.T(pdf.ColorToPDF(checkColor)).T("RG").N(fw * 2).T("w").T(pdf.ColorToPDF(view->Color())).T("rg").End();
  if (style == u"csCross" || style == u"usCross") {
    ops.N(fw * 6).T("w").End();
    ops.Line("2 J");
    ops.P(pt(sqL, sqT)).T("m").P(pt(sqR, sqB)).T("l").P(pt(sqL, sqB)).T("m").P(pt(sqR, sqT)).T("l").End();
  } else if (style == u"csCheck") {
    // The check mark's width grows with the view's height.
    ops.N(fw * H / 10).T("w").End();
    ops.Line("2 J");
    ops.P(pt(sqL, T + H / 2)).T("m").P(pt(sqL + rho / 3, sqB)).T("l").P(pt(sqR, sqT - rho / 4)).T("l").End();
  } else if (style == u"csLineCross" || style == u"usLineCross") {
    ops.P(pt(L, T)).T("m").P(pt(L + W, T + H)).T("l").P(pt(L, T + H)).T("m").P(pt(L + W, T)).T("l").End();
  } else if (style == u"csPlus") {
    ops.P(pt(L + 4, T + H / 2)).T("m").P(pt(L + W - 4, T + H / 2)).T("l");
    ops.P(pt(L + W / 2, T + 4)).T("m").P(pt(L + W / 2, T + H - 4)).T("l").End();
  } else if (style == u"usMinus") {
    ops.P(pt(L + 4, T + H / 2)).T("m").P(pt(L + W - 4, T + H / 2)).T("l").End();
  }
  // The mark's path is stroked, or also filled when the view has a colour.
  const char* fill = view->Color() == clNone ? "S" : "B";
  ops.Line(fill);
  struct TSide {
    TfrxFrameType Type;
    TfrxFrameLine* Line;
    double X1, Y1, X2, Y2;  // the edge
    double DX, DY;           // outward
  };
  // DX and DY point away from the box, so a double side's second line is drawn outside the first.
  const TSide sides[] = {{ftTop, frame->TopLine(), L, T, L + W, T, 0, -1},
                         {ftRight, frame->RightLine(), L + W, T, L + W, T + H, 1, 0},
                         {ftBottom, frame->BottomLine(), L, T + H, L + W, T + H, 0, 1},
                         {ftLeft, frame->LeftLine(), L, T, L, T + H, -1, 0}};
  for (const TSide& side : sides) {
    if (!frame->Typ().Contains(side.Type)) continue;
    TfrxFrameLine& line = *side.Line;
    ops.T(pdf.ColorToPDF(line.Color())).T("RG").End();
    ops.Line(PDFDashPattern(line.Style(), line.Width()));
    ops.N(line.Width() * 0.75).T("w").End();
    ops.P(pt(side.X1, side.Y1)).T("m").P(pt(side.X2, side.Y2)).T("l").End();
    if (line.Style() == fsDouble) {
      // The second line lies outside the first and reaches as far beyond its ends.
      double d = line.Width() + 2, ex = side.DY != 0 ? d : 0, ey = side.DX != 0 ? d : 0;
      ops.P(pt(side.X1 + side.DX * d - ex, side.Y1 + side.DY * d - ey)).T("m");
      ops.P(pt(side.X2 + side.DX * d + ex, side.Y2 + side.DY * d + ey)).T("l").End();
    }
    ops.Line("S");
  }
  ops.Line(fill);
}

}  // namespace

// ---- Hyperlinks

void TfrxPDFExport::AddLink(const std::string& uri, std::int64_t page, double top, double x0,
                            double y0, double x1, double y1) {
  // The annotation's number is reserved now so its reference can join the current page's
  // annotation list; WriteAnnots writes its body later.
  TfrxPDFAnnot annot;
  annot.Number = NewObject();
  FPageAnnots += ObjectRef(annot.Number) + "\r\n";
  // y1 is the view's bottom in page points, so the rectangle runs from lower left to upper right.
  annot.Rect = PdfFloats({x0, y1, x1, y0});
  if (!uri.empty()) {
    // The URI is encrypted with the annotation's own object number, as PDF strings are when the
    // document is protected.
    annot.Hyperlink = "(" + CryptString(uri, annot.Number) + ")";
  } else {
    annot.DestPage = page;
    // Round, not a cast: a damaged file's top may lie beyond every integer, and Round then
    // raises the program's own error.
    annot.DestY = Round(PageY(top));
  }
  FAnnots.push_back(std::move(annot));
}

void TfrxPDFExport::AddHyperlink(TfrxView* view, double x0, double y0, double x1, double y1) {
  auto anchor = [&](const String& name) {
    TfrxPreviewPages* pages = PreparedPages();
    TfrxXMLItem* item = pages != nullptr ? pages->FindAnchor(name) : nullptr;
    // A prepared report read from a file may hold any text here: a page that is no number
    // makes no link, as a missing anchor does.
    std::int64_t page = 0;
    if (item == nullptr || !TryStrToInt64(item->Prop(u"page"), page)) return;
    AddLink({}, page, StrToFloatAnySeparator(item->Prop(u"top")), x0, y0, x1, y1);
  };
  auto url = [&](const String& text) {
    if (!text.empty()) AddLink(URIBytes(text), 0, 0, x0, y0, x1, y1);
  };
  auto pageNumber = [&](const String& text) {
    // The text is one-based and DestPage zero-based; subtracting in 64 bits cannot overflow, even
    // at the smallest integer.
    AddLink({}, std::int64_t{StrToInt(text)} - 1, 0, x0, y0, x1, y1);
  };
  // A hyperlink value wins over the view's URL. In the URL, "#name" is an anchor, "@3" the page
  // with index 2, and anything else a URI.
  TfrxHyperlink* link = view->Hyperlink();
  if (!link->Value().empty()) {
    switch (link->Kind()) {
      case hkURL: url(link->Value()); break;
      case hkAnchor: anchor(link->Value()); break;
      case hkPageNumber: pageNumber(link->Value()); break;
      default: break;
    }
  } else if (!view->URL().empty()) {
    const String& text = view->URL();
    if (text[0] == u'#') {
      anchor(text.substr(1));
    } else if (text[0] == u'@') {
      pageNumber(text.substr(1));
    } else {
      url(text);
    }
  }
}

void TfrxPDFExport::DrawView(TfrxView* view) {
  double L = view->AbsLeft(), T = view->AbsTop(), W = view->Width(), H = view->Height();
  double x0 = PageX(L), x1 = PageX(L + W), y0 = PageY(T), y1 = PageY(T + H);
  // Every view gets its link first, whichever of the paths below draws it.
  AddHyperlink(view, x0, y0, x1, y1);
  auto pt = [&](double x, double y) { return TPt{PageX(x), PageY(y)}; };
  TfrxFrame* frame = view->Frame();
  TOps ops(FOutStream);

  if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(view)) {
    // Tags count only when both the memo and the export allow them and the text has a '<'; such
    // memos, and memos with other brushes, fall through and are drawn as pictures.
    bool hasTags = memo->AllowHTMLTags() && HTMLTags && memo->Text().find(u'<') != String::npos;
    if ((memo->BrushStyle() == bsSolid || memo->BrushStyle() == bsClear) && !hasTags) {
      DrawMemo(memo);
      return;
    }
  }
  if (auto* line = dynamic_cast<TfrxCustomLineView*>(view)) {
    ops.Line(PDFDashPattern(frame->Style(), frame->Width()));
    ops.T(ColorToPDF(frame->Color())).T("RG").End();
    ops.N(frame->Width() * 0.75).T("w").End();
    ops.N(x0).N(y0).T("m").End();
    ops.N(x1).N(y1).T("l").End();
    ops.Line("S");
    if (line->ArrowStart) DrawArrow(*this, line, {x0, y0}, {x1, y1});
    if (line->ArrowEnd) DrawArrow(*this, line, {x1, y1}, {x0, y0});
    return;
  }
  if (auto* shape = dynamic_cast<TfrxShapeView*>(view)) {
    bool diagonal = shape->Shape == skDiagonal1 || shape->Shape == skDiagonal2;
    ops.Line(PDFDashPattern(frame->Style(), frame->Width()));
    ops.T(ColorToPDF(frame->Color())).T("RG").End();
    ops.N(frame->Width() * 0.75).T("w").End();
    if (!diagonal) ops.T(ColorToPDF(view->Color())).T("rg").End();
    switch (shape->Shape) {
      case skRectangle:
        // The rectangle's origin is its lower-left corner in page space, (x0, y1), with the size
        // in points.
        ops.N(x0).N(y1).End();
        ops.N(W * 0.75).N(H * 0.75).T("re").End();
        break;
      case skRoundRectangle: {
        // A curve of 0 gives a radius of 7.48 pixels, the same as a curve of 2; each corner is a
        // Bezier whose control points lie half the radius from the corner.
        double rho = shape->Curve == 0 ? 7.48 : shape->Curve * 3.74, d = rho / 2;
        double R = L + W, B = T + H;
        ops.P(pt(L + rho, B)).T("m").End();
        ops.P(pt(R - rho, B)).T("l").End();
        ops.P(pt(R - d, B)).P(pt(R, B - d)).P(pt(R, B - rho)).T("c").End();
        ops.P(pt(R, T + rho)).T("l").End();
        ops.P(pt(R, T + d)).P(pt(R - d, T)).P(pt(R - rho, T)).T("c").End();
        ops.P(pt(L + rho, T)).T("l").End();
        ops.P(pt(L + d, T)).P(pt(L, T + d)).P(pt(L, T + rho)).T("c").End();
        ops.P(pt(L, B - rho)).T("l").End();
        ops.P(pt(L, B - d)).P(pt(L + d, B)).P(pt(L + rho, B)).T("c").End();
        break;
      }
      case skEllipse: {
        // kOut and kIn are 1 plus and 1 minus 0.5522847498, the usual Bezier constant for a
        // quarter ellipse, as fractions of each radius from the top-left corner.
        constexpr double kOut = 1.5522847498, kIn = 0.4477152502;
        double rx = W / 2, ry = H / 2;
        ops.P(pt(L + 2 * rx, T + ry)).T("m").End();
        ops.P(pt(L + 2 * rx, T + kOut * ry)).P(pt(L + kOut * rx, T + 2 * ry)).P(pt(L + rx, T + 2 * ry)).T("c").End();
        ops.P(pt(L + kIn * rx, T + 2 * ry)).P(pt(L, T + kOut * ry)).P(pt(L, T + ry)).T("c").End();
        ops.P(pt(L, T + kIn * ry)).P(pt(L + kIn * rx, T)).P(pt(L + rx, T)).T("c").End();
        ops.P(pt(L + kOut * rx, T)).P(pt(L + 2 * rx, T + kIn * ry)).P(pt(L + 2 * rx, T + ry)).T("c").End();
        break;
      }
      case skTriangle:
        ops.P(pt(L + W / 2, T)).T("m").P(pt(L + W, T + H)).T("l").P(pt(L, T + H)).T("l");
        ops.P(pt(L + W / 2, T)).T("l").End();
        break;
      case skDiamond:
        ops.P(pt(L + W / 2, T)).T("m").P(pt(L + W, T + H / 2)).T("l").P(pt(L + W / 2, T + H)).T("l");
        ops.P(pt(L, T + H / 2)).T("l").P(pt(L + W / 2, T)).T("l").End();
        break;
      case skDiagonal1:
        ops.N(x0).N(y1).T("m").End();
        ops.N(x1).N(y0).T("l").End();
        break;
      case skDiagonal2:
        ops.N(x0).N(y0).T("m").End();
        ops.N(x1).N(y1).T("l").End();
        break;
    }
    // Diagonals are only stroked; other shapes are filled too when the view has a colour.
    ops.Line(diagonal || view->Color() == clNone ? "S" : "B");
    return;
  }
  if (IsCheckBoxView(view)) {
    DrawCheckBox(*this, view);
    return;
  }
  // Anything else with a positive size is drawn as a picture; the page background only when
  // Background is set.
  if (H > 0 && W > 0 && (view->Name() != u"_pagebackground" || Background)) DrawPicture(view);
}
