// What the user's locale says besides its formats: whether it is a Middle-East one, whose
// menus and texts run from right to left. Read from the system once; the program and tests may
// change it.
#pragma once

struct TSysLocale {
  bool MiddleEast = false;
};

TSysLocale& SysLocale();

// The locale as the system reports it now (never Middle-East on host).
TSysLocale SystemSysLocale();
