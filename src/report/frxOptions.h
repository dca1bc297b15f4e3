// The four option objects every report owns (engine, preview, print and report options), with
// their defaults, reset and copy rules, the report password check and the lookup of connection
// names; and ReportError, which reports by the engine options' silent mode.
#pragma once

#include <memory>
#include <vector>

#include "base/datetime.h"
#include "base/numbers.h"
#include "base/persistent.h"
#include "base/stringlist.h"

class TfrxReport;

VELMORA_ENUM(TfrxSilentMode, simMessageBoxes, simSilent, simReThrow);
VELMORA_ENUM(TfrxPreviewButton, pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline,
             pbPageSetup, pbTools, pbEdit, pbNavigator, pbExportQuick, pbNoClose, pbNoFullScreen,
             pbNoEmail);
VELMORA_SET(TfrxPreviewButtons, TfrxPreviewButton);
VELMORA_ENUM(TfrxZoomMode, zmDefault, zmWholePage, zmPageWidth, zmManyPages);
VELMORA_ENUM(TfrxPrintMode, pmDefault, pmSplit, pmJoin, pmScale);
VELMORA_ENUM(TfrxPrintPages, ppAll, ppOdd, ppEven);
VELMORA_ENUM(TfrxDuplexMode, dmNone, dmVertical, dmHorizontal, dmSimplex);

class TfrxEngineOptions : public TPersistent {
  VELMORA_CLASS(TfrxEngineOptions, TPersistent)

 public:
  TfrxEngineOptions();

  // Resets what a cleared report starts from: ConvertNulls, IgnoreDevByZero and DoublePass.
  void Clear();
  // Copies the stored options from another engine options object; other sources are ignored.
  void Assign(const TPersistent* source) override;

  // Reads true only for simSilent; writing chooses between simSilent and simMessageBoxes.
  bool SilentMode() const { return NewSilentMode == simSilent; }
  void SetSilentMode(bool value) { NewSilentMode = value ? simSilent : simMessageBoxes; }

  bool ConvertNulls = true;
  bool DoublePass = false;
  int MaxMemSize = 10;
  bool PrintIfEmpty = true;
  TfrxSilentMode NewSilentMode = simMessageBoxes;
  String TempDir;
  bool UseFileCache = false;
  bool IgnoreDevByZero = false;
  // Not stored
  bool DestroyForms = true;
  bool EnableThreadSafe = false;
  bool UseGlobalDataSetList = true;

  static void Published(TPublished<TfrxEngineOptions>& p);
};

class TfrxPreviewOptions : public TPersistent {
  VELMORA_CLASS(TfrxPreviewOptions, TPersistent)

 public:
  TfrxPreviewOptions();

  // Resets the outline, thumbnail and page-cache options; buttons and zoom stay.
  void Clear();
  void Assign(const TPersistent* source) override;

  bool AllowEdit = true;
  TfrxPreviewButtons Buttons{pbPrint,   pbLoad,      pbSave,  pbExport, pbZoom,      pbFind,
                             pbOutline, pbPageSetup, pbTools, pbEdit,   pbNavigator, pbExportQuick};
  bool DoubleBuffered = true;
  bool Maximized = true;
  bool MDIChild = false;
  bool Modal = true;
  bool OutlineExpand = true;
  bool OutlineVisible = false;
  int OutlineWidth = 120;
  int PagesInCache = 50;
  bool ThumbnailVisible = false;
  bool ShowCaptions = false;
  Extended Zoom = 1;
  TfrxZoomMode ZoomMode = zmDefault;
  bool PictureCacheInFile = false;
  // Not stored
  bool RTLPreview = false;

  static void Published(TPublished<TfrxPreviewOptions>& p);
};

class TfrxPrintOptions : public TPersistent {
  VELMORA_CLASS(TfrxPrintOptions, TPersistent)

 public:
  TfrxPrintOptions();

  // Resets everything but SwapPageSize and PrnOutFileName.
  void Clear();
  void Assign(const TPersistent* source) override;

  int Copies = 1;
  bool Collate = true;
  String PageNumbers;
  String Printer;
  TfrxPrintMode PrintMode = pmDefault;
  int PrintOnSheet = 0;
  TfrxPrintPages PrintPages = ppAll;
  bool Reverse = false;
  bool ShowDialog = true;
  bool SwapPageSize = false;
  // Not stored
  int PagesOnSheet = 0;
  String PrnOutFileName;
  TfrxDuplexMode Duplex = dmNone;
  int SplicingLine = 3;

  static void Published(TPublished<TfrxPrintOptions>& p);
};

class TfrxReportOptions : public TPersistent {
  VELMORA_CLASS(TfrxReportOptions, TPersistent)

 public:
  TfrxReportOptions();
  ~TfrxReportOptions() override;

  // Empties the connection, the name and the passwords; the descriptive fields too unless Info.
  void Clear();
  void Assign(const TPersistent* source) override;

  // Whether the report may be opened: no password, or one entered correctly before, or the
  // password prompt confirmed with exactly the password. A failure adds "Invalid password" to
  // the report's errors and reports them.
  bool CheckPassword();

  const String& ConnectionName() const { return FConnectionName; }
  // Stores the name and hands every connection text the registry holds under it to the report's
  // OnSetConnection, local machine first.
  void SetConnectionName(const String& value);
  TStringList& Description() { return FDescription; }
  void SetDescription(const TStrings* value) { FDescription.Assign(value); }
  // The report's picture: a picture object of the window layer on Windows; host builds hold an
  // empty stand-in.
  TPersistent* Picture() const { return FPicture.get(); }
  void SetPicture(const TPersistent* value) { FPicture->Assign(value); }

  void SetReport(TfrxReport* report) { FReport = report; }
  // A password the report already holds when it loads: accepted without asking.
  const String& HiddenPassword() const { return FHiddenPassword; }
  void SetHiddenPassword(const String& value) { FHiddenPassword = value; }
  // The password as it was when the report was last saved: accepted without asking.
  void SetPrevPassword(const String& value) { FPrevPassword = value; }
  // With Info set, Clear keeps the author, dates, description, picture and versions.
  bool Info() const { return FInfo; }
  void SetInfo(bool value) { FInfo = value; }

  String Author;
  bool Compressed = false;
  TDateTime CreateDate = 0;
  TDateTime LastChange = 0;
  String InitString;
  String Name;
  String Password;
  String VersionBuild, VersionMajor, VersionMinor, VersionRelease;

  static void Published(TPublished<TfrxReportOptions>& p);
  // "Picture" in the window layer; host builds hold no pictures.
  static void PublishPicture(TPublished<TfrxReportOptions>& p);

 private:
  TfrxReport* FReport = nullptr;
  String FConnectionName;
  TStringList FDescription;
  std::unique_ptr<TPersistent> FPicture;
  String FPrevPassword;
  String FHiddenPassword;
  bool FInfo = false;
};

// Reports `text` by the report's silent mode: an error box, nothing, or an Exception carrying
// the text. Without a report, an error box.
void ReportError(TfrxReport* report, const String& text);

// Platform side of the report options (registry and pictures on Windows; nothing on host).
// The connection texts stored under `name`, in the order they are handed to the report.
std::vector<String> ReadConnectionTexts(const String& name);
std::unique_ptr<TPersistent> NewReportPicture();
