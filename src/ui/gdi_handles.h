// Owners of Win32 graphics handles: GDI objects, device contexts, icons and metafiles, with
// guards that undo a SelectObject or a SaveDC on every path, exceptions included.
#pragma once

#include <utility>

#include "base/exceptions.h"
#include "ui/win32.h"

// The handle itself, or EOutOfResources when the system could not make it.
template <class H>
H GdiCheck(H handle) {
  if (handle == nullptr) throw EOutOfResources(u"Out of system resources");
  return handle;
}

namespace gdi_detail {
inline void DeleteGdiObject(HGDIOBJ object) { ::DeleteObject(object); }
}  // namespace gdi_detail

// Owns one handle and frees it with Free; movable, not copyable.
template <class H, auto Free>
class TOwnedHandle {
 public:
  TOwnedHandle() = default;
  explicit TOwnedHandle(H handle) : FHandle(handle) {}
  ~TOwnedHandle() { Reset(); }
  TOwnedHandle(TOwnedHandle&& other) noexcept : FHandle(other.Release()) {}
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;

  H Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != nullptr; }
  // Gives up ownership: the caller frees the handle.
  H Release() { return std::exchange(FHandle, nullptr); }
  void Reset(H handle = nullptr) {
    if (FHandle != nullptr && FHandle != handle) Free(FHandle);
    FHandle = handle;
  }

 private:
  H FHandle = nullptr;
};

template <class H>
using TGdiObject = TOwnedHandle<H, &gdi_detail::DeleteGdiObject>;
using TBitmapHandle = TGdiObject<HBITMAP>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TFontHandle = TGdiObject<HFONT>;
using TPaletteHandle = TGdiObject<HPALETTE>;
using TPenHandle = TGdiObject<HPEN>;
using TRegionHandle = TGdiObject<HRGN>;
// A device context made by CreateCompatibleDC or CreateDC.
using TDCHandle = TOwnedHandle<HDC, &::DeleteDC>;
using TIconHandle = TOwnedHandle<HICON, &::DestroyIcon>;
using TImageListHandle = TOwnedHandle<HIMAGELIST, &::ImageList_Destroy>;
using TEnhMetaFileHandle = TOwnedHandle<HENHMETAFILE, &::DeleteEnhMetaFile>;

// The screen's device context, released at the end of the scope.
class TScreenDC {
 public:
  TScreenDC() : FDC(::GetDC(nullptr)) {}
  ~TScreenDC() { ::ReleaseDC(nullptr, FDC); }
  TScreenDC(const TScreenDC&) = delete;
  TScreenDC& operator=(const TScreenDC&) = delete;

  HDC Get() const { return FDC; }

 private:
  HDC FDC;
};

// Selects a GDI object into a device context and selects the previous one back at the end of
// the scope, so that the object can be deleted afterwards.
class TSelectGuard {
 public:
  TSelectGuard(HDC dc, HGDIOBJ object) : FDC(dc), FOld(::SelectObject(dc, object)) {}
  ~TSelectGuard() {
    if (FOld != nullptr && FOld != HGDI_ERROR) ::SelectObject(FDC, FOld);
  }
  TSelectGuard(const TSelectGuard&) = delete;
  TSelectGuard& operator=(const TSelectGuard&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};

// Saves the whole state of a device context (clip, objects, modes) and restores it at the end
// of the scope.
class TSaveDCGuard {
 public:
  explicit TSaveDCGuard(HDC dc) : FDC(dc), FSaved(::SaveDC(dc)) {}
  ~TSaveDCGuard() {
    if (FSaved != 0) ::RestoreDC(FDC, FSaved);
  }
  TSaveDCGuard(const TSaveDCGuard&) = delete;
  TSaveDCGuard& operator=(const TSaveDCGuard&) = delete;

 private:
  HDC FDC;
  int FSaved;
};
