// putmeta: the run's pages appended to the accumulated output "aaasput".
#include "output/putmeta.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/accumulated_outputs.h"
#include "output/dsc_lines.h"
#include "output/merge_new_kinds.h"
#include "output/output_kind.h"
#include "records/xit.h"

namespace kestrel {
namespace {

constexpr const char* kNew = "gmeta";
constexpr const char* kAccumulated = "aaasput";
constexpr int kFailed = 255;
// An NCAR binary metafile is a sequence of records of this size; its first
// record opens the metafile and its last one closes it.
constexpr std::size_t kRecord = 1440;
constexpr std::size_t kChunk = 4096;

int report(const char* format, const char* name) {
  std::fprintf(stderr, format, name);
  return kFailed;
}
int cannot_open(const char* name) {
  return report("Could not open '%s' file\n", name);
}
int cannot_position(const char* name) {
  return report("Should abort - fseek error on %s.\n", name);
}
int cannot_read(const char* name) {
  return report("Could not read '%s' file\n", name);
}
int cannot_write(const char* name) {
  return report("Could not write '%s' file\n", name);
}

// "aaasput" for reading and update without truncation, created when it
// does not exist. An existing file that cannot be opened for update is
// never created afresh, which would empty it.
std::FILE* open_accumulated() {
  std::FILE* f = std::fopen(kAccumulated, "r+b");
  if (f == nullptr) f = std::fopen(kAccumulated, "w+bx");
  return f;
}

// Copy the rest of "gmeta" in chunks, to its end.
int copy_rest(std::FILE* gmeta, std::FILE* acc) {
  char buf[kChunk];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, gmeta)) > 0)
    if (std::fwrite(buf, 1, n, acc) != n) return cannot_write(kAccumulated);
  if (std::ferror(gmeta)) return cannot_read(kNew);
  return 0;
}

}  // namespace

// The old metafile loses its closing record and the new one its opening
// record, which joins the two into one metafile. An accumulated file
// shorter than a record is kept whole and the new metafile goes behind it.
int merge_metafile(std::FILE* gmeta, std::FILE* acc) {
  char record[kRecord];
  if (fseeko(acc, 0, SEEK_SET) != 0) return cannot_position(kAccumulated);
  std::size_t n = std::fread(record, 1, kRecord, acc);
  if (std::ferror(acc)) return cannot_read(kAccumulated);
  if (n == kRecord) {
    if (fseeko(acc, -static_cast<off_t>(kRecord), SEEK_END) != 0)
      return cannot_position(kAccumulated);
    std::fread(record, 1, kRecord, gmeta);
    if (std::ferror(gmeta)) return cannot_read(kNew);
  } else if (fseeko(acc, 0, SEEK_END) != 0) {
    return cannot_position(kAccumulated);
  }
  return copy_rest(gmeta, acc);
}

namespace {
// One piece of a "gmeta" line, renumbered, dropped or copied.
bool put_piece(const char* piece, long long& count, std::FILE* acc) {
  if (dsc::begins(piece, dsc::kPage)) {
    ++count;
    return std::fprintf(acc, "%s %lld %lld\n", "%%Page:", count, count) >= 0;
  }
  if (dsc::begins(piece, dsc::kTrailer)) return true;
  return std::fputs(piece, acc) != EOF;
}

}  // namespace

// The new document's body goes in place of the old final lines, its pages
// numbered on from the old count, and one final count closes the chain.
int merge_postscript(std::FILE* gmeta, std::FILE* acc) {
  long long count = prepoutput(acc);
  if (std::ferror(acc)) return cannot_read(kAccumulated);
  // prepoutput ends reading either by positioning or at the end of the
  // file; position explicitly all the same before the first write.
  if (count < 0 || fseeko(acc, 0, SEEK_CUR) != 0)
    return cannot_position(kAccumulated);
  char piece[dsc::kLineBuffer];
  while (std::fgets(piece, sizeof piece, gmeta) != nullptr) {
    if (dsc::ends_body(piece)) break;
    if (!put_piece(piece, count, acc)) return cannot_write(kAccumulated);
  }
  if (std::ferror(gmeta)) return cannot_read(kNew);
  if (std::fprintf(acc, "%s %lld\n", "%%Pages:", count) < 0 ||
      std::fprintf(acc, "%s\n", "%%EOF") < 0)
    return cannot_write(kAccumulated);
  return 0;
}


int merge_output() {
  // NCAROUTPUT "PS" is compared exactly: "PS " is a metafile here.
  const OutputKind kind = merged_kind(std::getenv("NCAROUTPUT"));
  if (const std::string why = foreign_output(kind); !why.empty()) {
    std::fprintf(stderr, "kestrel: %s\n", why.c_str());
    return kFailed;
  }
  if (kind != OutputKind::Metafile && kind != OutputKind::PostScript)
    return merge_new_kind(kind);
  std::FILE* gmeta = std::fopen(kNew, "rb");
  if (gmeta == nullptr) return cannot_open(kNew);
  std::FILE* acc = open_accumulated();
  if (acc == nullptr) {
    std::fclose(gmeta);
    return cannot_open(kAccumulated);
  }
  int status = kind == OutputKind::PostScript ? merge_postscript(gmeta, acc)
                                              : merge_metafile(gmeta, acc);
  std::fclose(gmeta);
  // A full disk may show only when the buffer is written out.
  bool written = std::fflush(acc) == 0;
  written = std::fclose(acc) == 0 && written;
  if (status == 0 && !written) status = cannot_write(kAccumulated);
  return status;
}

void putmeta() {
  if (int status = merge_output(); status != 0) throw RunEnd{status};
}

}  // namespace kestrel
