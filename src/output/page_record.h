// What the last PostScript merge left in the accumulated file, kept beside
// it (".aaasput.pages"): the file's identity, length and times, its page
// count and where the next pages go. A merge whose file still matches the
// record in every respect carries on from it without reading the pages
// already there; any doubt (no record, another file, another length, a
// change since, a record that is not this user's or not a plain file) and
// the merge reads the file from its start, as always. The two give the same
// bytes: the record holds what a reading of the file would find, since the
// merge's own pages leave the next ones at the same place and count.
#pragma once

#include <sys/types.h>

#include <string>

namespace kestrel {

struct PageRecord {
  long long pages = 0;  // in the accumulated file
  off_t next = 0;       // where the next pages go
};

// The record's path for the accumulated file at `file` (not a link).
std::string page_record_path(const std::string& file);

// The record of the open accumulated file `fd`, when there is one that
// matches it and its last lines ("%%Pages: N" and "%%EOF") agree.
bool read_page_record(const std::string& path, int fd, PageRecord& record);

// Keeps `record` for the open accumulated file `fd`, as it stands now:
// written whole under a temporary name, then renamed. A record that cannot
// be written is only a slower next merge; one that would be stale is
// removed.
void keep_page_record(const std::string& path, int fd, const PageRecord& record);

}  // namespace kestrel
