// The journal of a merge: what the merge is about to overwrite in the
// accumulated file, kept in a file beside it ("aaasput.journal") while the
// merge writes. Beside the file itself, not the working directory: runs in
// several directories that share one accumulated file through links find
// one journal.
//
// The merge changes "aaasput" in place, so that the file keeps its identity
// (hard links, owner, permissions, a symbolic link to it) and a long job
// does not copy its whole accumulated output on every run. Before the first
// byte is written, the file's length and its bytes from the splice point to
// its end go to the journal and are synced. A merge that fails puts them
// back at once; one that is killed leaves the journal, and the next merge
// puts them back before it begins. A journal is written to a temporary file
// and takes its name only when complete and synced, so a journal under its
// name is whole: one whose checksum fails was damaged afterwards, and the
// merge stops rather than guess. Only a journal of this very file (device
// and inode) is applied; one of a file no longer there is dropped. Neither
// the journal nor its temporary file is ever opened through a link.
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

// The journal's path for the accumulated file at `file` (not a link).
std::string journal_path(const std::string& file);

// Writes the journal, synced, under the free name `path`. False with errno
// set.
bool save_journal(const std::string& path, const MergeJournal& j);

// Puts the accumulated file `fd` back as it was: the tail rewritten and the
// file cut to its old length, then synced. False with errno set.
bool restore_from(int fd, const MergeJournal& j);

// Removes the journal (never what a link there names). False on failure.
bool drop_journal(const std::string& path);

enum class Recovery {
  Nothing,     // no journal, or one of a file no longer there (dropped)
  Restored,    // the file is as it was before the merge that was cut short
  Failed,      // the journal could not be read, applied or removed
  Damaged,     // the journal fails its checksum
  NotRegular,  // a link, a directory or a device stands at its name
  NotOurs,     // a file of another user than the file's owner and us
};

// Before a merge: a journal left at `path` by a merge that was cut short is
// applied to `fd` and removed, and the temporary files of journals that
// never took their name are removed.
Recovery recover_unfinished(const std::string& path, int fd);

}  // namespace kestrel
