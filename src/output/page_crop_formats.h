// The cut of one run's pages in each upright format, to boxes already
// chosen (page_crop.h): the PDF media box and the EPS bounding box in
// points, the SVG view box, the PNG's pixels.
#pragma once

#include <string>
#include <vector>

namespace kestrel {

// Points from the page's lower left corner; an empty box (all 0) leaves the
// page as it is.
struct PointBox {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return right <= left || top <= bottom; }
};

// Pixels from the image's top left corner: columns [left, right), rows
// [top, bottom).
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Each function rewrites its file in place, whole or not at all, and returns
// an empty text or what failed. A file whose pages do not match the boxes
// in number is left alone.
std::string crop_pdf(const std::string& path, const std::vector<PointBox>& pages);
std::string crop_eps(const std::string& path, const std::vector<PointBox>& pages);
// `page_height`: the page's height in points (the SVG counts downward).
std::string crop_svg(const std::string& path, const PointBox& box, double page_height);
std::string crop_png(const std::string& path, const PixelBox& box);

}  // namespace kestrel
