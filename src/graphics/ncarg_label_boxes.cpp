// The boxes of the labels CONPACK has placed, and an area map of those near
// one tile: CPLBAM's boxes, by its arithmetic, for the part of a large
// section being drawn. Over the whole section one map holds every label's
// box, and each piece of line ARDRLN draws through it is checked against
// all the boxes in a strip the height of the plot; a tile's map holds the
// few that can touch the tile.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "graphics/conpack_common.h"
#include "graphics/ncarg.h"

extern "C" {
void aredam_(int* iam, float* xca, float* yca, int* lca, int* igi, int* idl, int* idr);

float cufx_(float* rx);
float cufy_(float* ry);
}

namespace ncarg {

using namespace conpack;

std::optional<std::vector<LabelBox>> label_boxes(const float* rwrk) {
  if (!layout_known()) return std::nullopt;
  std::vector<LabelBox> boxes;
  const int nlbs = word_i(kNlbs);
  const int ir03 = word_i(kIrws + 2), ir04 = word_i(kIrws + 3);
  boxes.reserve(static_cast<std::size_t>(std::max(nlbs, 0)));
  for (int i = 1; i <= nlbs; ++i) {
    const float* label = rwrk + ir03 + 4 * (i - 1);
    const float xclb = label[0], yclb = label[1], anlb = label[2];
    const float salb = std::sin(anlb), calb = std::cos(anlb);
    const int iclb = static_cast<int>(label[3]);
    float dllb, drlb, dblb, dtlb;
    if (iclb <= 0) {
      const float* extents = rwrk + ir04 - iclb + 2;
      dllb = extents[0];
      drlb = extents[1];
      dblb = extents[2];
      dtlb = extents[3];
    } else {
      dllb = word_r(kCldl + iclb - 1);
      drlb = word_r(kCldr + iclb - 1);
      dblb = word_r(kCldb + iclb - 1);
      dtlb = word_r(kCldt + iclb - 1);
    }
    LabelBox b;
    b.x[0] = xclb - dllb * calb + dblb * salb;
    b.x[1] = xclb + drlb * calb + dblb * salb;
    b.x[2] = xclb + drlb * calb - dtlb * salb;
    b.x[3] = xclb - dllb * calb - dtlb * salb;
    b.x[4] = b.x[0];
    b.y[0] = yclb - dllb * salb - dblb * calb;
    b.y[1] = yclb + drlb * salb - dblb * calb;
    b.y[2] = yclb + drlb * salb + dtlb * calb;
    b.y[3] = yclb - dllb * salb + dtlb * calb;
    b.y[4] = b.y[0];
    b.xmin = *std::min_element(b.x, b.x + 4);
    b.xmax = *std::max_element(b.x, b.x + 4);
    b.ymin = *std::min_element(b.y, b.y + 4);
    b.ymax = *std::max_element(b.y, b.y + 4);
    boxes.push_back(b);
  }
  return boxes;
}

void label_boxes_near_field(int* iam, std::vector<LabelBox>& boxes) {
  // The field CPRECT was last given, in fractional coordinates, widened by
  // a hundredth of the plot for the rounding of the map.
  float x1 = word_r(kXat1), x2 = word_r(kXatm), y1 = word_r(kYat1), y2 = word_r(kYatn);
  const float fx1 = cufx_(&x1), fx2 = cufx_(&x2), fy1 = cufy_(&y1), fy2 = cufy_(&y2);
  constexpr float kMargin = 0.01f;
  const float xl = std::min(fx1, fx2) - kMargin, xr = std::max(fx1, fx2) + kMargin;
  const float yb = std::min(fy1, fy2) - kMargin, yt = std::max(fy1, fy2) + kMargin;

  const SetState user = getset();
  set(user.vl, user.vr, user.vb, user.vt, user.vl, user.vr, user.vb, user.vt, 1);
  int five = 5, group = word_i(kIglb);
  bool any = false;
  for (LabelBox& b : boxes) {
    if (b.xmax < xl || b.xmin > xr || b.ymax < yb || b.ymin > yt) continue;
    int inside = -1, outside = 0;
    aredam_(iam, b.x, b.y, &five, &group, &inside, &outside);
    any = true;
  }
  if (!any) {
    // As CPLBAM does for a map it left empty: a rectangle round the plot,
    // so that AREAS has an edge to work from.
    float x[5] = {0.f, 1.f, 1.f, 0.f, 0.f}, y[5] = {0.f, 0.f, 1.f, 1.f, 0.f};
    int left = 0, right = -1;
    aredam_(iam, x, y, &five, &group, &left, &right);
  }
  set(user.vl, user.vr, user.vb, user.vt, user.wl, user.wr, user.wb, user.wt, user.lf);
}

}  // namespace ncarg
