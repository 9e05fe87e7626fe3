// Lowers the calling thread's scheduling priority, for work that must give
// way to the window and to the operation the user waits for (a text index
// catching up). Best effort: nothing happens where the system refuses.
#pragma once

namespace BackgroundPriority {

void LowerCurrentThread();

} // namespace BackgroundPriority
