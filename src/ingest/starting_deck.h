// A whole starting deck for a converted section (--deck FILE): card 1 with
// SCALE 1 and round contour levels chosen from the data, card 2 with the
// axes, card 3 naming the field, its units and how it was cut, and for
// --shaded the pattern and shading-level cards, coloured from blue through
// white to red for a field that changes sign and from pale yellow to dark
// red for one that does not.
#pragma once

#include <string>
#include <vector>

#include "ingest/section.h"

namespace kestrel::ingest {

struct Levels {
  double flo = 0, fhi = 0, finc = 1;
  int count() const;
};

// Levels at a 1, 2 or 5 times a power of ten interval, about 10 to 16 of
// them, from the first multiple at or above `lo` to the last at or below
// `hi`.
Levels round_levels(double lo, double hi);

// Fill codes for the bands between the levels (count + 1 of them).
std::vector<int> band_colours(const Levels& l);

// Card 3: "NAME (UNITS) CUTS", at most 80 columns.
std::string card3(const Section& s);

// What every deck of a set of sections shares, so that their pages read
// alike: the contour levels, chosen from the values of the whole set.
struct DeckPlan {
  Levels levels;
};

// The plan for a set of settled sections; missing points are not data.
// An IngestError when the set holds no value at all.
DeckPlan plan_deck(const std::vector<const Section*>& set);

// The deck, lines ended by '\n'. `card2` is the section's card 2.
std::string starting_deck(const Section& s, const std::string& card2, bool shaded,
                          const DeckPlan& plan);

}  // namespace kestrel::ingest
