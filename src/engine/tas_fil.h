// The heap of a worker thread, in large pages.
//
// The C library gives each thread that allocates much a region of its own
// (on Linux with glibc, 64 MB reserved at an address aligned on that size),
// whose room it opens a little at a time as the thread's heap grows. Each
// new small page of it the thread then touches costs a fault: on a virtual
// machine that is tens of microseconds, a second or more of processor time
// for the few hundred megabytes a large site's analysis keeps.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace cassora {

// A mapping of a heap region: its bounds, and whether it is opened (read
// and write) or only reserved.
struct MorceauTas {
  std::uintptr_t debut = 0;
  std::uintptr_t fin = 0;
  bool ouvert = false;
  bool operator==(const MorceauTas&) const = default;
};

// The mappings of [debut, debut + taille) in `cartes`, a process's
// mappings as Linux lists them (/proc/self/maps), in address order; empty
// unless they are a thread's heap region as glibc makes it: private
// anonymous mappings with no gap between them, from `debut` to the
// region's end, opened from its start and only reserved after that.
std::vector<MorceauTas> lire_region_tas(std::string_view cartes, std::uintptr_t debut,
                                        std::uintptr_t taille);

// Lets the calling thread's heap region take its memory from the system in
// large pages (2 MB), where the system offers them: the whole region is
// opened and marked for them at once. Does nothing where the thread's heap
// is not such a region, as the process's mappings show it (the first
// thread's heap, another C library, another system); answers whether it
// applied. A region already prepared answers true without a change. Room
// the heap later takes beyond that region goes on in small pages.
bool preparer_tas_fil() noexcept;

}  // namespace cassora
