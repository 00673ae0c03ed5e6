// The end of a run on an unpacking error: the routine's message line on
// unit 6, then an abort without the termination line.
#pragma once

#include <string_view>

namespace kestrel {

// Writes `lead`, `routine`, ": " and `what` as one line on unit 6 (the lead
// is the routine's own, "0*** ERROR *** " or "0 *** ERROR *** "), then
// aborts the run with the notice "ROUTINE: what".
[[noreturn]] void unpack_abort(std::string_view lead, std::string_view routine,
                               std::string_view what);

}  // namespace kestrel
