// Gives the memory the process no longer uses back to the system, after a
// listing has ended and when the window is minimised. It never runs events.
#pragma once

void ClearMemory();
