// Host side of page drawing: host builds have no canvases to draw on.
#include "report/frxPreviewPages.h"

void TfrxPreviewPages::DrawPage(int, TCanvas*, Extended, Extended, Extended, Extended) {}
