// An atlas (--each): one section per value of a dimension, or of a GRIB
// key, each written to a record file and a starting deck of its own, every
// deck drawn to one plan of levels and colours chosen from the whole set,
// and a list of "DECK<TAB>DATA" lines in page order that the job scripts of
// examples/slurm draw and merge.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ingest/output_options.h"
#include "ingest/section.h"
#include "ingest/section_writer.h"

namespace kestrel::ingest {

// "--each DIM", "--each DIM=A:B" (the coordinates from A to B) or
// "--each-index DIM=I:J" (the indices from I to J).
struct EachSpec {
  std::string name;
  std::optional<std::pair<double, double>> range;
  bool by_index = false;
};

// A wrong spec is an IngestError with status 2.
EachSpec parse_each(const std::string& option, const std::string& text);

// The positions of `values` (coordinates, or indices when the dimension has
// none) that `spec` takes, in file order. An empty choice is refused,
// naming `where` and the range there is.
std::vector<std::size_t> each_positions(const EachSpec& spec, const std::vector<double>& values,
                                        const std::string& where);

// The file of section `number` (from 1) of `count`: the number, zero-padded
// to at least three digits, before the extension ("t.rec" -> "t-007.rec").
std::string member_name(const std::string& path, std::size_t number, std::size_t count);

// The list's name when --list is not given: OUT's extension replaced by
// ".list".
std::string default_list_name(const std::string& out);

// --each needs --deck, and names that stay apart: refused (status 2) before
// anything is read.
void check_atlas_options(const OutputOptions& o, const std::string& out);

// One section of an atlas as read, with the options it is written under
// (its label's name or level may come from the file).
struct AtlasSection {
  Section section;
  SectionSource source;
  OutputOptions options;
};

// Reads section k (from 0) of the atlas.
using AtlasReader = std::function<AtlasSection(std::size_t k, std::vector<std::string>& notices)>;

// Writes `count` sections and their list. Every section is read, settled
// and held before the first file is written (the plan is chosen from every
// point of every section); a section that still fails while the files are
// written is named, the sections before it stay written and the list is
// left empty.
void write_atlas(std::size_t count, const AtlasReader& read, const OutputOptions& o,
                 const std::string& out, std::vector<std::string>& notices);

}  // namespace kestrel::ingest
