// Appending a PDF run's pages to "aaasput.pdf"; frame files are merged by
// merge_frames.cpp.
//
// The run's pages are added by an incremental update written after the
// accumulated PDF's end (pdf_update.h), in place, as the PostScript merge
// writes: the old length is kept in a journal beside the file until the
// update is synced and read back, so that a merge that fails or is killed
// leaves the file as it was. A file whose end the update cannot carry on
// from (a first run, or a PDF written by another program) is rewritten
// whole by libqpdf beside the one "aaasput.pdf" stands for (through a link,
// in the linked file's directory), synced and counted before it takes that
// file's name, mode and owner. The old file is locked meanwhile, so that
// runs in directories sharing it through links add their pages one after
// the other.
#include "output/merge_new_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "io/whole_file.h"  // write_all_at
#include "output/file_descriptor.h"
#include "output/file_lock.h"
#include "output/frame_files.h"
#include "output/merge_files.h"
#include "output/merge_journal.h"
#include "output/merge_report.h"
#include "output/page_crop.h"
#include "output/pdf_pages.h"
#include "output/pdf_update.h"
#include "output/putmeta.h"

namespace kestrel {
namespace {

constexpr int kFailed = merge_report::kFailed;

int fail(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "Could not merge into '%s': %s\n", file.c_str(),
               what.c_str());
  return kFailed;
}

// The pages of a PDF, or -1 with `failure` set.
int pages_of(const std::string& path, std::string& failure) {
  try {
    return pdf::page_count(path);
  } catch (const pdf::Failure& f) {
    failure = "'" + f.file + "' " + f.what;
    return -1;
  }
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The update written, synced and read back as the next merge will read it;
// an empty text or what failed.
std::string write_update(int fd, const pdf::Update& u) {
  if (!write_all_at(fd, u.bytes.data(), u.bytes.size(), u.at) || ::fsync(fd) != 0)
    return std::strerror(errno ? errno : EIO);
  std::string back(u.bytes.size(), '\0');
  const off_t end = u.at + static_cast<off_t>(u.bytes.size());
  if (::pread(fd, back.data(), back.size(), u.at) != static_cast<ssize_t>(back.size()) ||
      back != u.bytes || pdf::pages_by_tail(fd, end) != u.pages)
    return "the pages written do not read back";
  return {};
}

// A merge of an earlier run that was cut short is undone (the file `fd`
// cut back to its old length); 0 or the status of a failure reported.
int finish_earlier_merge(const std::string& acc, const std::string& journal, int fd) {
  switch (recover_unfinished(journal, fd)) {
    case Recovery::Nothing:
    case Recovery::Restored: return 0;
    case Recovery::Failed: return merge_report::cannot_restore(acc.c_str(), journal.c_str());
    case Recovery::Damaged: return merge_report::journal_damaged(acc.c_str(), journal.c_str());
    case Recovery::NotRegular: return merge_report::not_regular(journal.c_str());
    case Recovery::NotOurs: return merge_report::journal_not_ours(acc.c_str(), journal.c_str());
  }
  return kFailed;
}

// The run's pages added by an incremental update of `real`, the file held
// as `held`. False when the file is to be written whole instead; else the
// merge's status is in `status`.
bool update_in_place(const std::string& acc, const std::string& real, const std::string& run,
                     const struct stat& held, int& status) {
  Fd fd(::open(real.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !same_file(st, held)) return false;
  const std::string journal = journal_path(real);
  if ((status = finish_earlier_merge(acc, journal, fd.get())) != 0) return true;
  if (::fstat(fd.get(), &st) != 0 || st.st_size == 0) return false;
  std::optional<pdf::Update> update;
  try {
    update = pdf::plan_update(fd.get(), st.st_size, run);
  } catch (const pdf::Failure& f) {
    status = fail(acc, "'" + f.file + "' " + f.what);
    return true;
  }
  if (!update) return false;
  MergeJournal saved;
  if (!journal_of(fd.get(), st.st_size, saved) || !save_journal(journal, saved)) {
    status = merge_report::cannot_write(journal.c_str());
    return true;
  }
  if (const std::string failure = write_update(fd.get(), *update); !failure.empty()) {
    if (restore_from(fd.get(), saved)) drop_journal(journal);
    status = fail(acc, failure);
    return true;
  }
  // The journal's removal is the moment the pages count.
  if (!drop_journal(journal)) {
    restore_from(fd.get(), saved);
    status = merge_report::cannot_write(journal.c_str());
    return true;
  }
  status = 0;
  return true;
}

// The merge under the lock on `held`, the file `acc` stands for.
int merge_pdf_locked(const std::string& acc, const std::string& run, int held) {
  const std::string real = linked_file(acc);
  remove_leftover_temporaries(directory_of(real), [&](const std::string& n) {
    return n == file_name_of(real);
  });
  struct stat st {};
  if (::fstat(held, &st) != 0 || !S_ISREG(st.st_mode))
    return merge_report::not_regular(acc.c_str());
  if (int status = 0; st.st_size > 0 && update_in_place(acc, real, run, st, status)) return status;
  std::string failure;
  std::vector<std::string> inputs;
  int expected = 0;
  if (st.st_size > 0) {
    inputs.push_back(real);
    expected = pages_of(real, failure);
  }
  inputs.push_back(run);
  const int new_pages = pages_of(run, failure);
  if (!failure.empty()) return fail(acc, failure);
  expected += new_pages;
  failure = write_file_whole(
      acc,
      [&](const std::string& temp) {
        try {
          pdf::write_pages(inputs, temp);
        } catch (const pdf::Failure& f) {
          return "'" + (f.file == temp ? acc : f.file) + "' " + f.what;
        }
        std::string unread;
        const int written = pages_of(temp, unread);
        if (written != expected)
          return "the new file holds " + std::to_string(written) + " pages instead of " +
                 std::to_string(expected) + " " + unread;
        return std::string();
      },
      NotRegular::Refused);
  return failure.empty() ? 0 : fail(acc, failure);
}

int merge_pdf(std::chrono::milliseconds lock_wait) {
  const std::string acc = accumulated_file(OutputKind::Pdf);
  const std::string run = run_file(OutputKind::Pdf);
  struct stat rs {};
  if (::stat(run.c_str(), &rs) != 0)
    return fail(acc, "'" + run + "' is missing");
  if (!S_ISREG(rs.st_mode)) return merge_report::not_regular(run.c_str());
  if (!links_are_ours(acc)) return merge_report::link_of_another_user(acc.c_str());
  LockOutcome outcome = LockOutcome::Taken;
  bool created = false;
  const int held = lock_named_file(acc, lock_wait, outcome, created);
  if (held < 0) {
    if (outcome == LockOutcome::Busy)
      return merge_report::cannot_lock(
          acc.c_str(), static_cast<int>(std::chrono::duration_cast<
                                            std::chrono::seconds>(lock_wait)
                                            .count()));
    return merge_report::cannot_open(acc.c_str());
  }
  const int status = merge_pdf_locked(acc, run, held);
  // A file made only to hold the lock goes again when nothing came of it.
  struct stat st {};
  if (status != 0 && created && ::fstat(held, &st) == 0 && st.st_size == 0)
    ::unlink(linked_file(acc).c_str());
  ::close(held);
  return status;
}

}  // namespace

int merge_new_kind(OutputKind kind) {
  tighten_run_pages(kind);
  return kind == OutputKind::Pdf ? merge_pdf(kMergeLockWait)
                                 : merge_frames(kind);
}

}  // namespace kestrel
