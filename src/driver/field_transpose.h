// The store G, record after record, turned into the section F.
#pragma once

namespace kestrel {

// F(j, i) <- G((j-1)*LX + i), blocked so that both arrays are walked a
// cache-sized tile at a time.
void transpose_section(const float* g, float* f, int nt, int lx);

}  // namespace kestrel
