// CONPACK's high/low label hook, the program's version. The library calls
// it through the entry point in driver/library_hooks.cpp.
#pragma once

namespace kestrel {

// High/low label text: acts on the flags 1, 3, 5 and 7 only.
void cpchhl(int iflg);

}  // namespace kestrel
