/*
 * Builds labelled records in the framed big-endian layout the reader expects: a label frame
 * followed by a data frame. The label body stores kind and name as 8 blank-padded bytes and each
 * integer as a 64-bit big-endian word. The data body holds binary32 values at density 0 and
 * binary64 values at density 1. At densities 2 to 32 it holds XLO, XHI and codes packed by paccrn.
 * Bad densities, value counts and write failures throw.
 */
#include "records/record_writer.h"

#include "records/paccrn.h"

#include <bit>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace kestrel {

namespace {

// Compares only the first four characters, blank-padded, so a kind given as "LAB" is taken as "LAB
// ".
bool kind_is(const RecordLabel& label, std::string_view kind) {
  std::string k = label.kind.substr(0, 4);
  k.resize(4, ' ');
  return k == kind;
}

void put32(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    b.push_back(static_cast<unsigned char>(v >> shift));
}
void put64(Bytes& b, uint64_t v) {
  put32(b, static_cast<uint32_t>(v >> 32));
  put32(b, static_cast<uint32_t>(v));
}
void put_real64(Bytes& b, double x) { put64(b, std::bit_cast<uint64_t>(x)); }
// Names are cut to four characters and padded with blanks to a full 8-byte file word.
void put_name(Bytes& b, const std::string& name) {
  std::string n = name.substr(0, 4);
  n.resize(8, ' ');
  b.insert(b.end(), n.begin(), n.end());
}

int density(const RecordLabel& label) {
  // Widening before std::abs keeps the absolute value of the smallest int32_t from overflowing;
  // the sign of npack is ignored.
  const int64_t p = std::abs(int64_t{label.npack});
  if (p > 32) throw std::invalid_argument("packing density above 32");
  return static_cast<int>(p);
}

void check_count(const RecordLabel& label, std::size_t n) {
  if (static_cast<int64_t>(n) != value_count(label))
    throw std::invalid_argument(
        "the label of kind '" + label.kind + "' asks for " +
        std::to_string(value_count(label)) + " values, " + std::to_string(n) +
        " given");
}

Bytes packed_values(const RecordLabel& label, std::span<const double> values,
                    int p) {
  const bool spec = kind_is(label, "SPEC");
  std::vector<float> x(values.begin(), values.end());
  // SPEC records keep their first value out of the packing; it is written as a real after XLO and
  // XHI.
  std::size_t skip = spec && !x.empty() ? 1 : 0;
  const int64_t nv = static_cast<int64_t>(x.size() - skip);
  const int nbits = 64 / p;
  const int64_t f = 32 / nbits;
  // At least one word, so ix.data() points at storage even when there are no values to pack.
  std::vector<int32_t> ix(static_cast<std::size_t>(std::max<int64_t>(nv, 1)));
  // Room for whole pairs of words of f codes each, plus two; with 16-bit codes (f = 2) and 5
  // values that is 2 * 2 + 2 = 6 words.
  std::vector<int32_t> ipak(2 * static_cast<std::size_t>((nv + 2 * f - 1) / (2 * f)) + 2);
  float xlo = 0, xhi = 0;
  // Mode 0 packs; paccrn leaves the integer codes in ix and sets xlo and xhi to the extremes of
  // the packed values.
  paccrn(x.data() + skip, ix.data(), ipak.data(), nv, nbits, xlo, xhi, 0);
  std::vector<uint32_t> codes(ix.begin(), ix.begin() + nv);
  std::optional<double> first;
  if (spec) first = values.empty() ? 0.0 : values[0];
  return packed_body(xlo, xhi, codes, p, first);
}

}  // namespace

int64_t value_count(const RecordLabel& label) {
  // A LABL record always holds 10 values; SPEC and FOUR hold twice lx * ly, so lx = 3 and ly = 2
  // give 12 values instead of 6.
  if (kind_is(label, "LABL")) return 10;
  const int64_t n = int64_t{label.lx} * label.ly;
  return kind_is(label, "SPEC") || kind_is(label, "FOUR") ? 2 * n : n;
}

Bytes label_body(const RecordLabel& label) {
  Bytes b;
  put_name(b, label.kind);
  // Integers are sign-extended to 64 bits, so the high half of each file word is the sign of its
  // low half, as the reader's label check requires.
  put64(b, static_cast<uint64_t>(int64_t{label.step}));
  put_name(b, label.name);
  for (int32_t v : {label.level, label.lx, label.ly, label.khem, label.npack})
    put64(b, static_cast<uint64_t>(int64_t{v}));
  return b;
}

