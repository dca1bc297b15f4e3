// Skinned labels: text coloured by the skin's palette or the section behind the label, a
// disabled look mixed toward the background, and TsHTMLLabel, whose caption is mini-HTML with
// links that light up under the mouse and open through the shell.
#pragma once

#include "base/typinfo.h"
#include "skin/engine/minihtml.h"
#include "ui/stdctrls.h"

class TsSkinManager;

VELMORA_ENUM(TsWindowShowMode, soHide, soNormal, soShowMinimized, soMaximize, soShowNoActivate,
             soShow, soMinimize, soShowMinNoActive, soShowNA, soRestore, soDefault);
VELMORA_EVENT(TLinkClickEvent, void(TObject* Sender, String& ALink, bool& DefaultAction));

class TsCustomLabel : public TCustomLabel {
  VELMORA_CLASS(TsCustomLabel, TCustomLabel)

 public:
  explicit TsCustomLabel(TComponent* owner);

  // The label's own manager, else the default one (nil when there is none).
  TsSkinManager* SkinManager() const;
  void SetSkinManager(TsSkinManager* value);

  // A section of the skin painted behind the text; none when empty or not in the skin.
  const String& SkinSection() const { return FSkinSection; }
  void SetSkinSection(const String& value);

  virtual TFont* LabelFont() { return Font(); }
  virtual TColor LabelFontColor();

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void WndProc(TMessage& message) override;
  void Paint() override;
  void DoDrawText(HDC dc, RECT& rect, UINT flags) override;
  // SkinSection's index in the active skin, looked up again at every paint; -1 for none.
  std::int32_t ResolveSkinIndex();

 private:
  TsSkinManager* FSkinManager = nullptr;
  String FSkinSection;
  std::int32_t FSkinIndex = -1;
  // The label took its parent's font when a skin came, and gets it back when the skin goes.
  bool FSavedParentFont = false;
};

class TsLabel : public TsCustomLabel {
  VELMORA_CLASS(TsLabel, TsCustomLabel)

 public:
  explicit TsLabel(TComponent* owner) : TsCustomLabel(owner) {}
  TColor LabelFontColor() override;

  bool UseSkinColor = true;
};

class TsHTMLLabel : public TsLabel {
  VELMORA_CLASS(TsHTMLLabel, TsLabel)

 public:
  explicit TsHTMLLabel(TComponent* owner) : TsLabel(owner) {}

  bool UseHTML() const { return FUseHTML; }
  void SetUseHTML(bool value);
  // The caption without its tags.
  String PlainCaption() const { return HtmlPlainText(Caption()); }
  // Opens link `linkIndex` unless OnLinkClick declines or empties it.
  void DoClick(std::int32_t linkIndex);

  std::int32_t HotLink = -1;
  std::int32_t PressedLink = -1;
  bool LinkClicking = false;
  // The link rectangles of the last drawing, in label coordinates.
  TacLinks Links;
  TsWindowShowMode ShowMode = soDefault;
  TLinkClickEvent OnLinkClick;

 protected:
  void WndProc(TMessage& message) override;
  void DoDrawText(HDC dc, RECT& rect, UINT flags) override;

 private:
  // The first link whose rectangle holds the label point, else -1.
  std::int32_t LinkAt(TPoint p) const;
  void SetLinks(std::int32_t hot, std::int32_t pressed);

  bool FUseHTML = true;
};

// The HTML label a bound control makes as its caption.
class TsEditLabel : public TsHTMLLabel {
  VELMORA_CLASS(TsEditLabel, TsHTMLLabel)

 public:
  explicit TsEditLabel(TComponent* owner) : TsHTMLLabel(owner) {}
};

// Registers TsEditLabel for stored descriptions; part of the library's start-up.
void RegisterSkinLabelsStartup();
