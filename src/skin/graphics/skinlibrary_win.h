// The skinning library's start-up and shut-down: once per process, before the first window,
// its units start in a fixed order (optional system entry points looked up, the PNG picture
// class registered); shut-down undoes them in reverse order.
#pragma once

void StartSkinLibrary();
void StopSkinLibrary();
