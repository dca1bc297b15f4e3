// The standard controls: labels drawn by their parent, the system's edit, button, combo and list
// windows behind the library's properties and events, and the group box.
#include "ui/stdctrls.h"

#include <algorithm>

#include "base/numbers.h"
#include "ui/forms.h"
#include "ui/imagelist.h"

namespace {

// Setters use this to store values without side effects while properties are being read.
bool IsLoading(const TComponent* component) {
  return component->ComponentState().Contains(csLoading);
}

// CR, LF and CR LF each count as one break: "a\r\nb\nc" gives "a", "b", "c", and "a\r\n\r\nb"
// gives "a", "", "b". A trailing break adds no empty last line, and an empty text gives no lines.
void SplitLines(const String& text, std::vector<String>& lines) {
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
  }
}

// Lines are joined with CR LF and no trailing break, so splitting the result gives the same lines
// back.
String JoinLines(const std::vector<String>& lines) {
  String text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += lines[i];
  }
  return text;
}

// The lines of a memo as a view of its text.
class TMemoLines : public TStrings {
 public:
  // The memo's text is the only store. Each read splits the current text again, and each change
  // rebuilds the whole text and sets it, so every access makes a pass over the text.
  explicit TMemoLines(TMemo* memo) : FMemo(memo) {}

  // The index may equal the count, which appends a line. The object is not kept, since the memo
  // holds only text.
  void InsertObject(int index, const String& s, TObject*) override {
    std::vector<String> lines = Lines();
    if (index < 0 || index > static_cast<int>(lines.size()))
      throw EStringListError(u"List index out of bounds (" + AsciiToString(std::to_string(index)) + u")");
    lines.insert(lines.begin() + index, s);
    FMemo->SetText(JoinLines(lines));
  }
  void Delete(int index) override {
    std::vector<String> lines = Lines();
    CheckIndex(index, lines);
    lines.erase(lines.begin() + index);
    FMemo->SetText(JoinLines(lines));
  }
  // Clearing sets an empty text in one step instead of deleting line by line.
  void Clear() override { FMemo->SetText(String()); }

 protected:
  // The count follows SplitLines: "a\r\nb\r\n" has two lines.
  int GetCount() const override { return static_cast<int>(Lines().size()); }
  String Get(int index) const override {
    std::vector<String> lines = Lines();
    CheckIndex(index, lines);
    return lines[static_cast<size_t>(index)];
  }
  void Put(int index, const String& s) override {
    std::vector<String> lines = Lines();
    CheckIndex(index, lines);
    lines[static_cast<size_t>(index)] = s;
    FMemo->SetText(JoinLines(lines));
  }

 private:
  std::vector<String> Lines() const {
    std::vector<String> lines;
    SplitLines(FMemo->Text(), lines);
    return lines;
  }
  // Valid indexes run from 0 to count - 1. Any other index throws EStringListError naming it.
  static void CheckIndex(int index, const std::vector<String>& lines) {
    if (index < 0 || index >= static_cast<int>(lines.size()))
      throw EStringListError(u"List index out of bounds (" + AsciiToString(std::to_string(index)) + u")");
  }

