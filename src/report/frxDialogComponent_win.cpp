// The design-time icon of a non-visual report object.
#include <cmath>

#include "report/frxDialogComponent.h"
#include "report/frxRegistries.h"
#include "report/frxRes_win.h"
#include "ui/canvas.h"

// Forces the size back to 28 x 28 on every draw, so a changed size never outlasts a design-time
// repaint. The box is filled with the button-face colour first and then given its raised edge.
void TfrxDialogComponent::Draw(TCanvas* canvas, Extended, Extended, Extended, Extended) {
  SetWidth(28);
  SetHeight(28);
  int left = static_cast<int>(std::nearbyint(Left()));
  int top = static_cast<int>(std::nearbyint(Top()));
  RECT box{left, top, left + 28, top + 28};
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(TRect{box.left, box.top, box.right, box.bottom});
  DrawEdge(canvas->Handle(), &box, EDGE_RAISED, BF_RECT);
  // Only the entry of exactly this class: a descendant registered apart has its own picture.
  if (TfrxObjectItem* item = ReportObjects().FindClass(ClassType())) {
    TImageList* images = ReadObjectImages();
    // The image is drawn only when the registry's index falls inside the image list; it is inset 6
    // pixels from the box corner.
    if (item->ButtonImageIndex >= 0 && item->ButtonImageIndex < images->Count())
      images->Draw(*canvas, box.left + 6, box.top + 6, item->ButtonImageIndex);
  }
  canvas->Font()->SetName(u"Tahoma");
  canvas->Font()->SetSize(8);
  canvas->Font()->SetColor(clBlack);
  canvas->Font()->SetStyle({});
  canvas->Brush()->SetColor(clWindow);
  int textWidth = canvas->TextWidth(Name());
  // Centres the name under the box with integer division: a 40-pixel name starts at left - 6, and
  // a 20-pixel one at left + 4. The text sits 4 pixels below the box.
  canvas->TextOut(box.left - (textWidth - 28) / 2, box.bottom + 4, Name());
}
