// CONPACK's gradients for placing line labels, CPCPAG, answered here for
// grids without mapping ("MAP" 0). The program is linked with the linker's
// --wrap for it, so the library's label placement comes here first; with
// mapping, or an error outstanding, the library's own routine answers.
//
// Why: the library converts the three corners of each of the grid's four
// triangles per cell with CUFX and CUFY, twelve conversions a point, each
// checked with ICFELL; on a large section of few lines that was half the
// run. A corner's fractional X depends on its column alone and its Y on its
// row, so each is converted once here, by the same conversion. Everything
// else is the library's steps and single-precision arithmetic in their
// order, so the gradient array, its mean and spread are the library's to
// the bit (a system test holds the two side by side).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "graphics/conpack_common.h"

extern "C" {
void __real_cpcpag_(float* zdat, float* rwrk);
void __wrap_cpcpag_(float* zdat, float* rwrk);
float cufx_(float* rx);
float cufy_(float* ry);
int nerro_(int* nerr);

}

namespace {

using namespace ncarg::conpack;

struct Corner {
  float x, y, z;
};

// One triangle's steepest gradient, raised into each box of the gradient
// array whose centre it covers: UPDATE-THE-GRADIENT-ARRAY for visible
// corners.
class GradientArray {
 public:
  GradientArray(float* boxes, int igrm, int igrn)
      : boxes_(boxes), igrm_(igrm), igrn_(igrn), xvpl_(word_r(kXvpl)), xvpr_(word_r(kXvpr)),
        yvpb_(word_r(kYvpb)), yvpt_(word_r(kYvpt)) {}

  void update(const Corner& g1, const Corner& g2, const Corner& g3) const {
    const float xd12 = g2.x - g1.x, yd12 = g2.y - g1.y;
    const float xd23 = g3.x - g2.x, yd23 = g3.y - g2.y;
    const float xd31 = g1.x - g3.x, yd31 = g1.y - g3.y;
    if (!((xd12 != 0.f || yd12 != 0.f) && (xd23 != 0.f || yd23 != 0.f) &&
          (xd31 != 0.f || yd31 != 0.f)))
      return;
    if (!near_a_centre(g1, g2, g3)) return;
    // A, B, C: the corners in increasing value, as the library orders them.
    const Corner *a, *b, *c;
    if (g1.z < g2.z) {
      if (g2.z < g3.z) {
        a = &g1, b = &g2, c = &g3;
      } else if (g1.z < g3.z) {
        a = &g1, b = &g3, c = &g2;
      } else {
        a = &g3, b = &g1, c = &g2;
      }
    } else if (g1.z < g3.z) {
      a = &g2, b = &g1, c = &g3;
    } else if (g2.z < g3.z) {
      a = &g2, b = &g3, c = &g1;
    } else {
      a = &g3, b = &g2, c = &g1;
    }
    const float dnom = (c->x - b->x) * a->y + (a->x - c->x) * b->y + (b->x - a->x) * c->y;
    if (dnom == 0.f) return;
    float grmx = 0.f;
    if (c->z - a->z != 0.f) {
      const float cofa =
          ((b->y - c->y) * a->z + (c->y - a->y) * b->z + (a->y - b->y) * c->z) / dnom;
      const float cofb =
          ((c->x - b->x) * a->z + (a->x - c->x) * b->z + (b->x - a->x) * c->z) / dnom;
      const float xdmx = b->y - a->y + (a->y - c->y) * (b->z - a->z) / (c->z - a->z);
      const float ydmx = a->x - b->x + (c->x - a->x) * (b->z - a->z) / (c->z - a->z);
      grmx = std::abs(cofa * xdmx + cofb * ydmx) / std::sqrt(xdmx * xdmx + ydmx * ydmx);
    }
    const float fm = static_cast<float>(igrm_), fn = static_cast<float>(igrn_);
    const int kmin = std::max(1, static_cast<int>((std::min(std::min(g1.x, g2.x), g3.x) - xvpl_) /
                                                  (xvpr_ - xvpl_) * fm));
    const int kmax =
        std::min(igrm_, 1 + static_cast<int>((std::max(std::max(g1.x, g2.x), g3.x) - xvpl_) /
                                             (xvpr_ - xvpl_) * fm));
    const int lmin = std::max(1, static_cast<int>((std::min(std::min(g1.y, g2.y), g3.y) - yvpb_) /
                                                  (yvpt_ - yvpb_) * fn));
    const int lmax =
        std::min(igrn_, 1 + static_cast<int>((std::max(std::max(g1.y, g2.y), g3.y) - yvpb_) /
                                             (yvpt_ - yvpb_) * fn));
    const float dn12 = std::sqrt(xd12 * xd12 + yd12 * yd12);
    const float dn23 = std::sqrt(xd23 * xd23 + yd23 * yd23);
    const float dn31 = std::sqrt(xd31 * xd31 + yd31 * yd31);
    for (int k = kmin; k <= kmax; ++k) {
      const float xcbx = xvpl_ + (static_cast<float>(k) - .5f) / fm * (xvpr_ - xvpl_);
      for (int l = lmin; l <= lmax; ++l) {
        const float ycbx = yvpb_ + (static_cast<float>(l) - .5f) / fn * (yvpt_ - yvpb_);
        const float ts12 = (yd12 * xcbx - xd12 * ycbx - yd12 * g1.x + xd12 * g1.y) / dn12;
        const float ts23 = (yd23 * xcbx - xd23 * ycbx - yd23 * g2.x + xd23 * g2.y) / dn23;
        const float ts31 = (yd31 * xcbx - xd31 * ycbx - yd31 * g3.x + xd31 * g3.y) / dn31;
        if ((ts12 < .0001f && ts23 < .0001f && ts31 < .0001f) ||
            (ts12 > -.0001f && ts23 > -.0001f && ts31 > -.0001f)) {
          float& box = boxes_[(l - 1) * igrm_ + k - 1];
          if (grmx > box) box = grmx;
        }
      }
    }
  }

