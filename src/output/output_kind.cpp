// The table of output kinds and the names of their files.
#include "output/output_kind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kestrel {
namespace {

// NCAROUTPUT value, GKS workstation type, name, extension, frame files.
// Types 41, 42, 45 and 47 are the library's cairo workstations, which draw
// on an upright (portrait) page.
constexpr OutputKindInfo kKinds[] = {
    {OutputKind::Metafile, "", 1, "NCAR metafile", "", false},
    {OutputKind::PostScript, "PS", 26, "PostScript", "", false},
    {OutputKind::Pdf, "PDF", 42, "PDF", "pdf", false},
    {OutputKind::Png, "PNG", 41, "PNG", "png", true},
    {OutputKind::Svg, "SVG", 47, "SVG", "svg", true},
    {OutputKind::Eps, "EPS", 45, "EPS", "eps", true},
};

// envstr_of pads or cuts every value to this width, and drawn_kind strips the padding again, so
// "PS" and "PS" followed by 18 blanks select the same kind.
constexpr std::size_t kEnvLength = 20;  // ENVSTR
// Numbers are zero-padded to this width and never cut: 12 gives "000012" and 1234567 gives
// "1234567". frame_number accepts the same names back.
constexpr int kFrameDigits = 6;  // "gmeta.000001.png", as the library names

// Only spaces are stripped, not tabs. "PDF   " becomes "PDF", and an all-blank value becomes
// empty.
std::string_view without_trailing_blanks(std::string_view v) {
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

std::string with_extension(std::string base, OutputKind kind) {
  const char* ext = info(kind).extension;
  // The metafile and PostScript have an empty extension, so their names stay bare: "gmeta" and
  // "aaasput".
  if (*ext != '\0') base += std::string(".") + ext;
  return base;
}

}  // namespace

const OutputKindInfo& info(OutputKind kind) {
  for (const OutputKindInfo& k : kKinds)
    if (k.kind == kind) return k;
  // Every enumerator has a row in kKinds, so this fallback is reached only for a value outside the
  // enum.
  return kKinds[0];
}

OutputKind drawn_kind(std::string_view envstr) {
  const std::string_view v = without_trailing_blanks(envstr);
  for (const OutputKindInfo& k : kKinds)
    if (*k.ncaroutput != '\0' && v == k.ncaroutput) return k.kind;
  return OutputKind::Metafile;
}

std::string envstr_of(const char* value) {
  std::string s(kEnvLength, ' ');
  if (value != nullptr) {
    const std::string_view v(value);
    // Only the first 20 characters are kept, so a 25-character value is compared by its first 20.
    std::copy_n(v.begin(), std::min(v.size(), kEnvLength), s.begin());
  }
  return s;
}

OutputKind ncaroutput_kind(const char* ncaroutput) {
  return drawn_kind(envstr_of(ncaroutput));
}

OutputKind output_kind_from_environment() { return ncaroutput_kind(std::getenv("NCAROUTPUT")); }

std::string run_file(OutputKind kind) { return with_extension("gmeta", kind); }

std::string accumulated_file(OutputKind kind) {
  return with_extension("aaasput", kind);
}

std::string frame_file(std::string_view prefix, OutputKind kind, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", kFrameDigits, number);
  return with_extension(std::string(prefix) + "." + digits, kind);
}

std::optional<int> frame_number(std::string_view file_name,
                                std::string_view prefix, OutputKind kind) {
  // The extension includes its dot, for example ".png".
  const std::string ext = std::string(".") + info(kind).extension;
  // Example: "aaasput.000012.svg" with prefix "aaasput" and kind Svg. The prefix matches, index 7
  // is '.', and the name ends in ".svg", so the digits are "000012".
  if (file_name.size() < prefix.size() + 1 + ext.size() ||
      file_name.substr(0, prefix.size()) != prefix ||
      file_name[prefix.size()] != '.' ||
      file_name.substr(file_name.size() - ext.size()) != ext)
    return std::nullopt;
  const std::string_view digits = file_name.substr(
      prefix.size() + 1, file_name.size() - prefix.size() - 1 - ext.size());
  // At least six digits; more once the count passes 999999.
  if (digits.size() < kFrameDigits || digits.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Frames count from 1, so "000000" is rejected.
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace kestrel
