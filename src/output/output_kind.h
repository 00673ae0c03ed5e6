// The kinds of graphics output a run can write, chosen by NCAROUTPUT: what
// workstation draws them, where the run writes them and where they
// accumulate from run to run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

enum class OutputKind { Metafile, PostScript, Pdf, Png, Svg, Eps };

// How a run writes one kind and how its pages accumulate.
struct OutputKindInfo {
  OutputKind kind;
  const char* ncaroutput;  // the value that selects it ("" for the default)
  int workstation_type;    // the GKS workstation type that draws it
  const char* name;        // for messages: "NCAR metafile", "PDF", ...
  const char* extension;   // of the run's file and the accumulated ones
  // Frame files: one file per frame, "gmeta.png" for a run of one frame and
  // "gmeta.000001.png" on for more, accumulated as "aaasput.000001.png" on.
  bool one_file_per_frame;
};

// Every kind, the default (the metafile) first.
const OutputKindInfo& info(OutputKind kind);

// The kind pstart draws for a 20-character ENVSTR: the value with its
// trailing blanks left out, compared case-sensitively; anything else, unset
// included, is the metafile.
OutputKind drawn_kind(std::string_view envstr);

// The value of NCAROUTPUT as the run keeps it: 20 characters, cut or
// padded with blanks, all blanks when the variable is unset (nullptr).
std::string envstr_of(const char* value);

// The kind of a run for the value of NCAROUTPUT (nullptr: unset): the one
// reading of the variable, by which the workstation draws and the merge
// joins, so that the two always agree (a value of 21 or more characters
// counts by its first 20, "PS " is PostScript for both).
OutputKind ncaroutput_kind(const char* ncaroutput);

// The kind NCAROUTPUT in the environment asks for: read once, at the
// run's start, and handed to the workstation, which hands it to the merge.
OutputKind output_kind_from_environment();

// The run's output file for a kind drawn in one file: "gmeta" for the
// metafile and PostScript, "gmeta.pdf", "gmeta.eps".
std::string run_file(OutputKind kind);
// The accumulated file for a kind kept in one file: "aaasput" for the
// metafile and PostScript, "aaasput.pdf".
std::string accumulated_file(OutputKind kind);
// The name of frame `number` (from 1) of a frame kind: "gmeta.000001.png"
// for prefix "gmeta", "aaasput.000012.svg" for "aaasput".
std::string frame_file(std::string_view prefix, OutputKind kind, int number);
// The frame number in a frame file's name of that kind and prefix, or none
// for any other name.
std::optional<int> frame_number(std::string_view file_name,
                                std::string_view prefix, OutputKind kind);

}  // namespace kestrel
