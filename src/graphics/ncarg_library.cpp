// The graphics binding over NCAR Graphics' Fortran entry points (gfortran
// convention: lower case with a trailing underscore, every argument by
// reference, a hidden size_t length per CHARACTER argument after the others).
#include "graphics/ncarg.h"

#include <algorithm>
#include <cstddef>
#include <vector>

extern "C" {
void gopks_(int*, int*);
void gopwk_(int*, int*, int*);
void gacwk_(int*);
void gqops_(int*);
void gscr_(int*, int*, float*, float*, float*);
void gsfais_(int*);
void gslwsc_(float*);
void gqlwsc_(int*, float*);
void gsclip_(int*);
void gstxfp_(int*, int*);
void ngsetc_(const char*, const char*, size_t, size_t);
void ngseti_(const char*, int*, size_t);
void set_(float*, float*, float*, float*, float*, float*, float*, float*, int*);
void setusv_(const char*, int*, size_t);
void getset_(float*, float*, float*, float*, float*, float*, float*, float*,
             int*);
void frame_();
void clsgks_();
void pwritx_(float*, float*, const char*, int*, int*, int*, int*, size_t);
void agsetc_(const char*, const char*, size_t, size_t);
void agsetf_(const char*, float*, size_t);
void aggetp_(const char*, float*, int*, size_t);
void agstup_(float*, int*, int*, int*, int*, float*, int*, int*, int*, int*);
void anotat_(const char*, const char*, int*, int*, int*, const char*, size_t,
             size_t, size_t);
void agback_();
void cpsetc_(const char*, const char*, size_t, size_t);
void cpseti_(const char*, int*, size_t);
void cpsetr_(const char*, float*, size_t);
void cpgetc_(const char*, char*, size_t, size_t);
void cpgeti_(const char*, int*, size_t);
void cpgetr_(const char*, float*, size_t);
void cprect_(float*, int*, int*, int*, float*, int*, int*, int*);
void cpclam_(float*, float*, int*, int*);
void cplbam_(float*, float*, int*, int*);
void cpcldm_(float*, float*, int*, int*, void (*)(float*, float*, int*,
                                                 int*, int*, int*));
void cpdrpl_(float*, float*, int*, int*, int*, int*);
void cplbdr_(float*, float*, int*);
void arinam_(int*, int*);
void arscam_(int*, float*, float*, int*, int*, int*, int*, ncarg::AreaFill);
void arpram_(int*, int*, int*, int*);
void armvam_(int*, int*, int*);
void entsr_(int*, int*);
void retsr_(int*);
int nerro_(int*);  // INTEGER FUNCTION NERRO(NERR)
void errof_();
// CHARACTER*113 FUNCTION SEMESS(ITRIM): the result and its length come first.
void semess_(char*, size_t, int*);
void sfseti_(const char*, int*, size_t);
void sfsetr_(const char*, float*, size_t);
void sfsetp_(const int*);
void sfsgfa_(float*, float*, int*, float*, int*, int*, int*, int*);
void lbsetr_(const char*, float*, size_t);
void lblbar_(int*, float*, float*, float*, float*, int*, float*, float*,
             const int*, int*, const char*, int*, int*, size_t);
void pcseti_(const char*, int*, size_t);
void pcsetr_(const char*, float*, size_t);
void pcgeti_(const char*, int*, size_t);
void pcgetr_(const char*, float*, size_t);
void pchiqu_(float*, float*, const char*, float*, float*, float*, size_t);
void hsvrgb_(float*, float*, float*, float*, float*, float*);
}

// The escape's declarations, with their argument lists.
#define NeedFuncProto 1
extern "C" {
#include <ncarg/gksP.h>
}

