// The host's format of an 8-byte real, found by looking at how it stores
// the binary64 value of the square root of 2.
#pragma once

namespace kestrel {

enum class RealFormat { Ibm, Cray, IeeeHighFirst, IeeeLowFirst, Unknown };

RealFormat host_real_format();

}  // namespace kestrel