 private:
  // Whether a box's centre may pass the library's test of being inside the
  // triangle within .0001 of each edge; false only where it cannot, so the
  // many triangles of a large grid that hold no centre are passed by without
  // the work that finds nothing. The triangles are right ones, their legs
  // along the axes (the corners' X depend on the column alone, Y on the
  // row); for legs a (along X) and b (along Y), every point passing the
  // test lies within .0001 (2 + 2a/b) of the triangle's box along X and
  // .0001 (2 + 2b/a) along Y, on whichever side the test counts inside.
  // Those margins are widened by a hundredth and 1e-6 for the rounding of
  // the library's single precision.
  bool near_a_centre(const Corner& g1, const Corner& g2, const Corner& g3) const {
    const float minx = std::min(std::min(g1.x, g2.x), g3.x);
    const float maxx = std::max(std::max(g1.x, g2.x), g3.x);
    const float miny = std::min(std::min(g1.y, g2.y), g3.y);
    const float maxy = std::max(std::max(g1.y, g2.y), g3.y);
    const double a = static_cast<double>(maxx) - minx, b = static_cast<double>(maxy) - miny;
    if (a <= 0.0 || b <= 0.0) return true;  // the library finds it flat
    constexpr double kEps = 1e-4;
    const double mx = 1.01 * kEps * (2.0 + 2.0 * a / b) + 1e-6;
    const double my = 1.01 * kEps * (2.0 + 2.0 * b / a) + 1e-6;
    return centre_within(xc_, minx - mx, maxx + mx) && centre_within(yc_, miny - my, maxy + my);
  }

 public:
  // Which cells of the grid, along X (columns of cells, between the
  // fractional coordinates `g`) or along Y (rows), may hold a centre by the
  // bound of near_a_centre, taken with the other axis' shortest leg: the
  // cells of a column or row that may not are passed by whole.
  std::vector<char> cells_near_centres(const std::vector<float>& g, int points,
                                       const std::vector<float>& other, int other_points,
                                       bool along_x) const {
    const double across = shortest_leg(other, other_points);
    std::vector<char> near(static_cast<std::size_t>(points) + 1, 1);
    if (!(across > 0.0)) return near;  // some triangle is flat: test them all
    constexpr double kEps = 1e-4;
    for (int k = 1; k < points; ++k) {
      const double lo = std::min(g[static_cast<std::size_t>(k)], g[static_cast<std::size_t>(k + 1)]);
      const double hi = std::max(g[static_cast<std::size_t>(k)], g[static_cast<std::size_t>(k + 1)]);
      const double m = 1.01 * kEps * (2.0 + 2.0 * (hi - lo) / across) + 1e-6;
      near[static_cast<std::size_t>(k)] = centre_within(along_x ? xc_ : yc_, lo - m, hi + m);
    }
    return near;
  }

 private:
  // The shortest leg of the grid's triangles along one axis.
  static double shortest_leg(const std::vector<float>& g, int points) {
    double shortest = HUGE_VAL;
    for (int k = 1; k < points; ++k)
      shortest = std::min(shortest, std::abs(static_cast<double>(g[static_cast<std::size_t>(k + 1)]) -
                                             g[static_cast<std::size_t>(k)]));
    return shortest;
  }

  // Whether one of the sorted centres lies in [lo, hi]: the first not
  // below lo is found from where the even spacing puts it.
  static bool centre_within(const std::vector<double>& c, double lo, double hi) {
    const int n = static_cast<int>(c.size());
    const double step = n > 1 ? (c[static_cast<std::size_t>(n - 1)] - c[0]) / (n - 1) : 1.0;
    int k = step > 0.0 ? static_cast<int>(std::clamp((lo - c[0]) / step, -1.0, n + 1.0)) : 0;
    k = std::clamp(k, 0, n);
    while (k > 0 && c[static_cast<std::size_t>(k - 1)] >= lo) --k;
    while (k < n && c[static_cast<std::size_t>(k)] < lo) ++k;
    return k < n && c[static_cast<std::size_t>(k)] <= hi;
  }