  TMemo* FMemo;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TControlItems

void TControlItems::InsertObject(int index, const String& s, TObject* object) {
  // FList always holds the strings and objects. The window is updated only if it exists; items
  // added earlier reach it through WriteToWindow.
  FList.InsertObject(index, s, object);
  if (FControl->HandleAllocated())
    ::SendMessageW(FControl->Handle(), FMessages.InsertString, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(s.c_str()));
}

void TControlItems::Delete(int index) {
  FList.Delete(index);
  if (FControl->HandleAllocated())
    ::SendMessageW(FControl->Handle(), FMessages.DeleteString, static_cast<WPARAM>(index), 0);
}

void TControlItems::Clear() {
  FList.Clear();
  if (FControl->HandleAllocated()) ::SendMessageW(FControl->Handle(), FMessages.ResetContent, 0, 0);
}

// Rebuilds the window's list from FList: the list is reset, then each string is added in order.
// The combo and list boxes call this from CreateWindowExtras.
void TControlItems::WriteToWindow() {
  HWND window = FControl->Handle();
  ::SendMessageW(window, FMessages.ResetContent, 0, 0);
  for (int i = 0; i < FList.Count(); ++i) {
    String s = FList.Strings(i);
    ::SendMessageW(window, FMessages.AddString, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
}

// ---------------------------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  // Labels start opaque; Transparent works by removing csOpaque.
  FControlStyle = FControlStyle + TControlStyle{csOpaque, csReplicatable};
  FWidth = 65;
  FHeight = 17;
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
  if (FLayout == value) return;
  FLayout = value;
  Invalidate();
}

// Turning AutoSize on fits the label to its text at once.
void TCustomLabel::SetAutoSize(bool value) {
  if (FAutoSize == value) return;
  FAutoSize = value;
  AdjustBounds();
}

// Wrapping changes the measured height, so the bounds are adjusted before the repaint.
void TCustomLabel::SetWordWrap(bool value) {
  if (FWordWrap == value) return;
  FWordWrap = value;
  AdjustBounds();
  Invalidate();
}

// Transparency is kept only as the absence of csOpaque, with no separate field.
void TCustomLabel::SetTransparent(bool value) {
  if (Transparent() == value) return;
  if (value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (FShowAccelChar == value) return;
  FShowAccelChar = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition value) {
  if (FEllipsisPosition == value) return;
  FEllipsisPosition = value;
  Invalidate();
}

// Returns the text to draw and may add an ellipsis style to flags. With epNone or AutoSize both
// are left unchanged. The ellipsisFlags table is indexed by FEllipsisPosition, so its order must
// follow that enum.
String TCustomLabel::EllipsisText(HDC dc, const String& text, const RECT& rect, UINT& flags, int fontHeight,
                                  int (*measure)(HDC dc, const String& text, RECT& rect, UINT flags)) {
  if (FEllipsisPosition == epNone || FAutoSize) return text;
  static const UINT ellipsisFlags[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
  flags = (flags & ~static_cast<UINT>(DT_EXPANDTABS)) | ellipsisFlags[FEllipsisPosition];
  if (!FWordWrap || FEllipsisPosition == epPathEllipsis) return text;
  // DrawTextW puts "..." only at the end of a single line: a wrapped text is cut by words here.
  SIZE dots{};
  ::GetTextExtentPoint32W(dc, L"...", 3, &dots);
  // kept shrinks from the end, and drawn is kept plus "...". Each round measures drawn in a
  // rectangle narrowed by the width of the dots, and stops once the height fits the client height
  // or one line of the font.
  String kept = text, drawn = text;
  while (!kept.empty()) {
    RECT measured = rect;
    measured.right -= dots.cx;
    measure(dc, drawn, measured, flags | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    if (ClientHeight() >= height || fontHeight >= height) break;
    // Each round cuts at the last space or tab: "one two three" becomes "one two", then "one". A
    // word with no space loses one character per round.
    const std::size_t cut = kept.find_last_of(u" \t");
    if (cut != String::npos) {
      kept.resize(cut);
    } else {
      kept.pop_back();
      // Never half a surrogate pair.
      if (!kept.empty() && kept.back() >= 0xD800 && kept.back() <= 0xDBFF) kept.pop_back();
    }
    drawn = kept + u"...";
  }
  // When nothing was left, the whole text is drawn and DrawTextW only clips it.
  return kept.empty() ? text : drawn;
}

// The alignments table is indexed by FAlignment in the order left, right, centre.
UINT TCustomLabel::DrawTextFlags() const {
  static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT flags = DT_EXPANDTABS | alignments[FAlignment];
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  if (UseRightToLeftReading()) flags |= DT_RTLREADING;
  return flags;
}

// DT_CALCRECT makes DrawTextW measure into rect instead of drawing, so one routine serves both
// sizing and painting. A lone "&" shows nothing when accelerator characters are shown, so it gets
// the extra space too.
void TCustomLabel::DoDrawText(HDC dc, RECT& rect, UINT flags) {
  String text = Text();
  // An empty caption still measures one line high.
  if ((flags & DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == u"&")))
    text += u' ';
  // The label's font is selected for measuring and drawing, and the old one is restored at the
  // end.
  HGDIOBJ oldFont = ::SelectObject(dc, FFont->Handle());
  text = EllipsisText(dc, text, rect, flags, FFont->Height(), [](HDC d, const String& t, RECT& r, UINT f) {
    return ::DrawTextW(d, Wide(t), static_cast<int>(t.size()), &r, f);
  });
  ::SetBkMode(dc, TRANSPARENT);
  // A disabled label is drawn twice: first one pixel down and right in the highlight colour, then
  // in place in the shadow colour. Measuring skips this step.
  if (!FEnabled && (flags & DT_CALCRECT) == 0) {
    RECT shifted = rect;
    ::OffsetRect(&shifted, 1, 1);
    ::SetTextColor(dc, ColorToRGB(clBtnHighlight));
    ::DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &shifted, flags);
    ::SetTextColor(dc, ColorToRGB(clBtnShadow));
  } else {
    ::SetTextColor(dc, ColorToRGB(FFont->Color()));
  }
  ::DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &rect, flags);
  ::SelectObject(dc, oldFont);
}

// Any layout other than tlTop measures the text first. In a label 40 pixels high with 16-pixel
// text, tlBottom moves the top down by 24 and tlCenter by 12.
void TCustomLabel::Paint() {
  TRect client = ClientRect();
  if (!Transparent()) {
    Canvas()->Brush()->SetColor(FColor);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(client);
  }
  HDC dc = Canvas()->Handle();
  RECT rect{client.Left, client.Top, client.Right, client.Bottom};
  UINT flags = DrawTextFlags();
  if (FLayout != tlTop) {
    RECT measured = rect;
    DoDrawText(dc, measured, flags | DT_CALCRECT);
    int offset = (rect.bottom - rect.top) - (measured.bottom - measured.top);
    rect.top += FLayout == tlBottom ? offset : offset / 2;
  }
  DoDrawText(dc, rect, flags);
}

// Sizes the label to its text on the screen DC, within the current width when wrapping. It is
// skipped while loading; Loaded calls it once all properties are read. A right-justified label
// keeps its right edge: width 100 shrinking to 60 moves Left right by 40.
void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || IsLoading(this)) return;
  HDC dc = ::GetDC(nullptr);
  RECT rect{0, 0, FWidth, FHeight};
  DoDrawText(dc, rect, DrawTextFlags() | DT_CALCRECT);
  ::ReleaseDC(nullptr, dc);
  int left = FLeft;
  if (FAlignment == taRightJustify) left += FWidth - rect.right;
  SetBounds(left, FTop, rect.right, rect.bottom);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// A new caption repaints the label and, under AutoSize, resizes it.
void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& message) {
  Inherited(message);
  AdjustBounds();
}

