// The component classes of the window layer registered by name, so that stored descriptions
// can create them.
#pragma once

// Registers them once; later calls do nothing. Reading a stored description calls it.
void RegisterUiClasses();
