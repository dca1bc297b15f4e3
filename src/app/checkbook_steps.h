// Steps the checkbook dialogs share: bringing the main window's count of checkbooks still to
// deliver up to date, and delivering an entry by its registration number.
#pragma once

#include "base/ustring.h"

// Writes the checkbooks still to deliver into the main window's quantity box.
void UpdateRemainingQuantity();

// The entry `id` waits no more (delivered here, or found delivered or gone): the quantity box is
// read again, since another counter may have delivered it, and the main window's delivery panel
// no longer offers it.
void ForgetWaitingEntry(int id);

// Marks the entry delivered when it still waits, then refreshes the main grid, the quantity box
// and the delivery panel so that they show the register as it is. False, after the clerk was told
// why, when the entry is gone or no longer waits.
bool DeliverCheckbook(const String& registrationNumber);
