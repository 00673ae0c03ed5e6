// Contour levels of one value and CONPACK's area map.
#pragma once

#include <span>

namespace kestrel {

// CPCLAM ends the run ("CONTRADICTORY AREA-IDENTIFIER INFORMATION") when two
// installed levels share a value but keep their default area identifiers, as
// the two zero levels of the initial shading table do. Every level whose
// value recurs later in `clv` (the values just installed, level i at
// clv[i-1]) is left out of the area map (AIA = AIB = 0); the last of a run of
// equal neighbours takes the identifier below the run's first, so the bands
// above and below keep their numbers. No call when all values differ. Call
// after the levels' "CLV", which resets their identifiers.
void separate_coincident_levels(std::span<const float> clv);

}  // namespace kestrel
