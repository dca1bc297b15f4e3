// Labels with AutoSize take the size of their caption in their font: when read from a stored
// description, and again whenever the caption or the font changes; the alignment keeps its edge
// and a label without AutoSize keeps its bounds.
#include <gtest/gtest.h>

#include <memory>

#include "ui/bitmap.h"
#include "ui/forms.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

namespace {

class TLabelForm : public TForm {
  VELMORA_CLASS(TLabelForm, TForm)

 public:
  explicit TLabelForm(TComponent* owner) : TForm(owner) {}
};

// The caption's size in `font`, as a canvas measures it.
TSize CaptionSize(const String& caption, const TFont* font) {
  TBitmap bitmap;
  bitmap.SetSize(1, 1);
  bitmap.Canvas()->Font()->Assign(font);
  return bitmap.Canvas()->TextExtent(caption);
}

struct TFontCase {
  const char16_t* Name;
  int Height;
  TFontStyles Style;
};

const TFontCase kFonts[] = {
    {u"Tahoma", -13, {}},         {u"Tahoma", -15, {}},  {u"Tahoma", -15, {fsBold}},
    {u"Tahoma", -16, {fsBold, fsUnderline}}, {u"Tahoma", -27, {fsBold}},
    {u"Arial", -11, {fsItalic}},  {u"Courier New", -13, {}},
};

const char16_t* const kCaptions[] = {
    u"NOM", u"PRENOM", u"N\u00B0 DE CARTE", u"AJOUTER UN NOM A LA LISTE",
    u"DOUBLE CLICK  SUR LE TABLEAU POUR MODIFIER  LES INFORMATIONS",
    u"Quantit\u00E9 des carnets restantes :", u"W",
};

}  // namespace

TEST(LabelsTest, AutoSizedLabelsAreAsWideAsTheirCaptionInTheirFont) {
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetBounds(10, 10, 5, 5);
  for (const TFontCase& f : kFonts) {
    // Changing the font measures again...
    label->Font()->SetName(f.Name);
    label->Font()->SetHeight(f.Height);
    label->Font()->SetStyle(f.Style);
    for (const char16_t* caption : kCaptions) {
      // ...and so does changing the caption.
      label->SetCaption(caption);
      SCOPED_TRACE(StringToUtf8(String(f.Name)) + " " + std::to_string(f.Height) + ": " +
                   StringToUtf8(caption));
      const TSize size = CaptionSize(caption, label->Font());
      EXPECT_EQ(label->Width(), size.cx);
      EXPECT_EQ(label->Height(), size.cy);
      EXPECT_EQ(label->Left(), 10);
    }
  }
}

TEST(LabelsTest, StoredLabelsAreMeasuredOnceTheirFontIsRead) {
  TUiHarness harness;
  std::unique_ptr<TLabelForm> form(harness.Build<TLabelForm>(uR"(object LabelForm: TLabelForm
  BorderStyle = bsSingle
  ClientHeight = 200
  ClientWidth = 600
  Font.Height = -15
  Font.Name = 'Tahoma'
  object Label1: TLabel
    Left = 16
    Top = 8
    Width = 200
    Height = 18
    Caption = 'AJOUTER UN NOM A LA LISTE'
    Font.Color = 8421440
    Font.Height = -15
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label2: TLabel
    Left = 16
    Top = 44
    Width = 20
    Height = 18
    Caption = 'NOM'
  end
  object Label3: TLabel
    Left = 400
    Top = 44
    Width = 100
    Height = 18
    Alignment = taRightJustify
    Caption = 'PRENOM'
  end
  object Label4: TLabel
    Left = 16
    Top = 80
    Width = 40
    Height = 40
    AutoSize = False
    Caption = 'N'#176' DE CARTE'
  end
end
)"));
  auto* bold = FindComponentAs<TLabel>(form.get(), u"Label1");
  EXPECT_EQ(bold->Width(), CaptionSize(bold->Caption(), bold->Font()).cx);
  EXPECT_GT(bold->Width(), CaptionSize(bold->Caption(), form->Font()).cx);  // the bold face

  // A label that takes its parent's font is measured in it.
  auto* plain = FindComponentAs<TLabel>(form.get(), u"Label2");
  EXPECT_EQ(plain->Width(), CaptionSize(u"NOM", form->Font()).cx);
  form->Font()->SetHeight(-27);
  EXPECT_EQ(plain->Width(), CaptionSize(u"NOM", form->Font()).cx);

  // A right-aligned label keeps its right edge; one without AutoSize keeps its bounds.
  auto* right = FindComponentAs<TLabel>(form.get(), u"Label3");
  EXPECT_EQ(right->Left() + right->Width(), 500);
  right->SetCaption(u"NOM ET PRENOM");
  EXPECT_EQ(right->Left() + right->Width(), 500);
  EXPECT_EQ(FindComponentAs<TLabel>(form.get(), u"Label4")->BoundsRect(), Rect(16, 80, 56, 120));
}

namespace {

class TEllipsisLabel : public TLabel {
 public:
  using TLabel::TLabel;
  using TCustomLabel::EllipsisText;
};

int MeasureLabelText(HDC dc, const String& text, RECT& rect, UINT flags) {
  return ::DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &rect, flags);
}

// The text's height wrapped in `width` with the label's font selected in dc.
int WrappedHeight(HDC dc, const String& text, int width) {
  RECT r{0, 0, width, 0};
  MeasureLabelText(dc, text, r, DT_WORDBREAK | DT_CALCRECT);
  return r.bottom;
}

}  // namespace

