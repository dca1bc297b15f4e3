// Whether desktop composition is on. The system is asked once, on first use, and the answer
// kept: a change of the setting while the program runs is not noticed.
#pragma once

#include <optional>

bool CompositionEnabled();
// Tests put their own answer in place of the system's; nullopt asks the system again.
void SetCompositionEnabledForTesting(std::optional<bool> value);

// The system's answer, asked afresh (the Windows build looks up DwmIsCompositionEnabled).
bool QueryCompositionEnabled();
