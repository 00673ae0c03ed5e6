/*
 * Prints the merge's failure messages on standard error, each naming the file involved. Each
 * returns kFailed, so a failing step can return the call's result directly. Messages with one name
 * go through a single helper, while those with two names or a number format their own text.
 * cut_short_cause checks the file's size against the process's file-size limit and its disk's free
 * space, to say why a written file ended short.
 */
#include "output/merge_report.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <string>

namespace kestrel::merge_report {
namespace {

// Each format passed here holds exactly one %s, which takes `name`.
int report(const char* format, const char* name) {
  std::fprintf(stderr, format, name);
  return kFailed;
}

}  // namespace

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
int not_regular(const char* name) {
  return report("'%s' is not a regular file\n", name);
}
// Why a file the graphics library wrote ends short: its disk is full, or it
// reached the process's file-size limit, as far as can be told now.
std::string cut_short_cause(const char* name) {
  struct stat st {};
  struct rlimit limit {};
  struct statvfs disk {};
  // Example: with a limit of 1,000,000 bytes, a file of 996,000 bytes is blamed on the limit,
  // since 996,000 + 4096 reaches it. An unlimited limit skips this test.
  if (::stat(name, &st) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
      limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(st.st_size) + 4096 >= limit.rlim_cur)
    return "it reached the file-size limit (ulimit -f) of " + std::to_string(limit.rlim_cur) +
           " bytes";
  // Blocks available to unprivileged users times the fragment size, under 65,536 bytes, counts as
  // a full disk.
  if (::statvfs(name, &disk) == 0 &&
      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < (1u << 16))
    return "its disk is full";
  // This is reached when neither test holds or one of the system calls fails.
  return "the graphics library did not write it to its end";
}

int link_of_another_user(const char* name) {
  return report(
      "'%s' is a symbolic link of another user (or leads through one): "
      "it is not followed. Remove it, or make it your own\n",
      name);
}

int incomplete(const char* name) {
  std::fprintf(stderr, "'%s' file is incomplete: %s\n", name, cut_short_cause(name).c_str());
  return kFailed;
}
int cannot_lock(const char* name, int seconds) {
  std::fprintf(stderr, "Could not lock '%s' file within %d seconds\n", name,
               seconds);
  return kFailed;
}
int cannot_restore(const char* name, const char* journal) {
  std::fprintf(stderr, "Could not restore '%s' file from '%s'\n", name,
               journal);
  return kFailed;
}

int journal_damaged(const char* name, const char* journal) {
  // The journal's name fills the first and last %s, and the file's name the two between.
  std::fprintf(stderr,
               "'%s' is damaged: the merge it records cannot be undone, and "
               "'%s' may hold part of it. Check '%s' (kestrel-pages count), "
               "put back a copy if it is damaged, then remove '%s'\n",
               journal, name, name, journal);
  return kFailed;
}
int journal_not_ours(const char* name, const char* journal) {
  std::fprintf(stderr,
               "'%s' belongs to a user who neither runs this merge nor owns "
               "'%s': it is not applied. Remove it if no merge of theirs was "
               "cut short\n",
               journal, name);
  return kFailed;
}

}  // namespace kestrel::merge_report