Bytes data_body(const RecordLabel& label, std::span<const double> values) {
  check_count(label, values.size());
  const int p = density(label);
  // Text kinds are refused at densities 0 and 1.
  if (p <= 1 && (kind_is(label, "LABL") || kind_is(label, "CHAR")))
    throw std::invalid_argument(
        "records of kind LABL and CHAR at density 0 or 1 hold text");
  Bytes b;
  if (p == 0) {
    for (double v : values) put32(b, std::bit_cast<uint32_t>(static_cast<float>(v)));
  } else if (p == 1) {
    for (double v : values) put_real64(b, v);
  } else {
    b = packed_values(label, values, p);
  }
  return b;
}

Bytes packed_body(double xlo, double xhi, std::span<const uint32_t> codes,
                  int npack, std::optional<double> first) {
  const int p = std::abs(npack);
  if (p < 2 || p > 32) throw std::invalid_argument("packed density outside 2..32");
  const int nbits = 64 / p;
  const int64_t nv = static_cast<int64_t>(codes.size());
  // per_word counts codes in one 64-bit file word: 16-bit codes give 4, so 5 codes take 2 file
  // words (16 bytes).
  const int64_t per_word = 2 * (32 / nbits);
  const int64_t words = (nv + per_word - 1) / per_word;
  std::vector<int32_t> ipak(static_cast<std::size_t>(2 * words + 2));
  std::vector<int32_t> ix(codes.begin(), codes.end());
  // Codes are stored whole up to NBITS bits: the top bit of a 32-bit code
  // can be set here, as a writer other than paccrn might leave it.
  const int64_t f = 32 / nbits;
  // The 32-bit case is spelled out because shifting 1u by 32 is undefined.
  const uint32_t mask = nbits == 32 ? 0xFFFFFFFFu : (1u << nbits) - 1u;
  for (int64_t n = 0; n < nv; ++n)
    ipak[static_cast<std::size_t>(n / f)] = static_cast<int32_t>(
        static_cast<uint32_t>(ipak[static_cast<std::size_t>(n / f)]) |
        ((codes[static_cast<std::size_t>(n)] & mask) << (nbits * (f - 1 - n % f))));
  Bytes b;
  put_real64(b, xlo);
  put_real64(b, xhi);
  // Present only for SPEC records, whose first value was kept out of the packing.
  if (first) put_real64(b, *first);
  for (int64_t i = 0; i < 2 * words; ++i)
    put32(b, static_cast<uint32_t>(ipak[static_cast<std::size_t>(i)]));
  return b;
}

void write_frame(std::FILE* out, std::span<const unsigned char> body) {
  // The length marker is a 32-bit word, so a longer body cannot be framed.
  if (body.size() > 0xFFFFFFFFu) throw std::invalid_argument("record body over 4 GiB");
  Bytes marker;
  put32(marker, static_cast<uint32_t>(body.size()));
  if (std::fwrite(marker.data(), 1, 4, out) != 4 ||
      // An empty body has no storage to hand to fwrite.
      (!body.empty() && std::fwrite(body.data(), 1, body.size(), out) != body.size()) ||
      std::fwrite(marker.data(), 1, 4, out) != 4)
    throw std::runtime_error("cannot write a labelled record");
}

void write_record(std::FILE* out, const RecordLabel& label,
                  std::span<const double> values) {
  // The label frame must come first; the reader pairs each label frame with the data frame that
  // follows it.
  write_frame(out, label_body(label));
  write_frame(out, data_body(label, values));
}

void write_record_file(const std::string& path,
                       const std::vector<NumericRecord>& records) {
  // The deleter closes the file on every path out, including when a record throws part way
  // through.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                      &std::fclose);
  if (!out) throw std::runtime_error("cannot open " + path + " for writing");
  for (const auto& [label, values] : records) write_record(out.get(), label, values);
  // Flushing brings to light a write failure that stdio may still hold in its buffer, before the
  // file is closed.
  if (std::fflush(out.get()) != 0)
    throw std::runtime_error("cannot write " + path);
}

}  // namespace kestrel
