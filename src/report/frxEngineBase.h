// The abstract band engine as the report, the prepared-page store and scripts see it: the output
// position, the pass flags, the page size and the run's dates. The engine proper derives from it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/component.h"
#include "base/datetime.h"
#include "base/numbers.h"
#include "base/variant.h"

class TfrxBand;
class TfrxCustomPreviewPages;
class TfrxPage;
class TfrxReport;

class TfrxCustomEngine : public TPersistent {
  VELMORA_CLASS(TfrxCustomEngine, TPersistent)

 public:
  explicit TfrxCustomEngine(TfrxReport* report) : Report(report) {}

  // The printable height; a page of endless height answers with what it holds so far.
  virtual Extended GetPageHeight() { return PageHeight; }
  virtual void EndPage();
  // Ends any keeping together of bands; nothing to end in the base.
  virtual void BreakAllKeep() {}
  virtual void NewColumn();
  virtual void NewPage();
  virtual void ShowBand(TfrxBand* band);
  virtual void ShowBand(TClass bandClass);
  virtual Extended HeaderHeight();
  virtual Extended FooterHeight();
  virtual Extended FreeSpace();
  virtual Variant GetAggregateValue(const String& name, const String& expression, TfrxBand* band,
                                    int flags);
  virtual bool Run(bool runDialogs, bool clearLast, TfrxPage* page);

  // Shows the report object of that name as a band.
  void ShowBandByName(const String& bandName);
  // Every loop of a run stops at its next check.
  void StopReport();
  // The report's DoublePass engine option.
  bool DoublePass() const;
  // Handles pending window messages, unless the report runs thread-safe, at the first call of a
  // run and then at most every 10 ms: often enough for the preview and its Cancel button to
  // answer at once, where asking the window system at every record or page cost more than
  // preparing it.
  void ProcessPendingMessages();

  int CurColumn = 0;
  int CurVColumn = 0;
  Extended CurX = 0;
  Extended CurY = 0;
  // Set in the only pass of a single-pass run and in the second pass of a two-pass run.
  bool FinalPass = false;
  Extended PageHeight = 0;
  Extended PageWidth = 0;
  TDateTime StartDate = 0;
  TDateTime StartTime = 0;
  // Pages the first pass of a two-pass run counted; 0 otherwise.
  int TotalPages = 0;
  bool SecondScriptCall = false;
  int CurLine = 0;
  int CurLineThrough = 0;
  // Told about every printed data row.
  std::vector<TObject*> NotifyList;
  TfrxCustomPreviewPages* PreviewPages = nullptr;
  TfrxReport* Report;
  bool Running = false;
  // When assigned, shows a dialog page in place of its modal form.
  std::function<void(TfrxPage* page)> OnRunDialog;

 protected:
  // frxMessageClock's reading when pending messages were last handled; 0 at the start of a run.
  std::uint64_t FMessagesHandledAt = 0;
};

// Handles the window messages waiting in the queue (none on the host).
void frxProcessPendingMessages();
// Milliseconds of a coarse clock, read for every data row: the precise one is a call into the
// system under Wine (about 0.1 us a call, some 4 % of printing a row of four fields).
std::uint64_t frxMessageClock();
