// The skinned-form list and what the manager does to all forms at once: the broadcasts of the
// library message, the freezing, locking and release of skinned forms around a skin change,
// and the program's icons made at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/messages.h"

class TCustomForm;
class TIcon;
class TacProviderBase;
class TsSkinManager;

// Skin providers add their form when made and remove it when destroyed; order is not kept on
// removal (the last entry takes the removed one's place).
// The skin provider of a form, asked through the library message; nullptr without one.
TacProviderBase* ProviderOf(TCustomForm* form);

void AddSkinnedForm(TCustomForm* form);
void RemoveSkinnedForm(TCustomForm* form);
const std::vector<TCustomForm*>& SkinnedForms();

// Every visible, shown, top-level form of the list (not minimized, not an MDI child) whose
// provider uses `manager`.
void ForEachSkinnedForm(TsSkinManager* manager, void (*proc)(TacProviderBase* provider, std::intptr_t value),
                        std::intptr_t value);
// To every unskinned form of the application's components and its controls, then to the
// skinned forms.
void BroadcastToForms(TMessage& message);
// To the skinned forms and their controls, then to the visible dialogs skinned automatically.
void BroadcastToSkinnedForms(TMessage& message);

// Whether the program is minimized: freezing and releasing forms is then skipped.
bool ApplicationMinimized();
void FreezeFormsForSkinChange(TsSkinManager* manager);
void LockForms(TsSkinManager* manager);
void UnlockForms(TsSkinManager* manager, bool animate);

// Whether value is among values[low..high]; False for high < low.
bool IntegerInArray(std::span<const std::int32_t> values, std::int32_t value, std::uint8_t low, std::uint8_t high);

// The program file's icons for title bars: none are made (the shell's icon look-up is not yet
// loaded when this module starts), so both stay nil.
TIcon* ExecutableSmallIcon();
TIcon* ExecutableLargeIcon();
