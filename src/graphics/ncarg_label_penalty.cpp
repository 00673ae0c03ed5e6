// CONPACK's placement of line labels by the penalty scheme, CPPLPS,
// answered here. The program is linked with the linker's --wrap for it
// (and for CPPKLP, which calls it once for each line), so the library's
// label placement comes here first; where the common blocks are not laid
// out as this binding knows them, the library's own routine answers.
//
// Why: for every point of every line the library tests the label it would
// put there against every label placed before it, a sine and a cosine
// each. The labels fill the plot, so on a section of many lines that test
// was a tenth of a run. Here the boxes of the labels placed are worked out
// once, as the library works them out, and kept in a grid of cells over the
// plot; a point's label is tested against the boxes in the cells it covers
// only. Two boxes that overlap share a cell, so the answer is the library's.
// Everything else follows the library's steps and single-precision
// arithmetic in their order, so the labels placed are the library's to the
// bit (a system test holds the two side by side).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "graphics/conpack_common.h"

extern "C" {
void __real_cpplps_(float* rwrk, int* iptx, int* ipty, int* nxyc);
void __wrap_cpplps_(float* rwrk, int* iptx, int* ipty, int* nxyc);
void __real_cppklp_(float* zdat, float* rwrk, int* iwrk);
void __wrap_cppklp_(float* zdat, float* rwrk, int* iwrk);
float cufx_(float* rx);
float cufy_(float* ry);
float cfux_(float* rx);
float cfuy_(float* ry);
void hlucpchll_(int* iflg);
void cpgrws_(float* rwrk, int* iows, int* lows, int* ierr);
void pcgeti_(const char* name, int* value, std::size_t name_length);
void pcseti_(const char* name, int* value, std::size_t name_length);
void pcgetr_(const char* name, float* value, std::size_t name_length);
void plchhq_(float* x, float* y, const char* text, float* size, float* angle, float* centre,
             std::size_t text_length);
}

namespace {

using namespace ncarg::conpack;

struct Box {
  float left, right, bottom, top;
  // False when an edge is NaN: the library's comparisons with it are all
  // false, so such a box overlaps nothing.
  bool ordinary() const { return left == left && right == right && bottom == bottom && top == top; }
};

// A box of half-extents l, r, b, t round (x, y), turned through `angle`
// and bounded along the axes, as the library bounds both a new label and
// the labels placed.
Box turned_box(float x, float y, float angle, float l, float r, float b, float t) {
  if (angle == 0.f) return {x - l, x + r, y - b, y + t};
  const float c = std::cos(angle), s = std::sin(angle);
  const float xlb = x - l * c + b * s, xrb = x + r * c + b * s;
  const float xrt = x + r * c - t * s, xlt = x - l * c - t * s;
  const float ylb = y - l * s - b * c, yrb = y + r * s - b * c;
  const float yrt = y + r * s + t * c, ylt = y - l * s + t * c;
  return {std::min(std::min(std::min(xlb, xrb), xrt), xlt),
          std::max(std::max(std::max(xlb, xrb), xrt), xlt),
          std::min(std::min(std::min(ylb, yrb), yrt), ylt),
          std::max(std::max(std::max(ylb, yrb), yrt), ylt)};
}

// The boxes of the labels placed so far in one placement (CPPKLP), in a
// grid of cells over the viewport. Labels are only ever added during a
// placement, so a box, once worked out, holds until the next one.
class PlacedBoxes {
 public:
  void forget() {
    boxes_.clear();
    std::for_each(cells_.begin(), cells_.end(), [](auto& c) { c.clear(); });
  }

  // The boxes of labels 1..nlbi, those not yet known added.
  void bring_up_to(const float* rwrk, int nlbi) {
    if (!consistent(rwrk, nlbi)) forget();
    if (boxes_.empty()) frame();
    for (int k = static_cast<int>(boxes_.size()) + 1; k <= nlbi; ++k) add(rwrk, k);
  }

  // Whether a label in `box` would touch or overlap one placed before.
  bool overlaps(const Box& box) const {
    if (!box.ordinary()) return false;
    const int i0 = column(box.left), i1 = column(box.right);
    const int j0 = row(box.bottom), j1 = row(box.top);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        for (const int k : cells_[static_cast<std::size_t>(j * kCells + i)]) {
          const Box& o = boxes_[static_cast<std::size_t>(k)].box;
          if (box.right >= o.left && box.left <= o.right && box.top >= o.bottom &&
              box.bottom <= o.top)
            return true;
        }
    return false;
  }