void TLabel::Published(TPublished<TLabel>& p) {
  p.Property(u"Caption", &TLabel::Caption, &TLabel::SetCaption);
  p.Property(u"Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  p.Property(u"Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
  p.Property(u"AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
  p.Property(u"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
  p.Property(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
  p.Property(u"ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
  p.Property(u"EllipsisPosition", &TLabel::EllipsisPosition, &TLabel::SetEllipsisPosition).Default(epNone);
}

// ---------------------------------------------------------------------------------------------
// TCustomEdit, TEdit, TMemo

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  FWidth = 121;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

// The alignment and case tables are indexed by TAlignment and TEditCharCase, so their order must
// follow those enums. ES_AUTOHSCROLL and ES_AUTOVSCROLL let the text run past the edges.
void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"EDIT");
  static const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  static const DWORD cases[] = {0, ES_UPPERCASE, ES_LOWERCASE};
  params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | alignments[FAlignment] | cases[FCharCase];
  if (FReadOnly) params.Style |= ES_READONLY;
  // A single border is a sunken client edge under Ctl3D, and a plain line border otherwise.
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
}

// Sends the state that was kept while there was no window: the limit, the password character, the
// modified flag and the hint. FChangedText records the current text, so making the window does not
// count as a change.
void TCustomEdit::CreateWindowExtras() {
  ::SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  if (FPasswordChar != 0) ::SendMessageW(FHandle, EM_SETPASSWORDCHAR, FPasswordChar, 0);
  ::SendMessageW(FHandle, EM_SETMODIFY, FModified, 0);
  if (!FTextHint.empty())
    ::SendMessageW(FHandle, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(FTextHint.c_str()));
  FChangedText = Text();
}

// The modified flag lives in the window, so it is saved before destruction and sent again by
// CreateWindowExtras.
void TCustomEdit::DestroyWnd() {
  FModified = Modified();
  TWinControl::DestroyWnd();
}

// Negative values become 0, which EM_LIMITTEXT treats as the system's largest limit.
void TCustomEdit::SetMaxLength(int value) {
  FMaxLength = std::max(value, 0);
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetReadOnly(bool value) {
  if (FReadOnly == value) return;
  FReadOnly = value;
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
  if (FCharCase == value) return;
  FCharCase = value;
  RecreateWnd();
}

void TCustomEdit::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  RecreateWnd();
}

void TCustomEdit::SetPasswordChar(Char value) {
  if (FPasswordChar == value) return;
  FPasswordChar = value;
  if (HandleAllocated()) {
    ::SendMessageW(FHandle, EM_SETPASSWORDCHAR, value, 0);
    Invalidate();
  }
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TCustomEdit::SetCtl3D(bool value) {
  if (FCtl3D == value) return;
  FCtl3D = value;
  RecreateWnd();
}

void TCustomEdit::SetTextHint(const String& value) {
  if (FTextHint == value) return;
  FTextHint = value;
  if (HandleAllocated())
    ::SendMessageW(FHandle, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(FTextHint.c_str()));
}

// With a window, the window's flag is read; without one, the saved FModified is returned.
bool TCustomEdit::Modified() const {
  return HandleAllocated() ? ::SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified;
}

void TCustomEdit::SetModified(bool value) {
  FModified = value;
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETMODIFY, value, 0);
}

int TCustomEdit::SelStart() {
  DWORD start = 0;
  ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value) { ::SendMessageW(Handle(), EM_SETSEL, value, value); }

// EM_GETSEL gives the start and end as character offsets, and the length is their difference.
int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

// The start stays and the end moves: start 3 with length 4 selects offsets 3 to 7.
void TCustomEdit::SetSelLength(int value) {
  int start = SelStart();
  ::SendMessageW(Handle(), EM_SETSEL, start, start + value);
}

// The offsets from the window index into the same UTF-16 text that Text() returns.
String TCustomEdit::SelText() {
  int start = SelStart();
  return Text().substr(static_cast<size_t>(start), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SelectAll() {
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, 0, -1);
}

// The event fires only when the text differs from the last one seen, so EN_CHANGE and
// CM_TEXTCHANGED for one edit do not fire OnChange twice. While loading, the text is recorded but
// no event fires.
void TCustomEdit::Change() {
  String text = Text();
  if (text == FChangedText) return;
  FChangedText = text;
  if (IsLoading(this)) return;
  Changed();
  OnChange(this);
}

// AutoSelect selects everything only when focus arrives without the left button down, and only in
// a single-line edit.
void TCustomEdit::DoEnter() {
  if (FAutoSelect && !FControlState.Contains(csLButtonDown) &&
      (::GetWindowLongPtrW(FHandle, GWL_STYLE) & ES_MULTILINE) == 0)
    SelectAll();
  TWinControl::DoEnter();
}

// EN_CHANGE sent while the window is being made is ignored; CreateWindowExtras records the first
// text instead.
void TCustomEdit::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == EN_CHANGE && !FControlState.Contains(csCreating)) Change();
}

void TCustomEdit::CMTextChanged(TMessage&) { Change(); }

void TEdit::Published(TPublished<TEdit>& p) {
  p.Property(u"Text", &TEdit::Text, &TEdit::SetText);
  p.Property(u"MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
  p.Property(u"ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
  p.Property(u"CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
  p.Property(u"Alignment", &TEdit::Alignment, &TEdit::SetAlignment).Default(taLeftJustify);
  p.Property(u"PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(0);
  p.Property(u"BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).Default(bsSingle);
  p.Property(u"AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
  p.Property(u"Ctl3D", &TEdit::Ctl3D, &TEdit::SetCtl3D).Default(true);
  p.Property(u"BevelKind", &TEdit::BevelKind, &TEdit::SetBevelKind).Default(bkNone);
  p.Property(u"BevelInner", &TEdit::BevelInner, &TEdit::SetBevelInner).Default(bvRaised);
  p.Property(u"BevelOuter", &TEdit::BevelOuter, &TEdit::SetBevelOuter).Default(bvLowered);
  p.Property(u"TextHint", &TEdit::TextHint, &TEdit::SetTextHint);
  p.Property(u"OnChange", &TEdit::OnChange);
}

// A memo turns off AutoSelect and the fixed height of a single-line edit.
TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TMemoLines>(this)) {
  FWidth = 185;
  FHeight = 89;
  SetAutoSelect(false);
  FControlStyle.Exclude(csFixedHeight);
}

TMemo::~TMemo() = default;

// The scroll-bar table follows TScrollStyle: none, horizontal, vertical, both. Word wrap removes
// ES_AUTOHSCROLL, so long lines wrap at the right edge instead of scrolling.
void TMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  static const DWORD scrollBars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
  params.Style |= ES_MULTILINE | scrollBars[FScrollBars];
  if (FWordWrap) params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
}

void TMemo::SetScrollBars(TScrollStyle value) {
  if (FScrollBars == value) return;
  FScrollBars = value;
  RecreateWnd();
}

void TMemo::SetWordWrap(bool value) {
  if (FWordWrap == value) return;
  FWordWrap = value;
  RecreateWnd();
}

// Starts from the edit's default answer, then adds or removes Tab. Without WantReturns it drops
// DLGC_WANTALLKEYS, leaving Enter to the form's dialog keys.
void TMemo::WMGetDlgCode(TMessage& message) {
  DefaultHandler(message);
  if (FWantTabs)
    message.Result |= DLGC_WANTTAB;
  else
    message.Result &= ~DLGC_WANTTAB;
  if (!FWantReturns) message.Result &= ~DLGC_WANTALLKEYS;
}

void TMemo::Published(TPublished<TMemo>& p) {
  p.Property(u"Lines", &TMemo::Lines, &TMemo::SetLines);
  p.Property(u"MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
  p.Property(u"ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
  p.Property(u"Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
  p.Property(u"BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle).Default(bsSingle);
  p.Property(u"Ctl3D", &TMemo::Ctl3D, &TMemo::SetCtl3D).Default(true);
  p.Property(u"BevelKind", &TMemo::BevelKind, &TMemo::SetBevelKind).Default(bkNone);
  p.Property(u"BevelInner", &TMemo::BevelInner, &TMemo::SetBevelInner).Default(bvRaised);
  p.Property(u"BevelOuter", &TMemo::BevelOuter, &TMemo::SetBevelOuter).Default(bvLowered);
  p.Property(u"ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
  p.Property(u"WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
  p.Property(u"WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true);
  p.Property(u"WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false);
  p.Property(u"OnChange", &TMemo::OnChange);
}

// ---------------------------------------------------------------------------------------------
// TButton, TCheckBox, TRadioButton

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csReplicatable,
                   csDoubleClicks};
  FWidth = 65;
  FHeight = 17;
}

// SS_NOTIFY makes the static window report clicks to its parent. The alignment table follows
// TAlignment.
void TStaticText::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"STATIC");
  static constexpr DWORD alignments[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
  params.Style |= SS_NOTIFY | alignments[FAlignment];
}

void TStaticText::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  RecreateWnd();
}

// The window draws its own text, so a new caption only needs a repaint.
void TStaticText::CMTextChanged(TMessage&) { Invalidate(); }

void TStaticText::Published(TPublished<TStaticText>& p) {
  p.Property(u"Caption", &TStaticText::Caption, &TStaticText::SetCaption);
  p.Property(u"Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment)
      .Default(taLeftJustify);
  p.Property(u"BevelKind", &TStaticText::BevelKind, &TStaticText::SetBevelKind).Default(bkNone);
  p.Property(u"BevelInner", &TStaticText::BevelInner, &TStaticText::SetBevelInner)
      .Default(bvRaised);
  p.Property(u"BevelOuter", &TStaticText::BevelOuter, &TStaticText::SetBevelOuter)
      .Default(bvLowered);
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  FWidth = 75;
  FHeight = 25;
  FTabStop = true;
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"BUTTON");
  params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The form re-runs its focus change for the active control, so each button works out again whether
// it shows as the default.
void TButton::SetDefault(bool value) {
  FDefault = value;
  if (!HandleAllocated()) return;
  if (TCustomForm* form = GetParentForm(this))
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

// TRUE in LParam makes BM_SETSTYLE redraw the button in its new style at once.
void TButton::SetButtonStyle(bool isDefault) {
  if (!HandleAllocated()) return;
  ::SendMessageW(FHandle, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The form's modal result is set before OnClick runs, so a handler can still change it.
void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == BN_CLICKED) Click();
}

// Enter clicks the active button, and Escape clicks a cancel button. If Shift or Ctrl is down, or
// the tested LParam bit is set, the key goes to the inherited handling. A result of 1 marks the
// key as used.
void TButton::CMDialogKey(TMessage& message) {
  bool plainKey = ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
                  (message.LParam & 0x20000000) == 0;
  if (((message.WParam == VK_RETURN && FActive) || (message.WParam == VK_ESCAPE && FCancel)) &&
      plainKey && CanFocus()) {
    Click();
    message.Result = 1;
  } else {
    Inherited(message);
  }
}

void TButton::CMFocusChanged(TMessage& message) {
  auto* sender = reinterpret_cast<TWinControl*>(message.LParam);
  // A button gaining focus makes itself the only active button; focus on any other control makes
  // the default button active again.
  FActive = dynamic_cast<TButton*>(sender) != nullptr ? sender == this : FDefault;
  SetButtonStyle(FActive);
  Inherited(message);
}

void TButton::CreateWindowExtras() { UpdateImages(); }

// When the image list is freed, the pointer is cleared and the button's images are dropped.
void TButton::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    UpdateImages();
  }
}

// The free notification moves from the old list to the new one, so the button hears when its
// current list is freed.
void TButton::SetImages(TCustomImageList* value) {
  if (FImages == value) return;
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (value != nullptr) value->FreeNotification(this);
  UpdateImages();
}

// All the image-index setters share this; field is the member that changes.
void TButton::SetImageIndexOf(int& field, int value) {
  if (field == value) return;
  field = value;
  UpdateImages();
}

void TButton::SetImageAlignment(TImageAlignment value) {
  if (FImageAlignment == value) return;
  FImageAlignment = value;
  UpdateImages();
}

void TButton::SetImageMargins(const TImageMargins& value) {
  FImageMargins = value;
  UpdateImages();
}

// Builds a private list of six icons copied from FImages, one per drawing state. A state index
// outside the list falls back to ImageIndex. If ImageIndex itself is outside the list, the
// button's images are cleared.
void TButton::UpdateImages() {
  if (!HandleAllocated()) return;
  BUTTON_IMAGELIST info{};
  info.himl = nullptr;
  const int count = FImages != nullptr ? FImages->Count() : 0;
  if (FImageIndex >= 0 && FImageIndex < count) {
    // The system list takes one image per drawing state: normal, hot, pressed, disabled,
    // default, and hot again for a stylus.
    const int byState[] = {FImageIndex,         FHotImageIndex,     FPressedImageIndex,
                           FDisabledImageIndex, FSelectedImageIndex, FHotImageIndex};
    TImageListHandle list(::ImageList_Create(FImages->Width(), FImages->Height(),
                                             ILC_COLOR32 | ILC_MASK, 6, 0));
    for (int index : byState) {
      const int shown = index >= 0 && index < count ? index : FImageIndex;
      TIconHandle icon(::ImageList_GetIcon(FImages->Handle(), shown, ILD_NORMAL));
      ::ImageList_ReplaceIcon(list.Get(), -1, icon.Get());
    }
    info.himl = list.Get();
    info.margin = RECT{FImageMargins.Left, FImageMargins.Top, FImageMargins.Right,
                       FImageMargins.Bottom};
    info.uAlign = static_cast<UINT>(FImageAlignment);
    ::SendMessageW(FHandle, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&info));
    // The button keeps the list in FStateImages, so the list lives as long as the window uses it.
    // The old list is replaced only after the new one has been sent.
    FStateImages = std::move(list);
  } else {
    ::SendMessageW(FHandle, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&info));
    FStateImages.Reset();
  }
  Invalidate();
}

void TButton::Published(TPublished<TButton>& p) {
  p.Property(u"Caption", &TButton::Caption, &TButton::SetCaption);
  p.Property(u"Default", &TButton::Default, &TButton::SetDefault).Default(false);
  p.Property(u"Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  p.Property(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
  p.Property(u"ImageIndex", &TButton::ImageIndex, &TButton::SetImageIndex).Default(-1);
  p.Property(u"HotImageIndex", &TButton::HotImageIndex, &TButton::SetHotImageIndex).Default(-1);
  p.Property(u"PressedImageIndex", &TButton::PressedImageIndex, &TButton::SetPressedImageIndex)
      .Default(-1);
  p.Property(u"SelectedImageIndex", &TButton::SelectedImageIndex,
             &TButton::SetSelectedImageIndex)
      .Default(-1);
  p.Property(u"DisabledImageIndex", &TButton::DisabledImageIndex,
             &TButton::SetDisabledImageIndex)
      .Default(-1);
  p.Property(u"ImageAlignment", &TButton::ImageAlignment, &TButton::SetImageAlignment)
      .Default(iaLeft);
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  FWidth = 97;
  FHeight = 17;
  FTabStop = true;
}

// BS_3STATE does not toggle on its own; after each click Toggle sets the state. BS_LEFTTEXT puts
// the caption left of the box.
void TCheckBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"BUTTON");
  params.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWindowExtras() { ::SendMessageW(FHandle, BM_SETCHECK, FState, 0); }

// A change updates the window and runs Click, except while loading.
void TCheckBox::SetState(TCheckBoxState value) {
  if (FState == value) return;
  FState = value;
  if (HandleAllocated()) ::SendMessageW(FHandle, BM_SETCHECK, value, 0);
  if (!IsLoading(this)) Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  RecreateWnd();
}

// Order of states: unchecked goes to grayed under AllowGrayed, otherwise to checked; checked goes
// to unchecked; grayed goes to checked.
void TCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCheckBox::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == BN_CLICKED) Toggle();
}

void TCheckBox::Published(TPublished<TCheckBox>& p) {
  p.Property(u"Caption", &TCheckBox::Caption, &TCheckBox::SetCaption);
  p.Property(u"Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment)
      .Default(taRightJustify);
  p.Property(u"AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  p.Property(u"Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Stored(false);
  p.Property(u"State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  FWidth = 113;
  FHeight = 17;
}

// BS_RADIOBUTTON does not check itself, so SetChecked checks this button and clears its siblings.
void TRadioButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"BUTTON");
  params.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWindowExtras() { ::SendMessageW(FHandle, BM_SETCHECK, FChecked, 0); }

// A checked button becomes a tab stop and cleared ones stop being one. Checking clears every other
// radio button with the same parent through its own SetChecked, which returns early for one
// already clear. Click runs only for the newly checked button.
void TRadioButton::SetChecked(bool value) {
  if (FChecked == value) return;
  FChecked = value;
  SetTabStop(value);
  if (HandleAllocated()) ::SendMessageW(FHandle, BM_SETCHECK, value, 0);
  if (!value) return;
  if (FParent != nullptr)
    for (int i = 0; i < FParent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(FParent->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  if (!IsLoading(this)) Click();
}

void TRadioButton::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  RecreateWnd();
}

void TRadioButton::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == BN_CLICKED) SetChecked(true);
}

void TRadioButton::Published(TPublished<TRadioButton>& p) {
  p.Property(u"Caption", &TRadioButton::Caption, &TRadioButton::SetCaption);
  p.Property(u"Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment)
      .Default(taRightJustify);
  p.Property(u"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
}

// ---------------------------------------------------------------------------------------------
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                   csDoubleClicks, csReplicatable};
  FWidth = 185;
  FHeight = 105;
}

namespace {
// Reads the font's text height from the screen DC's metrics. It sizes both the caption band and
// the frame's top.
int FontTextHeight(TFont* font) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font->Handle());
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}
}  // namespace

// Children sit below the caption's height, inside a 2-pixel margin.
void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  rect.Top += FontTextHeight(FFont.get());
  rect.Left += 2;
  rect.Top += 2;
  rect.Right -= 2;
  rect.Bottom -= 2;
}

// The etched frame starts half a text height down, so the caption sits across its top line. The
// caption is drawn opaque in the box's colour, 8 pixels from the left, hiding the line behind it.
void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(FFont.get());
  canvas->Brush()->SetColor(FColor);
  canvas->FillRect(ClientRect());
  int textHeight = FontTextHeight(FFont.get());
  RECT frame{0, textHeight / 2, FWidth, FHeight};
  ::DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
  String text = Text();
  if (text.empty()) return;
  canvas->RequiredState(csAllValid);
  HDC dc = canvas->Handle();
  // A zero-width rectangle measured with DT_CALCRECT grows to the width of the text.
  RECT textRect{8, 0, 8, textHeight};
  ::DrawTextW(dc, Wide(text), -1, &textRect, DT_CALCRECT | DT_SINGLELINE);
  ::SetBkMode(dc, OPAQUE);
  ::SetBkColor(dc, ColorToRGB(FColor));
  ::SetTextColor(dc, ColorToRGB(FEnabled ? FFont->Color() : clGrayText));
  ::DrawTextW(dc, Wide(text), -1, &textRect, DT_SINGLELINE);
}

// A new caption repaints the box and re-runs the placing of its children.
void TCustomGroupBox::CMTextChanged(TMessage&) {
  Invalidate();
  Realign();
}

void TGroupBox::Published(TPublished<TGroupBox>& p) {
  p.Property(u"Caption", &TGroupBox::Caption, &TGroupBox::SetCaption);
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TControlItems>(
          this, TControlItems::TMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING,
                                         CB_RESETCONTENT})),
      FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
  FWidth = 145;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

TCustomComboBox::~TCustomComboBox() = default;

// The style table follows TComboBoxStyle. Example height: FHeight 21, a 16-pixel font and 8 items
// give 21 + 128 + 2 = 151.
void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"COMBOBOX");
  static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS | styles[FStyle];
  // The window's height is that of the dropped-down list; the closed box takes the font's.
  params.Height = FHeight + FontTextHeight(FFont.get()) * std::max(FDropDownCount, 1) + 2;
}

