// The pages of the hostile HTML corpus (html5lib's split inputs) and a byte
// reader, shared by the tests that walk the corpus.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cassora::test {

inline std::filesystem::path dossier_corpus() {
  return std::filesystem::path(CASSORA_CORPUS) / "html5lib-tests" / "split";
}

// Every file of the corpus in a fixed order; empty when the corpus is absent.
inline std::vector<std::filesystem::path> pages_du_corpus() {
  std::vector<std::filesystem::path> pages;
  std::error_code erreur;
  if (!std::filesystem::is_directory(dossier_corpus(), erreur)) return pages;
  for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier_corpus()))
    if (entree.is_regular_file()) pages.push_back(entree.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

inline std::string lire_octets(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

}  // namespace cassora::test
