#pragma once
// What every start of the program does around the making of its application object, shared by main() and
// the start-up bench so the bench times the program's own start.

namespace pagelark {

// Before the application object: allocator settings, and the splash's data file starts opening.
void prepareProcess();
// After it: names, fonts, the focus frame, the guard that keeps Alt chords out of boxes, and every window
// registered.
void setUpApplication();

} // namespace pagelark
