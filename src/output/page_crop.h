// Tight pages for the upright kinds (PDF, PNG, SVG, EPS): each page of a run
// is cut to what its frame drew plus a small margin, the same box for every
// frame of one plot kind so that the pages of a run line up. Only the page's
// box changes (the PDF media box, the EPS bounding box, the SVG view box, the
// PNG's pixels); what is drawn keeps its place and size. KESTREL_PAGE=full
// keeps the whole page.
#pragma once

#include <string>
#include <vector>

#include "graphics/ncarg.h"
#include "output/output_kind.h"

namespace kestrel {

// Notes what the frame about to be advanced drew (ncarg::drawn_extent) and
// its plot kind: frames of one kind share one box.
void note_frame(int plot_kind, const ncarg::Extent& drawn);

// The box, in fractions of the plotting square, of each frame noted so far:
// the union of what the frames of its plot kind drew, plus the margin (which
// may reach past the square). An empty box leaves its page whole.
std::vector<ncarg::Extent> frame_boxes();

// False when KESTREL_PAGE asks for the whole page ("full").
bool tight_pages();

// Cuts the run's pages of `kind` ("gmeta.pdf", the frame files, "gmeta.eps")
// to the noted boxes before they are merged. Nothing happens for the
// metafile and PostScript, with KESTREL_PAGE=full, or when the pages do not
// match the frames noted. Returns an empty text or what failed (the pages
// are then as the library wrote them).
std::string crop_run_pages(OutputKind kind);
// The same, with a failure said on standard error: the merge goes on with
// the whole pages.
void tighten_run_pages(OutputKind kind);

// The side of the PNG's plotting square in pixels: 1000 (about 133 dots per
// inch), or 7.5 inches at the resolution KESTREL_PNG_DPI gives.
int png_square_pixels();

}  // namespace kestrel
