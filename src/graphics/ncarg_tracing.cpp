// CONPACK's tracer of the lines of one level, CPTRCL, answered here for
// plain grids: no mapping ("MAP" 0), no smoothing ("T2D" 0) and no
// interpolated points ("PIC" 0), which is how every plot of this program is
// contoured. The program is linked with the linker's --wrap for it, so the
// library's own callers (line drawing, area maps, label placement) come
// here first; any other set-up goes on to the library's routine.
//
// Why: before it starts a closed line the library looks for the crossing
// in the list of every upward crossing of a grid row seen so far at that
// level, one by one. On a section of many closed lines that search is
// quadratic and was most of a run. Here the list is kept all the same, in
// the integer workspace where the library keeps it, with the same growth and
// the same overflow errors, and a bitmap of the grid answers the search.
// Everything else follows the library's steps and single-precision
// arithmetic in their order, so the points handed back are the library's to
// the bit (a system test holds the two side by side).
#include <cmath>
#include <cstddef>
#include <vector>

#include "graphics/conpack_common.h"

extern "C" {
void __real_cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1,
                    int* irw2, int* nrwk);
void __wrap_cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1,
                    int* irw2, int* nrwk);
void cpgrws_(float* rwrk, int* iows, int* lows, int* ierr);
void cpgiws_(int* iwrk, int* iows, int* lows, int* ierr);

}

namespace {

using namespace ncarg::conpack;


// One level's tracing, resumable: the library hands each polyline back to
// its caller and is called again to go on, so the state of the search and of
// the line under way lives here between calls.
class Tracer {
 public:
  // CPTRCL's contract: true with a polyline at rwrk(irw1+1..), rwrk(irw2+1..)
  // of nrwk points; false when the level is done.
  bool start(float* z, float* rwrk, int* iwrk, float clvl);
  bool resume(float* z, float* rwrk, int* iwrk);
  int irw1 = 0, irw2 = 0, nrwk = 0;

 private:
  enum class Phase { Edges, Interior, Done };
  struct EdgeWalk {
    int x, y;    // the first point compared
    int dx, dy;  // the step to the next
    int count;   // points compared
    int inci;    // the direction back to the point before
  };
  EdgeWalk edge_walk(int edge) const;
  enum class After { Nothing, FullBuffer, SpecialValue, LineEnd };
  enum class Step { Continue, Handed, LineDone, Stop };

  bool run();
  bool next_line();
  Step follow_step();
  Step resume_after(After after);
  Step after_point();
  Step end_line();
  bool dump(After then);
  bool note_crossing(int x, int y);
  void begin_line(int x, int y, int inci);
  void crossing_point(int bx, int by, int ex, int ey);
  bool touches_special() const;
  void begin_buffer_with_saved_point();
  void add_new_point();
  void finish();

  float zat(int i, int j) const { return z_[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * izd1_]; }
  float& xbuf(int k) { return rwrk_[word_i(kIrws) + k - 1]; }
  float& ybuf(int k) { return rwrk_[word_i(kIrws) + mpls_ + k - 1]; }
  static int incx(int k) { return word_i(kIncx + k - 1); }
  static int incy(int k) { return word_i(kIncy + k - 1); }

  float* z_ = nullptr;
  float* rwrk_ = nullptr;
  int* iwrk_ = nullptr;
  float clvl_ = 0;
  int izd1_ = 0, izdm_ = 0, izdn_ = 0, mpls_ = 0;
  float xat1_ = 0, yat1_ = 0, rzdm_ = 0, rzdn_ = 0, epsx_ = 0, epsy_ = 0, sval_ = 0;

  Phase phase_ = Phase::Done;
  int edge_ = 0, step_ = 0;  // the edge walked and the points done on it
  int sx_ = 0, sy_ = 0;      // the next point looked at inside
  bool following_ = false;
  After after_ = After::Nothing;

