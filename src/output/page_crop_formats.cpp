// Rewriting the page boxes of PDF, EPS and SVG files and cutting PNGs.
#include "output/page_crop_formats.h"

// The qpdf headers ask which of their pointer types a program expects.
#define POINTERHOLDER_TRANSITION 4
#include <cairo.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

#include "output/merge_files.h"

namespace kestrel {
namespace {

// ok is false when the file could not be opened. The copy through rdbuf leaves the state of `in`
// as the open left it.
std::string read_all(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  ok = static_cast<bool>(in) || in.eof();
  return s.str();
}

std::string whole(double v) {
  char s[32];
  // "%.0f" rounds to a whole number: 36.0 prints "36". The boxes from page_crop are already whole
  // points.
  std::snprintf(s, sizeof s, "%.0f", v);
  return s;
}

// The order is the DSC order, left bottom right top, for example "35 125 577 667".
std::string dsc_box(const PointBox& b) {
  return whole(b.left) + " " + whole(b.bottom) + " " + whole(b.right) + " " + whole(b.top);
}

bool begins(const std::string& text, std::size_t at, std::string_view prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// The smallest box that holds every page's (the document's own box).
PointBox around(const std::vector<PointBox>& pages) {
  // all starts empty (all zeros), and empty page boxes are skipped. If every page is empty the
  // result is empty, and crop_eps then leaves the file alone.
  PointBox all;
  for (const PointBox& b : pages) {
    if (b.empty()) continue;
    if (all.empty()) {
      all = b;
      continue;
    }
    all.left = std::min(all.left, b.left);
    all.bottom = std::min(all.bottom, b.bottom);
    all.right = std::max(all.right, b.right);
    all.top = std::max(all.top, b.top);
  }
  return all;
}

}  // namespace

std::string crop_pdf(const std::string& path, const std::vector<PointBox>& pages) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  try {
    pdf.processFile(path.c_str());
  } catch (const std::exception& e) {
    return "'" + path + "' is not a readable PDF: " + e.what();
  }
  auto all = QPDFPageDocumentHelper(pdf).getAllPages();
  // When the page count differs from the boxes, nothing is changed and nothing is reported as
  // failed.
  if (all.size() != pages.size()) return {};
  for (std::size_t i = 0; i < all.size(); ++i) {
    const PointBox& b = pages[i];
    if (b.empty()) continue;
    QPDFObjectHandle page = all[i].getObjectHandle();
    page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                     b.left, b.bottom, b.right, b.top)));
    // The CropBox and the other boxes are removed so that they fall back to the new MediaBox
    // instead of keeping the library's page size.
    for (const char* key : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"})
      page.removeKey(key);
  }
  // The lambda writes the whole document to the temporary path. Its returned text is the failure,
  // or empty on success.
  return write_file_whole(
      path,
      [&](const std::string& temp) {
        try {
          QPDFWriter w(pdf, temp.c_str());
          // A deterministic ID makes the same pages produce the same bytes.
          w.setDeterministicID(true);
          w.write();
        } catch (const std::exception& e) {
          return "'" + path + "' cannot be written: " + std::string(e.what());
        }
        return std::string();
      },
      NotRegular::Refused);
}

// The document's "%%BoundingBox:" holds every page; each page's
// "%%PageBoundingBox:" its own.
std::string crop_eps(const std::string& path, const std::vector<PointBox>& pages) {
  bool ok = false;
  const std::string text = read_all(path, ok);
  if (!ok) return "'" + path + "' cannot be read";
  std::size_t page_count = 0;
  // at moves to the start of each next line.
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (begins(text, at, "%%Page:")) ++page_count;
    // Without this break, a last line with no newline would make find return npos. Then npos + 1
    // wraps to 0 and the scan would restart from the beginning.
    if (text.find('\n', at) == std::string::npos) break;
  }
  const PointBox document = around(pages);
  // Pages that do not match the boxes in number, or boxes that are all empty, leave the file
  // unchanged.
  if (page_count != pages.size() || document.empty()) return {};
  std::string out;
  std::size_t page = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    if (begins(line, 0, "%%Page:")) ++page;
    // page is 0 only in the header before the first "%%Page:". That is the only place the
    // document's box is replaced, and the page's own box is rewritten only while page is at least
    // 1.
    if (begins(line, 0, "%%BoundingBox:") && page == 0)
      line = "%%BoundingBox: " + dsc_box(document) + "\n";
    else if (begins(line, 0, "%%PageBoundingBox:") && page > 0 && !pages[page - 1].empty())
      line = "%%PageBoundingBox: " + dsc_box(pages[page - 1]) + "\n";
    out += line;
    at = end;
  }
  return write_file_whole(
      path, [&](const std::string& temp) { return write_text(temp, out); }, NotRegular::Refused);
}

