// pstart: the graphics workstation of the run.
#include "output/pstart.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "graphics/ncarg.h"
#include "io/run_end.h"
#include "output/frame_files.h"
#include "output/output_kind.h"

namespace kestrel {
namespace {

constexpr int kWorkstation = 1;
constexpr int kConnection = 48;  // also the SPPS metafile unit
constexpr int kWorkstationActive = 3;  // GKS operating state WSAC

// The picture's square on the page. PostScript, in points: the library's
// defaults (36/126/576/666) are replaced by 13/103/599/689. PNG, in pixels:
// the whole 1000 by 1000 image, where the library's defaults would leave the
// picture small in its upper left part.
struct PageCorner {
  const char* name;
  int value;
};
constexpr PageCorner kPostScriptCorners[] = {
    {"LX", 13}, {"LY", 103}, {"UX", 599}, {"UY", 689}};
constexpr PageCorner kPngCorners[] = {
    {"LX", 0}, {"LY", 0}, {"UX", 1000}, {"UY", 1000}};

std::span<const PageCorner> corners(OutputKind kind) {
  if (kind == OutputKind::PostScript) return kPostScriptCorners;
  if (kind == OutputKind::Png) return kPngCorners;
  return {};
}

}  // namespace

void pstart() {
  ncarg::setusv("MU", kConnection);
  ncarg::gopks(6, 0);
  // The name and the page settings apply to the workstation opened next.
  ncarg::ngsetc("ME", "gmeta");
  const OutputKind kind = ncaroutput_kind(std::getenv("NCAROUTPUT"));
  for (const PageCorner& c : corners(kind)) ncarg::ngseti(c.name, c.value);
  // The files of an earlier run would pass for this run's drawing.
  if (const std::string why = clear_run_files(kind); !why.empty()) {
    std::fprintf(stderr, "kestrel: %s\n", why.c_str());
    throw RunEnd{kUnwritten};
  }
  ncarg::gopwk(kWorkstation, kConnection, info(kind).workstation_type);
  ncarg::gacwk(kWorkstation);
  // The library reports a workstation it could not open (a "gmeta" that
  // cannot be created) and carries on, until its first frame advance stops
  // the process with exit status 0: end the run here as the failure it is.
  if (ncarg::gqops() != kWorkstationActive)
    abort_run("kestrel: the graphics workstation could not be opened on "
              "\"gmeta\"");
}

}  // namespace kestrel
