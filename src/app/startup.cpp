// The creation order of the application's windows and data module, and the classes their
// stored descriptions need.
#include "app/startup.h"

#include "app/unit10_confirm_delivery.h"
#include "app/unit11_gold_cards.h"
#include "app/unit12_correct_gold_card.h"
#include "app/unit13_gold_card_number.h"
#include "app/unit14_installation.h"
#include "app/unit1_main_window.h"
#include "app/unit2_splash.h"
#include "app/unit3_data_module.h"
#include "app/unit4_deliver.h"
#include "app/unit5_new_holder.h"
#include "app/unit6_further_checkbook.h"
#include "app/unit7_deliver_by_number.h"
#include "app/unit8_correct_entry.h"
#include "app/unit9_checkbook_number.h"
#include "base/files.h"
#include "ui/application.h"
#include "ui/picture.h"

namespace {

// The windows keep their logos and splash pictures under the picture class name TPNGGraphic.
// Until the skinning library registers its own class of that name, this one reads the same
// data (a bitmap) and draws 32-bit pictures blended by their alpha channel.
class TPNGGraphic : public TBitmap {
  VELMORA_CLASS(TPNGGraphic, TBitmap)

 public:
  void Draw(TCanvas& canvas, const TRect& rect) override {
    if (Empty() || PixelFormat() != pf32bit) {
      TBitmap::Draw(canvas, rect);
      return;
    }
    if (!FPremultiplied) Premultiply();
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(canvas.Handle(), rect.Left, rect.Top, rect.Right - rect.Left,
                 rect.Bottom - rect.Top, FPremultiplied->Canvas()->Handle(), 0, 0, Width(),
                 Height(), blend);
  }

 protected:
  void Changed(TObject* sender) override {
    FPremultiplied.reset();
    TBitmap::Changed(sender);
  }

 private:
  // The system blends premultiplied colours; the stored pictures keep straight ones.
  void Premultiply() {
    FPremultiplied = std::make_unique<TBitmap>();
    FPremultiplied->Assign(this);
    for (int y = 0; y < Height(); ++y) {
      Byte* pixel = FPremultiplied->ScanLine(y);
      for (int x = 0; x < Width(); ++x, pixel += 4)
        for (int channel = 0; channel < 3; ++channel)
          pixel[channel] = static_cast<Byte>((pixel[channel] * pixel[3] + 127) / 255);
    }
  }

  std::unique_ptr<TBitmap> FPremultiplied;
};

// The file the data module's connection string names, in the current directory.
constexpr char16_t kRegisterFile[] = u"VELMORA.mdb";

template <class T>
void Destroy(T*& reference) {
  delete reference;
  reference = nullptr;
}

}  // namespace

void RegisterApplicationClasses() {
  // TEMP until the controls register themselves
  for (TClass c : {TLabel::StaticClass(), TEdit::StaticClass(), TPanel::StaticClass(), TImage::StaticClass(),
                   TSpeedButton::StaticClass(), TRadioGroup::StaticClass(), TDateTimePicker::StaticClass(),
                   TProgressBar::StaticClass(), TTimer::StaticClass(), TComboBox::StaticClass(),
                   TDBGrid::StaticClass()})
    if (GetClass(c->ClassName()) == nullptr) RegisterClass(c);
  RegisterDataClasses();
  if (TPicture::FindClassName(u"TPNGGraphic") == nullptr)
    TPicture::RegisterFileFormat(u"bmp", u"Bitmaps", TPNGGraphic::StaticClass());
}

void StartApplication() {
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle(u"VELMORA");
  try {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    try {
      Application->CreateForm(DataModule3);
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(u"Impossible d'ouvrir la base de donn\u00E9es \"" +
                           ExpandFileName(kRegisterFile) + u"\" :\n" + e.Message());
    }
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
    Application->CreateForm(Form8);
    Application->CreateForm(Form9);
    Application->CreateForm(Form10);
    Application->CreateForm(Form11);
    Application->CreateForm(Form12);
    Application->CreateForm(Form13);
    Application->CreateForm(Form14);
  } catch (...) {
    DestroyApplicationForms();
    throw;
  }
}

void DestroyApplicationForms() {
  Destroy(Form14);
  Destroy(Form13);
  Destroy(Form12);
  Destroy(Form11);
  Destroy(Form10);
  Destroy(Form9);
  Destroy(Form8);
  Destroy(Form7);
  Destroy(Form6);
  Destroy(Form5);
  Destroy(Form4);
  Destroy(DataModule3);
  Destroy(Form2);
  Destroy(Form1);
}
