/*
 * Opens a unit at the end of its file for appending; any form text other than exactly
 * "UNFORMATTED" opens the unit formatted.
 */
#include "records/ofappnd.h"

#include "io/units.h"

namespace kestrel {

void ofappnd(int lun, const std::string& fname, const std::string& form,
             int& ios) {
  const auto f = form == "UNFORMATTED" ? units::Form::Unformatted
                                       : units::Form::Formatted;
  ios = units::connect(lun, fname, f, units::Position::Append,
                       units::Access::Append);
}

}  // namespace kestrel
