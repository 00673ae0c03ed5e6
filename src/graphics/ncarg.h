// The graphics binding: every NCAR Graphics routine the program calls, with
// C++ signatures. Two implementations exist: ncarg_library.cpp calls the
// library's Fortran entry points; tests/support/ncarg_recording.cpp logs each call so that
// tests can assert the exact order and values of a routine's calls.
//
// Names follow the library's routines in lower case, so "CPSETI" is
// ncarg::cpseti. Parameter names are passed whole ("NCL - NUMBER OF CONTOUR
// LEVELS"); the library itself reads only their first characters.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ncarg {

// The area-scan callback handed to ARSCAM, with the library's convention.
using AreaFill = void (*)(float* xcra, float* ycra, int* ncra, int* iaia,
                          int* igia, int* naia);

// GKS
void gopks(int errfil, int bufsize);
void gopwk(int wkid, int conid, int wtype);
void gacwk(int wkid);
// GQOPS: the operating state of GKS (0 closed, 1 open, 2 a workstation
// open, 3 a workstation active, 4 a segment open).
int gqops();
void gscr(int wkid, int ci, float r, float g, float b);
void gsfais(int ints);
void gslwsc(float lwidth);
void gqlwsc(int& err, float& lwidth);
void gsclip(int clsw);
void gstxfp(int font, int prec);

// What a frame drew: the extent of every polyline, fill area and marker
// the program or the library drew since the last frame advance, in the
// frame's fractional coordinates (0 to 1 across and up), cut to the frame.
struct Extent {
  float left = 1, right = 0, bottom = 1, top = 0;  // empty until drawn on
  bool empty() const { return left > right || bottom > top; }
  void add(const Extent& e) {
    if (e.empty()) return;
    if (empty()) {
      *this = e;
      return;
    }
    left = e.left < left ? e.left : left;
    right = e.right > right ? e.right : right;
    bottom = e.bottom < bottom ? e.bottom : bottom;
    top = e.top > top ? e.top : top;
  }
};
Extent drawn_extent();
// Starts the extent anew; frame() does so after the frame advance.
void start_extent();

// While one lives, the library's conversions from user to fractional
// coordinates (CUFX, CUFY) are worked out from the normalization
// transformation remembered at the first of them, and forgotten whenever
// GKS's transformation changes (GSWN, GSVP, GSELNT); the values are the
// library's own, to the bit. CONPACK converts every point of every line as
// it places the labels, and asking GKS for the transformation each time
// was a third of the time of a large line plot.
class FastConversions {
 public:
  FastConversions();
  ~FastConversions();
  FastConversions(const FastConversions&) = delete;
  FastConversions& operator=(const FastConversions&) = delete;
};

// NG parameters
void ngsetc(std::string_view name, std::string_view value);
void ngseti(std::string_view name, int value);
// The image of the next image workstation opened (the cairo PNG), width and
// height in pixels: the library's native escape NGC_PIXCONFIG.
void set_image_size(int width, int height);

// SPPS
void set(float vl, float vr, float vb, float vt, float wl, float wr, float wb,
         float wt, int lf);
void setusv(std::string_view name, int value);
struct SetState {
  float vl, vr, vb, vt, wl, wr, wb, wt;
  int lf;
};
SetState getset();
void frame();
void clsgks();
// PWRITX(X, Y, ID, N, ISIZE, IORI, ICNT): N is text.size().
void pwritx(float x, float y, std::string_view text, int isize, int iori,
            int icnt);

// AUTOGRAPH
void agsetc(std::string_view name, std::string_view value);
void agsetf(std::string_view name, float value);
void aggetp(std::string_view name, std::span<float> out);
void agstup(std::span<const float> xdra, int nvix, int iivx, int nevx,
            int iiex, std::span<const float> ydra, int nviy, int iivy,
            int nevy, int iiey);
void anotat(std::string_view xlabel, std::string_view ylabel, int lbac,
            int lset, int ndsh);
void agback();

