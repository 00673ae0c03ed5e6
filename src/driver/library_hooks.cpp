// The library's replaceable hooks, defined with its calling convention and
// forwarded to the program's own versions; the fill hooks act on the active
// run (driver/active_run.h). Linked into the program as
// objects (not from an archive), so the linker takes these definitions and
// not the library's defaults.
#include <cstddef>
#include <string_view>

#include "contour/cpchhl.h"
#include "contour/hooks.h"
#include "driver/active_run.h"

extern "C" {

void cpchhl_(int* iflg) { kestrel::cpchhl(*iflg); }
void cpchil_(int* iflg) { kestrel::cpchil(*iflg); }

void agchnl_(int* iaxs, float* vils, char* chrm, int* mcim, int* ncim,
             int* ipxm, char* chre, int* mcie, int* ncie, size_t, size_t) {
  kestrel::agchnl(*iaxs, *vils, chrm, *mcim, *ncim, *ipxm, chre, *mcie, *ncie);
  kestrel::agchnl_of_active_run(*iaxs, *vils, chrm, *mcim, *ncim, *ipxm, *ncie);
}

void agutol_(int* iaxs, float* funs, int* idma, float* vinp, float* votp) {
  *votp = kestrel::agutol_of_active_run(*iaxs, *funs, *idma, *vinp);
}

void agpwrt_(float* xpos, float* ypos, const char* chrs, int* nchs, int* isiz,
             int* iori, int* icen, size_t chrs_len) {
  const std::size_t n = *nchs > 0 ? static_cast<std::size_t>(*nchs) : 0;
  kestrel::agpwrt(*xpos, *ypos,
                  std::string_view(chrs, n <= chrs_len ? n : chrs_len), *nchs,
                  *isiz, *iori, *icen);
}

void lbfill_(int* iftp, float* xra, float* yra, int* nra, int* indx) {
  kestrel::lbfill_of_active_run(*iftp, xra, yra, *nra, *indx);
}

}  // extern "C"
