// lbfill: LABELBAR's box fill, replaced so that legend box k is filled under
// the settings of band k.
#include "shading/lbfill.h"

#include "graphics/ncarg.h"
#include "shading/dfnclr.h"
#include "shading/fill_table.h"
#include "deck/cards.h"

namespace kestrel {
namespace {

constexpr int kScratch = 32;  // a legend box has five vertices
float rscr[kScratch];
int iscr[kScratch];

}  // namespace

void lbfill(const Fillcb& fillcb, int& pat, Fillco& fillco, int /*lbtype*/, float* xbox,
            float* ybox, int nvert, int indx) {
  int err = 0;
  float saved = 1.0f;
  ncarg::gqlwsc(err, saved);
  ncarg::gslwsc(1.0f);
  // LABELBAR fills the boxes of one legend in order, and the legend sets pat
  // to 0 before it: box k takes band k.
  pat = pat + 1;
  const bool band_known = pat >= 1 && pat <= static_cast<int>(fillcb.ipat.size());
  const int code = band_known ? fillcb.ipat[static_cast<size_t>(pat - 1)] : -1;
  if (fill_code_known(code)) {
    int ici = 0;
    dfnclr(fillco, code, ici);
    ncarg::sfsgfa(xbox, ybox, nvert - 1, rscr, kScratch, iscr, kScratch, indx);
  }
  if (err == 0) ncarg::gslwsc(saved);
}

}  // namespace kestrel
