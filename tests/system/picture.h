// A rendered page read back for checks: RGB pixels of a PNG.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrel::testing {

struct Rgb {
  int r, g, b;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // row after row, 3 bytes a pixel

  Rgb at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// An empty picture when the file cannot be read as PNG.
inline Picture read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return p;
}

struct Box {
  int x0, y0, x1, y1;  // inclusive
};

// The pixels of `box` for which `pred` holds.
template <typename Pred>
int count_pixels(const Picture& p, const Box& box, Pred pred) {
  int n = 0;
  for (int y = std::max(0, box.y0); y <= std::min(p.height - 1, box.y1); ++y)
    for (int x = std::max(0, box.x0); x <= std::min(p.width - 1, box.x1); ++x)
      if (pred(p.at(x, y))) ++n;
  return n;
}

inline bool non_white(Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }

inline bool close_to(Rgb c, Rgb want, int tol = 24) {
  return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol &&
         std::abs(c.b - want.b) <= tol;
}

// The smallest box holding every pixel for which `pred` holds.
template <typename Pred>
Box bounding_box(const Picture& p, Pred pred) {
  Box b{p.width, p.height, -1, -1};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (pred(p.at(x, y))) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

}  // namespace kestrel::testing
