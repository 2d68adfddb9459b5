// A worker thread's heap region, opened whole and marked for large pages;
// the first thread's heap, which is no such region, left as it is.
#include "engine/tas_fil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cassora::test {
namespace {

// Which mappings make a thread's heap region, read from a process's
// mappings: a region of 64 MB from 0x7f0000000000, among other mappings.
TEST(TasFilTest, OnlyAHeapRegionAsTheLibraryMakesItIsTaken) {
  constexpr std::uintptr_t debut = 0x7f0000000000, taille = 0x4000000;
  const std::string avant =
      "55d000000000-55d000021000 rw-p 00000000 00:00 0                          [heap]\n"
      "7effff000000-7f0000000000 ---p 00000000 00:00 0 \n";
  const std::string apres =
      "7f0004000000-7f0004200000 r-xp 00000000 fe:01 1234  /usr/lib/libc.so.6\n";
  const auto ligne = [](const char* plage, const char* droits, const char* fin = "0 ") {
    return std::string(plage) + " " + droits + " 00000000 00:00 " + fin + "\n";
  };
  const MorceauTas ouvert{0x7f0000000000, 0x7f0000021000, true};
  const MorceauTas reserve{0x7f0000021000, 0x7f0004000000, false};
  const MorceauTas tout{0x7f0000000000, 0x7f0004000000, true};
  struct Cas {
    const char* nom;
    std::string cartes;
    std::vector<MorceauTas> attendus;
  };
  const std::vector<Cas> cas = {
      {"opened, then reserved",
       ligne("7f0000000000-7f0000021000", "rw-p") + ligne("7f0000021000-7f0004000000", "---p"),
       {ouvert, reserve}},
      {"opened whole", ligne("7f0000000000-7f0004000000", "rw-p"), {tout}},
      {"named by the library",
       ligne("7f0000000000-7f0000021000", "rw-p", "0  [anon: glibc: malloc arena]") +
           ligne("7f0000021000-7f0004000000", "---p", "0  [anon: glibc: malloc arena]"),
       {ouvert, reserve}},
      {"the first thread's heap", ligne("7f0000000000-7f0004000000", "rw-p", "0  [heap]"), {}},
      {"a stack", ligne("7f0000000000-7f0004000000", "rw-p", "0  [stack]"), {}},
      {"a file", "7f0000000000-7f0004000000 rw-p 00000000 fe:01 1234  /tmp/donnees\n", {}},
      {"shared", ligne("7f0000000000-7f0004000000", "rw-s"), {}},
      {"read only", ligne("7f0000000000-7f0004000000", "r--p"), {}},
      {"reserved at its start",
       ligne("7f0000000000-7f0000001000", "---p") + ligne("7f0000001000-7f0004000000", "rw-p"),
       {}},
      {"opened after reserved (a stack above its guard page)",
       ligne("7f0000000000-7f0000021000", "rw-p") + ligne("7f0000021000-7f0000022000", "---p") +
           ligne("7f0000022000-7f0004000000", "rw-p"),
       {}},
      {"a gap",
       ligne("7f0000000000-7f0000021000", "rw-p") + ligne("7f0000022000-7f0004000000", "---p"),
       {}},
      {"short of the region's end", ligne("7f0000000000-7f0000021000", "rw-p"), {}},
      {"past the region's end", ligne("7f0000000000-7f0008000000", "rw-p"), {}},
      {"from before the region", ligne("7effff000000-7f0004000000", "rw-p"), {}},
      {"nothing there", "", {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(lire_region_tas(avant + c.cartes + apres, debut, taille), c.attendus) << c.nom;
  }
}

#if defined(__linux__) && defined(__GLIBC__)

constexpr std::uintptr_t taille_region = 2 * 4 * 1024 * 1024 * sizeof(long);

// The rights of every mapping that overlaps [debut, debut + taille_region),
// in address order, and whether they leave no gap in it.
struct Region {
  std::vector<std::string> droits;
  bool continue_ = true;
};

Region lire_region(std::uintptr_t debut) {
  Region region;
  std::ifstream cartes("/proc/self/maps");
  std::string ligne;
  std::uintptr_t suivant = debut;
  while (std::getline(cartes, ligne)) {
    std::istringstream lecture(ligne);
    std::string plage, droits;
    lecture >> plage >> droits;
    const std::size_t tiret = plage.find('-');
    const std::uintptr_t de = std::stoull(plage.substr(0, tiret), nullptr, 16);
    const std::uintptr_t a = std::stoull(plage.substr(tiret + 1), nullptr, 16);
    if (a <= debut || de >= debut + taille_region) continue;
    if (de != suivant) region.continue_ = false;
    suivant = a;
    region.droits.push_back(droits);
  }
  if (suivant != debut + taille_region) region.continue_ = false;
  return region;
}

std::uintptr_t region_du_fil() {
  void* bloc = std::malloc(1);
  const auto debut = reinterpret_cast<std::uintptr_t>(bloc) & ~(taille_region - 1);
  std::free(bloc);
  return debut;
}

// A build with a sanitizer that brings an allocator of its own: threads
// then have no heap region of the C library's.
constexpr bool allocateur_remplace() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

TEST(TasFilTest, AWorkerThreadsHeapRegionIsOpenedWholeAndServesAsBefore) {
  if (allocateur_remplace()) GTEST_SKIP() << "the sanitizer's allocator makes no heap regions";
  bool premier = false, second = false;
  Region avant, apres;
  std::size_t total = 0;
  std::thread fil([&] {
    // Enough blocks for the thread to have a heap of its own.
    std::vector<std::unique_ptr<char[]>> blocs;
    for (int i = 0; i < 64; ++i) blocs.push_back(std::make_unique<char[]>(1024));
    avant = lire_region(region_du_fil());
    premier = preparer_tas_fil();
    second = preparer_tas_fil();
    apres = lire_region(region_du_fil());
    // The heap grows past what it had opened, into the room opened now,
    // and gives it back.
    blocs.clear();
    for (int i = 0; i < 4096; ++i) {
      blocs.push_back(std::make_unique<char[]>(4096));
      blocs.back()[4095] = static_cast<char>(i);
    }
    for (int i = 0; i < 4096; ++i) total += static_cast<unsigned char>(blocs[i][4095]);
  });
  fil.join();
  // A heap region as the library makes it: opened at its start, reserved
  // beyond.
  ASSERT_TRUE(avant.continue_);
  EXPECT_EQ(avant.droits.front(), "rw-p");
  EXPECT_TRUE(premier);
  EXPECT_TRUE(second);
  EXPECT_TRUE(apres.continue_);
  for (const std::string& droits : apres.droits) EXPECT_EQ(droits, "rw-p");
  std::size_t attendu = 0;
  for (int i = 0; i < 4096; ++i) attendu += static_cast<unsigned char>(static_cast<char>(i));
  EXPECT_EQ(total, attendu);
}

TEST(TasFilTest, TheFirstThreadsHeapIsNoRegionAndIsLeftAsItIs) {
  const std::uintptr_t debut = region_du_fil();
  const Region avant = lire_region(debut);
  EXPECT_FALSE(preparer_tas_fil());
  const Region apres = lire_region(debut);
  EXPECT_EQ(apres.droits, avant.droits);
}

#else

TEST(TasFilTest, ElsewhereNothingIsDone) { EXPECT_FALSE(preparer_tas_fil()); }

#endif

}  // namespace
}  // namespace cassora::test
