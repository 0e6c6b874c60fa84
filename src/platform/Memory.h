#pragma once

namespace qp
{

// Lets the process keep the memory it frees for its next allocations rather
// than hand it back to the system at each free. A long print or import
// allocates and frees buffers of a few hundred kilobytes page after page (a
// PDF page's content, its compressed copy); given back each time, every new
// buffer costs the system a fresh zeroed page per 4 KiB, which took more
// time than the drawing itself. Called once at start, before any thread.
void keepFreedMemory();

} // namespace qp
