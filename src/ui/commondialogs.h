// The colour, font, print and printer-setup dialogs as components, with the requests through
// which they reach the dialog service, and the system's own dialogs for those requests.
#pragma once

#include <memory>

#include "base/drawingtools.h"
#include "ui/dialogs.h"

VELMORA_ENUM(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor,
             cdAnyColor);
VELMORA_SET(TColorDialogOptions, TColorDialogOption);
VELMORA_ENUM(TFontDialogOption, fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly,
             fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, fdNoSimulations, fdNoSizeSel,
             fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize, fdScalableOnly,
             fdApplyButton);
VELMORA_SET(TFontDialogOptions, TFontDialogOption);
VELMORA_ENUM(TFontDialogDevice, fdScreen, fdPrinter, fdBoth);
VELMORA_ENUM(TPrintRange, prAllPages, prSelection, prPageNums);
VELMORA_ENUM(TPrintDialogOption, poPrintToFile, poPageNums, poSelection, poWarning, poHelp,
             poDisablePrintToFile);
VELMORA_SET(TPrintDialogOptions, TPrintDialogOption);

struct TColorDialogRequest {
  HWND Owner = nullptr;
  TColor Color = clBlack;  // in: the proposed colour; out: the colour chosen
  TColorDialogOptions Options;
};

struct TFontDialogRequest {
  HWND Owner = nullptr;
  TFont* Font = nullptr;  // in: the proposed font; out: changed to the font chosen
  TFontDialogDevice Device = fdScreen;
  TFontDialogOptions Options;
};

// The print dialog, or with Setup the printer-setup dialog (which uses the printer only).
struct TPrintDialogRequest {
  HWND Owner = nullptr;
  bool Setup = false;
  int Copies = 0;
  bool Collate = false;
  int FromPage = 0;
  int ToPage = 0;
  int MinPage = 0;
  int MaxPage = 0;
  TPrintRange PrintRange = prAllPages;
  TPrintDialogOptions Options;
};

// The system's own dialogs, which the system's dialog service shows.
bool ShowSystemColorDialog(TColorDialogRequest& request);
bool ShowSystemFontDialog(TFontDialogRequest& request);
bool ShowSystemPrintDialog(TPrintDialogRequest& request);

class TColorDialog : public TCommonDialog {
  VELMORA_CLASS(TColorDialog, TCommonDialog)

 public:
  explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}

  bool Execute() override;

  TColor Color = clBlack;
  TColorDialogOptions Options;

  static void Published(TPublished<TColorDialog>& p);
};

class TFontDialog : public TCommonDialog {
  VELMORA_CLASS(TFontDialog, TCommonDialog)

 public:
  explicit TFontDialog(TComponent* owner);

  bool Execute() override;

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* value) { FFont->Assign(value); }
  TFontDialogDevice Device = fdScreen;
  TFontDialogOptions Options{fdEffects};

  static void Published(TPublished<TFontDialog>& p);

 private:
  std::unique_ptr<TFont> FFont;
};

class TPrintDialog : public TCommonDialog {
  VELMORA_CLASS(TPrintDialog, TCommonDialog)

 public:
  explicit TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}

  bool Execute() override;

  int Copies = 0;
  bool Collate = false;
  int FromPage = 0;
  int ToPage = 0;
  int MinPage = 0;
  int MaxPage = 0;
  TPrintRange PrintRange = prAllPages;
  TPrintDialogOptions Options;

  static void Published(TPublished<TPrintDialog>& p);
};

class TPrinterSetupDialog : public TCommonDialog {
  VELMORA_CLASS(TPrinterSetupDialog, TCommonDialog)

 public:
  explicit TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}

  bool Execute() override;
};
