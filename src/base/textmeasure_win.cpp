// Win side of text measuring: GDI on a memory context compatible with the screen, one per thread
// and kept, since measuring is frequent and contexts are not shared between threads.
#include <windows.h>

#include "base/textmeasure.h"
#include "base/win_text.h"

namespace {

class TMeasuringContext {
 public:
  TMeasuringContext() : FDC(::CreateCompatibleDC(nullptr)) {
    if (FDC == nullptr) throw EOutOfResources(u"Out of system resources");
  }
  ~TMeasuringContext() { ::DeleteDC(FDC); }
  TMeasuringContext(const TMeasuringContext&) = delete;
  TMeasuringContext& operator=(const TMeasuringContext&) = delete;

  HDC DC() const { return FDC; }

 private:
  HDC FDC;
};

TMeasuringContext& Context() {
  thread_local TMeasuringContext context;
  return context;
}

}  // namespace

TSize MeasureText(TFont& font, StringView text) {
  TMeasuringContext& context = Context();
  HGDIOBJ old = ::SelectObject(context.DC(), font.Handle());
  SIZE size{};
  BOOL ok = ::GetTextExtentPoint32W(context.DC(), reinterpret_cast<const wchar_t*>(text.data()),
                                    static_cast<int>(text.size()), &size);
  ::SelectObject(context.DC(), old);
  if (!ok) throw EOutOfResources(u"Out of system resources");
  return {size.cx, size.cy};
}

void MeasureTextExtents(TFont& font, StringView text, std::vector<std::int32_t>& extents) {
  extents.resize(text.size());
  if (text.empty()) return;
  TMeasuringContext& context = Context();
  HGDIOBJ old = ::SelectObject(context.DC(), font.Handle());
  SIZE size{};
  static_assert(sizeof(std::int32_t) == sizeof(INT));
  BOOL ok = ::GetTextExtentExPointW(context.DC(), reinterpret_cast<const wchar_t*>(text.data()),
                                    static_cast<int>(text.size()), 0, nullptr,
                                    reinterpret_cast<INT*>(extents.data()), &size);
  ::SelectObject(context.DC(), old);
  if (!ok) throw EOutOfResources(u"Out of system resources");
}
