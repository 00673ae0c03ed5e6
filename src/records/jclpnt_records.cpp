#include "records/jclpnt_records.h"

namespace kestrel {

Jclpnta jclpnta;
Jclpntu jclpntu;
Jclpntc jclpntc;
Jclpntd jclpntd;
Jclpntp jclpntp;
Jclpntr jclpntr;

}  // namespace kestrel