 private:
  static constexpr int kCells = 64;
  struct Placed {
    float word[4];  // the label as the list holds it: X, Y, angle, level
    Box box;
  };

  // The first and the last box known still describe labels of the list.
  bool consistent(const float* rwrk, int nlbi) const {
    if (boxes_.empty()) return true;
    if (nlbi < static_cast<int>(boxes_.size()) || word_r(kXvpl) != xvpl_ ||
        word_r(kXvpr) != xvpr_ || word_r(kYvpb) != yvpb_ || word_r(kYvpt) != yvpt_)
      return false;
    auto same = [&](int k) {
      return std::memcmp(label(rwrk, k), boxes_[static_cast<std::size_t>(k - 1)].word,
                         sizeof(Placed::word)) == 0;
    };
    return same(1) && same(static_cast<int>(boxes_.size()));
  }

  static const float* label(const float* rwrk, int k) {
    return rwrk + word_i(kIrws + 2) + 4 * (k - 1);
  }

  void frame() {
    xvpl_ = word_r(kXvpl);
    xvpr_ = word_r(kXvpr);
    yvpb_ = word_r(kYvpb);
    yvpt_ = word_r(kYvpt);
    cells_.resize(static_cast<std::size_t>(kCells * kCells));
  }

  // Label k's box, widened as the library widens it by the white space of
  // its kind (information, high/low or line label).
  void add(const float* rwrk, int k) {
    const float* w = label(rwrk, k);
    const float width = xvpr_ - xvpl_;
    float etra = 0.f;
    if (k >= word_i(kInll)) etra = .5f * word_r(kChwm) * word_r(kWcll) * width;
    else if (k >= word_i(kInhl)) etra = .5f * word_r(kChwm) * word_r(kWchl) * width;
    else if (k >= word_i(kInil)) etra = .5f * word_r(kChwm) * word_r(kWcil) * width;
    const int icol = static_cast<int>(w[3]);
    float l, r, b, t;
    if (icol <= 0) {
      const float* own = rwrk + word_i(kIrws + 3) - icol;
      l = own[2] + etra, r = own[3] + etra, b = own[4] + etra, t = own[5] + etra;
    } else {
      l = word_r(kCldl + icol - 1) + etra, r = word_r(kCldr + icol - 1) + etra;
      b = word_r(kCldb + icol - 1) + etra, t = word_r(kCldt + icol - 1) + etra;
    }
    Placed p{{w[0], w[1], w[2], w[3]}, turned_box(w[0], w[1], w[2], l, r, b, t)};
    const int id = static_cast<int>(boxes_.size());
    boxes_.push_back(p);
    const Box& box = p.box;
    if (!box.ordinary()) return;
    for (int j = row(box.bottom); j <= row(box.top); ++j)
      for (int i = column(box.left); i <= column(box.right); ++i)
        cells_[static_cast<std::size_t>(j * kCells + i)].push_back(id);
  }

  // The cell of a coordinate; outside the viewport, the cell at its edge.
  // Both are non-decreasing, so boxes that share a point share a cell.
  static int cell(float v, float lo, float hi) {
    const double f = (static_cast<double>(v) - lo) / (static_cast<double>(hi) - lo) * kCells;
    if (!(f > 0.0)) return 0;  // below, or a viewport of no width
    return f >= kCells - 1.0 ? kCells - 1 : static_cast<int>(f);
  }
  int column(float x) const { return cell(x, xvpl_, xvpr_); }
  int row(float y) const { return cell(y, yvpb_, yvpt_); }

