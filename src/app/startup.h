// Start-up of the register application: the classes its stored descriptions name, and its
// windows and data module, created in their fixed order and owned by the application object.
#pragma once

// The control, data and picture classes the stored descriptions name. Once per process.
void RegisterApplicationClasses();

// The main block up to the message loop: the application object initialized, the main form on
// the task bar, the title "VELMORA", then the thirteen windows and the data module in order, each
// built from its stored description (creating the data module opens the register database).
// When one of them cannot be built, those already made are destroyed again and the error passes
// on; a database that cannot be opened raises EDatabaseError naming the file.
void StartApplication();

// Destroys the windows and the data module, last created first.
void DestroyApplicationForms();
