/*
 * Colours 0 and 1 of workstation 1 set white and black, swapped for nonzero k.
 */
#include "driver/bfcrdf.h"

#include "graphics/ncarg.h"

namespace kestrel {

void bfcrdf(int k) {
  ncarg::gsfais(1);
  const float back = k == 0 ? 1.f : 0.f;
  const float fore = 1.f - back;
  ncarg::gscr(1, 0, back, back, back);
  ncarg::gscr(1, 1, fore, fore, fore);
}

}  // namespace kestrel
