// Whether visual styles are in use, asked of uxtheme loaded at run time (systems and prefixes
// without it answer False).
#pragma once

bool ThemeServicesActive();
