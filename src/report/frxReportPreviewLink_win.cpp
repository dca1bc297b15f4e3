// Clicks on views in the preview, as the report hands them to its host.
#include "report/frxClass.h"
#include "ui/controls.h"

void TfrxReport::DoPreviewClick(TfrxView* view, TMouseButton button,
                                const TSet<TShiftStateFlag>& shift, bool& modified,
                                bool dblClick) {
  (dblClick ? OnDblClickObject : OnClickObject)(view, button, shift, modified);
}