TEST(LabelsTest, AnEllipsisOnlyCutsALabelWithoutAutoSizeAndAWrappedOneByWordsToItsHeight) {
  TForm form(nullptr);
  auto* label = new TEllipsisLabel(&form);
  label->SetParent(&form);
  label->Font()->SetName(u"Arial");
  label->Font()->SetHeight(-13);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 120, 16);  // one row
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, label->Font()->Handle());
  const String words = u"alpha beta gamma delta epsilon zeta eta theta";
  const RECT rect{0, 0, 120, 16};
  struct TCase {
    TEllipsisPosition Position;
    bool AutoSize, WordWrap;
    UINT Added;  // the flag in place of DT_EXPANDTABS, 0 for none
  } cases[] = {{epNone, false, true, 0},
               {epEndEllipsis, true, true, 0},
               {epPathEllipsis, false, true, DT_PATH_ELLIPSIS},
               {epEndEllipsis, false, false, DT_END_ELLIPSIS},
               {epWordEllipsis, false, false, DT_WORD_ELLIPSIS}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Position));
    label->SetEllipsisPosition(c.Position);
    label->SetWordWrap(c.WordWrap);
    label->SetAutoSize(c.AutoSize);
    label->SetBounds(0, 0, 120, 16);
    UINT flags = DT_EXPANDTABS | DT_WORDBREAK;
    EXPECT_EQ(label->EllipsisText(dc, words, rect, flags, -13, MeasureLabelText), words);
    EXPECT_EQ(flags, c.Added == 0 ? UINT(DT_EXPANDTABS | DT_WORDBREAK) : (DT_WORDBREAK | c.Added));
  }

  // Wrapped with an end ellipsis: the most words that fit one row with "..." after them.
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetEllipsisPosition(epEndEllipsis);
  label->SetBounds(0, 0, 120, 16);
  UINT flags = DT_WORDBREAK;
  const String cut = label->EllipsisText(dc, words, rect, flags, -13, MeasureLabelText);
  SIZE dots{};
  ::GetTextExtentPoint32W(dc, L"...", 3, &dots);
  const int row = WrappedHeight(dc, u"alpha", 120);
  ASSERT_GE(cut.size(), 4u);
  ASSERT_EQ(cut.substr(cut.size() - 3), u"...");
  const String kept = cut.substr(0, cut.size() - 3);
  ASSERT_EQ(words.substr(0, kept.size()), kept);
  EXPECT_EQ(words[kept.size()], u' ') << "cut at a space";
  EXPECT_LE(WrappedHeight(dc, cut, 120 - dots.cx), row);
  const String longer = words.substr(0, words.find(u' ', kept.size() + 1)) + u"...";
  EXPECT_GT(WrappedHeight(dc, longer, 120 - dots.cx), row) << "one word more does not fit";

  // Without a space or tab it loses characters from its end, rows included.
  const String noSpaces = u"a\U0001D11Ec\r\nd\U0001D11Ef";
  EXPECT_EQ(label->EllipsisText(dc, noSpaces, rect, flags, -13, MeasureLabelText), u"a\U0001D11Ec...");
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
}
