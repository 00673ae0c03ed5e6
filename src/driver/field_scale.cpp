// The automatic scale and the scaling of the section.
#include <cstddef>

#include "contour/precon2.h"
#include "driver/amean2.h"
#include "driver/cards.h"
#include "driver/field.h"
#include "driver/gmean2.h"
#include "driver/ismin.h"

namespace kestrel {
namespace {

const Layout kMeans("(' ARITHMETIC MEAN',G12.4,:,/,'  GEOMETRIC MEAN',G12.4)");

constexpr int kAimedIntervals = 10;

}  // namespace

void choose_automatic_scale(Card1& c1, const Section& s) {
  Values means = {amean2(s.f, s.nt, s.lx, 0, 0)};
  const int k = ismin(s.nt * s.lx, s.f, 1);
  // The geometric mean only of an all-positive section.
  if (s.f[k - 1] > 0) means.push_back(gmean2(s.f, s.nt, s.lx, 0, 0));
  write(kListingUnit, kMeans, means);
  precon2(c1.flo, c1.fhi, c1.finc, c1.scale, s.f, s.nt, s.lx, kAimedIntervals);
}

void scale_section(const Section& s, float scale) {
  const std::size_t ntot = static_cast<std::size_t>(s.nt) * static_cast<std::size_t>(s.lx);
  for (std::size_t i = 0; i < ntot; ++i) s.f[i] *= scale;
}

}  // namespace kestrel
