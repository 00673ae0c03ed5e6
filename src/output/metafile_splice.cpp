// The metafile part of the merge.
#include "output/metafile_splice.h"

#include <cstring>

#include "output/merge_report.h"
#include "output/splice.h"

namespace kestrel {
namespace {

// An NCAR binary metafile is a sequence of records of this size; its first
// record opens the metafile and its last one closes it.
constexpr std::size_t kRecord = 1440;
constexpr std::size_t kChunk = 4096;

class MetafileSplice : public Splice {
 public:
  bool complete(std::FILE* gmeta) override;
  int plan(std::FILE* acc, off_t& resume) override;
  int put(std::FILE* gmeta, std::FILE* out) override;

 private:
  bool drop_opening_ = false;
};

// The CGM element code (class and id, without its length) at byte 4 of a
// record, behind the record's header.
constexpr unsigned kBeginMetafile = 0x0020;
constexpr unsigned kEndMetafile = 0x0040;
unsigned element_at(const unsigned char* record) {
  return ((unsigned{record[4]} << 8) | record[5]) & 0xffe0u;
}

// A file that begins as a metafile must be made of whole records and end
// with the record that closes it; one cut short does not. Anything else is
// merged as it stands: the merge does not tell kinds of output apart.
bool MetafileSplice::complete(std::FILE* gmeta) {
  unsigned char record[kRecord];
  if (std::fread(record, 1, kRecord, gmeta) < 6 ||
      element_at(record) != kBeginMetafile)
    return !std::ferror(gmeta);
  if (fseeko(gmeta, 0, SEEK_END) != 0) return false;
  const off_t size = ftello(gmeta);
  if (size % static_cast<off_t>(kRecord) != 0) return false;
  if (fseeko(gmeta, -static_cast<off_t>(kRecord), SEEK_END) != 0 ||
      std::fread(record, 1, kRecord, gmeta) != kRecord)
    return false;
  return element_at(record) == kEndMetafile;
}

// The old metafile loses its closing record and the new one its opening
// record, which joins the two into one metafile. An accumulated file
// shorter than a record is kept whole and the new metafile goes behind it.
int MetafileSplice::plan(std::FILE* acc, off_t& resume) {
  if (fseeko(acc, 0, SEEK_END) != 0) return merge_report::cannot_position(acc_name());
  const off_t size = ftello(acc);
  if (size < 0) return merge_report::cannot_position(acc_name());
  drop_opening_ = size >= static_cast<off_t>(kRecord);
  resume = drop_opening_ ? size - static_cast<off_t>(kRecord) : size;
  return 0;
}

// The rest of "gmeta", copied in chunks to its end.
int MetafileSplice::put(std::FILE* gmeta, std::FILE* out) {
  char buf[kChunk];
  if (drop_opening_) {
    std::fread(buf, 1, kRecord, gmeta);
    if (std::ferror(gmeta)) return merge_report::cannot_read(run_name());
  }
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, gmeta)) > 0)
    if (std::fwrite(buf, 1, n, out) != n) return merge_report::cannot_write(acc_name());
  if (std::ferror(gmeta)) return merge_report::cannot_read(run_name());
  return 0;
}

}  // namespace

std::unique_ptr<Splice> metafile_splice() {
  return std::make_unique<MetafileSplice>();
}

}  // namespace kestrel
