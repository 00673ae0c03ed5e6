#include "output/merge_report.h"

#include <cstdio>

namespace kestrel::merge_report {
namespace {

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
int incomplete(const char* name) {
  return report("'%s' file is incomplete\n", name);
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
