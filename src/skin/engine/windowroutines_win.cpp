// Delivering the library message, finding skin data from a window, walking children, and the
// small window, mouse and work-area routines.
#include "skin/engine/windowroutines.h"

#include <vector>

#include "base/colors.h"
#include "skin/engine/commondata.h"
#include "skin/engine/seam.h"
#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/frames.h"
#include "ui/wincontrol.h"

namespace {
// True only for a non-null handle whose owning process GetWindowThreadProcessId can report and
// matches the caller's; a destroyed handle makes the call return 0 and so gives false.
bool OfThisProcess(HWND wnd) {
  DWORD process = 0;
  return wnd != nullptr && ::GetWindowThreadProcessId(wnd, &process) != 0 &&
         process == ::GetCurrentProcessId();
}
}  // namespace

TsCommonData* GetWindowSkinData(HWND wnd) {
  // A handle whose window was destroyed (recreated, or reused by another window of any process)
  // no longer belongs to the skin data that set the property on it.
  TsCommonData* data = TsCommonData::OfWindow(wnd);
  // The && chain short-circuits in order: no property gives nullptr at once, then the data must
  // still name this exact handle as its owner, and only then is the process checked.
  return data != nullptr && data->OwnerHandle() == wnd && OfThisProcess(wnd) ? data : nullptr;
}

// Three tests, cheapest first. The handler pointer under "ACSBSC" is read only for windows of this
// process, since an address from another process means nothing here. The last test asks the window
// itself, which may be a blocking SendMessageW to another process.
bool IsWindowSkinned(HWND wnd) {
  if (GetWindowSkinData(wnd) != nullptr) return true;
  if (OfThisProcess(wnd) &&
      TacHandlerBase::IsLive(static_cast<TacHandlerBase*>(::GetPropW(wnd, L"ACSBSC"))))
    return true;
  return SkinCommandAnswersOne(wnd, SKINCMD_ISSKINNED);
}

// With live skin data and a saved procedure, the message is built into a local TMessage and handed
// straight to that procedure, so the window's current procedure chain is bypassed and Result is
// the answer. Any other window gets SendMessageW, which waits for the reply.
LRESULT DeliverWindowMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TsCommonData* data = GetWindowSkinData(wnd);
  if (data != nullptr && data->WndProc) {
    TMessage message{msg, wParam, lParam, 0};
    data->WndProc(message);
    return message.Result;
  }
  return ::SendMessageW(wnd, msg, wParam, lParam);
}

LRESULT SendSkinCommand(HWND wnd, std::uint32_t command, LPARAM lParam) {
  // The command travels packed in wParam by SkinCommandWParam; lParam carries its argument
  // unchanged.
  return DeliverWindowMessage(wnd, SM_SKINCMD, SkinCommandWParam(command), lParam);
}

// A graphic control has no window, so Perform is its only way in; a null control answers 0.
// HandleAllocated is checked before Handle, so a windowed control is never asked to create its
// window here.
LRESULT SendMessageToControl(TControl* control, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto win = dynamic_cast<TWinControl*>(control);
  if (win == nullptr) return control != nullptr ? control->Perform(msg, wParam, lParam) : 0;
  if (win->ComponentState().Contains(csDestroying) || !win->HandleAllocated()) return 0;
  return DeliverWindowMessage(win->Handle(), msg, wParam, lParam);
}

LRESULT SendSkinCommandToControl(TControl* control, std::uint32_t command, LPARAM lParam) {
  return SendMessageToControl(control, SM_SKINCMD, SkinCommandWParam(command), lParam);
}

std::int32_t QuerySkinCommand(TControl* control, std::uint32_t command) {
  // The LRESULT is cut to 32 bits; a control without a window, or a null one, gives 0.
  return static_cast<std::int32_t>(SendSkinCommandToControl(control, command, 0));
}

bool SkinCommandAnswersOne(HWND wnd, std::uint32_t command) {
  // Only an exact answer of 1 counts; 0 and every other value read as false.
  return SendSkinCommand(wnd, command, 0) == 1;
}

// Sent through DeliverWindowMessage so a skinned window's saved procedure sees it; flag 0 stops
// redrawing, non-zero resumes it.
void SetWindowRedraw(HWND wnd, WPARAM flag) { DeliverWindowMessage(wnd, WM_SETREDRAW, flag, 0); }

// message.Result ends as the answer of the last child reached, each earlier answer being
// overwritten. Children of unskinned windowed children are reached by recursion, depth first.
void BroadcastToChildControls(TWinControl* control, TMessage& message) {
  if (control == nullptr) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    // return rather than continue: no later sibling gets the message once one is being destroyed.
    if (child->ComponentState().Contains(csDestroying)) return;
    auto win = dynamic_cast<TWinControl*>(child);
    if (win != nullptr && win->HandleAllocated()) {
      message.Result = DeliverWindowMessage(win->Handle(), message.Msg, message.WParam, message.LParam);
      // A skinned child passes the message on to its own children; a plain container cannot,
      // so its children would miss a skin change.
      if (!IsWindowSkinned(win->Handle())) BroadcastToChildControls(win, message);
    } else {
      message.Result = child->Perform(message.Msg, message.WParam, message.LParam);
    }
  }
}

