// A whole number typed by the clerk in a box of the register's windows.
#pragma once

class TEdit;

// The integer that `box` holds. Text that is none (a letter, a number past the integer range) is
// refused with the conversion's error, and the box is left focused with its text selected, so that
// the number the clerk types next replaces the one refused instead of being added to it.
int TypedNumber(TEdit* box);
