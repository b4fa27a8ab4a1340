#pragma once

namespace pagelark {

// Makes every window of the program known to the window registry by its name.
void registerProgramWindows();

} // namespace pagelark
