// The record structure of an NCAR binary metafile, as workstation type 1
// writes it: 1440-byte records, each opening with a 4-byte header whose
// third byte holds the record type (3, CGM, in its high half) and flags in
// its low half: 4 the record that begins the metafile, 8 one that begins a
// frame, 2 the record that ends the metafile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrel::metafile {

constexpr std::size_t kRecord = 1440;

// Whether a record (its first 4 bytes at least) has the given flag.
bool begins_metafile(std::span<const unsigned char> record);
bool begins_frame(std::span<const unsigned char> record);
bool ends_metafile(std::span<const unsigned char> record);

// What the records of a whole metafile say about it.
struct Shape {
  std::int64_t records = 0;
  std::int64_t frames = 0;
  std::string fault;  // empty for a whole metafile: what is wrong otherwise
};

// Reads the records of the metafile at `path`: whole records, the first one
// beginning the metafile and the last one ending it.
Shape shape_of(const std::string& path);

}  // namespace kestrel::metafile
