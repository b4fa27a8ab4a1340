#pragma once
// The window layouts and report templates name Windows fonts; these metric-compatible families
// stand in for them here.

namespace pl {

// Calibri is drawn with Carlito and Verdana with DejaVu Sans. The program calls it once at start,
// before any window asks for a font; calling it again does nothing.
void substituteWindowsFonts();

} // namespace pl
