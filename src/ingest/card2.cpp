#include "ingest/card2.h"

#include <cstdio>

#include "ingest/axis_text.h"

namespace kestrel::ingest {

std::string e10_field(double v) {
  char text[40];
  for (int digits = 7; digits >= 1; --digits) {
    std::snprintf(text, sizeof text, "%10.*g", digits, v);
    // A blank before every number: none runs into the field before it.
    if (std::string(text).size() <= 10 && text[0] == ' ') break;
  }
  return text;
}

namespace {

std::string title_field(const Axis& a) {
  std::string t = axis_title(a);
  t.resize(20, ' ');
  return t;
}

std::string range_fields(const Axis& a) {
  return e10_field(a.values.front()) + e10_field(a.values.back());
}

}  // namespace

std::string card2(const Section& s) {
  return title_field(s.x) + range_fields(s.x) + title_field(s.y) + range_fields(s.y);
}

}  // namespace kestrel::ingest
