// The five printed lists as a clerk opens them: the window, the button pressed there and the report
// it previews.
#pragma once

#include <array>

#include "app/unit11_gold_cards.h"
#include "app/unit1_main_window.h"
#include "report/frxClass.h"

struct TListButton {
  TForm* Window;
  const char16_t* Button;
  TfrxReport* Report;
};

inline std::array<TListButton, 5> ListButtons() {
  return {{
      {Form1, u"SpeedButton6", Form1->Rapport_nbr_carnets_saisies},
      {Form1, u"SpeedButton9", Form1->Rapport_nbr_carnets_livrees},
      {Form1, u"SpeedButton11", Form1->Rapport_carnetsNonLivree},
      {Form1, u"SpeedButton8", Form1->Rapport_Liste_Num_Tel},
      {Form11, u"SpeedButton2", Form11->Liste_golden_cards},
  }};
}
