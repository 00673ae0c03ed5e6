// pstart: the graphics workstation of the run.
#include "output/pstart.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/ncarg.h"
#include "records/xit.h"

namespace kestrel {
namespace {

constexpr std::size_t kEnvLength = 20;
constexpr int kWorkstation = 1;
constexpr int kConnection = 48;  // also the SPPS metafile unit
constexpr int kMetafileType = 1;
constexpr int kPostScriptType = 26;  // colour PostScript, landscape
constexpr int kWorkstationActive = 3;  // GKS operating state WSAC

// The picture's square on the PostScript page, in points: the library's
// defaults (36/126/576/666) are replaced by 13/103/599/689.
struct PageCorner {
  const char* name;
  int value;
};
constexpr PageCorner kPostScriptCorners[] = {
    {"LX", 13}, {"LY", 103}, {"UX", 599}, {"UY", 689}};

std::string ENVSTR(kEnvLength, ' ');

}  // namespace

std::string envstr_of(const char* value) {
  std::string s(kEnvLength, ' ');
  if (value != nullptr) {
    std::string_view v(value);
    std::copy_n(v.begin(), std::min(v.size(), kEnvLength), s.begin());
  }
  return s;
}

// Trailing blanks do not count, as in a comparison of blank-padded texts.
bool envstr_is_ps(std::string_view envstr) {
  std::string_view v = envstr;
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v == "PS";
}

std::string_view envstr() { return ENVSTR; }

void pstart() {
  ncarg::setusv("MU", kConnection);
  ncarg::gopks(6, 0);
  // The name and the page settings apply to the workstation opened next.
  ncarg::ngsetc("ME", "gmeta");
  ENVSTR = envstr_of(std::getenv("NCAROUTPUT"));
  int type = kMetafileType;
  if (envstr_is_ps(ENVSTR)) {
    for (const PageCorner& c : kPostScriptCorners)
      ncarg::ngseti(c.name, c.value);
    type = kPostScriptType;
  }
  ncarg::gopwk(kWorkstation, kConnection, type);
  ncarg::gacwk(kWorkstation);
  // The library reports a workstation it could not open (a "gmeta" that
  // cannot be created) and carries on, until its first frame advance stops
  // the process with exit status 0: end the run here as the failure it is.
  if (ncarg::gqops() != kWorkstationActive)
    abort_run("kestrel: the graphics workstation could not be opened on "
              "\"gmeta\"");
}

}  // namespace kestrel