// EnumChildWindows visits all descendants, so the GetParent filter keeps only direct children.
// message.Result ends as the last answer delivered.
void BroadcastToChildWindows(HWND wnd, TMessage& message) {
  struct TWalk {
    HWND Parent;
    std::vector<HWND> Children;
  } walk{wnd, {}};
  // Collected first: a child that answers may create or destroy windows.
  ::EnumChildWindows(
      wnd,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto w = reinterpret_cast<TWalk*>(lParam);
        if (::GetParent(child) == w->Parent) w->Children.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  // IsWindow skips a handle destroyed by an earlier child's answer.
  for (HWND child : walk.Children)
    if (::IsWindow(child))
      message.Result = DeliverWindowMessage(child, message.Msg, message.WParam, message.LParam);
}

// Nothing is sent while loading or designing, or when the form has no window yet; the request is
// not kept for later. The control's address travels in lParam, which only this process can use.
void RequestControlAdoption(TControl* control) {
  if (control == nullptr || control->ComponentState().Contains(csLoading) ||
      control->ComponentState().Contains(csDesigning))
    return;
  TCustomForm* form = GetParentForm(control);
  if (form != nullptr && form->HandleAllocated())
    DeliverWindowMessage(form->Handle(), SM_SKINCMD, SkinCommandWParam(SKINCMD_ADOPTCONTROLS),
                         reinterpret_cast<LPARAM>(control));
}

// Unlike BroadcastToChildControls, a child being destroyed is skipped and the loop goes on;
// windowed children must have a window and be showing, and grandchildren are not visited.
void NotifyChildrenParentUpdated(TWinControl* control) {
  if (control == nullptr || control->ComponentState().Contains(csDesigning) || FormAnimationRunning)
    return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (child->ComponentState().Contains(csDestroying)) continue;
    if (auto win = dynamic_cast<TWinControl*>(child)) {
      if (win->HandleAllocated() && win->Showing())
        SendSkinCommand(win->Handle(), SKINCMD_PARENTUPDATED, 0);
    } else {
      child->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_PARENTUPDATED), 0);
    }
  }
}

// Without a window only the control's own answer counts and mustBeSkinned is ignored. With one,
// skin data is tried before a handler; mustBeSkinned then also requires Skinned(false), which a
// handler without skin data fails. The final fallback ignores mustBeSkinned.
bool IsControlSkinned(TControl* control, bool mustBeSkinned) {
  if (control == nullptr) return false;
  auto win = dynamic_cast<TWinControl*>(control);
  if (win == nullptr || !win->HandleAllocated())
    return control->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_ISSKINNED), 0) == 1;
  const HWND wnd = win->Handle();
  if (TsCommonData* data = GetWindowSkinData(wnd)) return !mustBeSkinned || data->Skinned(false);
  auto handler = static_cast<TacHandlerBase*>(::GetPropW(wnd, L"ACSBSC"));
  if (TacHandlerBase::IsLive(handler))
    return !mustBeSkinned || (handler->SkinData != nullptr && handler->SkinData->Skinned(false));
  return SkinCommandAnswersOne(wnd, SKINCMD_ISSKINNED);
}

// Null gives clFuchsia; an unskinned control's Color is passed through ColorToRGB so system colour
// constants resolve to RGB. A skinned one is asked SKINCMD_GETBGCOLOR with 0xFF00FF in lParam and
// its answer read as a TColor.
TColor ControlBackgroundColor(TControl* control) {
  if (control == nullptr) return clFuchsia;
  if (IsControlSkinned(control, false))
    return ColorToRGB(static_cast<TColor>(
        control->Perform(SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0xFF00FF)));
  return ColorToRGB(control->Color());
}

