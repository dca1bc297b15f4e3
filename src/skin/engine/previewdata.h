// How a skin editor's preview, sent to the application window as WM_COPYDATA, is taken: kind 7
// and data beginning with the 32-bit signature 0xA400.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ustring.h"

constexpr std::uintptr_t PreviewDataKind = 7;
// A preview being taken (by the application window or a previewed form): one at a time, so a
// message sent back meanwhile is not taken again.
inline bool CopyDataInProgress = false;
constexpr std::uint32_t PreviewDataSignature = 0xA400;
// Copies a preview into buffer and returns True when kind and signature are a preview's: as
// many bytes as both hold, the rest of buffer zeroed. The signature is read only from data of
// at least four bytes, so a short block is never read past its end.
bool TakePreviewData(std::uintptr_t kind, const void* data, std::size_t size,
                     std::span<Byte> buffer);
