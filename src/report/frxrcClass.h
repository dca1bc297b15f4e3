// The report engine's built-in string table: its captions, messages and names, registered with
// the engine's texts at start-up.
#pragma once

#include <string_view>

// The table as the UTF-8 XML that TfrxResources::AddXML takes (all of it is ASCII).
std::string_view ClassStringTable();
