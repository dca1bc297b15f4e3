// The colour, font, print and printer-setup dialogs: the components, which go through the dialog
// service, and the system's own dialogs that the system's service shows.
#include "ui/commondialogs.h"

#include <algorithm>

#include "base/colors.h"
#include "ui/logfont.h"

// The base service shows no dialog and returns false for each kind of request. Each component's
// Execute treats that as a cancel and leaves its own fields as they were.
bool TDialogService::ColorDialog(TColorDialogRequest&) { return false; }
bool TDialogService::FontDialog(TFontDialogRequest&) { return false; }
bool TDialogService::PrintDialog(TPrintDialogRequest&) { return false; }

// Fills the system colour-dialog structure from the request and turns each option shown below into
// its flag. Only when the user presses OK is the chosen colour written back into the request.
bool ShowSystemColorDialog(TColorDialogRequest& request) {
  static COLORREF custom[16] = {};  // kept between dialogs, as the system's own dialog expects
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = request.Owner;
  cc.rgbResult = ColorToRGB(request.Color);
  cc.lpCustColors = custom;
  // CC_RGBINIT makes the dialog open with rgbResult selected, and rgbResult holds the request's
  // colour as an RGB value.
  cc.Flags = CC_RGBINIT;
  const TColorDialogOptions& o = request.Options;
  if (o.Contains(cdFullOpen)) cc.Flags |= CC_FULLOPEN;
  if (o.Contains(cdPreventFullOpen)) cc.Flags |= CC_PREVENTFULLOPEN;
  if (o.Contains(cdSolidColor)) cc.Flags |= CC_SOLIDCOLOR;
  if (o.Contains(cdAnyColor)) cc.Flags |= CC_ANYCOLOR;
  if (!::ChooseColorW(&cc)) return false;
  request.Color = cc.rgbResult;
  return true;
}

// The request's Font must not be null. Its current LOGFONT, read from its handle, seeds the dialog
// through CF_INITTOLOGFONTSTRUCT. On OK the edited LOGFONT is copied back into the same font with
// TakeLogFont.
bool ShowSystemFontDialog(TFontDialogRequest& request) {
  TFont& font = *request.Font;
  LOGFONTW lf{};
  ::GetObjectW(font.Handle(), sizeof(lf), &lf);
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = request.Owner;
  cf.lpLogFont = &lf;
  cf.rgbColors = ColorToRGB(font.Color());
  cf.Flags = CF_INITTOLOGFONTSTRUCT;
  // Device picks which fonts the list offers. fdBoth sets CF_BOTH, which stands for screen and
  // printer fonts together.
  switch (request.Device) {
    case fdScreen: cf.Flags |= CF_SCREENFONTS; break;
    case fdPrinter: cf.Flags |= CF_PRINTERFONTS; break;
    case fdBoth: cf.Flags |= CF_BOTH; break;
  }
  const TFontDialogOptions& o = request.Options;
  if (o.Contains(fdTrueTypeOnly)) cf.Flags |= CF_TTONLY;
  if (o.Contains(fdEffects)) cf.Flags |= CF_EFFECTS;
  if (o.Contains(fdFixedPitchOnly)) cf.Flags |= CF_FIXEDPITCHONLY;
  if (o.Contains(fdForceFontExist)) cf.Flags |= CF_FORCEFONTEXIST;
  if (o.Contains(fdNoFaceSel)) cf.Flags |= CF_NOFACESEL;
  if (o.Contains(fdNoOEMFonts)) cf.Flags |= CF_NOOEMFONTS;
  if (o.Contains(fdNoSimulations)) cf.Flags |= CF_NOSIMULATIONS;
  if (o.Contains(fdNoSizeSel)) cf.Flags |= CF_NOSIZESEL;
  if (o.Contains(fdNoStyleSel)) cf.Flags |= CF_NOSTYLESEL;
  if (o.Contains(fdNoVectorFonts)) cf.Flags |= CF_NOVECTORFONTS;
  if (o.Contains(fdScalableOnly)) cf.Flags |= CF_SCALABLEONLY;
  if (!::ChooseFontW(&cf)) return false;
  TakeLogFont(font, lf);
  // The colour is taken only with fdEffects, because only CF_EFFECTS lets the user pick a colour
  // in the dialog.
  if (o.Contains(fdEffects)) font.SetColor(cf.rgbColors);
  return true;
}

