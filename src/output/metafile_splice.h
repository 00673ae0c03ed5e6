// The NCAR metafile splice of the output merge.
#pragma once

#include <memory>

#include "output/splice.h"

namespace kestrel {

// Metafile records spliced: the old closing record and the new opening
// record dropped.
std::unique_ptr<Splice> metafile_splice();

}  // namespace kestrel
