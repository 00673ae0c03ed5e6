// The end of every graphics run: the failure notice, the graphics closed,
// the termination line and the merge of "gmeta" into "aaasput".
#pragma once

#include <string_view>

namespace kestrel {

// Never returns: throws RunEnd (io/run_end.h) with the process's exit
// status after the merge (0), the abort (134) or a failed merge (255).
[[noreturn]] void pxit(std::string_view name, int n);

}  // namespace kestrel
