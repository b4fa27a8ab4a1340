#pragma once
// While a statement on the window thread waits for a data file another program holds, the program shows the
// wait cursor: the windows cannot answer meanwhile, and the cursor says why nothing moves.

namespace pagelark {

// Called once at start.
void showWaitCursorWhileBusy();

} // namespace pagelark
