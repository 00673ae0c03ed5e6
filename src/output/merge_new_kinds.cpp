// Appending a PDF run's pages to "aaasput.pdf"; frame files are merged by
// merge_frames.cpp.
//
// The accumulated PDF is rewritten whole by libqpdf, so it is changed by a
// rename: the new file is written beside the one "aaasput.pdf" stands for
// (through a link, in the linked file's directory), synced and counted
// before it takes that file's name, mode and owner. The old file is locked
// meanwhile, so that runs in directories sharing it through links add
// their pages one after the other.
#include "output/merge_new_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/atomic_file.h"
#include "output/file_lock.h"
#include "output/frame_files.h"
#include "output/merge_report.h"
#include "output/page_crop.h"
#include "output/pdf_pages.h"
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

// The merge under the lock on `held`, the file `acc` stands for.
int merge_pdf_locked(const std::string& acc, const std::string& run, int held) {
  const std::string real = linked_file(acc);
  remove_leftover_temporaries(directory_of(real), [&](const std::string& n) {
    return n == file_name_of(real);
  });
  struct stat st {};
  if (::fstat(held, &st) != 0 || !S_ISREG(st.st_mode))
    return merge_report::not_regular(acc.c_str());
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
  failure = write_whole(acc, [&](const std::string& temp) {
    try {
      pdf::write_pages(inputs, temp);
    } catch (const pdf::Failure& f) {
      return "'" + (f.file == temp ? acc : f.file) + "' " + f.what;
    }
    std::string unread;
    const int written = pages_of(temp, unread);
    if (written != expected)
      return "the new file holds " + std::to_string(written) +
             " pages instead of " + std::to_string(expected) + " " + unread;
    return std::string();
  });
  return failure.empty() ? 0 : fail(acc, failure);
}

int merge_pdf(std::chrono::milliseconds lock_wait) {
  const std::string acc = accumulated_file(OutputKind::Pdf);
  const std::string run = run_file(OutputKind::Pdf);
  struct stat rs {};
  if (::stat(run.c_str(), &rs) != 0)
    return fail(acc, "'" + run + "' is missing");
  if (!S_ISREG(rs.st_mode)) return merge_report::not_regular(run.c_str());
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
