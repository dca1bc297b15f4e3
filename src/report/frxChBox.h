// TfrxCheckBoxView: a report object that prints a check mark, a cross or a plus sign for a true
// value and an optional mark for a false one, the value taken from a data field or an expression
// per record. Drawing is the win side (frxChBox_win.cpp).
#pragma once

#include "report/frxView.h"

VELMORA_ENUM(TfrxCheckStyle, csCross, csCheck, csLineCross, csPlus);
VELMORA_ENUM(TfrxUncheckStyle, usEmpty, usCross, usLineCross, usMinus);

class TfrxCheckBoxView : public TfrxView {
  VELMORA_CLASS(TfrxCheckBoxView, TfrxView)

 public:
  explicit TfrxCheckBoxView(TComponent* owner);

  String GetDescription() const override;
  // The bound field's value (Null taken as false), else the expression's; without either,
  // Checked stays.
  void GetData() override;
#ifdef _WIN32
  void Draw(TCanvas* canvas, Extended scaleX, Extended scaleY, Extended offsetX,
            Extended offsetY) override;
#endif

  TColor CheckColor = clBlack;
  bool Checked = true;
  TfrxCheckStyle CheckStyle = csCross;
  TfrxUncheckStyle UncheckStyle = usEmpty;
  String Expression;

  static void Published(TPublished<TfrxCheckBoxView>& p);

 protected:
  // Its one reference, the view's dataset, is linked by free notification.
  bool ReferencesLinked() const override { return ClassType() == StaticClass(); }

#ifdef _WIN32
 private:
  void DrawMark(const TRect& r);
#endif
};

// Start-up and shut-down of the check box: its place in the object registry.
void RegisterCheckBoxObject();
void UnregisterCheckBoxObject();