// CONPACK
void cpsetc(std::string_view name, std::string_view value);
void cpseti(std::string_view name, int value);
void cpsetr(std::string_view name, float value);
// CPGETC fills a buffer of `len` characters (blank-padded) and returns it.
std::string cpgetc(std::string_view name, int len);
int cpgeti(std::string_view name);
float cpgetr(std::string_view name);
void cprect(float* z, int kzdt, int mzdt, int nzdt, float* rwrk, int lrwk,
            int* iwrk, int liwk);
void cpclam(float* z, float* rwrk, int* iwrk, int* iama);
void cplbam(float* z, float* rwrk, int* iwrk, int* iama);
// CPCLDM with CONPACK's own line drawer CPDRPL.
void cpcldm_cpdrpl(float* z, float* rwrk, int* iwrk, int* iama);
void cplbdr(float* z, float* rwrk, int* iwrk);

// AREAS
void arinam(int* iam, int lam);
void arscam(int* iam, float* xcs, float* ycs, int mcs, int* iai, int* iag,
            int mai, AreaFill fill);
// ARPRAM(IAM, 0, 0, 0): the preprocessing ARSCAM and ARDRLN otherwise do
// themselves on first use.
void arpram(int* iam);
// ARPRAM(IAM, 1, 0, 0), for a map of contour bands from CPCLAM: edges are
// searched for crossings only where one side's identifier is zero or
// negative (the grid's edge, special values). The library's search of every
// pair finds nothing more, since lines of different levels never cross,
// and was the most of a many-wave shaded run.
void arpram_contour_bands(int* iam);
// The boxes of the labels CONPACK has placed (its label list, alive until
// the next CPRECT), corner by corner in fractional coordinates as CPLBAM
// puts them in an area map; none when the list cannot be read (a library
// whose common block is laid out otherwise).
struct LabelBox {
  float x[5], y[5];
  float xmin, xmax, ymin, ymax;  // its extent
};
std::optional<std::vector<LabelBox>> label_boxes(const float* rwrk);
// Those of `boxes` that come near the field CPRECT was last given, put in
// the area map IAM as CPLBAM puts them (a rectangle round the plot if none
// does): the map that masks the lines of one tile.
void label_boxes_near_field(int* iam, std::vector<LabelBox>& boxes);
// ARMVAM(IAM, IAN, LAN): the area map moved into a larger (or smaller) array.
void armvam(int* iam, int* ian, int lan);

// Error recovery (SETER)
// ENTSR(IROLD, IRNEW): returns IROLD (1 recovery mode on, 2 off).
int entsr(int irnew);
// RETSR(IROLD): with an error still pending when recovery mode ends, the
// library prints it and stops the run.
void retsr(int irold);
// NERRO(NERR): the number of the pending error, 0 when none.
int nerro();
// SEMESS(0): the pending error's message, trailing blanks removed.
std::string semess();
void errof();

// SOFTFILL
void sfseti(std::string_view name, int value);
void sfsetr(std::string_view name, float value);
// The 8 x 8 dot pattern, first index fastest (Fortran order).
void sfsetp(const int (&pattern)[8][8]);
void sfsgfa(float* xra, float* yra, int nra, float* dst, int nst, int* ind,
            int nnd, int ici);

// LABELBAR
void lbsetr(std::string_view name, float value);
// LLBS: the labels, passed as a Fortran CHARACTER*(width) array.
void lblbar(int ihov, float xleb, float xreb, float ybeb, float ytib, int nbox,
            float wsfb, float hsfb, std::span<const int> lfin, int iftp,
            std::span<const std::string> llbs, int width, int nlbs, int lbab);

// PLOTCHAR
void pcseti(std::string_view name, int value);
void pcsetr(std::string_view name, float value);
int pcgeti(std::string_view name);
float pcgetr(std::string_view name);
void pchiqu(float x, float y, std::string_view text, float size, float angd,
            float cntr);

// Colour conversion
void hsvrgb(float h, float s, float v, float& r, float& g, float& b);

}  // namespace ncarg
