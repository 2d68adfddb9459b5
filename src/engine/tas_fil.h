// The heap of a worker thread, in large pages.
//
// The C library gives each thread that allocates much a region of its own
// (on Linux with glibc, 64 MB reserved at an address aligned on that size),
// whose room it opens a little at a time as the thread's heap grows. Each
// new small page of it the thread then touches costs a fault: on a virtual
// machine that is tens of microseconds, a second or more of processor time
// for the few hundred megabytes a large site's analysis keeps.
#pragma once

namespace cassora {

// Lets the calling thread's heap region take its memory from the system in
// large pages (2 MB), where the system offers them: the whole region is
// opened and marked for them at once. Does nothing where the thread's heap
// is not such a region, as the process's mappings show it (the first
// thread's heap, another C library, another system); answers whether it
// applied. A region already prepared answers true without a change. Room
// the heap later takes beyond that region goes on in small pages.
bool preparer_tas_fil() noexcept;

}  // namespace cassora
