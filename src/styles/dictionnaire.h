// String-keyed, insertion-ordered dictionary: the program's one table type.
//
// Iteration follows insertion order, and the program relies on it (style
// sheet order, report order). Remove entries with `erase(key)` or
// `erase(iterator)`, which keep the order of the others; never with
// `unordered_erase`. Keys are exact: lower-case a key where case must not
// matter.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

namespace cassora {

template <class Valeur>
using dictionnaire = tsl::ordered_map<std::string, Valeur>;

}  // namespace cassora
