// Where a dragged form snaps: to the edges of the work area and of other skinned forms within a
// buffer of pixels, and whether two forms touch edge to edge (glued forms). All rectangles are
// the outer ones the user sees, with a border window's extra border and shadow.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"

// A rectangle widened by margins (left, top, right, bottom), or narrowed by them.
TRect WidenedRect(const TRect& r, const TRect& margins);
TRect NarrowedRect(const TRect& r, const TRect& margins);

// How far the proposed top-left (x, y) of a form whose window is formRect lies past the area's
// edges within the buffer: the left edge before the right one, the top before the bottom; 0 on
// an axis where no edge is near.
TPoint SnapOffsets(const TRect& area, const TRect& formRect, std::int32_t x, std::int32_t y, std::int32_t buffer);

// The form against another form's outer rectangle: the strips left of, above, right of and
// below it (to the work area's edges, narrowed by the margins), each counted while the form
// overlaps it across; fills the components of d still 0. True when both are set.
bool SnapAgainstForm(TPoint& d, const TRect& other, const TRect& workArea, const TRect& formRect,
                     const TRect& margins, std::int32_t x, std::int32_t y, std::int32_t buffer);

// Two outer rectangles share an edge exactly (no overlap test along it).
bool RectsTouch(const TRect& master, const TRect& slave);
