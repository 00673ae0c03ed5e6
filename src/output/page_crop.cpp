// Which box each page of a run is cut to, and the cut of each upright kind.
#include "output/page_crop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "output/frame_files.h"
#include "output/page_crop_formats.h"

namespace kestrel {
namespace {

// The margin around what was drawn, as a fraction of the plotting square:
// 5.4 points on the vector pages, 10 pixels on a 1000-pixel PNG.
constexpr float kMargin = 0.01f;

// The plotting square of the library's cairo workstations on their letter
// page, in points from the lower left corner (its defaults, which pstart
// keeps for PDF, SVG and EPS).
constexpr double kSquareLeft = 36, kSquareBottom = 126, kSquareSide = 540;
constexpr double kLetterWidth = 612, kLetterHeight = 792;

constexpr int kDefaultPngSide = 1000;
constexpr double kSquareInches = kSquareSide / 72.0;
constexpr double kLowestDpi = 20, kHighestDpi = 600;

struct NotedFrame {
  int plot_kind;
  ncarg::Extent drawn;
};

std::vector<NotedFrame>& noted() {
  static std::vector<NotedFrame> frames;
  return frames;
}

// The margin may reach past the plotting square: the vector pages have room
// around it, a PNG is cut at its edges.
ncarg::Extent with_margin(ncarg::Extent e) {
  if (e.empty()) return e;
  e.left -= kMargin;
  e.bottom -= kMargin;
  e.right += kMargin;
  e.top += kMargin;
  return e;
}

// In points, whole ones, outward, within the letter page.
PointBox in_points(const ncarg::Extent& e) {
  return {std::max(0.0, std::floor(kSquareLeft + kSquareSide * e.left)),
          std::max(0.0, std::floor(kSquareBottom + kSquareSide * e.bottom)),
          std::min(kLetterWidth, std::ceil(kSquareLeft + kSquareSide * e.right)),
          std::min(kLetterHeight, std::ceil(kSquareBottom + kSquareSide * e.top))};
}

// In pixels of a PNG whose square fills the whole image, from its top left.
PixelBox in_pixels(const ncarg::Extent& e, int side) {
  const double s = side;
  auto at = [&](double v) { return static_cast<int>(v); };
  return {at(std::floor(s * e.left)), at(std::floor(s * (1 - e.top))),
          at(std::ceil(s * e.right)), at(std::ceil(s * (1 - e.bottom)))};
}

// KESTREL_PNG_DPI as a side in pixels; a value that is no resolution is
// said once and the default taken.
int png_side_asked() {
  const char* v = std::getenv("KESTREL_PNG_DPI");
  if (v == nullptr || *v == '\0') return kDefaultPngSide;
  char* end = nullptr;
  const double dpi = std::strtod(v, &end);
  if (*end != '\0' || !(dpi >= kLowestDpi && dpi <= kHighestDpi)) {
    std::fprintf(stderr,
                 "kestrel: KESTREL_PNG_DPI '%s' is not a resolution from 20 to 600 dots "
                 "per inch; the PNG is drawn at the default %d pixels across its square\n",
                 v, kDefaultPngSide);
    return kDefaultPngSide;
  }
  return static_cast<int>(std::lround(kSquareInches * dpi));
}

}  // namespace

void note_frame(int plot_kind, const ncarg::Extent& drawn) {
  noted().push_back({plot_kind, drawn});
}

std::vector<ncarg::Extent> frame_boxes() {
  std::map<int, ncarg::Extent> by_kind;
  for (const NotedFrame& f : noted()) by_kind[f.plot_kind].add(f.drawn);
  std::vector<ncarg::Extent> boxes;
  for (const NotedFrame& f : noted()) boxes.push_back(with_margin(by_kind[f.plot_kind]));
  return boxes;
}

bool tight_pages() {
  const char* v = std::getenv("KESTREL_PAGE");
  return v == nullptr || std::strcmp(v, "full") != 0;
}

void tighten_run_pages(OutputKind kind) {
  if (const std::string failure = crop_run_pages(kind); !failure.empty())
    std::fprintf(stderr, "kestrel: the pages keep their whole size: %s\n", failure.c_str());
}

int png_square_pixels() {
  // Asked once, when the workstation opens; the cut uses the same size.
  static const int side = png_side_asked();
  return side;
}

std::string crop_run_pages(OutputKind kind) {
  if (!tight_pages() || noted().empty()) return {};
  const std::vector<ncarg::Extent> boxes = frame_boxes();
  std::vector<PointBox> points;
  for (const ncarg::Extent& b : boxes)
    points.push_back(b.empty() ? PointBox{} : in_points(b));
  // Only a regular file is read: a device (/dev/zero) never ends; the
  // merge refuses it.
  std::error_code ec;
  if ((kind == OutputKind::Pdf || kind == OutputKind::Eps) &&
      !std::filesystem::is_regular_file(run_file(kind), ec))
    return {};
  switch (kind) {
    case OutputKind::Pdf:
      return crop_pdf(run_file(kind), points);
    case OutputKind::Eps:
      return crop_eps(run_file(kind), points);
    case OutputKind::Svg: {
      const std::vector<std::string> files = run_frames(kind);
      if (files.size() != points.size()) return {};
      for (std::size_t i = 0; i < files.size(); ++i)
        if (std::string f = crop_svg(files[i], points[i], kLetterHeight); !f.empty()) return f;
      return {};
    }
    case OutputKind::Png: {
      const std::vector<std::string> files = run_frames(kind);
      if (files.size() != boxes.size()) return {};
      const int side = png_square_pixels();
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (boxes[i].empty()) continue;
        if (std::string f = crop_png(files[i], in_pixels(boxes[i], side)); !f.empty())
          return f;
      }
      return {};
    }
    default:
      return {};
  }
}

}  // namespace kestrel
