#pragma once
// Ending the program at once, without closing any window first (the release notice can demand it).

#include <functional>

namespace pagelark {

void EndProgram();

// Tests put their own handler in place; an empty handler restores the real one.
void setEndProgramHandler(std::function<void()> handler);

} // namespace pagelark
