// The dialog binding module: declarations and the handlers that carry them out.
#include "script/fs_idialogsrtti.h"

#include "script/fs_bindings.h"
#include "ui/commondialogs.h"

namespace fs_idialogsrtti {

namespace {

using namespace fs_bindings;

// The value must lie between mtWarning and mtCustom, the range of the TMsgDlgType list the
// constructor declares. Anything else throws before a dialog is shown.
TMsgDlgType DlgTypeArg(TfsMethodHelper* c, int i) {
  const int value = IntArg(c, i);
  if (value < mtWarning || value > mtCustom)
    throw ERangeError(u"Invalid message dialog type " + IntToStr(value));
  return static_cast<TMsgDlgType>(value);
}

// The buttons a script can name, mbYes (1) to mbHelp (1024).
TMsgDlgButtons ButtonsArg(TfsMethodHelper* c, int i) {
  // Keeps the low 11 bits, one per name in the TMsgDlgButtons set. Higher bits are dropped, so
  // 2053 keeps 5, which is mbYes and mbOK.
  return TMsgDlgButtons::FromMask(static_cast<std::uint32_t>(IntArg(c, i)) & 0x7FF);
}

// Class methods and the global functions share one table. Globals sit under a null class, and
// their handlers ignore the instance.
const std::vector<TClassMembers<TCallMember>>& Methods() {
  static const std::vector<TClassMembers<TCallMember>> table = {
      {TCommonDialog::StaticClass(),
       {{u"EXECUTE",
         [](TObject* o, TfsMethodHelper*) -> Variant { return As<TCommonDialog>(o).Execute(); }}}},
      // Global functions arrive without a class.
      {nullptr,
       {{u"MESSAGEDLG",
         [](TObject*, TfsMethodHelper* c) -> Variant {
           // Msg, type, buttons and HelpCtx come from arguments 0 to 3. The two -1 values are
           // passed as the dialog's position.
           return MessageDlgPos(TextArg(c, 0), DlgTypeArg(c, 1), ButtonsArg(c, 2), IntArg(c, 3),
                                -1, -1);
         }},
        {u"INPUTBOX",
         [](TObject*, TfsMethodHelper* c) -> Variant {
           return InputBox(TextArg(c, 0), TextArg(c, 1), TextArg(c, 2));
         }},
        {u"INPUTQUERY", [](TObject*, TfsMethodHelper* c) -> Variant {
           // The script's current Value (argument 2) is used as the starting text. The edited text
           // goes back into that var parameter, and the Boolean result is returned.
           String value = TextArg(c, 2);
           const bool confirmed = InputQuery(TextArg(c, 0), TextArg(c, 1), value);
           c->SetParam(2, value);
           return confirmed;
         }}}},
  };
  return table;
}

}  // namespace

TFunctions::TFunctions(TfsScript* script) : TfsRTTIModule(script) {
  // The value lists are kept as they have always been declared, irregular spacing included.
  script->AddEnumSet(u"TOpenOptions",
                     u"ofReadOnly, ofOverwritePrompt, ofHideReadOnly,ofNoChangeDir, ofShowHelp, "
                     u"ofNoValidate, ofAllowMultiSelect,ofExtensionDifferent, ofPathMustExist, "
                     u"ofFileMustExist, ofCreatePrompt,ofShareAware, ofNoReadOnlyReturn, "
                     u"ofNoTestFileCreate, ofNoNetworkButton,ofNoLongNames, ofOldStyleDialog, "
                     u"ofNoDereferenceLinks, ofEnableIncludeNotify,ofEnableSizing");
  script->AddEnum(u"TFileEditStyle", u"fsEdit, fsComboBox");
  script->AddEnumSet(u"TColorDialogOptions",
                     u"cdFullOpen, cdPreventFullOpen, cdShowHelp,cdSolidColor, cdAnyColor");
  script->AddEnumSet(u"TFontDialogOptions",
                     u"fdAnsiOnly, fdTrueTypeOnly, fdEffects,fdFixedPitchOnly, fdForceFontExist, "
                     u"fdNoFaceSel, fdNoOEMFonts,fdNoSimulations, fdNoSizeSel, fdNoStyleSel,  "
                     u"fdNoVectorFonts,fdShowHelp, fdWysiwyg, fdLimitSize, fdScalableOnly, "
                     u"fdApplyButton");
  script->AddEnum(u"TFontDialogDevice", u"fdScreen, fdPrinter, fdBoth");
  script->AddEnum(u"TPrintRange", u"prAllPages, prSelection, prPageNums");
  script->AddEnumSet(u"TPrintDialogOptions",
                     u"poPrintToFile, poPageNums, poSelection,poWarning, poHelp, "
                     u"poDisablePrintToFile");
  script->AddEnum(u"TMsgDlgType", u"mtWarning, mtError, mtInformation, mtConfirmation, mtCustom");
  script->AddEnumSet(u"TMsgDlgButtons",
                     u"mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, "
                     u"mbNoToAll, mbYesToAll, mbHelp");

  const TfsCallMethodNewEvent call(this, &TFunctions::CallMethod);
  // Execute is declared once here. The dialog classes added below name TCommonDialog as their
  // parent and declare nothing more.
  if (auto c = script->AddClass(TCommonDialog::StaticClass(), u"TComponent"))
    c->AddMethod(u"function Execute: Boolean", call);
  for (TClass dialog : {TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                        TColorDialog::StaticClass(), TFontDialog::StaticClass(),
                        TPrintDialog::StaticClass(), TPrinterSetupDialog::StaticClass()})
    script->AddClass(dialog, u"TCommonDialog");

  // Declared as global functions in the ctOther category. Each call arrives at CallMethod with no
  // class and is matched under the null entry of the table.
  script->AddMethod(u"function MessageDlg(Msg: string; DlgType: TMsgDlgType; "
                    u"Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer",
                    call, u"ctOther");
  script->AddMethod(u"function InputBox(ACaption, APrompt, ADefault: string): string", call,
                    u"ctOther");
  script->AddMethod(u"function InputQuery(ACaption, APrompt: string; var Value: string): Boolean",
                    call, u"ctOther");
}

// Dialogs have no constructors or properties of their own here, so every call goes straight to the
// table lookup.
Variant TFunctions::CallMethod(TObject* instance, TClass classType, const String& methodName,
                               TfsMethodHelper* caller) {
  return CallFrom(Methods(), instance, classType, methodName, caller);
}

}  // namespace fs_idialogsrtti
