// dfnclr: set SOFTFILL for one fill code.
#pragma once

#include "shading/fillco.h"

namespace kestrel {

// Sets SOFTFILL's fill type, angle, spacing and dot pattern (in `fillco`)
// for fill code
// ICODE and returns in ICI the colour index or intensity to hand to SFSGFA.
// A code outside 0..420 gets the settings of the blank code 0 (nothing is
// drawn) and ICI 0.
void dfnclr(Fillco& fillco, int icode, int& ici);

}  // namespace kestrel
