// The label system of a logarithmic axis: its round values at the whole
// numbers, the logarithm linear between them.
#include "contour/log_axis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

namespace kestrel {

namespace {

constexpr std::array<double, 5> kFine{1, 2, 3, 5, 7};
constexpr std::array<double, 3> kMiddle{1, 2, 5};
constexpr std::array<double, 1> kDecades{1};

std::span<const double> mantissas(double decades) {
  if (decades <= 2.5) return kFine;
  if (decades <= 4.0) return kMiddle;
  return kDecades;
}

// The segment [i, i+1] of the values that `pos` (a logarithm or a label)
// falls in, the end segments taking everything beyond them.
std::size_t segment(std::size_t n, double pos) {
  const double last = static_cast<double>(n) - 2.0;
  return static_cast<std::size_t>(std::clamp(std::floor(pos), 0.0, last));
}

}  // namespace

LogAxisScale log_axis_scale(float lo, float hi) {
  LogAxisScale s;
  if (!(lo > 0.f) || !(hi > 0.f) || !std::isfinite(lo) || !std::isfinite(hi) || lo == hi)
    return s;
  const double a = std::min(lo, hi), b = std::max(lo, hi);
  const std::span<const double> m = mantissas(std::log10(b / a));
  // One value below a and one above b, with the round values between.
  const double tolerance = 1e-5;
  double below = 0, above = 0;
  std::vector<double> inside;
  for (int k = static_cast<int>(std::floor(std::log10(a))) - 1;
       k <= static_cast<int>(std::ceil(std::log10(b))) + 1; ++k)
    for (double f : m) {
      const double v = f * std::pow(10.0, k);
      if (v < a * (1 - tolerance)) below = v;
      else if (v <= b * (1 + tolerance)) inside.push_back(v);
      else if (above == 0) above = v;
    }
  s.values.push_back(static_cast<float>(below));
  for (double v : inside) s.values.push_back(static_cast<float>(v));
  s.values.push_back(static_cast<float>(above));
  return s;
}

float log_axis_label(const LogAxisScale& s, float user) {
  if (!s.active() || !(user > 0.f)) return user;
  const std::vector<float>& v = s.values;
  // The place among the values by the logarithm, found by the segment the
  // value lies in (the ends extend the end segments).
  const auto upper = std::upper_bound(v.begin(), v.end(), user);
  const double pos = static_cast<double>(upper - v.begin()) - 1.0;
  const std::size_t i = segment(v.size(), pos);
  const double t = std::log(user / static_cast<double>(v[i])) /
                   std::log(static_cast<double>(v[i + 1]) / static_cast<double>(v[i]));
  return static_cast<float>(static_cast<double>(i) + t + 1.0);
}

float log_axis_user(const LogAxisScale& s, float label) {
  if (!s.active()) return label;
  const std::vector<float>& v = s.values;
  const double pos = static_cast<double>(label) - 1.0;
  const std::size_t i = segment(v.size(), pos);
  const double t = pos - static_cast<double>(i);
  const double a = v[i], b = v[i + 1];
  return static_cast<float>(a * std::pow(b / a, t));
}

std::string log_axis_text(float value) {
  std::array<char, 32> buf{};
  if (value >= 1.f)
    std::snprintf(buf.data(), buf.size(), "%.0f", static_cast<double>(value));
  else
    std::snprintf(buf.data(), buf.size(), "%.6g", static_cast<double>(value));
  return buf.data();
}

float agutol(const LogAxisScale& s, float funs, int idma, float vinp) {
  if (funs == 0.f) return vinp;
  return idma > 0 ? log_axis_label(s, vinp) : log_axis_user(s, vinp);
}

void agchnl(const LogAxisScale& s, float vils, char* chrm, int mcim, int& ncim, int& ipxm,
            int& ncie) {
  if (!s.active() || mcim <= 0) return;
  const long k = std::lround(vils) - 1;
  if (k < 0 || static_cast<std::size_t>(k) >= s.values.size()) return;
  const std::string t = log_axis_text(s.values[static_cast<std::size_t>(k)]);
  const std::size_t n = std::min(t.size(), static_cast<std::size_t>(mcim));
  std::memset(chrm, ' ', static_cast<std::size_t>(mcim));
  std::memcpy(chrm, t.data(), n);
  ncim = static_cast<int>(n);
  ipxm = 0;
  ncie = 0;
}

}  // namespace kestrel
