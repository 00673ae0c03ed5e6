#include "records/label.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "io/layout.h"
#include "records/host.h"
#include "records/label_faults.h"
#include "records/nc4to8.h"

namespace kestrel {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Label words are outside input: products and sums of them saturate instead
// of wrapping, so an absurd label can only look too large for the buffer.
int64_t sat_mul(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_mul_overflow(a, b, &r) ? kMax : r;
}
int64_t sat_add(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_add_overflow(a, b, &r) ? kMax : r;
}

// ceil(a / k) by the truncating form the format's lengths are defined with;
// for a = -1 (an empty SPEC record) it gives 0.
int64_t ceil_div(int64_t a, int64_t k) {
  return a / k + ((a % k) + k - 1) / k;
}

}  // namespace

bool is_kind(const int32_t* IBUF, const char* kind4) {
  return IBUF[kKind] == nc4to8(kind4);
}

std::string name_text(int32_t word) {
  char c[4];
  std::memcpy(c, &word, 4);
  return std::string(c, 4);
}

Values label_items(const int32_t* IBUF, std::string (&names)[2]) {
  names[0] = name_text(IBUF[kKind]);
  names[1] = name_text(IBUF[kName]);
  return {std::string_view(names[0]), IBUF[kStep], std::string_view(names[1]),
          IBUF[kLevel], IBUF[kLx], IBUF[kLy], IBUF[kKhem], IBUF[kNpack]};
}

void lblchk(int64_t& LR, int64_t& LWDS, int& NPACK, const int32_t* IBUF) {
  // |INT32_MIN| does not fit an int: take the magnitude in 64 bits.
  const int64_t npack = IBUF[kNpack] < 0 ? -int64_t{IBUF[kNpack]} : IBUF[kNpack];
  if (npack > kMaxNpack)
    refuse_label(IBUF, "",
                 "has a packing density above 32 (NPACK " + std::to_string(IBUF[kNpack]) + ")");
  for (const auto& [word, name] : {std::pair{kLx, "LX"}, std::pair{kLy, "LY"}})
    if (IBUF[word] < 0)
      refuse_label(IBUF, " *** LBLCHK: NEGATIVE DIMENSION IN RECORD LABEL ***",
                   std::string("has a negative dimension (") + name + " " +
                       std::to_string(IBUF[word]) + ")");
  NPACK = static_cast<int>(npack);

  const bool spec = is_kind(IBUF, "SPEC");
  const bool chr = is_kind(IBUF, "CHAR");
  LWDS = int64_t{IBUF[kLx]} * IBUF[kLy];  // < 2^62: no overflow
  if (spec || is_kind(IBUF, "FOUR")) LWDS *= 2;
  if (is_kind(IBUF, "LABL")) LWDS = 10;

  const int64_t MACHINE = machtyp.MACHINE, INTSIZE = machtyp.INTSIZE;
  const int64_t K = std::max<int64_t>(2 * (32 / (64 / std::max(NPACK, 1))), 1);
  const int64_t W = spec ? ceil_div(LWDS - 1, K) + 11 : ceil_div(LWDS, K) + 10;
  if (NPACK == 0)
    LR = chr ? sat_mul(sat_add(LWDS, 8), MACHINE)
             : sat_add(sat_mul(INTSIZE, LWDS), 8 * MACHINE);
  else if (NPACK == 1)
    LR = sat_mul(sat_add(LWDS, 8), MACHINE);
  else
    LR = sat_mul(W, MACHINE);
}

}  // namespace kestrel
