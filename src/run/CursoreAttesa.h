#pragma once

// The hourglass of a run: true shows the wait pointer, false gives the normal one back.
// Switching it on twice or off twice is harmless. Without a GUI application nothing happens.
void CursoreAttesaRun(bool pbAttiva);
