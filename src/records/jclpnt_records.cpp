/*
 * The run's single instances of jclpnt's four named records.
 */
#include "records/jclpnt_records.h"

namespace kestrel {

Jclpnta jclpnta;
Jclpntd jclpntd;
Jclpntp jclpntp;
Jclpntr jclpntr;

}  // namespace kestrel
