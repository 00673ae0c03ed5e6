// The automatic scale and the scaling of the section.
#include "driver/field_scale.h"

#include <cstddef>
#include <cstdio>

#include "contour/extremes.h"
#include "contour/precon2.h"
#include "contour/special_value.h"
#include "driver/field.h"
#include "driver/field_math.h"
#include "driver/plot.h"
#include "io/layout.h"
#include "io/unit_numbers.h"

namespace kestrel {
namespace {

const Layout kMeans("(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)");

constexpr int kAimedIntervals = 10;

}  // namespace

void choose_automatic_scale(Card1& c1, const Section& s) {
  Values means = {amean2(s.f, s.nt, s.lx, 0, 0)};
  // The geometric mean only of an all-positive section; missing points
  // take no part (ismin would take a NaN for the smallest value).
  if (amnx(s.f, s.nt, s.lx) > 0) means.push_back(gmean2(s.f, s.nt, s.lx, 0, 0));
  write(kListingUnit, kMeans, means);
  precon2(c1.flo, c1.fhi, c1.finc, c1.scale, s.f, s.nt, s.lx, kAimedIntervals);
}

long scale_section(const Section& s, float scale) {
  const std::size_t ntot = static_cast<std::size_t>(s.nt) * static_cast<std::size_t>(s.lx);
  long made_missing = 0;
  for (std::size_t i = 0; i < ntot; ++i) {
    float& v = s.f[i];
    // A missing point stays missing: scaled, it would be contoured as data.
    if (v == kSpecialValue) continue;
    v *= scale;
    // An infinity or a NaN would draw stray lines or overflow the area map.
    if (!std::isfinite(v)) {
      v = kSpecialValue;
      ++made_missing;
    }
  }
  if (made_missing > 0) {
    std::fprintf(stderr,
                 "kestrel: %ld values not finite after scaling are taken as "
                 "missing (1.0E38)\n",
                 made_missing);
    std::fflush(stderr);
  }
  return made_missing;
}

}  // namespace kestrel
