// The skinned-windows layer's place in the skinning library's start-up: system texts, the
// standard images, the date-format flag, the calendar caption, the shell folders, the colour
// dialog's cursor and colours, the library's message box and the pop-up shadow template, started
// in this order after the window handlers and stopped in reverse.
#pragma once

#include <functional>
#include <memory>

#include "base/streams.h"
#include "base/stringlist.h"
#include "skin/graphics/alphaimagelist_win.h"
#include "ui/controls.h"

// Library-wide state the start-up makes, open to application code.
inline String User32Text905;
inline String User32Text900;
inline String TodayCaption;
inline bool FourDigitYearFormat = false;
inline std::unique_ptr<TsAlphaImageList> StandardImages;
inline std::unique_ptr<TStringList> CustomColorsList;
constexpr TCursor PipetteCursor = TCursor(-50);

// Opens the program's raw-data resource of a name; raises EResNotFound when there is none.
using TResourceOpener = std::function<std::unique_ptr<TStream>(const String& name)>;
// The five standard images "SF", "SR", "SD", "SE", "SC" as 32 x 16 images, in that order.
std::unique_ptr<TsAlphaImageList> MakeStandardImages(const TResourceOpener& open);
// Whether a short date format shows the year with four letters, in any case.
bool HasFourDigitYear(const String& shortDateFormat);

// Puts the layer's units in the library's start-up; call after RegisterSkinControlsStartup and
// before StartSkinLibrary.
void RegisterSkinWindowsStartup();
