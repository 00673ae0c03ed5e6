// Hints on standard error at the end of a run: what happened in words and
// what to check, from the status table. The listing is not touched.
#pragma once

#include <string>
#include <string_view>


namespace kestrel {

// Notes, before the command line binds any file, which of the data file and
// the card deck it names do not exist yet (they are created empty).
void note_command_line_files(int argc, const char* const* argv);

// Notes the section store's content when it has no room for a further
// record: `rows` records of `lx` values.
void note_full_section_store(long long rows, long long lx);

// The hint lines, each "hint: ..." ending in a line end, for a run that ends
// now through xit or pxit with `routine` and `status`; "" when there is
// nothing to say. Call while the units are still connected.
std::string end_hints(std::string_view routine, int status);

// The hint lines for a card that could not be read, and for a record that
// could not be unpacked.
std::string card_read_error_hints();
std::string unpack_error_hints();

// A notice of one line followed by the hint lines, for abort_run (which
// ends the last line itself).
std::string with_hints(std::string notice, const std::string& hints);

// Writes hint lines on standard error.
void show_hints(const std::string& hints);

}  // namespace kestrel
