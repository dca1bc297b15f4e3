// Delivering a checkbook or a gold card once. The statements write only an entry still waiting,
// so the check holds at the moment of writing, also against another counter on the same
// register; when nothing was written the clerk is told why.
#pragma once

#include "base/ustring.h"
#include "data/fields.h"

// Delivers the checkbook entry `id`. False, after the clerk was told why, when it is gone or no
// longer waits.
bool DeliverCheckbookEntry(int id);
// Delivers the gold card `id`, likewise.
bool DeliverGoldCard(int id);

// Tells the clerk that the checkbook entry `id` is delivered already, and when (`deliveredAt`,
// read as no moment when NULL): found so before any dialog asks to deliver it.
void ShowCheckbookAlreadyDelivered(int id, const TField& deliveredAt);
