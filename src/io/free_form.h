// Free-form (list-directed) output of a list of values.
#pragma once

#include <string>

#include "io/layout.h"

namespace kestrel {

// Free-form line: a leading blank, then each item: a text unchanged, an
// integer right-justified in 12 columns, a real in 15 columns as G15.7.
std::string free_form(const Values& items);
void write_free(int unit, const Values& items);

}  // namespace kestrel
