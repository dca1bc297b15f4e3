// The layout rules of skinned containers: the section a panel's or static text's bevels choose,
// a panel's caption rectangle, a group box's caption, and where a size grip's image stands.
#pragma once

#include <cstdint>

#include "base/graphtypes.h"
#include "base/ustring.h"

// Bevel cuts, in the order of the class library's.
enum class TacBevel : std::int32_t { None, Lowered, Raised, Space };

// A panel's section by its bevels and border.
StringView PanelSectionForBevels(TacBevel outer, TacBevel inner, bool singleBorder);
// A static text's section: without a bevel kind, or with a plain outer bevel, it shows its
// parent ("TRANSPARENT").
StringView StaticTextSectionForBevels(bool hasBevelKind, TacBevel outer, TacBevel inner);
// The client rectangle less the border and each bevel that shows.
TRect PanelTextRect(const TRect& client, std::int32_t borderWidth, std::int32_t bevelWidth,
                    TacBevel outer, TacBevel inner);
// A band of lineHeight vertically centred in r.
TRect CentredTextBand(const TRect& r, std::int32_t lineHeight);
// A group box's caption rectangle for a caption of size in a box width wide (a right-to-left
// reading box puts it at the right).
TRect GroupBoxCaptionRect(std::int32_t width, TPoint caption, bool rtlReading);
// The size grip's image at the bottom-right corner, never above or left of the window's origin.
TPoint GripImagePosition(TPoint size, TPoint element);
