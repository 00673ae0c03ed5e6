// The small file operations the merge builds on: a symbolic link followed
// to the file it names, temporary files created exclusively with the user's
// usual mode, a name taken only when free. (A file written whole by name is
// io's write_file_whole.)
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "io/whole_file.h"  // directory_of, file_name_of, new_file_mode

namespace kestrel {

// Writes `content` to the file at `path`; an empty text or the failure.
std::string write_text(const std::string& path, const std::string& content);

// The file that `name` stands for: the name itself, or, when it is a
// symbolic link, the path the chain of links leads to (which need not
// exist yet). Relative links are taken from the directory of the link.
std::string linked_file(const std::string& name);

// Whether every symbolic link on the way from `name` to the file it stands
// for belongs to the user of the process: a link planted by another user
// in a folder both may write is never followed (as the kernel's
// protected_symlinks does in sticky folders). True for a name that is no
// link.
bool links_are_ours(const std::string& name);

// Creates a new temporary file beside `target`, ".NAME.partial-XXXXXX",
// exclusively (never through a link), with mode `mode`. Returns its
// descriptor and sets `path`, or -1 with errno set.
int create_temporary_beside(const std::string& target, mode_t mode, std::string& path);

// Gives the complete file `from` the name `to` only if no file of that name
// exists (a link of that name is not followed). False with errno set.
bool take_free_name(const std::string& from, const std::string& to);

// Syncs the directory that holds `path`, so that a rename or a removal in
// it is on disk. False with errno set.
bool sync_directory_of(const std::string& path);

// Removes what a process that was killed left of its temporary files in
// `directory`: the files ".NAME.partial-XXXXXX" whose NAME `of_target`
// accepts, regular files of this user only. Returns the number removed.
int remove_leftover_temporaries(const std::string& directory,
                                const std::function<bool(const std::string& name)>& of_target);

}  // namespace kestrel
