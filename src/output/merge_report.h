// The messages of the output merge, on standard error. Each returns the
// merge's failure status, 255, so that a failing step can return it.
#pragma once

namespace kestrel::merge_report {

constexpr int kFailed = 255;

int cannot_open(const char* name);
int cannot_position(const char* name);
int cannot_read(const char* name);
int cannot_write(const char* name);
int not_regular(const char* name);
int link_of_another_user(const char* name);
int incomplete(const char* name);
int cannot_lock(const char* name, int seconds);
int cannot_restore(const char* name, const char* journal);
int journal_damaged(const char* name, const char* journal);
int journal_not_ours(const char* name, const char* journal);

}  // namespace kestrel::merge_report