UINT AlignmentDrawTextFlags(const TControl* control, int alignment) {
  static constexpr UINT Aligned[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  // An alignment outside 0..2 falls back to DT_LEFT: 3 gives DT_LEFT | DT_EXPANDTABS | DT_VCENTER.
  // A null control gets the flags without right-to-left adjustment.
  const UINT flags = Aligned[alignment >= 0 && alignment <= 2 ? alignment : 0] | DT_EXPANDTABS | DT_VCENTER;
  return control != nullptr ? control->DrawTextBiDiModeFlags(flags) : flags;
}

TColor WindowBackgroundColor(HWND wnd) {
  // A null handle answers clFuchsia without sending anything.
  if (wnd == nullptr) return clFuchsia;
  return ColorToRGB(static_cast<TColor>(
      DeliverWindowMessage(wnd, SM_SKINCMD, SkinCommandWParam(SKINCMD_GETBGCOLOR), 0xFF00FF)));
}

void NotifyChildWindowsParentUpdated(HWND wnd) {
  // GetTopWindow and GW_HWNDNEXT walk only direct children, from the top of the Z order; windows
  // without WS_CHILD are skipped.
  for (HWND child = ::GetTopWindow(wnd); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD)
      SendSkinCommand(child, SKINCMD_PARENTUPDATED, 0);
}

void ForEachChildControl(TWinControl* control, std::int32_t value,
                         void (*proc)(TControl* child, std::int32_t value)) {
  // Graphic children reach this check as nullptr from the dynamic_cast below and end the recursion
  // there.
  if (control == nullptr) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    // proc runs before the child's own children are walked, so a proc that adds or removes
    // controls changes what is visited next.
    proc(child, value);
    ForEachChildControl(dynamic_cast<TWinControl*>(child), value, proc);
  }
}

// control must not be null. Only its own Align is compared: for alClient or alNone nothing is
// summed and 0 comes back. Example: an alTop panel with visible alTop children 20 and 30 high
// gives 50.
std::int32_t SumAlignedChildSizes(TWinControl* control, bool withGraphic) {
  std::int32_t sum = 0;
  const TAlign align = control->Align();
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (!child->Visible() || child->Align() != align ||
        (!withGraphic && dynamic_cast<TWinControl*>(child) == nullptr))
      continue;
    if (align == alTop || align == alBottom) sum += child->Height();
    if (align == alLeft || align == alRight) sum += child->Width();
  }
  return sum;
}

TRect GetClientRectInWindow(HWND wnd) {
  RECT client{}, window{};
  POINT origin{0, 0};
  ::GetClientRect(wnd, &client);
  ::GetWindowRect(wnd, &window);
  ::ClientToScreen(wnd, &origin);
  // The client origin in screen coordinates minus the window's top-left is the frame offset.
  // Example: window at (100,100), client origin at (108,131): dx 8, dy 31, so a 200x150 client
  // becomes (8,31,208,181).
  const int dx = origin.x - window.left, dy = origin.y - window.top;
  return {client.left + dx, client.top + dy, client.right + dx, client.bottom + dy};
}

TRect GetFormWorkArea(TCustomForm* form) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // MONITOR_DEFAULTTONEAREST yields a monitor even for a form off every screen; only a failed
  // GetMonitorInfoW gives the empty rectangle.
  HMONITOR monitor = ::MonitorFromWindow(form->Handle(), MONITOR_DEFAULTTONEAREST);
  if (!::GetMonitorInfoW(monitor, &info)) return {};
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

bool IsMouseOverControl(TControl* control) {
  const TPoint mouse = GetMousePosition();
  POINT p{mouse.X, mouse.Y};
  TWinControl* parent = control->Parent();
  auto win = dynamic_cast<TWinControl*>(control);
  // A windowed control takes the mouse in its own client coordinates; a graphic one in its
  // parent's, shifted by its Left and Top; a graphic control without a parent window gives false.
  if (win != nullptr) {
    ::ScreenToClient(win->Handle(), &p);
  } else if (parent != nullptr && parent->HandleAllocated()) {
    ::ScreenToClient(parent->Handle(), &p);
    p.x -= control->Left();
    p.y -= control->Top();
  } else {
    return false;
  }
  if (p.x < 0 || p.y < 0 || p.x >= control->Width() || p.y >= control->Height()) return false;
  if (win != nullptr || parent == nullptr) return true;
  // A graphic control shows only where its parent's clip box lets it.
  HDC dc = ::GetDC(parent->Handle());
  RECT clip{};
  const int kind = ::GetClipBox(dc, &clip);
  ::ReleaseDC(parent->Handle(), dc);
  // p is control-relative, so adding Left and Top brings it back to the parent's client
  // coordinates, where GetClipBox reports the clip box; only the box's left and top edges are
  // compared.
  return kind != ERROR && p.x + control->Left() >= clip.left && p.y + control->Top() >= clip.top;
}

// GetWindowDC covers the whole window, frame included, so the clip box is in window coordinates
// and is moved by the window's screen origin. Only a SIMPLEREGION clip counts; a complex or null
// one gives false.
bool IsMouseOverWindow(HWND wnd) {
  HDC dc = ::GetWindowDC(wnd);
  if (dc == nullptr) return false;
  RECT clip{}, window{};
  const int kind = ::GetClipBox(dc, &clip);
  ::ReleaseDC(wnd, dc);
  if (kind != SIMPLEREGION || !::GetWindowRect(wnd, &window)) return false;
  ::OffsetRect(&clip, window.left, window.top);
  const TPoint mouse = GetMousePosition();
  return ::PtInRect(&clip, POINT{mouse.X, mouse.Y}) != 0;
}

