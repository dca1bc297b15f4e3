// TfrxCustomPreview (Windows only): the preview control as the report and the prepared pages see
// it. The report output's preview implements every operation; those the base leaves open raise
// EAbstractError.
#pragma once

#include "report/frxPreviewBase.h"
#include "ui/wincontrol.h"

class TForm;

class TfrxCustomPreview : public TCustomControl {
  VELMORA_CLASS(TfrxCustomPreview, TCustomControl)

 public:
  explicit TfrxCustomPreview(TComponent* owner) : TCustomControl(owner) {}

  // The control takes the report and its pages as the ones it shows.
  virtual bool Init(TfrxReport* report, TfrxCustomPreviewPages* previewPages);
  // Forgets every view of those pages (the report is being freed).
  virtual void UnInit(TfrxCustomPreviewPages* previewPages);
  // Stops repainting pages until the control unlocks itself.
  virtual void Lock();
  virtual void Unlock();
  // Prepares the report again and shows it at the same place.
  virtual void RefreshReport();
  virtual void InternalOnProgressStart(TfrxReport* sender, TfrxProgressType progressType,
                                       int progress);
  virtual void InternalOnProgress(TfrxReport* sender, TfrxProgressType progressType, int progress);
  virtual void InternalOnProgressStop(TfrxReport* sender, TfrxProgressType progressType,
                                      int progress);

  // What exporting and mouse handling over pages ask of the preview.
  // Hides the message panel and its Cancel button.
  virtual void HideMessage();
  // Page `pageN` (one-based, clamped to the pages) at vertical offset `top` in pixels.
  virtual void SetPosition(int pageN, int top);
  // Shows page n, clamped to the pages.
  virtual void SetPageNo(int value);
  // More than one tab: hints go 22 pixels lower.
  virtual bool HasVisibleTabs();
  virtual bool HasTab(const String& tabName);
  virtual void SwitchToTab(const String& tabName);
  virtual void AddPreviewTab(TfrxReport* report, const String& tabName, const String& tabCaption,
                             bool freeObjects, TfrxReportPage* detailPage);
  // Repaints the page workspace (a view's mouse handler asked for it).
  virtual void RepaintWorkspace();

  TfrxCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  TfrxReport* Report() const { return FReport; }
  bool UseReportHints() const { return FUseReportHints; }
  void SetUseReportHints(bool value) { FUseReportHints = value; }
  TForm* PreviewForm() const { return FPreviewForm; }

 protected:
  TfrxCustomPreviewPages* FPreviewPages = nullptr;
  TfrxReport* FReport = nullptr;
  bool FUseReportHints = false;
  TForm* FPreviewForm = nullptr;
};
