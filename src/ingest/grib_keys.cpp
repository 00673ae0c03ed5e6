/*
 * Answers questions about the messages of a GRIB file without building a section. for_matching
 * opens the file with ecCodes and keeps messages whose string keys equal every --where pair. It
 * hands each match and its 1-based position in the file to a callback, which can stop the walk by
 * returning false. grib_key_values collects the distinct values of one key, in numeric order when
 * all of them are numbers. grib_first_array reads an array key from the first match only.
 * grib_number is the numeric test shared by both.
 */
#include "ingest/grib_keys.h"

#include <eccodes.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "ingest/ingest_error.h"
#include "ingest/input_guard.h"

namespace kestrel::ingest {

namespace {

using Handle = std::unique_ptr<codes_handle, decltype(&codes_handle_delete)>;

// Refusals here say in one line what is wrong; ecCodes' own screens of
// complaints are kept quiet.
void quiet_log(const codes_context*, int, const char*) {}

// Returns false and leaves `value` untouched when the key is absent or too long for the buffer.
bool string_key(codes_handle* h, const std::string& key, std::string& value) {
  char text[256] = {};
  size_t len = sizeof text;
  if (codes_get_string(h, key.c_str(), text, &len) != CODES_SUCCESS) return false;
  value = text;
  return true;
}

}  // namespace

bool grib_number(const std::string& text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // The whole text must parse as one finite number. "12abc", "", "1e999" (ERANGE) and "nan" are
  // all refused.
  return !text.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

namespace {

// Calls `each` with every message of `file` whose keys match `where`, until
// it returns false.
void for_matching(const std::string& file,
                  const std::vector<std::pair<std::string, std::string>>& where,
                  const std::function<bool(codes_handle*, int)>& each) {
  require_regular_file(file);
  codes_context_set_logging_proc(codes_context_get_default(), quiet_log);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) throw IngestError(file + ": cannot open: " + std::strerror(errno));
  std::unique_ptr<std::FILE, decltype(&std::fclose)> closer(f, &std::fclose);
  // Counts every message, matching or not, so refusals name its position in the file.
  for (int count = 1;; ++count) {
    int err = 0;
    Handle h(codes_handle_new_from_file(nullptr, f, PRODUCT_GRIB, &err), &codes_handle_delete);
    if (!h) {
      if (err != CODES_SUCCESS)
        throw IngestError(file + ": message " + std::to_string(count) +
                          " cannot be read: " + codes_get_error_message(err));
      return;
    }
    std::string value;
    // An empty `where` matches every message.
    const bool matches = std::all_of(where.begin(), where.end(), [&](const auto& pair) {
      return string_key(h.get(), pair.first, value) && value == pair.second;
    });
    // A false return stops the walk, leaving the remaining messages unread.
    if (matches && !each(h.get(), count)) return;
  }
}

}  // namespace

std::vector<std::string> grib_key_values(
    const std::string& file, const std::vector<std::pair<std::string, std::string>>& where,
    const std::string& key) {
  std::vector<std::string> values;
  for_matching(file, where, [&](codes_handle* h, int count) {
    std::string value;
    if (!string_key(h, key, value))
      throw IngestError(file + ": message " + std::to_string(count) + " has no key " + key +
                        " for --each");
    // A linear search keeps first-appearance order for the non-numeric case.
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
    return true;
  });
  double a = 0, b = 0;
  // Numeric order only when every value parses. For example, {"850","1000","500"} becomes 500,
  // 850, 1000, where text order would put "1000" first.
  if (std::all_of(values.begin(), values.end(),
                  [&](const std::string& v) { return grib_number(v, a); }))
    std::stable_sort(values.begin(), values.end(), [&](const std::string& x, const std::string& y) {
      grib_number(x, a);
      grib_number(y, b);
      return a < b;
    });
  return values;
}

std::vector<double> grib_first_array(const std::string& file,
                                     const std::vector<std::pair<std::string, std::string>>& where,
                                     const std::string& key) {
  std::vector<double> values;
  for_matching(file, where, [&](codes_handle* h, int) {
    size_t n = 0;
    if (codes_get_size(h, key.c_str(), &n) == CODES_SUCCESS && n > 0) {
      values.resize(n);
      if (codes_get_double_array(h, key.c_str(), values.data(), &n) != CODES_SUCCESS)
        values.clear();
      else values.resize(n);
    }
    // Returning false after the first match means later messages are never examined, even when
    // this one lacks the key.
    return false;
  });
  return values;
}

}  // namespace kestrel::ingest