  std::vector<Placed> boxes_;
  std::vector<std::vector<int>> cells_;
  float xvpl_ = 0.f, xvpr_ = 1.f, yvpb_ = 0.f, yvpt_ = 1.f;
};

PlacedBoxes placed;

float clev(int k) { return word_r(kClev + k - 1); }
int iclp(int k) { return word_i(kIclp + k - 1); }

// The contour interval at the level being labelled, when the penalty for
// lines crossing a label needs it.
float interval_estimate() {
  const int nclv = word_i(kNclv);
  if (nclv <= 1 || word_r(kWtnc) <= 0.f) return 0.f;
  if (word_r(kCinu) != 0.f) return word_r(kCinu);
  const int iclw = word_i(kIclw);
  if (iclw == 1) return std::abs(clev(iclp(2)) - clev(iclp(1)));
  if (iclw == nclv) return std::abs(clev(iclp(nclv)) - clev(iclp(nclv - 1)));
  return .5f * std::abs(clev(iclp(iclw + 1)) - clev(iclp(iclw - 1)));
}

bool blank(const char* text, int length) {
  return std::all_of(text, text + length, [](char c) { return c == ' '; });
}

// One call of CPPLPS: the line of nxyc points at rwrk(iptx+1..),
// rwrk(ipty+1..), in user coordinates.
class PenaltyPlacer {
 public:
  PenaltyPlacer(float* rwrk, int& iptx, int& ipty, int& nxyc)
      : rwrk_(rwrk), iptx_(iptx), ipty_(ipty), n_(nxyc) {}

  void run();

 private:
  // What a candidate's label would be: its box and its text's extents.
  struct Candidate {
    float x, y, angle;
    int changed;                   // ICHF: the text was changed by CPCHLL
    float dtol, dtor, dtob, dtot;  // its extents, when changed
    float l, r, b, t;              // its half-extents with the white space
  };
  float& x(int i) { return rwrk_[iptx_ + i - 1]; }
  float& y(int i) { return rwrk_[ipty_ + i - 1]; }
  float direction(int i);
  bool to_fraction();
  void cull();
  enum class Verdict { Penalty, Skip, Stop };
  Verdict judge(int i, Candidate& c, float& penalty);
  bool text_extents(Candidate& c);
  float curviness(int i, float crad);
  bool store(const Candidate& best);

