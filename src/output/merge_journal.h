// The journal of a merge: what the merge is about to overwrite in the
// accumulated file, kept in a file beside it while the merge writes.
//
// The merge changes "aaasput" in place, so that the file keeps its identity
// (hard links, owner, permissions, a symbolic link to it) and a long job
// does not copy its whole accumulated output on every run. Before the first
// byte is written, the file's length and its bytes from the splice point to
// its end go to the journal and are synced. A merge that fails puts them
// back at once; one that is killed leaves the journal, and the next merge
// puts them back before it begins. Only a journal that was written whole
// (its checksum matches) and that belongs to this very file (device and
// inode) is ever applied; any other is dropped.
#pragma once

#include <sys/types.h>

#include <string>

namespace kestrel {

struct MergeJournal {
  dev_t device = 0;
  ino_t inode = 0;
  off_t length = 0;  // of the accumulated file before the merge
  off_t resume = 0;  // where the merge begins to write
  std::string tail;  // the bytes from `resume` to `length`
};

// The journal as it stands before `fd` is written from `resume` on.
// False when the file cannot be read.
bool journal_of(int fd, off_t resume, MergeJournal& j);

// Writes the journal to `path` and syncs it. False with errno set.
bool save_journal(const char* path, const MergeJournal& j);

// Puts the accumulated file `fd` back as it was: the tail rewritten and the
// file cut to its old length, then synced. False with errno set.
bool restore_from(int fd, const MergeJournal& j);

// Removes the journal; it is emptied first, so that a journal that cannot
// be removed is no longer taken for an unfinished merge. False on failure.
bool drop_journal(const char* path);

enum class Recovery { Nothing, Restored, Failed };

// Before a merge: a journal left at `path` by a merge that was cut short is
// applied to `fd` and removed; one that is partial or belongs to another
// file is removed unapplied.
Recovery recover_unfinished(const char* path, int fd);

}  // namespace kestrel
