// The duplicates dialog: captions by key, its picture and the answer.
#include "report_output/frxInheritError_win.h"

#include "base/streams.h"
#include "report/frxRes.h"
#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/flipchildren.h"
#include "ui/imagelist.h"
#include "ui/paintbox.h"
#include "ui/stdctrls.h"
#include "ui/storeddesc.h"

// The handlers are registered by name so that the stored layout's event entries can bind to them.
void TfrxInheritErrorForm::Published(TPublished<TfrxInheritErrorForm>& p) {
  p.Method(u"FormCreate", &TfrxInheritErrorForm::FormCreate);
  p.Method(u"PaintBox1Paint", &TfrxInheritErrorForm::PaintBox1Paint);
}

// Once the stored layout has loaded, each member pointer is bound to the component of that name.
// FormCreate relies on these pointers.
void TfrxInheritErrorForm::Loaded() {
  TForm::Loaded();
  MessageL = FindComponentAs<TLabel>(this, u"MessageL");
  PaintBox1 = FindComponentAs<TPaintBox>(this, u"PaintBox1");
  DeleteRB = FindComponentAs<TRadioButton>(this, u"DeleteRB");
  RenameRB = FindComponentAs<TRadioButton>(this, u"RenameRB");
  OkB = FindComponentAs<TButton>(this, u"OkB");
  CancelB = FindComponentAs<TButton>(this, u"CancelB");
}

void TfrxInheritErrorForm::FormCreate(TObject*) {
  // All captions come from the string table by numeric id; ids 1 and 2 caption the OK and Cancel
  // buttons.
  SetCaption(ResourceStringById(6000));
  MessageL->SetCaption(ResourceStringById(6001));
  DeleteRB->SetCaption(ResourceStringById(6002));
  RenameRB->SetCaption(ResourceStringById(6003));
  OkB->SetCaption(ResourceStringById(1));
  CancelB->SetCaption(ResourceStringById(2));
  ImageList1 = new TImageList(this, 32, 32);
  // The picture is read from the running program's own module, under the named resource of type
  // 10.
  TResourceStream resource(reinterpret_cast<THandle>(::GetModuleHandleW(nullptr)),
                           u"frxInheritError", u"#10");  // RT_RCDATA
  TBitmap picture;
  picture.LoadFromStream(resource);
  ImageList1->Add(&picture, nullptr);
  // In right-to-left mode, the children are mirrored after all captions and the picture are in
  // place.
  if (UseRightToLeftAlignment()) FlipChildren(this, true);
}

void TfrxInheritErrorForm::PaintBox1Paint(TObject*) {
  TCanvas* canvas = PaintBox1->Canvas();
  canvas->Brush()->SetColor(PaintBox1->Color());
  // Each paint first fills the 32 by 32 square with the box's colour, then draws image 0 at its
  // top-left corner.
  canvas->FillRect(Rect(0, 0, 32, 32));
  ImageList1->Draw(*canvas, 0, 0, 0);
}

TfrxDuplicatesAnswer AskReportDuplicates() {
  // The unique_ptr frees the form on both returns. Any modal result other than mrOk, closing the
  // window included, counts as Cancel. Otherwise the answer is Rename whenever DeleteRB is not
  // checked.
  auto form = std::make_unique<TfrxInheritErrorForm>(Application);
  form->AfterConstruction();
  if (form->ShowModal() != mrOk) return TfrxDuplicatesAnswer::Cancel;
  return form->DeleteRB->Checked() ? TfrxDuplicatesAnswer::Delete : TfrxDuplicatesAnswer::Rename;
}
