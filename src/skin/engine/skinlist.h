// The rules of the skin list that need no window: which files of the skin directory are packed
// skins and under which name they are listed, and the preview picture a packed skin carries
// after its "previewimg" marker.
#pragma once

#include <optional>
#include <span>

#include "base/ustring.h"

// The skin name of a directory entry, or nothing: a packed skin is a file whose extension is
// exactly ".asz" (a capital one is not) and whose name does not begin with "."; it is listed
// without the first ".asz" of its name.
std::optional<String> PackedSkinName(const String& fileName);

// The PNG after the first "previewimg" marker: a 32-bit little-endian length, then that many
// bytes. A length that is negative or runs past the data gives none, as does a missing marker.
std::optional<Bytes> FindPreviewImage(std::span<const Byte> data);
