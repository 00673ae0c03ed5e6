/*
 * Answers a request for help or the version before a run begins, looking only at the first
 * argument. An exact "--help" writes the caller's usage text and an exact "--version" writes the
 * program name and kVersion, both on standard output. Either way the output is flushed and the
 * function returns true. Any other first argument, or none at all, prints nothing and returns
 * false, so the arguments go on to the normal binding.
 */
#include "run/help_and_version.h"

#include <cstdio>

#include "run/version.h"

namespace kestrel {

const std::string_view kVersion = KESTREL_VERSION;

// Passed as `usage` and written byte for byte with fwrite, never used as a printf format.
const std::string_view kKestrelUsage =
    "usage: kestrel [DATA] [CARDS | input=CARDS] [LISTING | output=LISTING]\n"
    "       kestrel --help | --version\n"
    "\n"
    "Draws the labelled record file DATA as contour plots described by the\n"
    "80-column card deck CARDS, one group of cards per plot.\n"
    "\n"
    "  DATA            labelled record file, one row per record (unit 11;\n"
    "                  \"fort.11\" when not given)\n"
    "  CARDS           the card deck (unit 5); without it the deck is taken from\n"
    "                  \"Input_Cards\" up to a line beginning \"+W 00\" or \"*EOR\"\n"
    "  LISTING         the listing (unit 6), appended to; standard output without it\n"
    "  _               skips a place; input= and output= may stand in any place\n"
    "  ./--help        a file named \"--help\": only a first argument that is exactly\n"
    "                  --help or --version asks for this text or the version\n"
    "\n"
    "Environment:\n"
    "  NCAROUTPUT      PS: the drawing is PostScript; PDF, PNG, SVG, EPS: upright\n"
    "                  pictures in gmeta.pdf, gmeta.png (or gmeta.000001.png, ...),\n"
    "                  gmeta.svg, gmeta.eps; otherwise an NCAR metafile\n"
    "\n"
    "Files in the working directory:\n"
    "  gmeta           the drawing of this run, rewritten by every run\n"
    "  aaasput         the accumulated output, extended by a run that ends normally\n"
    "                  (aaasput.pdf; aaasput.000001.png, .svg, .eps, ... on)\n"
    "  fort.44         \"NO\" after a run that ended with a negative status\n"
    "  Input_Cards, Ftn_Unit_5, Scratch\n"
    "                  the card feed, when no card deck is named\n"
    "\n"
    "Exit status: 0 normal end, 134 abort, 255 the merge could not open a file\n"
    "or found output of another format (nothing merged, nothing lost).\n"
    "A hint on standard error says what ended the run and what to check.\n"
    "Check a card deck with: kestrel-rec cards CARDS\n"
    "Join the output of runs in many directories with: kestrel-pages merge\n"
    "Manual: man kestrel, man 5 kestrel-cards (the card deck), man kestrel-rec,\n"
    "man kestrel-pages\n";

bool answer_help_or_version(int argc, const char* const* argv,
                            std::string_view program, std::string_view usage) {
  // An argc of 0 or 1 means there is no first argument, so nothing is answered.
  if (argc < 2) return false;
  const std::string_view first = argv[1];
  // Only an exact match counts: "--helpx" or "./--help" falls through to false and is bound as a
  // file name.
  if (first == "--help") {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
  } else if (first == "--version") {
    // %.*s takes an int length because a string_view need not end in a null. For program "kestrel"
    // this prints "kestrel", a blank and the version.
    std::printf("%.*s %.*s\n", static_cast<int>(program.size()), program.data(),
                static_cast<int>(kVersion.size()), kVersion.data());
  } else {
    return false;
  }
  // Flushed before returning, so the answer is out before the caller ends the process.
  std::fflush(stdout);
  return true;
}

}  // namespace kestrel