namespace ncarg {

// The escape record starts zeroed and only its pixel configuration fields are filled in. The
// existing comment means this must run before the gopwk that opens the workstation it is meant to
// size.
void set_image_size(int width, int height) {
  _NGCesc escape{};
  escape.pixconfig.type = NGC_PIXCONFIG;
  escape.pixconfig.work_id = -1;  // the next workstation opened
  escape.pixconfig.width = width;
  escape.pixconfig.height = height;
  _NGCescape(NGESC_CNATIVE, &escape);
}

void gopks(int errfil, int bufsize) { gopks_(&errfil, &bufsize); }
void gopwk(int wkid, int conid, int wtype) { gopwk_(&wkid, &conid, &wtype); }
void gacwk(int wkid) { gacwk_(&wkid); }
// The state starts at 0 and the query overwrites it through the pointer.
int gqops() {
  int state = 0;
  gqops_(&state);
  return state;
}
void gscr(int wkid, int ci, float r, float g, float b) {
  gscr_(&wkid, &ci, &r, &g, &b);
}
void gsfais(int ints) { gsfais_(&ints); }
void gslwsc(float lwidth) { gslwsc_(&lwidth); }
void gqlwsc(int& err, float& lwidth) { gqlwsc_(&err, &lwidth); }
void gsclip(int clsw) { gsclip_(&clsw); }
void gstxfp(int font, int prec) { gstxfp_(&font, &prec); }

// A string_view is not NUL-terminated, so each name and value goes with its exact length in the
// hidden length arguments.
void ngsetc(std::string_view name, std::string_view value) {
  ngsetc_(name.data(), value.data(), name.size(), value.size());
}
void ngseti(std::string_view name, int value) {
  ngseti_(name.data(), &value, name.size());
}

void set(float vl, float vr, float vb, float vt, float wl, float wr, float wb,
         float wt, int lf) {
  set_(&vl, &vr, &vb, &vt, &wl, &wr, &wb, &wt, &lf);
}
void setusv(std::string_view name, int value) {
  setusv_(name.data(), &value, name.size());
}
SetState getset() {
  SetState s{};
  getset_(&s.vl, &s.vr, &s.vb, &s.vt, &s.wl, &s.wr, &s.wb, &s.wt, &s.lf);
  return s;
}
// start_extent runs only after the library's FRAME has returned, so it is tied to the new frame.
void frame() {
  frame_();
  start_extent();
}
void clsgks() { clsgks_(); }
// The text length is passed twice: once as the routine's character count and once as the hidden
// CHARACTER length. For "ABC", both n and the trailing size are 3.
void pwritx(float x, float y, std::string_view text, int isize, int iori,
            int icnt) {
  int n = static_cast<int>(text.size());
  pwritx_(&x, &y, text.data(), &n, &isize, &iori, &icnt, text.size());
}

void agsetc(std::string_view name, std::string_view value) {
  agsetc_(name.data(), value.data(), name.size(), value.size());
}
void agsetf(std::string_view name, float value) {
  agsetf_(name.data(), &value, name.size());
}
// The span's size is passed as the count, telling the routine how many values it may write into
// out.
void aggetp(std::string_view name, std::span<float> out) {
  int n = static_cast<int>(out.size());
  aggetp_(name.data(), out.data(), &n, name.size());
}
void agstup(std::span<const float> xdra, int nvix, int iivx, int nevx,
            int iiex, std::span<const float> ydra, int nviy, int iivy,
            int nevy, int iiey) {
  // AGSTUP only reads its data arrays; the Fortran interface is not const.
  agstup_(const_cast<float*>(xdra.data()), &nvix, &iivx, &nevx, &iiex,
          const_cast<float*>(ydra.data()), &nviy, &iivy, &nevy, &iiey);
}
void anotat(std::string_view xlabel, std::string_view ylabel, int lbac,
            int lset, int ndsh) {
  // NDSH 0 leaves the dash-pattern array unused; a blank stands in for it.
  const char dshc = ' ';
  // The last hidden length is 1, which is the size of the single blank passed for the dash
  // characters.
  anotat_(xlabel.data(), ylabel.data(), &lbac, &lset, &ndsh, &dshc,
          xlabel.size(), ylabel.size(), 1);
}
void agback() { agback_(); }

void cpsetc(std::string_view name, std::string_view value) {
  cpsetc_(name.data(), value.data(), name.size(), value.size());
}
void cpseti(std::string_view name, int value) {
  cpseti_(name.data(), &value, name.size());
}
void cpsetr(std::string_view name, float value) {
  cpsetr_(name.data(), &value, name.size());
}
// A negative len is clamped to 0 and gives an empty buffer. The routine fills the blank-padded
// buffer, and trailing blanks are kept. With len 8, a one-character value comes back followed by
// seven blanks.
std::string cpgetc(std::string_view name, int len) {
  std::string out(static_cast<size_t>(std::max(len, 0)), ' ');
  cpgetc_(name.data(), out.data(), name.size(), out.size());
  return out;
}
int cpgeti(std::string_view name) {
  int v = 0;
  cpgeti_(name.data(), &v, name.size());
  return v;
}
float cpgetr(std::string_view name) {
  float v = 0;
  cpgetr_(name.data(), &v, name.size());
  return v;
}
// The arrays pass straight through. Only the scalar dimensions are copied into locals, because
// Fortran needs their addresses.
void cprect(float* z, int kzdt, int mzdt, int nzdt, float* rwrk, int lrwk,
            int* iwrk, int liwk) {
  cprect_(z, &kzdt, &mzdt, &nzdt, rwrk, &lrwk, iwrk, &liwk);
}
void cpclam(float* z, float* rwrk, int* iwrk, int* iama) {
  cpclam_(z, rwrk, iwrk, iama);
}
void cplbam(float* z, float* rwrk, int* iwrk, int* iama) {
  cplbam_(z, rwrk, iwrk, iama);
}
// cpdrpl_ is always the routine handed to cpcldm_ as its drawing callback, so callers cannot
// choose another.
void cpcldm_cpdrpl(float* z, float* rwrk, int* iwrk, int* iama) {
  cpcldm_(z, rwrk, iwrk, iama, cpdrpl_);
}
void cplbdr(float* z, float* rwrk, int* iwrk) { cplbdr_(z, rwrk, iwrk); }

void arinam(int* iam, int lam) { arinam_(iam, &lam); }
void arscam(int* iam, float* xcs, float* ycs, int mcs, int* iai, int* iag,
            int mai, AreaFill fill) {
  // The fill routine is passed as is, not by address, unlike every other argument here.
  arscam_(iam, xcs, ycs, &mcs, iai, iag, &mai, fill);
}
// All three option arguments share one zero, because each is passed by reference.
void arpram(int* iam) {
  int zero = 0;
  arpram_(iam, &zero, &zero, &zero);
}
// This differs from arpram only in passing 1 as the first of the three options.
void arpram_contour_bands(int* iam) {
  int one = 1, zero = 0;
  arpram_(iam, &one, &zero, &zero);
}

void armvam(int* iam, int* ian, int lan) { armvam_(iam, ian, &lan); }

// irnew is the setting to enter. The library writes the setting it replaces into irold, which is
// returned so retsr can later be handed that value.
int entsr(int irnew) {
  int irold = 0;
  entsr_(&irold, &irnew);
  return irold;
}
void retsr(int irold) { retsr_(&irold); }
int nerro() {
  int nerr = 0;
  // The integer result of nerro_ is discarded. The value returned is whatever the call leaves in
  // nerr.
  nerro_(&nerr);
  return nerr;
}
std::string semess() {
  char text[113];
  int itrim = 0;
  // The result buffer and its length come first, as the declaration describes, and ITRIM is passed
  // as 0.
  semess_(text, sizeof text, &itrim);
  std::string s(text, sizeof text);
  // Trailing blanks of the fixed 113-character result are cut off. If every character is blank,
  // find_last_not_of gives npos, npos + 1 wraps to 0, and the string becomes empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
void errof() { errof_(); }

void sfseti(std::string_view name, int value) {
  sfseti_(name.data(), &value, name.size());
}
void sfsetr(std::string_view name, float value) {
  sfsetr_(name.data(), &value, name.size());
}
// A C array is row-major while Fortran reads column-major. So pattern[i][j] becomes element (j+1,
// i+1) of the 8×8 pattern the library sees.
void sfsetp(const int (&pattern)[8][8]) { sfsetp_(&pattern[0][0]); }
void sfsgfa(float* xra, float* yra, int nra, float* dst, int nst, int* ind,
            int nnd, int ici) {
  sfsgfa_(xra, yra, &nra, dst, &nst, ind, &nnd, &ici);
}

void lbsetr(std::string_view name, float value) {
  lbsetr_(name.data(), &value, name.size());
}
// Each label is cut or blank-padded to w characters, where a width below 1 counts as 1. With width
// 4 and labels {"Low", "Medium"}, the buffer becomes "Low Medi" and w = 4 goes as the hidden
// length.
void lblbar(int ihov, float xleb, float xreb, float ybeb, float ytib, int nbox,
            float wsfb, float hsfb, std::span<const int> lfin, int iftp,
            std::span<const std::string> llbs, int width, int nlbs, int lbab) {
  // Lay the labels out as a Fortran CHARACTER*(width) array.
  const size_t w = static_cast<size_t>(std::max(width, 1));
  // At least one row is allocated, so labels.data() points at real blank storage even when llbs is
  // empty.
  std::vector<char> labels(w * std::max<size_t>(llbs.size(), 1), ' ');
  for (size_t i = 0; i < llbs.size(); ++i)
    std::copy_n(llbs[i].data(), std::min(w, llbs[i].size()),
                labels.data() + i * w);
  // lfin.data() is passed without checking its size against nbox or the fill type.
  lblbar_(&ihov, &xleb, &xreb, &ybeb, &ytib, &nbox, &wsfb, &hsfb, lfin.data(),
          &iftp, labels.data(), &nlbs, &lbab, w);
}

void pcseti(std::string_view name, int value) {
  pcseti_(name.data(), &value, name.size());
}
void pcsetr(std::string_view name, float value) {
  pcsetr_(name.data(), &value, name.size());
}
int pcgeti(std::string_view name) {
  int v = 0;
  pcgeti_(name.data(), &v, name.size());
  return v;
}
float pcgetr(std::string_view name) {
  float v = 0;
  pcgetr_(name.data(), &v, name.size());
  return v;
}
void pchiqu(float x, float y, std::string_view text, float size, float angd,
            float cntr) {
  // The text's size travels only as the hidden CHARACTER length, since this routine has no
  // separate count argument.
  pchiqu_(&x, &y, text.data(), &size, &angd, &cntr, text.size());
}

// The three outputs are written straight into the caller's references.
void hsvrgb(float h, float s, float v, float& r, float& g, float& b) {
  hsvrgb_(&h, &s, &v, &r, &g, &b);
}

}  // namespace ncarg