// Sends the stored items, limit and selection. In the list styles with no stored index, the stored
// text is looked up as an exact item match, and the search index -1 starts at the beginning.
void TCustomComboBox::CreateWindowExtras() {
  FItems->WriteToWindow();
  if (FMaxLength > 0) ::SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  int index = FItemIndex;
  if (index < 0 && FStyle != csDropDown && FStyle != csSimple) {
    String text = FText;
    index = static_cast<int>(::SendMessageW(FHandle, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(text.c_str())));
  }
  if (index >= 0) ::SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // The measuring message comes while the window is being made, before it is ours: the heights
  // are set again now.
  if (OwnerDrawn()) SetItemHeight(FItemHeight);
}

// Values of 0 or less are ignored. Index -1 sets the height of the edit part, and 0 sets the
// height of the items.
void TCustomComboBox::SetItemHeight(int value) {
  if (value <= 0) return;
  FItemHeight = value;
  if (!HandleAllocated() || !OwnerDrawn()) return;
  ::SendMessageW(FHandle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), value);
  ::SendMessageW(FHandle, CB_SETITEMHEIGHT, 0, value);
}

// Every item is measured at FItemHeight.
void TCustomComboBox::CNMeasureItem(TMessage& message) {
  reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->itemHeight = FItemHeight;
  message.Result = TRUE;
}

