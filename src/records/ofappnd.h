// Open a unit positioned at the end of its file.
#pragma once

#include <string>

namespace kestrel {

// Opens unit `lun` on `fname` with the form "FORMATTED" or "UNFORMATTED",
// created when missing, positioned at its end. `ios` gets 0 on success, else
// the errno of the failed open. Writes no message.
void ofappnd(int lun, const std::string& fname, const std::string& form,
             int& ios);

}  // namespace kestrel