// With Setup, only the printer-setup dialog is shown. No page or copy values go in or come out,
// and the result is just OK or cancel.
bool ShowSystemPrintDialog(TPrintDialogRequest& request) {
  PRINTDLGW pd{};
  pd.lStructSize = sizeof(pd);
  pd.hwndOwner = request.Owner;
  if (request.Setup) {
    pd.Flags = PD_PRINTSETUP;
    return ::PrintDlgW(&pd) != FALSE;
  }
  // Copies below 1 are sent as 1. Page values are cut to WORD, so 70000 would reach the dialog as
  // 4464.
  pd.nCopies = static_cast<WORD>(std::max(request.Copies, 1));
  pd.nFromPage = static_cast<WORD>(request.FromPage);
  pd.nToPage = static_cast<WORD>(request.ToPage);
  pd.nMinPage = static_cast<WORD>(request.MinPage);
  pd.nMaxPage = static_cast<WORD>(request.MaxPage);
  if (request.Collate) pd.Flags |= PD_COLLATE;
  if (request.PrintRange == prSelection) pd.Flags |= PD_SELECTION;
  if (request.PrintRange == prPageNums) pd.Flags |= PD_PAGENUMS;
  const TPrintDialogOptions& o = request.Options;
  if (o.Contains(poPrintToFile)) pd.Flags |= PD_PRINTTOFILE;
  // The options say what to allow, while the system flags say what to disable, hence the
  // negations. Without poPageNums, for example, the page-range choice is greyed.
  if (!o.Contains(poPageNums)) pd.Flags |= PD_NOPAGENUMS;
  if (!o.Contains(poSelection)) pd.Flags |= PD_NOSELECTION;
  if (o.Contains(poDisablePrintToFile)) pd.Flags |= PD_DISABLEPRINTTOFILE;
  if (!::PrintDlgW(&pd)) return false;
  // PrintDlgW may hand back global device-mode and device-name blocks. They are freed at once
  // because only the page and copy values are read back.
  if (pd.hDevMode != nullptr) ::GlobalFree(pd.hDevMode);
  if (pd.hDevNames != nullptr) ::GlobalFree(pd.hDevNames);
  request.Copies = pd.nCopies;
  request.Collate = (pd.Flags & PD_COLLATE) != 0;
  request.FromPage = pd.nFromPage;
  request.ToPage = pd.nToPage;
  // The selection flag is checked before the page-number flag. With neither flag set, the range is
  // all pages.
  request.PrintRange = (pd.Flags & PD_SELECTION)   ? prSelection
                       : (pd.Flags & PD_PAGENUMS) ? prPageNums
                                                  : prAllPages;
  return true;
}

bool TColorDialog::Execute() {
  // The window active at the call owns the dialog. The request is given to the service, and Color
  // changes only when the service reports OK.
  TColorDialogRequest request{::GetActiveWindow(), Color, Options};
  if (!DialogService().ColorDialog(request)) return false;
  Color = request.Color;
  return true;
}

void TColorDialog::Published(TPublished<TColorDialog>& p) {
  p.Property(u"Color", &TColorDialog::Color).Type(ColorTypeInfo()).Default(clBlack);
  p.Property(u"Options", &TColorDialog::Options).Default(TColorDialogOptions{});
}

TFontDialog::TFontDialog(TComponent* owner)
    : TCommonDialog(owner), FFont(std::make_unique<TFont>()) {}

bool TFontDialog::Execute() {
  // The service changes a copy, so that a cancelled dialog leaves the font as it was.
  TFont chosen;
  chosen.Assign(FFont.get());
  TFontDialogRequest request{::GetActiveWindow(), &chosen, Device, Options};
  if (!DialogService().FontDialog(request)) return false;
  // Assign copies the result into the font the component already owns, so any pointer taken from
  // Font() stays valid.
  FFont->Assign(&chosen);
  return true;
}

void TFontDialog::Published(TPublished<TFontDialog>& p) {
  p.Property(u"Font", &TFontDialog::Font, &TFontDialog::SetFont);
  p.Property(u"Device", &TFontDialog::Device).Default(fdScreen);
  p.Property(u"Options", &TFontDialog::Options).Default(TFontDialogOptions{fdEffects});
}

bool TPrintDialog::Execute() {
  // Setup is false, so the full print dialog is shown. MinPage, MaxPage and Options are sent in
  // but never read back.
  TPrintDialogRequest request{::GetActiveWindow(), false,   Copies,  Collate,    FromPage,
                              ToPage,              MinPage, MaxPage, PrintRange, Options};
  if (!DialogService().PrintDialog(request)) return false;
  Copies = request.Copies;
  Collate = request.Collate;
  FromPage = request.FromPage;
  ToPage = request.ToPage;
  PrintRange = request.PrintRange;
  return true;
}

void TPrintDialog::Published(TPublished<TPrintDialog>& p) {
  p.Property(u"Copies", &TPrintDialog::Copies).Default(0);
  p.Property(u"Collate", &TPrintDialog::Collate).Default(false);
  p.Property(u"FromPage", &TPrintDialog::FromPage).Default(0);
  p.Property(u"ToPage", &TPrintDialog::ToPage).Default(0);
  p.Property(u"MinPage", &TPrintDialog::MinPage).Default(0);
  p.Property(u"MaxPage", &TPrintDialog::MaxPage).Default(0);
  p.Property(u"PrintRange", &TPrintDialog::PrintRange).Default(prAllPages);
  p.Property(u"Options", &TPrintDialog::Options).Default(TPrintDialogOptions{});
}

bool TPrinterSetupDialog::Execute() {
  // Only Owner and Setup are set. The setup path of the system dialog reads no other field.
  TPrintDialogRequest request;
  request.Owner = ::GetActiveWindow();
  request.Setup = true;
  return DialogService().PrintDialog(request);
}
