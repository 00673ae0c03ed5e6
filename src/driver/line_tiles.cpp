#include "driver/line_tiles.h"

#include <string>

#include "driver/area_map_retry.h"
#include "driver/band_fill.h"
#include "driver/sequence_lines.h"
#include "graphics/ncarg.h"

namespace kestrel {
namespace {

// The longest high or low label text kept while the tiles are labelled.
constexpr int kHighLowTextLength = 128;

// For the scope of one of these, CONPACK labels no line ("LLP" 0): the
// whole section's pass finds its highs and lows alone.
class NoLineLabels {
 public:
  NoLineLabels() : llp_(ncarg::cpgeti(kLlp)) { ncarg::cpseti(kLlp, 0); }
  ~NoLineLabels() { ncarg::cpseti(kLlp, llp_); }
  NoLineLabels(const NoLineLabels&) = delete;
  NoLineLabels& operator=(const NoLineLabels&) = delete;

 private:
  static constexpr const char* kLlp = "LLP - LINE LABEL POSITIONING";
  int llp_;
};

// For the scope of one of these, the high and low texts are blank, which
// CONPACK takes for no high or low labels: a tile's passes place its line
// labels alone.
class NoHighLowLabels {
 public:
  NoHighLowLabels() : high_(kept("HIT")), low_(kept("LOT")) {
    ncarg::cpsetc("HIT", " ");
    ncarg::cpsetc("LOT", " ");
  }
  ~NoHighLowLabels() {
    ncarg::cpsetc("HIT", high_);
    ncarg::cpsetc("LOT", low_);
  }
  NoHighLowLabels(const NoHighLowLabels&) = delete;
  NoHighLowLabels& operator=(const NoHighLowLabels&) = delete;

 private:
  // CPGETC pads the text with blanks: they are not part of it.
  static std::string kept(const char* name) {
    std::string text = ncarg::cpgetc(name, kHighLowTextLength);
    const std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 1 : end + 1);
    return text;
  }
  std::string high_;
  std::string low_;
};

}  // namespace

void draw_lines_and_labels(WorkArrays& w, const Section& s) {
  if (static_cast<long long>(s.nt) * s.lx > kOneMapPoints) {
    draw_lines_by_tiles(w, s);
    return;
  }
  mask_of_label_boxes(w, s);
  ncarg::cpcldm_cpdrpl(s.f, w.RWRK.data(), w.IWRK.data(), w.kst_area.data());
  ncarg::cplbdr(s.f, w.RWRK.data(), w.IWRK.data());
}

void draw_lines_by_tiles(WorkArrays& w, const Section& s) {
  // The labels are placed over the whole section, by the same rules as
  // ever, and drawn first: the lines are masked by their boxes, so nothing
  // drawn later crosses them. Drawing them after the tiles would take
  // a second placement, since CPRECT forgets the labels placed.
  mask_of_label_boxes(w, s);
  ncarg::cplbdr(s.f, w.RWRK.data(), w.IWRK.data());
  for_each_tile(w, s, 0, [&](const Span&, const Span&, float* first) {
    ncarg::cpcldm_cpdrpl(first, w.RWRK.data(), w.IWRK.data(), w.kst_area.data());
  });
}

}  // namespace kestrel
