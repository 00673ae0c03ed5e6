// The numbered units: every file the program reads or writes, apart from the
// graphics output and its merge, is reached through a unit number 1..100.
//
// An unconnected unit is connected on first use: 5 to standard input, 6 to
// standard output, any other to the file "fort.N" in the working directory
// (created when missing). Text units hold lines; binary units hold framed
// big-endian records (4-byte length, body, the length again).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kestrel::units {

enum class Form { Formatted, Unformatted };
enum class Position { Start, Append };
enum class Status { Ok, End, Error };
// What the program does with a unit's file: a unit is opened for that
// only, so that an input can never be written and a pipe given as an input
// reaches its end. Append: written at its end only.
enum class Access { Read, Append, ReadWrite };

constexpr int kMaxUnit = 100;

// Connect `unit` to the file `path`, created empty when missing, positioned
// at its start or (Append) at its end, opened for `access`. Any earlier
// connection of the unit is closed first. Returns 0 on success, else the
// errno of the failed open.
int connect(int unit, const std::string& path, Form form,
            Position pos = Position::Start, Access access = Access::ReadWrite);
// Connect a unit to an existing file only (no creation), for reading only.
// 0 or errno.
int connect_existing(int unit, const std::string& path, Form form);
bool is_connected(int unit);
// The file name a unit is connected to ("standard input"/"standard output"
// for the standard streams), connecting it by default first if need be.
std::string file_name(int unit);

void rewind(int unit);
// Cut the file at the current position; the unit stands at the new end.
void end_file(int unit);
// Write out and close a unit. False when something written to it was not
// written out (a full disk, a file-size limit, a read-only file): that is
// reported on standard error, naming the file.
bool close(int unit);
// The same for every unit and the standard output (at every end of the
// process): false when any of them failed.
bool close_all();
// The device and inode of a unit's file; false when it is not connected.
bool file_identity(int unit, dev_t& device, ino_t& inode);
// Write out a unit's buffered output, keeping it open: false when any
// write to it has failed so far (not reported).
bool flush(int unit);

// Another writer shares `unit`'s file (the graphics library's own unit 6):
// `before_write` is called before every line written on the unit, and each
// line is written out at once, so that the two keep their lines in order.
void share_with(int unit, void (*before_write)());
// The descriptor of a unit's file, connecting the unit by default first.
int descriptor(int unit);

// The next line of a text unit, without its line end.
Status read_line(int unit, std::string& line);
// Lines read so far from a text unit (the number of the last line read).
long line_number(int unit);
void write_line(int unit, std::string_view line);

// The stream of a binary unit, ready for reading at its current position:
// the framed records (records/record_framing.h) are read through it.
std::FILE* read_stream(int unit);

// Forget every connection without closing (tests that start afresh).
void reset_for_tests();

}  // namespace kestrel::units