  float* rwrk_;
  int& iptx_;
  int& ipty_;
  int& n_;
  int nlbi_ = 0;
  float esci_ = 0.f, dbls_ = 0.f, wcfs_ = 0.f, wwfs_ = 0.f, xtra_ = 0.f;
};

void PenaltyPlacer::run() {
  if (n_ < 3) return;
  const float width = word_r(kXvpr) - word_r(kXvpl);
  dbls_ = word_r(kDblm) * width * word_r(kDblm) * width;
  nlbi_ = word_i(kNlbs);
  esci_ = interval_estimate();
  wcfs_ = word_r(kChwm) * word_r(kWcll) * width;
  wwfs_ = word_r(kChwm) * word_r(kWwll) * width;
  xtra_ = .5f * wcfs_;
  if (!to_fraction()) return;
  cull();
  if (n_ < 3) return;
  placed.bring_up_to(rwrk_, nlbi_);
  for (;;) {
    int imin = 0;
    float pmin = 0.f;
    Candidate best{};
    for (int i = 1; i <= n_; ++i) {
      Candidate c{};
      float penalty = 0.f;
      const Verdict v = judge(i, c, penalty);
      if (v == Verdict::Stop) return;
      if (v == Verdict::Skip) continue;
      if (imin == 0 || penalty < pmin) {
        imin = i;
        pmin = penalty;
        best = c;
      }
    }
    if (imin == 0) return;
    if (!store(best)) return;
  }
}

bool PenaltyPlacer::to_fraction() {
  for (int i = 1; i <= n_; ++i) {
    x(i) = cufx_(&x(i));
    if (icfell("CPPLPS", 1)) return false;
    y(i) = cufy_(&y(i));
    if (icfell("CPPLPS", 2)) return false;
  }
  return true;
}

// Points too close to the one before are dropped, the line's last point
// kept in place of the one before it.
void PenaltyPlacer::cull() {
  const float epsi = word_r(kEpsi);
  int nxyt = 1;
  for (;;) {
    ++nxyt;
    if (nxyt > n_) break;
    if (std::abs(x(nxyt) - x(nxyt - 1)) < epsi && std::abs(y(nxyt) - y(nxyt - 1)) < epsi) {
      if (nxyt != n_) {
        for (int i = nxyt + 1; i <= n_; ++i) {
          x(i - 1) = x(i);
          y(i - 1) = y(i);
        }
      } else {
        x(n_ - 1) = x(n_);
        y(n_ - 1) = y(n_);
      }
      --nxyt;
      --n_;
    }
  }
}

// The direction of the line at point i: of its first or last segment at
// its ends, the mean of the two segments' elsewhere.
float PenaltyPlacer::direction(int i) {
  const float xc = x(i), yc = y(i);
  if (i == 1) return std::atan2(y(2) - yc, x(2) - xc);
  if (i == n_) return std::atan2(yc - y(n_ - 1), xc - x(n_ - 1));
  return .5f *
         (std::atan2(yc - y(i - 1), xc - x(i - 1)) + std::atan2(y(i + 1) - yc, x(i + 1) - xc));
}

PenaltyPlacer::Verdict PenaltyPlacer::judge(int i, Candidate& c, float& penalty) {
  c.x = x(i);
  c.y = y(i);
  // Too close to a label already put on this line.
  const float* labels = rwrk_ + word_i(kIrws + 2);
  for (int k = nlbi_ + 1; k <= word_i(kNlbs); ++k) {
    const float dx = c.x - labels[4 * (k - 1)], dy = c.y - labels[4 * (k - 1) + 1];
    if (dx * dx + dy * dy <= dbls_) return Verdict::Skip;
  }
  word_r(kXlbc) = cfux_(&c.x);
  if (icfell("CPPLPS", 3)) return Verdict::Stop;
  word_r(kYlbc) = cfuy_(&c.y);
  if (icfell("CPPLPS", 4)) return Verdict::Stop;
  if (!text_extents(c)) return Verdict::Stop;
  if (c.changed < 0) return Verdict::Skip;
  const float wlbl = c.l + c.r, hlbl = c.b + c.t;
  const float crad = std::max(std::max(std::max(c.b, c.l), c.r), c.t);

  if (word_i(kIoll) == 0) {
    c.angle = .017453292519943f * word_r(kAnll);
  } else {
    c.angle = direction(i);
    if (c.angle < -1.57079632679490f) c.angle = c.angle + 3.14159265358979f;
    if (c.angle > +1.57079632679490f) c.angle = c.angle - 3.14159265358979f;
  }
  const Box box = turned_box(c.x, c.y, c.angle, c.l, c.r, c.b, c.t);
  if (box.left <= word_r(kXvpl) || box.right >= word_r(kXvpr) || box.bottom <= word_r(kYvpb) ||
      box.top >= word_r(kYvpt))
    return Verdict::Skip;
  if (placed.overlaps(box)) return Verdict::Skip;

  penalty = 0.f;
  const float xvpl = word_r(kXvpl), xvpr = word_r(kXvpr);
  const float yvpb = word_r(kYvpb), yvpt = word_r(kYvpt);
  float grad = 0.f;
  const float wtgr = word_r(kWtgr);
  if (wtgr > 0.f || esci_ != 0.f) {
    const int igrm = word_i(kIgrm), igrn = word_i(kIgrn);
    const int igin = std::max(1, std::min(igrm, 1 + static_cast<int>((c.x - xvpl) / (xvpr - xvpl) *
                                                                     static_cast<float>(igrm))));
    const int jgin = std::max(1, std::min(igrn, 1 + static_cast<int>((c.y - yvpb) / (yvpt - yvpb) *
                                                                     static_cast<float>(igrn))));
    grad = rwrk_[word_i(kIrws + 1) + (jgin - 1) * igrm + igin - 1];
    if (grad < 0.f) return Verdict::Skip;
  }
  if (wtgr > 0.f) {
    const float limit = word_r(kGrav) + word_r(kGsdm) * word_r(kGrsd);
    if (grad > limit) return Verdict::Skip;
    penalty = penalty + wtgr * grad / limit;
  }
  if (esci_ != 0.f) {
    const float ancl = direction(i);
    const float fncl =
        (wlbl * std::abs(std::sin(c.angle - ancl)) + hlbl * std::abs(std::cos(c.angle - ancl))) /
        (esci_ / grad);
    if (fncl > word_r(kFncm)) return Verdict::Skip;
    penalty = penalty + word_r(kWtnc) * fncl / word_r(kFncm);
  }
  if (word_r(kWtcd) > 0.f) {
    const float cdir = curviness(i, crad);
    if (cdir > word_r(kCdmx)) return Verdict::Skip;
    penalty = penalty + word_r(kWtcd) * cdir / word_r(kCdmx);
  }
  if (word_r(kWtod) > 0.f) {
    // The distance from the labels of other levels, best near "PC4".
    float popd = 1.f;
    const int iclv = word_i(kIclv);
    for (int k = word_i(kInll); k <= nlbi_; ++k) {
      const float* w = labels + 4 * (k - 1);
      if (static_cast<int>(w[3]) != iclv) {
        const float dx = c.x - w[0], dy = c.y - w[1];
        const float dist = std::sqrt(dx * dx + dy * dy);
        const float u = (dist - word_r(kDopt) * (xvpr - xvpl)) / (word_r(kDfld) * (xvpr - xvpl));
        popd = std::min(popd, 1.f - std::exp(-(u * u)));
      }
    }
    penalty = penalty + word_r(kWtod) * popd;
  }
  return Verdict::Penalty;
}

// The label's text at this point, as CPCHLL leaves it, and its extents:
// the level's own when unchanged, measured by PLCHHQ when changed. A text
// blanked by CPCHLL is marked by `changed` < 0.
bool PenaltyPlacer::text_extents(Candidate& c) {
  const int iclv = word_i(kIclv);
  word_r(kZdvl) = clev(iclv);
  word_i(kLctm) = word_i(kNclb + iclv - 1);
  // A level without a label has a length of -1: an empty text, blank.
  const auto copied = static_cast<std::size_t>(std::clamp(word_i(kLctm), 0, kLabelChars));
  std::memcpy(cpcom2_ + kCtma, cpcom2_ + kClbl + kLabelChars * (iclv - 1), copied);
  std::memcpy(cpcom2_ + kCtmb, cpcom2_ + kCtma, copied);
  int one = 1;
  hlucpchll_(&one);
  if (icfell("CPPLPS", 5)) return false;
  const int lctm = std::clamp(word_i(kLctm), 0, kTextChars);
  if (blank(cpcom2_ + kCtma, lctm)) {
    c.changed = -1;
    return true;
  }
  if (std::memcmp(cpcom2_ + kCtma, cpcom2_ + kCtmb, static_cast<std::size_t>(lctm)) == 0) {
    c.changed = 0;
    c.b = word_r(kCldb + iclv - 1) + xtra_;
    c.l = word_r(kCldl + iclv - 1) + xtra_;
    c.r = word_r(kCldr + iclv - 1) + xtra_;
    c.t = word_r(kCldt + iclv - 1) + xtra_;
    return true;
  }
  c.changed = 1;
  int itmp = 0;
  pcgeti_("TE", &itmp, 2);
  if (icfell("CPPLPS", 6)) return false;
  pcseti_("TE", &one, 2);
  if (icfell("CPPLPS", 7)) return false;
  float angle = 360.f, centre = 0.f;
  plchhq_(&word_r(kXlbc), &word_r(kYlbc), cpcom2_ + kCtma, &wcfs_, &angle, &centre,
          static_cast<std::size_t>(lctm));
  if (icfell("CPPLPS", 8)) return false;
  pcgetr_("DL", &c.dtol, 2);
  if (icfell("CPPLPS", 9)) return false;
  pcgetr_("DR", &c.dtor, 2);
  if (icfell("CPPLPS", 10)) return false;
  pcgetr_("DB", &c.dtob, 2);
  if (icfell("CPPLPS", 11)) return false;
  pcgetr_("DT", &c.dtot, 2);
  if (icfell("CPPLPS", 12)) return false;
  pcseti_("TE", &itmp, 2);
  if (icfell("CPPLPS", 13)) return false;
  c.dtol = c.dtol + wwfs_;
  c.dtor = c.dtor + wwfs_;
  c.dtob = c.dtob + wwfs_;
  c.dtot = c.dtot + wwfs_;
  c.l = c.dtol + xtra_;
  c.r = c.dtor + xtra_;
  c.b = c.dtob + xtra_;
  c.t = c.dtot + xtra_;
  return true;
}

// The changes of direction, in degrees, at the points of the line within
// `crad` of point i: backwards from it, then forwards, round a closed line.
float PenaltyPlacer::curviness(int i, float crad) {
  const float xc = x(i), yc = y(i);
  auto outside = [&](int k) {
    const float dx = x(k) - xc, dy = y(k) - yc;
    return dx * dx + dy * dy > crad * crad;
  };
  auto open = [&] { return std::abs(x(n_) - x(1)) > .0001f || std::abs(y(n_) - y(1)) > .0001f; };
  auto turn = [&](int j, int k, int l) {
    float cdap = 57.2957795130823f * std::abs(std::atan2(y(l) - y(k), x(l) - x(k)) -
                                              std::atan2(y(k) - y(j), x(k) - x(j)));
    if (cdap > 180.f) cdap = std::abs(cdap - 360.f);
    return cdap;
  };
  float cdir = 0.f;
  int j = i;
  for (;;) {
    const int k = j;
    if (outside(k)) break;
    if (k != 1) {
      j = k - 1;
    } else {
      if (open()) {
        j = 0;
        break;
      }
      if (i == n_) {
        j = i;
        break;
      }
      j = n_ - 1;
    }
    int l = 0;
    bool skip = false;
    if (k != n_) {
      l = k + 1;
    } else if (open()) {
      skip = true;
    } else {
      l = 2;
    }
    if (!skip) cdir = cdir + turn(j, k, l);
    if (j == i) break;
  }
  if (j != i) {
    int l = i;
    for (;;) {
      const int k = l;
      if (outside(k)) break;
      j = k - 1;
      if (k != n_) {
        l = k + 1;
      } else {
        if (open()) break;
        if (outside(1)) break;
        l = 2;
      }
      if (k != i) cdir = cdir + turn(j, k, l);
    }
  }
  return cdir;
}

// The best point's label added to the list (and its extents to block 4
// when CPCHLL changed its text), the workspace grown as the library grows
// it. False when that fails.
bool PenaltyPlacer::store(const Candidate& best) {
  int& nlbs = word_i(kNlbs);
  nlbs = nlbs + 1;
  auto grow = [&](int block, int length, int n) {
    const int is01 = word_i(kIrws);
    int iwse = 0;
    cpgrws_(rwrk_, &block, &length, &iwse);
    iptx_ = iptx_ - is01 + word_i(kIrws);
    ipty_ = ipty_ - is01 + word_i(kIrws);
    // The library's IWSE.NE.0.OR.ICFELL(...): both sides are evaluated.
    const bool failed = icfell("CPPLPS", n);
    if (iwse != 0 || failed) {
      nlbs = nlbs - 1;
      return false;
    }
    return true;
  };
  const int lr03 = word_i(kLrws + 2);
  if (4 * nlbs > lr03 && !grow(3, std::max(4 * nlbs, lr03 + 100), 14)) return false;
  float* w = rwrk_ + word_i(kIrws + 2) + 4 * (nlbs - 1);
  w[0] = best.x;
  w[1] = best.y;
  w[2] = best.angle;
  const int iclv = word_i(kIclv);
  if (best.changed == 0) {
    w[3] = static_cast<float>(iclv);
    return true;
  }
  int& nr04 = word_i(kNr04);
  w[3] = static_cast<float>(-nr04);
  nr04 = nr04 + 6;
  const int lr04 = word_i(kLrws + 3);
  if (nr04 > lr04 && !grow(4, std::max(nr04, lr04 + 100), 15)) return false;
  float* e = rwrk_ + word_i(kIrws + 3) + nr04 - 6;
  e[0] = 4.f;
  e[1] = static_cast<float>(iclv);
  e[2] = best.dtol;
  e[3] = best.dtor;
  e[4] = best.dtob;
  e[5] = best.dtot;
  return true;
}

}  // namespace

void __wrap_cpplps_(float* rwrk, int* iptx, int* ipty, int* nxyc) {
  if (!layout_known() || !text_layout_known()) {
    __real_cpplps_(rwrk, iptx, ipty, nxyc);
    return;
  }
  PenaltyPlacer(rwrk, *iptx, *ipty, *nxyc).run();
}

// Each placement of labels starts a list of its own.
void __wrap_cppklp_(float* zdat, float* rwrk, int* iwrk) {
  placed.forget();
  __real_cppklp_(zdat, rwrk, iwrk);
}