// Turns the ODS bits into TOwnerDrawState and readies the canvas with the control's font and
// brush, using highlight colours for selected items. itemID -1 means there is no item, so only the
// background is filled. A focus rectangle follows unless it is suppressed.
void TCustomComboBox::CNDrawItem(TMessage& message) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  static const std::pair<UINT, TOwnerDrawStateFlag> flags[] = {
      {ODS_SELECTED, odSelected}, {ODS_GRAYED, odGrayed},       {ODS_DISABLED, odDisabled},
      {ODS_CHECKED, odChecked},   {ODS_FOCUS, odFocused},       {ODS_DEFAULT, odDefault},
      {ODS_HOTLIGHT, odHotLight}, {ODS_INACTIVE, odInactive},   {ODS_NOACCEL, odNoAccel},
      {ODS_NOFOCUSRECT, odNoFocusRect}, {ODS_COMBOBOXEDIT, odComboBoxEdit}};
  TOwnerDrawState state;
  for (const auto& [bit, flag] : flags)
    if (item.itemState & bit) state.Include(flag);
  const TRect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
  FCanvas->SetHandle(item.hDC);
  FCanvas->SetFont(FFont.get());
  FCanvas->SetBrush(FBrush.get());
  if (state.Contains(odSelected)) {
    FCanvas->Brush()->SetColor(clHighlight);
    FCanvas->Font()->SetColor(clHighlightText);
  }
  if (static_cast<int>(item.itemID) >= 0)
    DrawItem(static_cast<int>(item.itemID), rect, state);
  else
    FCanvas->FillRect(rect);
  if (state.Contains(odFocused) && !state.Contains(odNoFocusRect)) {
    RECT focus = item.rcItem;
    ::DrawFocusRect(item.hDC, &focus);
  }
  FCanvas->SetHandle(nullptr);
  message.Result = TRUE;
}