// The root element's width and height (in points) and its view box.
std::string crop_svg(const std::string& path, const PointBox& b, double page_height) {
  if (b.empty()) return {};
  bool ok = false;
  std::string text = read_all(path, ok);
  if (!ok) return "'" + path + "' cannot be read";
  // The tag runs from the first "<svg" up to, but not including, its '>'. Attributes are edited or
  // appended inside that span.
  const std::size_t root = text.find("<svg");
  const std::size_t close = root == std::string::npos ? root : text.find('>', root);
  if (close == std::string::npos) return "'" + path + "' has no <svg> element";
  std::string tag = text.substr(root, close - root);
  const double w = b.right - b.left, h = b.top - b.bottom;
  auto set = [&](const std::string& name, const std::string& value) {
    // The leading space and the `="` make the search find the attribute itself, not a longer name
    // that ends with it. A missing attribute is appended at the end of the tag.
    const std::size_t a = tag.find(" " + name + "=\"");
    if (a == std::string::npos) {
      tag += " " + name + "=\"" + value + "\"";
      return;
    }
    // The value starts after the space, '=' and '"' (the 3): for "width" that is a + 5 + 3.
    const std::size_t v = a + name.size() + 3;
    tag.replace(v, tag.find('"', v) - v, value);
  };
  set("width", whole(w) + "pt");
  set("height", whole(h) + "pt");
  set("viewBox", whole(b.left) + " " + whole(page_height - b.top) + " " + whole(w) + " " +
                     whole(h));
  // The view box's y counts downward from the top of the page. Example: box 35 125 577 667 on a
  // 792-point page gives viewBox "35 125 542 542" with width and height of 542pt.
  text.replace(root, close - root, tag);
  return write_file_whole(
      path, [&](const std::string& temp) { return write_text(temp, text); }, NotRegular::Refused);
}

std::string crop_png(const std::string& path, const PixelBox& b) {
  cairo_surface_t* in = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(in);
    return "'" + path + "' is not a readable PNG";
  }
  const int iw = cairo_image_surface_get_width(in), ih = cairo_image_surface_get_height(in);
  // The box is clamped to the image. A box lying wholly outside the image, or an empty one, leaves
  // the file unchanged.
  const int left = std::max(0, b.left), top = std::max(0, b.top);
  const int right = std::min(iw, b.right), bottom = std::min(ih, b.bottom);
  if (right <= left || bottom <= top) {
    cairo_surface_destroy(in);
    return {};
  }
  cairo_surface_t* out =
      cairo_image_surface_create(cairo_image_surface_get_format(in), right - left, bottom - top);
  cairo_t* cr = cairo_create(out);
  // Pixel for pixel: the source is only moved, by whole pixels.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Offsetting by -left and -top puts source pixel (left, top) at the new image's origin.
  cairo_set_source_surface(cr, in, -left, -top);
  cairo_paint(cr);
  cairo_destroy(cr);
  const std::string failure = write_file_whole(
      path,
      [&](const std::string& temp) {
        return cairo_surface_write_to_png(out, temp.c_str()) == CAIRO_STATUS_SUCCESS
                   ? std::string()
                   : "'" + path + "' cannot be written";
      },
      NotRegular::Refused);
  // Both surfaces are destroyed only after the write, whether it succeeded or not.
  cairo_surface_destroy(out);
  cairo_surface_destroy(in);
  return failure;
}

}  // namespace kestrel
