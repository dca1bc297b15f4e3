// The export filters' built-in string table: the PDF export's captions and the progress texts of
// export runs, registered with the report engine's texts at the report output's start-up.
#pragma once

#include <string_view>

// The table as the UTF-8 XML that TfrxResources::AddXML takes (all of it is ASCII).
std::string_view ExportStringTable();
