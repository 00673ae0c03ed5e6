// pstart: the graphics workstation of the run.
#include "run/workstation.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "graphics/ncarg.h"
#include "io/ends.h"
#include "output/frame_files.h"
#include "output/output_kind.h"
#include "output/page_crop.h"

namespace kestrel {
namespace {

constexpr int kWorkstation = 1;
constexpr int kConnection = 48;  // also the SPPS metafile unit
constexpr int kWorkstationActive = 3;  // GKS operating state WSAC

// The picture's square on the page. PostScript, in points: the library's
// defaults (36/126/576/666) are replaced by 13/103/599/689. PNG, in pixels:
// the whole image, 1000 by 1000 unless KESTREL_PNG_DPI sets its size, where
// the library's defaults would leave the picture small in its upper left
// part.
struct PageCorner {
  const char* name;
  int value;
};
constexpr PageCorner kPostScriptCorners[] = {
    {"LX", 13}, {"LY", 103}, {"UX", 599}, {"UY", 689}};

std::vector<PageCorner> corners(OutputKind kind, int png_side) {
  if (kind == OutputKind::PostScript)
    return {std::begin(kPostScriptCorners), std::end(kPostScriptCorners)};
  if (kind == OutputKind::Png) return {{"LX", 0}, {"LY", 0}, {"UX", png_side}, {"UY", png_side}};
  return {};
}

}  // namespace

namespace {

OutputKind opened_kind = OutputKind::Metafile;

}  // namespace

OutputKind workstation_kind() { return opened_kind; }

void reset_workstation_for_tests() { opened_kind = OutputKind::Metafile; }

void pstart(OutputKind kind) {
  ncarg::setusv("MU", kConnection);
  ncarg::gopks(6, 0);
  // The name and the page settings apply to the workstation opened next.
  ncarg::ngsetc("ME", "gmeta");
  opened_kind = kind;
  const int png_side = kind == OutputKind::Png ? png_square_pixels() : 0;
  for (const PageCorner& c : corners(kind, png_side)) ncarg::ngseti(c.name, c.value);
  if (kind == OutputKind::Png) ncarg::set_image_size(png_side, png_side);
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
