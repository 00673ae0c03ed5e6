// From a section to its files: the decreasing axes turned round, missing
// points settled, uneven axes warned of or regridded, every record checked
// against its packing density, then the labelled record file and card 2
// written whole (each to a scratch file renamed into place, so that a
// refused or failed run leaves no half-written output).
#pragma once

#include <string>
#include <vector>

#include "ingest/output_options.h"
#include "ingest/section.h"
#include "ingest/starting_deck.h"

namespace kestrel::ingest {

struct SectionSource {
  std::string name;    // "FILE: VAR" for messages
  std::string marker;  // what marks a missing point there
};

// The section as its files will hold it: titles and units as asked, axes
// increasing and even (or warned of), missing points settled.
Section settle_section(Section s, const OutputOptions& o, const SectionSource& source,
                       std::vector<std::string>& notices);

// Writes a settled section's records to `out`, card 2 (to --card2 or
// standard output) and, with --deck, its starting deck drawn to `plan`
// (which a set of sections shares).
void write_settled(const Section& s, const OutputOptions& o, const DeckPlan& plan,
                   const SectionSource& source, const std::string& out,
                   std::vector<std::string>& notices);

// settle_section, plan_deck of the one section, write_settled.
// Notices and warnings are appended to `notices`; refusals throw IngestError.
void write_section(Section s, const OutputOptions& o, const SectionSource& source,
                   const std::string& out, std::vector<std::string>& notices);

}  // namespace kestrel::ingest
