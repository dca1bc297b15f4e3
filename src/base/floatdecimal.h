// The decimal digits of a float rounded for display, shared by the float formatting routines.
#pragma once

#include <string>

#include "base/numbers.h"

// value = 0.Digits x 10^Exponent. Digits has no trailing zeros and is empty when the value
// rounds to zero (then Exponent is 0 and Negative false).
struct TFloatRec {
  int Exponent = 0;
  bool Negative = false;
  std::string Digits;
};

// At most `precision` (1..18) significant digits and at most `decimals` digits after the
// decimal point. The value is first taken to 18 significant digits and then rounded half away
// from zero, so that decimal halves such as 0.125 round up as a reader expects. `value` must be
// finite.
TFloatRec FloatToDecimal(Extended value, int precision, int decimals);

// Groups of three digits separated by `separator` (none when it is 0).
String GroupThousands(const std::string& integerDigits, Char separator);
