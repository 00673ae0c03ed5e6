// putmeta: the run's pages appended to the accumulated output "aaasput".
//
// All or nothing: "aaasput" is either left as it was or holds the old pages
// and every page of the run. The file is changed in place under an
// advisory lock, with the bytes it overwrites kept in a journal until the
// merge is through (output/merge_journal.h).
#include "output/putmeta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "io/ends.h"
#include "output/accumulated_outputs.h"
#include "output/file_descriptor.h"
#include "output/file_lock.h"
#include "output/merge_files.h"
#include "output/merge_journal.h"
#include "output/merge_new_kinds.h"
#include "output/merge_report.h"
#include "output/metafile_splice.h"
#include "output/output_kind.h"
#include "output/page_record.h"
#include "output/postscript_splice.h"
#include "output/splice.h"

namespace kestrel {
namespace {

namespace report = merge_report;

constexpr const char* kNew = "gmeta";
constexpr const char* kAccumulated = "aaasput";
constexpr int kOk = 0;

// A stream on a second descriptor of an open file, closed when it goes out
// of scope; closing it leaves the file's lock alone.
class Stream {
 public:
  Stream(int fd, const char* mode) {
    const int d = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (d >= 0 && (fp_ = ::fdopen(d, mode)) == nullptr) ::close(d);
  }
  ~Stream() {
    if (fp_) std::fclose(fp_);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  std::FILE* get() const { return fp_; }
  // Writes out what is buffered and closes; false when that failed.
  bool close() {
    std::FILE* f = fp_;
    fp_ = nullptr;
    const bool flushed = std::fflush(f) == 0;
    return std::fclose(f) == 0 && flushed;
  }

 private:
  std::FILE* fp_ = nullptr;
};

// Opens `name` and accepts only a regular file: a device or a pipe would
// make the merge read or write without end. A file that is created follows
// a symbolic link to a file not yet there, as any open for writing does;
// only links of the run's own user are followed.
int open_regular(const char* name, int flags, int& status) {
  if (!links_are_ours(name)) {
    status = report::link_of_another_user(name);
    return -1;
  }
  const int fd = ::open(name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    status = report::cannot_open(name);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    status = report::not_regular(name);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  status = kOk;
  return fd;
}

std::unique_ptr<Splice> splice_of(OutputKind kind) {
  return kind == OutputKind::PostScript ? postscript_splice()
                                        : metafile_splice();
}

// The file "aaasput" stands for: the file it names when it is a link, so
// that every directory that shares the file finds its journal and record
// beside it. Empty when "aaasput" no longer names the open file `acc`.
std::string accumulated_path(int acc) {
  const std::string file = linked_file(kAccumulated);
  struct stat named {}, open {};
  if (::stat(file.c_str(), &named) != 0 || ::fstat(acc, &open) != 0 ||
      named.st_dev != open.st_dev || named.st_ino != open.st_ino)
    return {};
  return file;
}

// A merge that was cut short is undone first.
int finish_earlier_merge(int acc, const std::string& journal) {
  const char* j = journal.c_str();
  switch (recover_unfinished(journal, acc)) {
    case Recovery::Nothing:
    case Recovery::Restored: return kOk;
    case Recovery::Failed: return report::cannot_restore(kAccumulated, j);
    case Recovery::Damaged: return report::journal_damaged(kAccumulated, j);
    case Recovery::NotRegular: return report::not_regular(j);
    case Recovery::NotOurs: return report::journal_not_ours(kAccumulated, j);
  }
  return report::kFailed;
}

// Writes the run's pages from `resume` on. After a failure the old bytes
// go back at once; if even that fails, the journal stays for the next run.
int write_pages(Splice& splice, std::FILE* gmeta, int acc, off_t resume,
                const std::string& journal_name, const std::string& record) {
  const char* jname = journal_name.c_str();
  MergeJournal journal;
  if (!journal_of(acc, resume, journal)) return report::cannot_read(kAccumulated);
  if (!save_journal(jname, journal)) return report::cannot_write(jname);
  Stream out(acc, "r+b");
  if (out.get() == nullptr || fseeko(out.get(), resume, SEEK_SET) != 0)
    return report::cannot_position(kAccumulated);
  int status = splice.put(gmeta, out.get());
  if (!out.close() && status == kOk) status = report::cannot_write(kAccumulated);
  if (status == kOk && ::fsync(acc) != 0)
    status = report::cannot_write(kAccumulated);
  if (status != kOk) {
    if (restore_from(acc, journal)) drop_journal(jname);
    return status;
  }
  // Kept while the journal still stands: a run killed before the journal
  // goes has merged nothing, whatever the record says (the file it names
  // is put back, and no longer matches it).
  PageRecord next;
  if (!record.empty() && splice.state(next.pages, next.next)) keep_page_record(record, acc, next);
  if (!drop_journal(jname)) {
    // The journal left behind undoes this merge at the next one: undo it
    // now, so that the file and the exit status agree.
    restore_from(acc, journal);
    return report::cannot_write(jname);
  }
  return kOk;
}

// "gmeta" holds a whole document (read from its start, left there).
int check_complete(OutputKind kind, std::FILE* gmeta) {
  if (!splice_of(kind)->complete(gmeta))
    return std::ferror(gmeta) ? report::cannot_read(kNew)
                              : report::incomplete(kNew);
  return fseeko(gmeta, 0, SEEK_SET) == 0 ? kOk : report::cannot_position(kNew);
}

int merge_locked(OutputKind kind, std::FILE* gmeta, int acc) {
  const std::string file = accumulated_path(acc);
  if (file.empty()) return report::cannot_open(kAccumulated);
  const std::string journal = journal_path(file);
  if (int s = finish_earlier_merge(acc, journal); s != kOk) return s;
  if (const std::string why = accumulated_fault(acc, kind); !why.empty()) {
    std::fprintf(stderr, "kestrel: %s\n", why.c_str());
    return report::kFailed;
  }
  std::unique_ptr<Splice> splice = splice_of(kind);
  // The pages already there are read only when the record of the last
  // merge does not vouch for the file as it stands.
  const std::string record =
      kind == OutputKind::PostScript ? page_record_path(file) : std::string();
  PageRecord known;
  if (!record.empty() && read_page_record(record, acc, known))
    splice->carry_on(known.pages, known.next);
  off_t resume = 0;
  {
    Stream in(acc, "rb");
    if (in.get() == nullptr) return report::cannot_read(kAccumulated);
    if (int s = splice->plan(in.get(), resume); s != kOk) return s;
  }
  return write_pages(*splice, gmeta, acc, resume, journal, record);
}

}  // namespace

// The joining of two open files, without journal or lock (kestrel-pages).
int splice_streams(Splice& splice, std::FILE* gmeta, std::FILE* acc) {
  off_t resume = 0;
  if (int s = splice.plan(acc, resume); s != kOk) return s;
  if (fseeko(acc, resume, SEEK_SET) != 0) return report::cannot_position(splice.acc_name());
  return splice.put(gmeta, acc);
}

int merge_output(OutputKind kind, std::chrono::milliseconds lock_wait) {
  if (const std::string why = foreign_output(kind); !why.empty()) {
    std::fprintf(stderr, "kestrel: %s\n", why.c_str());
    return report::kFailed;
  }
  if (kind != OutputKind::Metafile && kind != OutputKind::PostScript)
    return merge_new_kind(kind);
  int status = kOk;
  Fd gmeta_fd(open_regular(kNew, O_RDONLY, status));
  if (status != kOk) return status;
  Stream gmeta(gmeta_fd.get(), "rb");
  if (gmeta.get() == nullptr) return report::cannot_read(kNew);
  // A drawing cut short merges nothing, and makes no "aaasput" either.
  if (int s = check_complete(kind, gmeta.get()); s != kOk) return s;
  Fd acc(open_regular(kAccumulated, O_RDWR | O_CREAT, status));
  if (status != kOk) return status;
  if (lock_within(acc.get(), lock_wait) == LockOutcome::Busy)
    return report::cannot_lock(
        kAccumulated,
        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(lock_wait).count()));
  // The lock goes with the last descriptor of "aaasput", after the merge.
  return merge_locked(kind, gmeta.get(), acc.get());
}

int merge_output(OutputKind kind) { return merge_output(kind, kMergeLockWait); }

void putmeta(OutputKind kind) {
  if (int status = merge_output(kind); status != 0) throw RunEnd{status};
}

}  // namespace kestrel
