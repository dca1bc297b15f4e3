// The redirections write an absolute jump (FF 25 00000000, then the 64-bit address) over the
// first 14 bytes of each function: a relative jump cannot reach from the program to the system
// libraries on x64. The real function is reached by putting its bytes back for the call.
#include "skin/engine/sysredirect.h"

#include <array>
#include <cstring>

#include "skin/engine/skinmanager.h"
#include "skin/graphics/colormath.h"

namespace {

// The zero displacement makes the jump read its target from the 8 bytes right after the 6-byte
// instruction: 6 + 8 = 14.
constexpr std::size_t JumpSize = 14;

// One patched function. Module and Name find it, Replacement is where the jump leads, and Saved
// holds the bytes the jump covered so RemoveRedirect can put them back.
struct TRedirect {
  const wchar_t* Module;
  const char* Name;
  void* Replacement;
  void* Entry = nullptr;  // what GetProcAddress gave; called for the real function
  Byte* Code = nullptr;   // where the bytes are written
  std::array<Byte, JumpSize> Saved{};
  bool Installed = false;
};

DWORD WINAPI SkinGetSysColor(int index);
HBRUSH WINAPI SkinGetSysColorBrush(int index);
HPEN WINAPI SkinCreatePen(int style, int width, COLORREF color);

// The three references below name these slots by index, so this order has to match theirs.
std::array<TRedirect, 3> Redirects{{
    {L"user32.dll", "GetSysColor", reinterpret_cast<void*>(&SkinGetSysColor)},
    {L"user32.dll", "GetSysColorBrush", reinterpret_cast<void*>(&SkinGetSysColorBrush)},
    {L"gdi32.dll", "CreatePen", reinterpret_cast<void*>(&SkinCreatePen)},
}};
TRedirect& SysColorRedirect = Redirects[0];
TRedirect& SysColorBrushRedirect = Redirects[1];
TRedirect& CreatePenRedirect = Redirects[2];

// The brushes of COLOR_WINDOWTEXT, COLOR_HIGHLIGHT and COLOR_HIGHLIGHTTEXT: callers never free
// what GetSysColorBrush gives, so one brush per index is made and kept.
std::array<HBRUSH, 3> SkinBrushes{};

// The function's code: an import jump (FF 25 disp32) is followed to where its pointer leads.
Byte* LocateCode(void* entry) {
  Byte* code = static_cast<Byte*>(entry);
  if (code != nullptr && code[0] == 0xFF && code[1] == 0x25) {
    std::int32_t disp;
    // The pointer sits at the address after the 6-byte instruction plus disp, which is why code +
    // 6 + disp is read.
    std::memcpy(&disp, code + 2, 4);
    void* target;
    std::memcpy(&target, code + 6 + disp, sizeof target);
    code = static_cast<Byte*>(target);
  }
  return code;
}

bool WriteCode(Byte* code, const Byte* bytes) {
  DWORD oldProtect;
  // The page is writable only for the write and then gets its old protection back. The instruction
  // cache is flushed so the processor does not run stale bytes.
  if (!::VirtualProtect(code, JumpSize, PAGE_EXECUTE_READWRITE, &oldProtect)) return false;
  SIZE_T written = 0;
  const BOOL ok = ::WriteProcessMemory(::GetCurrentProcess(), code, bytes, JumpSize, &written);
  ::VirtualProtect(code, JumpSize, oldProtect, &oldProtect);
  ::FlushInstructionCache(::GetCurrentProcess(), code, JumpSize);
  return ok && written == JumpSize;
}

void InstallRedirect(TRedirect& r) {
  // Entry and Code are looked up once and kept, so the reinstall after each CallReal needs no
  // look-up.
  if (r.Installed) return;
  if (r.Entry == nullptr) {
    r.Entry = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(r.Module), r.Name));
    r.Code = LocateCode(r.Entry);
  }
  if (r.Code == nullptr) return;
  SIZE_T read = 0;
  // The bytes are saved again on every install, just before they are overwritten, so a removal
  // restores exactly what the jump covered.
  if (!::ReadProcessMemory(::GetCurrentProcess(), r.Code, r.Saved.data(), JumpSize, &read) ||
      read != JumpSize)
    return;
  // Bytes 2 to 5 stay 0, giving the jump's zero displacement; the target address goes in from byte
  // 6.
  std::array<Byte, JumpSize> jump{0xFF, 0x25, 0, 0, 0, 0};
  const std::uint64_t target = reinterpret_cast<std::uint64_t>(r.Replacement);
  std::memcpy(jump.data() + 6, &target, sizeof target);
  // Installed becomes true only when all 14 bytes were written.
  r.Installed = WriteCode(r.Code, jump.data());
}

void RemoveRedirect(TRedirect& r) {
  if (!r.Installed) return;
  WriteCode(r.Code, r.Saved.data());
  r.Installed = false;
}

// The real function, called with its own bytes back in place.
template <class TResult, class... TArgs>
TResult CallReal(TRedirect& r, TArgs... args) {
  RemoveRedirect(r);
  // The call goes through Entry, which now runs the restored bytes. The jump is written back right
  // after, so each CallReal costs two code writes.
  TResult result = reinterpret_cast<TResult(WINAPI*)(TArgs...)>(r.Entry)(args...);
  InstallRedirect(r);
  return result;
}