TControl* ControlAtCursor() {
  // The default manager's hot graphic control wins without checking the cursor position.
  if (TsSkinManager* manager = TsSkinManager::DefaultManager())
    if (manager->ActiveGraphControl() != nullptr) return manager->ActiveGraphControl();
  const TPoint mouse = GetMousePosition();
  // FindControl gives nullptr for a window that is no control of this library, so such a window
  // returns nullptr.
  TWinControl* under = FindControl(::WindowFromPoint(POINT{mouse.X, mouse.Y}));
  if (under == nullptr) return nullptr;
  POINT p{mouse.X, mouse.Y};
  ::ScreenToClient(under->Handle(), &p);
  // Children are scanned from the end of the list, and the first whose bounds hold the point is
  // returned; otherwise the windowed control itself.
  for (int i = under->ControlCount() - 1; i >= 0; --i) {
    TControl* child = under->Controls(i);
    const TRect b = child->BoundsRect();
    if (p.x >= b.Left && p.x < b.Right && p.y >= b.Top && p.y < b.Bottom) return child;
  }
  return under;
}

// True only for a parented control that, when windowed, has a window, and is neither loading,
// destroying, reading state nor being created.
bool CanRepaintControl(TControl* control) {
  if (control == nullptr || control->Parent() == nullptr) return false;
  auto win = dynamic_cast<TWinControl*>(control);
  if (win != nullptr && !win->HandleAllocated()) return false;
  if (control->ComponentState().Contains(csLoading) ||
      control->ComponentState().Contains(csDestroying))
    return false;
  return !control->ControlState().Contains(csReadingState) &&
         !control->ControlState().Contains(csCreating);
}

TCustomForm* GetOwnerForm(TComponent* component) {
  // Starts with the component itself, so a form returns itself, unlike GetOwnerFrame.
  for (; component != nullptr; component = component->Owner())
    if (auto form = dynamic_cast<TCustomForm*>(component)) return form;
  return nullptr;
}

TCustomFrame* GetOwnerFrame(const TComponent* component) {
  for (component = component != nullptr ? component->Owner() : nullptr; component != nullptr;
       component = component->Owner())
    if (auto frame = dynamic_cast<const TCustomFrame*>(component))
      return const_cast<TCustomFrame*>(frame);
  return nullptr;
}

HWND TopLevelWindow(HWND wnd) {
  // GetParent also returns the owner of a top-level popup window, so the climb can end at an owner
  // window.
  for (HWND parent = ::GetParent(wnd); parent != nullptr; parent = ::GetParent(wnd)) wnd = parent;
  return wnd;
}

bool IsWindowOrAncestor(HWND wnd, HWND other) {
  // True when other is wnd itself or any window GetParent reaches from it; a null wnd gives false.
  for (; wnd != nullptr; wnd = ::GetParent(wnd))
    if (wnd == other) return true;
  return false;
}

String WindowClassName(HWND wnd) {
  wchar_t name[129] = {};
  // Names longer than 128 characters come back cut to 128; a failed call gives an empty string.
  int length = ::GetClassNameW(wnd, name, 129);
  return String(reinterpret_cast<const Char*>(name), length > 0 ? length : 0);
}

TRect GetWorkAreaAtPoint(const TRect& r) {
  struct TSearch {
    POINT Point;
    TRect Found;
    bool Done;
  } search{{r.Left, r.Top}, {}, false};
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM lParam) -> BOOL {
        auto s = reinterpret_cast<TSearch*>(lParam);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        // A failed GetMonitorInfoW counts as no match. PtInRect excludes the right and bottom
        // edges, so a point on a work area's right edge matches only a neighbour.
        if (!::GetMonitorInfoW(monitor, &info) || !::PtInRect(&info.rcWork, s->Point)) return TRUE;
        s->Found = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
        s->Done = true;
        // FALSE stops EnumDisplayMonitors, so the first matching monitor in enumeration order
        // wins.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

TPoint GetMousePosition() {
  POINT p{};
  // A failed GetCursorPos gives (0, 0), the same as a cursor truly at the screen's top-left.
  if (!::GetCursorPos(&p)) return {};
  return {p.x, p.y};
}

String GetWindowTextString(HWND wnd) {
  const int length = ::GetWindowTextLengthW(wnd);
  if (length <= 0) return String();
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
  // One extra slot holds the terminator; copied, not length, sets the size, since the text may
  // have shrunk or the length overstated it.
  const int copied = ::GetWindowTextW(wnd, buffer.data(), length + 1);
  return String(reinterpret_cast<const Char*>(buffer.data()), copied > 0 ? copied : 0);
}
