// The PostScript splice of the output merge.
#pragma once

#include <memory>

#include "output/splice.h"

namespace kestrel {

// PostScript documents chained, the new pages numbered on from the old.
std::unique_ptr<Splice> postscript_splice();

}  // namespace kestrel