// Only the low 24 bits are kept: the red, green and blue bytes of a COLORREF.
COLORREF Colour(TColor color) { return static_cast<COLORREF>(color) & 0xFFFFFF; }
// Both mix the skin's main colour by a weight of 205, Shadowed with black and Lit with white.
COLORREF Shadowed(const TsSkinManager& m) { return Colour(MixColorsByWeight(m.Palette[pcMainColor], 0, 205)); }
COLORREF Lit(const TsSkinManager& m) { return Colour(MixColorsByWeight(m.Palette[pcMainColor], 0xFFFFFF, 205)); }

// With no default manager every index answers 0. With one, the listed indexes come from its
// palette and any other index from the real GetSysColor.
DWORD WINAPI SkinGetSysColor(int index) {
  const TsSkinManager* m = TsSkinManager::DefaultManager();
  if (m == nullptr) return 0;
  switch (index) {
    case COLOR_WINDOW: return Colour(m->Palette[pcEditBG]);
    case COLOR_WINDOWFRAME: return Colour(m->Palette[pcBorder]);
    case COLOR_WINDOWTEXT: return Colour(m->Palette[pcEditText]);
    case COLOR_INACTIVEBORDER: return Colour(m->CommonSkinData.SysInactiveBorderColor);
    case COLOR_HIGHLIGHT: return Colour(m->Palette[pcSelectionBG_Focused]);
    case COLOR_HIGHLIGHTTEXT: return Colour(m->Palette[pcSelectionText_Focused]);
    case COLOR_BTNSHADOW:
    case COLOR_3DDKSHADOW: return Shadowed(*m);
    case COLOR_3DLIGHT: return Lit(*m);
    default: return CallReal<DWORD>(SysColorRedirect, index);
  }
}

// A slot's brush is made on first use with the colour of that moment. It is kept until
// FreeSysColorBrushes, so a palette change shows only after that call.
HBRUSH SkinBrush(std::size_t slot, TColor color) {
  if (SkinBrushes[slot] == nullptr) SkinBrushes[slot] = ::CreateSolidBrush(Colour(color));
  return SkinBrushes[slot];
}

HBRUSH WINAPI SkinGetSysColorBrush(int index) {
  const TsSkinManager* m = TsSkinManager::DefaultManager();
  // Without a default manager the answer is null, not the real brush.
  if (m == nullptr) return nullptr;
  switch (index) {
    case COLOR_WINDOW:
      // COLOR_WINDOW uses the manager's own brush when it has one; otherwise it falls through to
      // the real function.
      if (m->WindowBrush != nullptr) return m->WindowBrush;
      break;
    case COLOR_WINDOWTEXT: return SkinBrush(0, m->Palette[pcEditText]);
    case COLOR_HIGHLIGHT: return SkinBrush(1, m->Palette[pcSelectionBG_Focused]);
    case COLOR_HIGHLIGHTTEXT: return SkinBrush(2, m->Palette[pcSelectionText_Focused]);
    default: break;
  }
  return CallReal<HBRUSH>(SysColorBrushRedirect, index);
}

// Pens asked for in a system colour's number (or in the classic greys) get the skin's colour.
HPEN WINAPI SkinCreatePen(int style, int width, COLORREF color) {
  // The colour is changed only while a default manager exists, and the real CreatePen makes the
  // pen either way. For example, a pen asked for in 0xC0C0C0 gets the edit text colour mixed with
  // the edit background by a weight of 38.
  if (const TsSkinManager* m = TsSkinManager::DefaultManager()) {
    switch (color) {
      case 5: color = Colour(m->Palette[pcEditBG]); break;
      case 6: color = Colour(m->Palette[pcBorder]); break;
      case 11: color = Colour(m->CommonSkinData.SysInactiveBorderColor); break;
      case 13: color = Colour(m->Palette[pcSelectionBG_Focused]); break;
      case 14: color = Colour(m->Palette[pcSelectionText_Focused]); break;
      case 15: color = Colour(m->Palette[pcMainColor]); break;
      case 16:
      case 21: color = Shadowed(*m); break;
      case 22: color = Lit(*m); break;
      case 0xC0C0C0:
      case 0xF0F0F0:
        color = Colour(MixColorsByWeight(m->Palette[pcEditText], m->Palette[pcEditBG], 38));
        break;
      default: break;
    }
  }
  return CallReal<HPEN>(CreatePenRedirect, style, width, color);
}

}  // namespace

void InstallSysColorRedirects() {
  // Each redirection is installed on its own, so one that fails leaves the others in place.
  for (TRedirect& r : Redirects) InstallRedirect(r);
}

void RemoveSysColorRedirects() {
  for (TRedirect& r : Redirects) RemoveRedirect(r);
}

bool SysColorRedirectsInstalled() {
  // True only when all three are in place; a partial install answers false.
  for (const TRedirect& r : Redirects)
    if (!r.Installed) return false;
  return true;
}

void FreeSysColorBrushes() {
  for (HBRUSH& brush : SkinBrushes) {
    // Each brush is deleted and its slot emptied, so SkinBrush makes a new one on the next
    // request.
    if (brush != nullptr) ::DeleteObject(brush);
    brush = nullptr;
  }
}

void ChangeSysColorsWritten(const TacOptions& options, bool value) {
  TsSkinManager* m = TsSkinManager::DefaultManager();
  // Only a write to the default manager's own options counts; writes to other managers' options
  // are ignored.
  if (m == nullptr || m->Options() != &options) return;
  if (m->ComponentState().Contains(csLoading) || m->ComponentState().Contains(csDesigning)) return;
  if (value)
    InstallSysColorRedirects();
  else
    RemoveSysColorRedirects();
}