  static std::vector<double> centres(float lo, float hi, int count) {
    std::vector<double> c(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k)
      c[static_cast<std::size_t>(k - 1)] =
          lo + (static_cast<float>(k) - .5f) / static_cast<float>(count) * (hi - lo);
    return c;
  }

  float* boxes_;
  int igrm_, igrn_;
  float xvpl_, xvpr_, yvpb_, yvpt_;
  std::vector<double> xc_ = centres(xvpl_, xvpr_, igrm_);
  std::vector<double> yc_ = centres(yvpb_, yvpt_, igrn_);
};

// The mean of the gradients found and their spread about it, summed in the
// library's order.
void mean_and_spread(const float* boxes, int count) {
  int ngrv = 0;
  float grav = 0.f, grsd = 0.f;
  for (int i = 0; i < count; ++i) {
    if (boxes[i] >= 0.f) {
      ++ngrv;
      grav = grav + boxes[i];
    }
  }
  if (ngrv != 0) {
    grav = grav / static_cast<float>(ngrv);
    if (grav != 0.f) {
      for (int i = 0; i < count; ++i) {
        if (boxes[i] >= 0.f) {
          const float d = (boxes[i] - grav) / grav;
          grsd = grsd + d * d;
        }
      }
      grsd = grav * std::sqrt(grsd / static_cast<float>(ngrv));
    }
  }
  word_r(kGrav) = grav;
  word_r(kGrsd) = grsd;
}

bool error_outstanding() {
  int dummy = 0;
  return nerro_(&dummy) != 0;
}

}  // namespace

void __wrap_cpcpag_(float* zdat, float* rwrk) {
  if (!layout_known() || word_i(kImpf) != 0 || error_outstanding()) {
    __real_cpcpag_(zdat, rwrk);
    return;
  }
  const int izd1 = word_i(kIzd1), izdm = word_i(kIzdm), izdn = word_i(kIzdn);
  const float xat1 = word_r(kXat1), yat1 = word_r(kYat1);
  const float rzdm = (word_r(kXatm) - xat1) / static_cast<float>(izdm - 1);
  const float rzdn = (word_r(kYatn) - yat1) / static_cast<float>(izdn - 1);
  const int igrm = word_i(kIgrm), igrn = word_i(kIgrn);
  float* boxes = rwrk + word_i(kIrws + 1);
  std::fill(boxes, boxes + static_cast<std::ptrdiff_t>(igrm) * igrn, -1.f);

  // The fractional coordinates of every column and row, converted once.
  std::vector<float> xg(static_cast<std::size_t>(izdm) + 1), yg(static_cast<std::size_t>(izdn) + 1);
  for (int i = 1; i <= izdm; ++i) {
    float u = xat1 + rzdm * (static_cast<float>(i) - 1.f);
    xg[static_cast<std::size_t>(i)] = cufx_(&u);
  }
  for (int j = 1; j <= izdn; ++j) {
    float u = yat1 + rzdn * (static_cast<float>(j) - 1.f);
    yg[static_cast<std::size_t>(j)] = cufy_(&u);
  }
  if (error_outstanding()) {
    // Where the library's first conversion fails, it stops the same way.
    icfell("CPCPAG", 2);
    return;
  }

  const float sval = word_r(kSval);
  auto corner = [&](int i, int j, Corner& c) {
    c.z = zdat[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * izd1];
    if (sval != 0.f && c.z == sval) return false;
    c.x = xg[static_cast<std::size_t>(i)];
    c.y = yg[static_cast<std::size_t>(j)];
    return true;
  };
  const GradientArray array(boxes, igrm, igrn);
  auto triangle = [&](int i1, int j1, int i2, int j2, int i3, int j3) {
    Corner g1, g2, g3;
    const bool v1 = corner(i1, j1, g1), v2 = corner(i2, j2, g2), v3 = corner(i3, j3, g3);
    if (v1 && v2 && v3) array.update(g1, g2, g3);
  };
  // The right triangles with their hypotenuses in each quadrant, in the
  // library's order; those of a cell (columns ci..ci+1, rows cj..cj+1) that
  // can hold no centre passed by. The boxes keep the largest gradient of
  // the triangles over their centres, whatever the order.
  const std::vector<char> near_x = array.cells_near_centres(xg, izdm, yg, izdn, true);
  const std::vector<char> near_y = array.cells_near_centres(yg, izdn, xg, izdm, false);
  auto quadrant = [&](int di, int dj, int i2, int j2, int i3, int j3) {
    for (int i = 1 + di; i <= izdm - 1 + di; ++i) {
      if (!near_x[static_cast<std::size_t>(i - di)]) continue;
      for (int j = 1 + dj; j <= izdn - 1 + dj; ++j)
        if (near_y[static_cast<std::size_t>(j - dj)]) triangle(i, j, i + i2, j + j2, i + i3, j + j3);
    }
  };
  quadrant(0, 0, 1, 0, 0, 1);
  quadrant(1, 0, 0, 1, -1, 0);
  quadrant(1, 1, -1, 0, 0, -1);
  quadrant(0, 1, 0, -1, 1, 0);

  mean_and_spread(boxes, igrm * igrn);
}
