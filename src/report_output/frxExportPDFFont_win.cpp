// The win side of the PDF export's fonts: shaping through the system's script processor and the
// font program and metrics read from the system.
#include "report_output/frxExportPDFFont.h"

struct TfrxPDFFont::TShaper {};

void TfrxPDFFont::TShaperDeleter::operator()(TShaper* shaper) const { delete shaper; }

void TfrxPDFFont::FillOutlineTextMetrix() {}
