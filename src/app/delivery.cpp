// Delivering a checkbook or a gold card once.
#include "app/delivery.h"

#include "app/notices.h"
#include "app/unit3_data_module.h"
#include "base/datetime.h"
#include "base/numbers.h"

namespace {

struct TDeliveredRegister {
  const char16_t* Deliver;      // the delivery statement, writing only a waiting entry
  const char16_t* DeliveredAt;  // the entry's delivery moment, no row when it is gone
  const char16_t* Entry;        // how the notice names an entry
  const char16_t* Delivered;    // and says it is delivered, agreeing with that name
};

constexpr TDeliveredRegister kCheckbooks{kDeliverCheckbook, kCheckbookDeliveredAt, u"Carnet",
                                         u"livr\u00E9"};
constexpr TDeliveredRegister kGoldCards{kDeliverGoldCard, kGoldCardDeliveredAt, u"Carte d'OR",
                                        u"livr\u00E9e"};

// "Carnet N° 3 déjà livré le 01/12/2026 à 09:30. Rien n'a été enregistré." The date is written
// the same way whatever the machine's settings: the counters read it in French.
void ShowAlreadyDelivered(const TDeliveredRegister& kind, int id, const TField& deliveredAt) {
  String text = String(kind.Entry) + u" N\u00B0 " + IntToStr(id) + u" d\u00E9j\u00E0 " +
                kind.Delivered;
  if (!deliveredAt.IsNull())
    text += FormatDateTime(u"' le 'dd'/'mm'/'yyyy' \u00E0 'hh':'nn", deliveredAt.AsDateTime());
  ShowWarning(text + u". Rien n'a \u00E9t\u00E9 enregistr\u00E9.");
}

bool DeliverOnce(const TDeliveredRegister& kind, int id) {
  if (DataModule3->RunStatement(kind.Deliver, {{u"ID", id}}) != 0) return true;
  TADOQuery* entry = DataModule3->Select(kind.DeliveredAt, {{u"ID", id}});
  if (entry->IsEmpty())
    ShowEntryGone();
  else
    ShowAlreadyDelivered(kind, id, *entry->Fields()[0]);
  return false;
}

}  // namespace

bool DeliverCheckbookEntry(int id) { return DeliverOnce(kCheckbooks, id); }

bool DeliverGoldCard(int id) { return DeliverOnce(kGoldCards, id); }

void ShowCheckbookAlreadyDelivered(int id, const TField& deliveredAt) {
  ShowAlreadyDelivered(kCheckbooks, id, deliveredAt);
}
