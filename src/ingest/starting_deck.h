// A whole starting deck for a converted section (--deck FILE), a page to
// publish as it stands: card 1 with SCALE 1, round contour levels chosen
// from the data, no information label and, over bands, no high/low labels
// (IANN 2 and IHL -1; 0 in either field turns them on); card 2 with the
// axes; card 3 naming the field, its units (times the power of ten the
// records were divided by, so that labels read as plain numbers) and how it
// was cut; for --shaded the pattern and shading-level cards, coloured by a
// table monotone in lightness (deck_colours.h).
#pragma once

#include <string>
#include <vector>

#include "ingest/deck_colours.h"
#include "ingest/section.h"

namespace kestrel::ingest {

struct Levels {
  double flo = 0, fhi = 0, finc = 1;
  int count() const;
};

// The most contour levels of a starting deck: one band more than levels,
// each band a colour of its own.
inline constexpr int kMostLevels = kSequentialBands - 1;

// Levels at a 1, 2 or 5 times a power of ten interval, about 10 to 16 of
// them, from the first multiple at or above `lo` to the last at or below
// `hi`; never more bands than the table of `kind` has colours (the longer
// side of a diverging table may stop two levels short of its extreme).
Levels round_levels(double lo, double hi, TableKind kind = TableKind::Sequential);

// The power of ten (a multiple of 3) that values from `lo` to `hi` are
// divided by so that round levels between them read as plain numbers
// (from 0.001 to 9999, the legend's plain forms); 0 when they already do.
int scale_power(double lo, double hi);

// What every deck of a set of sections shares, so that their pages read
// alike: the contour levels and the colour table, chosen from the values of
// the whole set, and the power of ten their records are written in.
struct DeckPlan {
  Levels levels;  // in the records' units
  TableKind table = TableKind::Sequential;
  bool dark_low = false;         // sequential, darkest at the most negative
  int power = 0;                 // records hold values / 10**power
  bool high_low_labels = false;  // lines: few enough highs and lows to label
};

// The plan for a set of settled sections; missing points are not data.
// The levels of a shaded deck fit its colour table. An IngestError when the
// set holds no value at all.
DeckPlan plan_deck(const std::vector<const Section*>& set, bool shaded = true);

// Card 3: "NAME (UNITS) CUTS", at most 80 columns; the units as
// "10**P UNITS" when the records are in units of 10**P. A title given on the
// command line stands as it is, followed by " (10**P)" then.
std::string card3(const Section& s, int power = 0);

// The deck, lines ended by '\n'. `card2` is the section's card 2.
std::string starting_deck(const Section& s, const std::string& card2, bool shaded,
                          const DeckPlan& plan);

// What the converter tells of a deck it writes: the power of ten of the
// records, and the fields of card 1 that turn on what the page leaves out.
std::string deck_notice(const DeckPlan& plan, bool shaded);

}  // namespace kestrel::ingest
