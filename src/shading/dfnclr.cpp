#include "shading/dfnclr.h"

#include "graphics/ncarg.h"
#include "shading/fill_table.h"
#include "shading/fillco.h"
#include "shading/setpat.h"

namespace kestrel {
namespace {

// Hatch, line pattern or solid fill: dots off. "CH", the clipping indicator
// and the dot pattern handed to SOFTFILL stay as the last dot code left them.
void set_line_fill(size_t c) {
  ncarg::sfseti("DO - NO DOT FILL", 0);
  ncarg::sfsetr("AN", fillpatterns.fangle[c]);
  ncarg::sfsetr("SP", fillpatterns.fspace[c]);
  ncarg::sfseti("TY", fillpatterns.ftype[c]);
}

// Dots laid out by the pattern of the code's density.
void set_dot_fill(Fillco& fillco, size_t c) {
  ncarg::gsclip(1);
  setpat(fillco, fillpatterns.fcolor[c]);
  ncarg::sfsetp(fillco.dotpat);
  ncarg::sfseti("DO - DOT FILL", 1);
  ncarg::sfsetr("AN", fillpatterns.fangle[c]);
  ncarg::sfsetr("SP", fillpatterns.fspace[c]);
  ncarg::sfseti("TY", 1);
  ncarg::sfseti("CH", -fillpatterns.ftype[c]);
}

}  // namespace

void dfnclr(Fillco& fillco, int icode, int& ici) {
  const int code = fill_code_known(icode) ? icode : kFirstFillCode;
  const auto c = static_cast<size_t>(code - kFirstFillCode);
  fillco.fill(1);
  if (fillpatterns.ftype[c] <= 0)
    set_line_fill(c);
  else set_dot_fill(fillco, c);
  ici = fillpatterns.fcolor[c];
}

}  // namespace kestrel