  int ivbx_ = 0, ivby_ = 0, inci_ = 0, mvbx_ = 0, mvby_ = 0, mnci_ = 0;
  float xcnd_ = 0, ycnd_ = 0, xcnu_ = 0, ycnu_ = 0;
  float xcod_ = 0, ycod_ = 0, xcou_ = 0, ycou_ = 0;
  float xsav_ = 0, ysav_ = 0;
  int npls_ = 0;
  int nhss_ = 0;
  std::vector<bool> crossed_;  // the list's members, by grid point
};

bool Tracer::start(float* z, float* rwrk, int* iwrk, float clvl) {
  z_ = z;
  rwrk_ = rwrk;
  iwrk_ = iwrk;
  clvl_ = clvl;
  izd1_ = word_i(kIzd1);
  izdm_ = word_i(kIzdm);
  izdn_ = word_i(kIzdn);
  xat1_ = word_r(kXat1);
  yat1_ = word_r(kYat1);
  rzdm_ = (word_r(kXatm) - xat1_) / static_cast<float>(izdm_ - 1);
  rzdn_ = (word_r(kYatn) - yat1_) / static_cast<float>(izdn_ - 1);
  sval_ = word_r(kSval);
  after_ = After::Nothing;
  following_ = false;
  phase_ = Phase::Done;

  int block = 1, length = 2 * word_i(kLrwc), error = 0;
  cpgrws_(rwrk, &block, &length, &error);
  // The library's IWSE.NE.0.OR.ICFELL(...): both sides are evaluated.
  const bool failed = icfell("CPTRCL", 1);
  if (error != 0 || failed) {
    finish();
    return false;
  }
  mpls_ = word_i(kLrwc);
  // "T2D" is 0 here, so the tolerances are fractions of the window.
  epsx_ = std::abs(word_r(kXwdr) - word_r(kXwdl)) * word_r(kEpsi);
  epsy_ = std::abs(word_r(kYwdt) - word_r(kYwdb)) * word_r(kEpsi);
  nhss_ = 0;
  crossed_.assign(static_cast<std::size_t>(izdm_) * static_cast<std::size_t>(izdn_), false);
  word_i(kIocf) = 0;
  phase_ = Phase::Edges;
  edge_ = 0;
  step_ = 0;
  return run();
}

bool Tracer::resume(float* z, float* rwrk, int* iwrk) {
  z_ = z;
  rwrk_ = rwrk;
  iwrk_ = iwrk;
  return run();
}

bool Tracer::run() {
  for (;;) {
    Step step = Step::Continue;
    if (after_ != After::Nothing) {
      const After after = after_;
      after_ = After::Nothing;
      step = resume_after(after);
    } else if (following_) {
      step = follow_step();
    } else if (!next_line()) {
      finish();
      return false;
    }
    switch (step) {
      case Step::Handed:
        return true;
      case Step::Stop:
        finish();
        return false;
      case Step::LineDone:
        following_ = false;
        break;
      case Step::Continue:
        break;
    }
  }
}

// The search for the next line's start, where the library looks: along the
// bottom, right, top and left edges for open lines (high side to the
// left), then row by row inside for closed ones not yet traced. False when
// the level is done or the workspace overflowed.
bool Tracer::next_line() {
  while (phase_ == Phase::Edges) {
    const EdgeWalk e = edge_walk(edge_);
    while (step_ < e.count) {
      const int x = e.x + e.dx * step_, y = e.y + e.dy * step_;
      ++step_;
      if (zat(x - e.dx, y - e.dy) < clvl_ && zat(x, y) >= clvl_) {
        begin_line(x, y, e.inci);
        return true;
      }
    }
    step_ = 0;
    if (++edge_ == 4) {
      word_i(kIocf) = 1;
      phase_ = Phase::Interior;
      sx_ = 2;
      sy_ = 2;
    }
  }
  if (phase_ != Phase::Interior) return false;
  while (sy_ <= izdn_ - 1) {
    const int x = sx_, y = sy_;
    if (++sx_ > izdm_) {
      sx_ = 2;
      ++sy_;
    }
    if (zat(x - 1, y) < clvl_ && zat(x, y) >= clvl_ &&
        !crossed_[static_cast<std::size_t>(x - 1) * izdn_ + (y - 1)]) {
      if (!note_crossing(x, y)) break;
      begin_line(x, y, 1);
      return true;
    }
  }
  phase_ = Phase::Done;
  return false;
}

// The library's walks along the edges, each point compared with the one
// before it: the bottom rightwards from the second point, the right edge
// upwards, the top leftwards, the left edge downwards; a line starts where
// the level is crossed going up, and its vector points back (INCI).
Tracer::EdgeWalk Tracer::edge_walk(int edge) const {
  switch (edge) {
    case 0: return {2, 1, 1, 0, izdm_ - 1, 1};
    case 1: return {izdm_, 2, 0, 1, izdn_ - 1, 7};
    case 2: return {izdm_ - 1, izdn_, -1, 0, izdm_ - 1, 5};
    default: return {1, izdn_ - 1, 0, -1, izdn_ - 1, 3};
  }
}

// An upward crossing of a grid row, added to the library's list (grown by
// 100 as it does) and to the bitmap that answers for it.
bool Tracer::note_crossing(int x, int y) {
  int& li01 = word_i(kLiws);
  if (nhss_ >= li01) {
    int block = 1, length = li01 + 100, error = 0;
    cpgiws_(iwrk_, &block, &length, &error);
    const bool failed = icfell("CPTRCL", following_ ? 3 : 2);
    if (error != 0 || failed) return false;
  }
  ++nhss_;
  iwrk_[word_i(kIiws) + nhss_ - 1] = izdn_ * x + y;
  crossed_[static_cast<std::size_t>(x - 1) * izdn_ + (y - 1)] = true;
  return true;
}

void Tracer::begin_line(int x, int y, int inci) {
  ivbx_ = mvbx_ = x;
  ivby_ = mvby_ = y;
  inci_ = mnci_ = inci;
  crossing_point(ivbx_, ivby_, ivbx_ + incx(inci_), ivby_ + incy(inci_));
  npls_ = 0;
  following_ = true;
}

// Where the level crosses the grid edge from (bx,by), on the high side, to
// (ex,ey): in index coordinates, snapped to a grid point when within 1e-5,
// and in user coordinates.
void Tracer::crossing_point(int bx, int by, int ex, int ey) {
  auto fraction = [this](float z1, float z2) {
    float f = (clvl_ - z1) / (z2 - z1);
    if (f <= .00001f) f = 0.f;
    if (f >= .99999f) f = 1.f;
    return f;
  };
  if (ex > bx) {
    xcnd_ = static_cast<float>(bx) + fraction(zat(bx, by), zat(ex, ey));
    ycnd_ = static_cast<float>(by);
  } else if (ex < bx) {
    xcnd_ = static_cast<float>(ex) + fraction(zat(ex, ey), zat(bx, by));
    ycnd_ = static_cast<float>(ey);
  } else if (ey > by) {
    xcnd_ = static_cast<float>(bx);
    ycnd_ = static_cast<float>(by) + fraction(zat(bx, by), zat(ex, ey));
  } else {
    xcnd_ = static_cast<float>(ex);
    ycnd_ = static_cast<float>(ey) + fraction(zat(ex, ey), zat(bx, by));
  }
  xcnu_ = xat1_ + rzdm_ * (xcnd_ - 1.f);
  ycnu_ = yat1_ + rzdn_ * (ycnd_ - 1.f);
}

// One turn of the line-following vector: swung clockwise about its base on
// the high side, flipped when its end is high too; each time it lies along a
// grid edge the crossing there is the line's next point.
Tracer::Step Tracer::follow_step() {
  inci_ += 1;
  if (inci_ > 8) inci_ -= 8;
  const int ivex = ivbx_ + incx(inci_);
  const int ivey = ivby_ + incy(inci_);
  if (ivex < 1 || ivex > izdm_ || ivey < 1 || ivey > izdn_) return end_line();
  if (zat(ivex, ivey) >= clvl_) {
    ivbx_ = ivex;
    ivby_ = ivey;
    inci_ += 4;
    return Step::Continue;
  }
  if (inci_ % 2 == 0) return Step::Continue;
  xcod_ = xcnd_;
  ycod_ = ycnd_;
  xcou_ = xcnu_;
  ycou_ = ycnu_;
  crossing_point(ivbx_, ivby_, ivex, ivey);
  if (sval_ == 0.f || !touches_special()) {
    if (xcnd_ != xcod_ || ycnd_ != ycod_) {
      if (npls_ == 0) {
        xbuf(1) = xcou_;
        ybuf(1) = ycou_;
        npls_ = 1;
      } else if (npls_ == mpls_) {
        xsav_ = xbuf(npls_);
        ysav_ = ybuf(npls_);
        if (dump(After::FullBuffer)) return Step::Handed;
        begin_buffer_with_saved_point();
      }
      add_new_point();
    }
  } else if (npls_ > 1) {
    if (dump(After::SpecialValue)) return Step::Handed;
  }
  return after_point();
}

// A full buffer handed on starts again from its last point.
void Tracer::begin_buffer_with_saved_point() {
  xbuf(1) = xsav_;
  ybuf(1) = ysav_;
  npls_ = 1;
}

void Tracer::add_new_point() {
  ++npls_;
  xbuf(npls_) = xcnu_;
  ybuf(npls_) = ycnu_;
}

// Whether a corner of the cell the vector sweeps is the special value: the
// line is broken there.
bool Tracer::touches_special() const {
  const int incp = inci_ == 1 ? 9 : inci_;
  const int ivex = ivbx_ + incx(inci_), ivey = ivby_ + incy(inci_);
  const int ivcx = ivbx_ + incx(incp - 1), ivcy = ivby_ + incy(incp - 1);
  const int ivdx = ivbx_ + incx(incp - 2), ivdy = ivby_ + incy(incp - 2);
  return zat(ivbx_, ivby_) == sval_ || zat(ivcx, ivcy) == sval_ || zat(ivdx, ivdy) == sval_ ||
         zat(ivex, ivey) == sval_;
}

// What follows a new point: an upward crossing goes on the list, and the
// line ends where it began.
Tracer::Step Tracer::after_point() {
  if (inci_ == 1 && !note_crossing(ivbx_, ivby_)) return Step::Stop;
  if (ivbx_ == mvbx_ && ivby_ == mvby_ && inci_ == mnci_) return end_line();
  return Step::Continue;
}

Tracer::Step Tracer::end_line() {
  if (npls_ > 1 && dump(After::LineEnd)) return Step::Handed;
  ivbx_ = mvbx_;
  ivby_ = mvby_;
  return Step::LineDone;
}

// The caller has had the polyline: the buffer starts again, and the work
// that handing it interrupted goes on.
Tracer::Step Tracer::resume_after(After after) {
  npls_ = 0;
  switch (after) {
    case After::FullBuffer:
      begin_buffer_with_saved_point();
      add_new_point();
      return after_point();
    case After::SpecialValue:
      return after_point();
    case After::LineEnd:
      ivbx_ = mvbx_;
      ivby_ = mvby_;
      return Step::LineDone;
    case After::Nothing:
      break;
  }
  return Step::Continue;
}

// The buffer without points closer than "PE" to the one before (the last
// point kept in place of its neighbour), handed to the caller when two or
// more remain.
bool Tracer::dump(After then) {
  int kept = 1;
  for (int i = 2; i <= npls_; ++i) {
    const bool close = std::abs(xbuf(i) - xbuf(kept)) < epsx_ &&
                       std::abs(ybuf(i) - ybuf(kept)) < epsy_;
    if (!close) {
      ++kept;
      xbuf(kept) = xbuf(i);
      ybuf(kept) = ybuf(i);
    } else if (i == npls_) {
      xbuf(kept) = xbuf(i);
      ybuf(kept) = ybuf(i);
    }
  }
  npls_ = kept;
  if (npls_ > 1) {
    irw1 = word_i(kIrws);
    irw2 = word_i(kIrws) + mpls_;
    nrwk = npls_;
    after_ = then;
    return true;
  }
  npls_ = 0;
  return false;
}

void Tracer::finish() {
  word_i(kLiws) = 0;
  word_i(kLrws) = 0;
  phase_ = Phase::Done;
  following_ = false;
  after_ = After::Nothing;
}

Tracer tracer;
bool delegated = false;  // this level's tracing is the library's own

bool plain_grid() {
  return layout_known() && word_i(kImpf) == 0 && word_r(kT2ds) == 0.f && word_i(kIpic) == 0;
}

}  // namespace

void __wrap_cptrcl_(float* zdat, float* rwrk, int* iwrk, float* clvl, int* ijmp, int* irw1,
                    int* irw2, int* nrwk) {
  if (*ijmp == 0) delegated = !plain_grid();
  if (delegated) {
    __real_cptrcl_(zdat, rwrk, iwrk, clvl, ijmp, irw1, irw2, nrwk);
    return;
  }
  const bool handed = *ijmp == 0 ? tracer.start(zdat, rwrk, iwrk, *clvl)
                                  : tracer.resume(zdat, rwrk, iwrk);
  *ijmp = handed ? 1 : 0;
  if (handed) {
    *irw1 = tracer.irw1;
    *irw2 = tracer.irw2;
    *nrwk = tracer.nrwk;
  }
}
