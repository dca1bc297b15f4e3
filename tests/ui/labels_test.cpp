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