// OnDrawItem replaces the default drawing entirely. The default fills the item and writes its
// string 2 pixels in.
void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->FillRect(rect);
  if (index < FItems->Count()) FCanvas->TextOut(rect.Left + 2, rect.Top, FItems->Strings(index));
}

// The selection is saved so a recreated window gets it back.
void TCustomComboBox::DestroyWnd() {
  FItemIndex = ItemIndex();
  TWinControl::DestroyWnd();
}

int TCustomComboBox::ItemIndex() const {
  if (!HandleAllocated()) return FItemIndex;
  return static_cast<int>(::SendMessageW(FHandle, CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::Loaded() {
  TWinControl::Loaded();
  SetItemIndex(FItemIndex);  // read before the items were
}

// While loading, the value is only stored. Out-of-range values become -1. With a window, the
// window selects the item; without one, the index and its text are stored.
void TCustomComboBox::SetItemIndex(int value) {
  if (IsLoading(this)) {
    FItemIndex = value;
    return;
  }
  if (value < -1 || value >= FItems->Count()) value = -1;
  if (HandleAllocated()) {
    ::SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
    return;
  }
  FItemIndex = value;
  if (value >= 0) FText = FItems->Strings(value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int value) {
  FMaxLength = std::max(value, 0);
  if (HandleAllocated()) ::SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

bool TCustomComboBox::DroppedDown() {
  return HandleAllocated() && ::SendMessageW(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool value) { ::SendMessageW(Handle(), CB_SHOWDROPDOWN, value, 0); }

void TCustomComboBox::Change() {
  Changed();
  OnChange(this);
}

// On a selection the text is set to the item before Click and OnSelect, so handlers see the new
// text.
void TCustomComboBox::CNCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case CBN_SELCHANGE: {
      int index = ItemIndex();
      if (index >= 0) SetText(FItems->Strings(index));
      Click();
      OnSelect(this);
      break;
    }
    case CBN_EDITCHANGE:
      Change();
      break;
    case CBN_DROPDOWN:
      OnDropDown(this);
      break;
    case CBN_CLOSEUP:
      OnCloseUp(this);
      break;
  }
}

void TComboBox::Published(TPublished<TComboBox>& p) {
  p.Property(u"Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
  p.Property(u"DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
  p.Property(u"MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
  p.Property(u"ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).Default(16);
  p.Property(u"Items", &TComboBox::Items, &TComboBox::SetItems);
  p.Property(u"ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
  p.Property(u"Text", &TComboBox::Text, &TComboBox::SetText);
  p.Property(u"OnChange", &TComboBox::OnChange);
  p.Property(u"OnSelect", &TComboBox::OnSelect);
  p.Property(u"OnDropDown", &TComboBox::OnDropDown);
  p.Property(u"OnCloseUp", &TComboBox::OnCloseUp);
  p.Property(u"OnDrawItem", &TComboBox::OnDrawItem);
}

// ---------------------------------------------------------------------------------------------
// TListBox

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TControlItems>(
          this, TControlItems::TMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,
                                         LB_RESETCONTENT})) {
  FControlStyle = {csSetCaption, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

TCustomListBox::~TCustomListBox() = default;

// LBS_NOINTEGRALHEIGHT keeps the set height instead of rounding it to whole items. LBS_EXTENDEDSEL
// allows selecting ranges with Shift and Ctrl.
void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"LISTBOX");
  params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  if (FMultiSelect) params.Style |= LBS_EXTENDEDSEL;
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Sends the stored items, the item height when it is positive, and the stored selection.
void TCustomListBox::CreateWindowExtras() {
  FItems->WriteToWindow();
  if (FItemHeight > 0) ::SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
  if (FItemIndex >= 0) SelectInWindow(FItemIndex);
}

// A multi-select list takes no LB_SETCURSEL: the item becomes the focused one, and selected.
void TCustomListBox::SelectInWindow(int index) {
  if (!FMultiSelect) {
    ::SendMessageW(FHandle, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  } else if (index >= 0) {
    ::SendMessageW(FHandle, LB_SETSEL, TRUE, index);
    ::SendMessageW(FHandle, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
  }
}

void TCustomListBox::DestroyWnd() {
  FItemIndex = ItemIndex();
  TWinControl::DestroyWnd();
}

int TCustomListBox::ItemIndex() const {
  if (!HandleAllocated()) return FItemIndex;
  return static_cast<int>(::SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
}

void TCustomListBox::Loaded() {
  TWinControl::Loaded();
  SetItemIndex(FItemIndex);  // read before the items were
}

// Out-of-range values become -1. FItemIndex is also updated when the window exists.
void TCustomListBox::SetItemIndex(int value) {
  if (IsLoading(this)) {
    FItemIndex = value;
    return;
  }
  if (value < -1 || value >= FItems->Count()) value = -1;
  FItemIndex = value;
  if (HandleAllocated()) SelectInWindow(value);
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RecreateWnd();
}

// Negative values become 0, which leaves the window's own item height; only positive values are
// sent.
void TCustomListBox::SetItemHeight(int value) {
  FItemHeight = std::max(value, 0);
  if (HandleAllocated() && FItemHeight > 0) {
    ::SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
    Invalidate();
  }
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (FMultiSelect == value) return;
  FMultiSelect = value;
  RecreateWnd();
}

// LB_GETSELCOUNT returns -1 for a single-select list.
int TCustomListBox::SelCount() {
  return static_cast<int>(::SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::CheckIndex(int index) const {
  if (index < 0 || index >= FItems->Count())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

// A positive LB_GETSEL result means the item is selected; an error returns a negative value.
bool TCustomListBox::Selected(int index) {
  CheckIndex(index);
  return ::SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// In a single-select list, selecting moves the selection. Deselecting clears it only if that item
// is the selected one.
void TCustomListBox::SetSelected(int index, bool value) {
  CheckIndex(index);
  if (FMultiSelect) {
    ::SendMessageW(Handle(), LB_SETSEL, value, index);
  } else if (value) {
    SetItemIndex(index);
  } else if (ItemIndex() == index) {
    SetItemIndex(-1);
  }
}

void TCustomListBox::CNCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case LBN_SELCHANGE:
      Click();
      break;
    case LBN_DBLCLK:
      DblClick();
      break;
  }
}

void TListBox::Published(TPublished<TListBox>& p) {
  p.Property(u"BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle).Default(bsSingle);
  p.Property(u"ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(0);
  p.Property(u"Items", &TListBox::Items, &TListBox::SetItems);
  p.Property(u"ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex).Default(-1);
  p.Property(u"MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
}
