// The members of String, for every file (ustring.h declares them extern).
#include "base/ustring.h"

template class std::basic_string<char16_t>;
