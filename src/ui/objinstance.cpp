// Object-instance stubs: executable blocks carved from pages of executable memory, each loading
// its record into the first argument register and jumping to StdWndProc.
#include "ui/objinstance.h"

#include <cstring>
#include <vector>

#include "ui/application.h"

namespace {

// mov rcx, imm64 ; mov rax, imm64 ; jmp rax. The window handle in rcx is replaced by the
// record: the method knows its window, and TMessage carries no handle.
struct alignas(16) TInstanceRecord {
  unsigned char Code[22];
  TWndMethod Method;
  TInstanceRecord* Next;  // in the free list
  WNDPROC PassTo;  // a pass-through's procedure, else nullptr
  HWND PassWnd;
};

void ReleaseInstanceRecord(TInstanceRecord* record);

LRESULT CALLBACK StdWndProc(TInstanceRecord* record, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (record->PassTo != nullptr) {
    const LRESULT result = ::CallWindowProcW(record->PassTo, record->PassWnd, msg, wParam, lParam);
    // Nothing calls a stub of a window that is gone.
    if (msg == WM_NCDESTROY) ReleaseInstanceRecord(record);
    return result;
  }
  TMessage message{msg, wParam, lParam, 0};
  try {
    record->Method(message);
  } catch (...) {
    Application->HandleException(record->Method.Method().Data);
  }
  return message.Result;
}

constexpr size_t kPageSize = 4096;

class TInstancePool {
 public:
  TInstanceRecord* Allocate() {
    if (FFree == nullptr) AddPage();
    TInstanceRecord* record = FFree;
    FFree = record->Next;
    return record;
  }
  void Release(TInstanceRecord* record) {
    record->Method = TWndMethod();
    record->PassTo = nullptr;
    record->PassWnd = nullptr;
    record->Next = FFree;
    FFree = record;
  }

 private:
  void AddPage() {
    void* page = ::VirtualAlloc(nullptr, kPageSize, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
    if (page == nullptr) throw EOutOfMemory(u"Out of memory for window procedures");
    auto* records = static_cast<TInstanceRecord*>(page);
    for (size_t i = 0; i < kPageSize / sizeof(TInstanceRecord); ++i) {
      new (&records[i]) TInstanceRecord{};
      records[i].Next = FFree;
      FFree = &records[i];
    }
  }

  TInstanceRecord* FFree = nullptr;
};

TInstancePool& Pool() {
  static TInstancePool pool;  // pages live as long as the process: windows may outlive statics
  return pool;
}

void ReleaseInstanceRecord(TInstanceRecord* record) { Pool().Release(record); }

void WriteCode(TInstanceRecord* record) {
  auto recordAddress = reinterpret_cast<std::uint64_t>(record);
  auto target = reinterpret_cast<std::uint64_t>(&StdWndProc);
  unsigned char* code = record->Code;
  code[0] = 0x48;  // mov rcx, imm64
  code[1] = 0xB9;
  std::memcpy(code + 2, &recordAddress, 8);
  code[10] = 0x48;  // mov rax, imm64
  code[11] = 0xB8;
  std::memcpy(code + 12, &target, 8);
  code[20] = 0xFF;  // jmp rax
  code[21] = 0xE0;
  ::FlushInstructionCache(::GetCurrentProcess(), code, sizeof(record->Code));
}

}  // namespace

WNDPROC MakeObjectInstance(const TWndMethod& method) {
  TInstanceRecord* record = Pool().Allocate();
  record->Method = method;
  WriteCode(record);
  return reinterpret_cast<WNDPROC>(record->Code);
}

void PassObjectInstanceThrough(WNDPROC instance, HWND wnd, WNDPROC proc) {
  auto* record = reinterpret_cast<TInstanceRecord*>(instance);
  record->PassWnd = wnd;
  record->PassTo = proc;
  record->Method = TWndMethod();
}

void FreeObjectInstance(WNDPROC instance) {
  if (instance == nullptr) return;
  Pool().Release(reinterpret_cast<TInstanceRecord*>(instance));
}

TUtilWindow::TUtilWindow(const TWndMethod& method) : FInstance(method) {
  static const ATOM windowClass = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = ::DefWindowProcW;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.lpszClassName = L"TPUtilWindow";
    return ::RegisterClassW(&c);
  }();
  FHandle = ::CreateWindowExW(WS_EX_TOOLWINDOW, MAKEINTATOM(windowClass), L"", WS_POPUP, 0, 0, 0,
                              0, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (FHandle == nullptr)
    throw EOSError(u"Cannot create a utility window: " + SystemErrorMessage(::GetLastError()));
  ::SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FInstance.Proc()));
}

TUtilWindow::~TUtilWindow() { ::DestroyWindow(FHandle); }
