// The report model's binding module on Windows: the JPEG and PNG picture classes, dialog pages and their
// controls, loading a picture view's picture from a file, and showing a report.
#include "report/frxClassRTTI.h"
#include "report/frxClass.h"
#include "report/frxDialogControl_win.h"
#include "report/frxDialogPage_win.h"
#include "report/frxOutputServices.h"
#include "report/frxPictureView.h"
#include "script/fs_bindings.h"
#include "ui/jpeg.h"
#include "ui/picture.h"
#include "ui/pngimage.h"
#include "ui/wincontrol.h"

namespace frxClassRTTI {

using fs_bindings::As;
using fs_bindings::TextArg;

// The members declared here reach the script through `call`, `get` and `set`. The functions below
// dispatch them by the upper-case form of each declared name, so renaming a member means changing
// it in both places.
void AddWindowClasses(TfsScript* script, const TfsCallMethodNewEvent& call,
                      const TfsGetValueEvent& get, const TfsSetValueEvent& set) {
  script->AddClass(TJPEGImage::StaticClass(), u"TGraphic");
  script->AddClass(TPngImage::StaticClass(), u"TGraphic");
  if (auto c = script->AddClass(TfrxDialogControl::StaticClass(), u"TfrxReportComponent"))
    c->AddMethod(u"procedure SetFocus", call);
  if (auto c = script->AddClass(TfrxDialogPage::StaticClass(), u"TfrxPage")) {
    c->AddMethod(u"function ShowModal: Integer", call);
    c->AddProperty(u"ModalResult", u"Integer", get, set);
  }
  // FindClass only extends a class that is already registered; if the class is absent, its extra
  // method is skipped without error.
  if (TfsClassVariable* c = script->FindClass(u"TfrxPictureView"))
    c->AddMethod(u"procedure LoadFromFile(filename: String)", call);
  if (TfsClassVariable* c = script->FindClass(u"TfrxReport"))
    c->AddMethod(u"procedure ShowReport", call);
  // The report output's control: only its stored properties, once the output has started.
  if (TClass preview = OutputServices().PreviewClass) script->AddClass(preview, u"TControl");
}

bool CallWindowMember(TObject* instance, TClass classType, const String& name,
                      TfsMethodHelper* caller, Variant& result) {
  // The declaring class is compared for identity, so each branch answers only for that exact
  // class. Procedures still set `result` to 0, so the caller always gets a defined value.
  if (classType == TfrxDialogControl::StaticClass() && name == u"SETFOCUS") {
    // Only a windowed control takes the focus.
    if (auto control = dynamic_cast<TWinControl*>(As<TfrxDialogControl>(instance).Control()))
      control->SetFocus();
    result = 0;
    return true;
  }
  if (classType == TfrxDialogPage::StaticClass() && name == u"SHOWMODAL") {
    // The integer returned by ShowModal becomes the script's result.
    result = As<TfrxDialogPage>(instance).ShowModal();
    return true;
  }
  if (classType == TfrxReport::StaticClass() && name == u"SHOWREPORT") {
    // The previous result is cleared.
    As<TfrxReport>(instance).ShowReport(true);
    result = 0;
    return true;
  }
  if (classType == TfrxPictureView::StaticClass() && name == u"LOADFROMFILE") {
    // The script's first argument is taken as the file name. A view without a picture loads
    // nothing, but the call is still handled.
    if (TPicture* picture = As<TfrxPictureView>(instance).Picture())
      picture->LoadFromFile(TextArg(caller, 0));
    result = 0;
    return true;
  }
  // False tells the caller that the member is not one of these window members.
  return false;
}

bool GetWindowProp(TObject* instance, TClass classType, const String& name, Variant& result) {
  // Only a dialog page's ModalResult is served here.
  if (classType != TfrxDialogPage::StaticClass() || name != u"MODALRESULT") return false;
  result = As<TfrxDialogPage>(instance).ModalResult();
  return true;
}

bool SetWindowProp(TObject* instance, TClass classType, const String& name, const Variant& value) {
  if (classType != TfrxDialogPage::StaticClass() || name != u"MODALRESULT") return false;
  // The script value is converted with AsInteger before it is stored.
  As<TfrxDialogPage>(instance).SetModalResult(value.AsInteger());
  return true;
}

}  // namespace frxClassRTTI
