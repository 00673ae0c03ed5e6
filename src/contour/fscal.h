// The power-of-ten scale of a field.
#pragma once

namespace kestrel {

// Power-of-ten factor that brings the larger magnitude of AMAX and AMIN to
// four significant digits (1000 .. 9999 after rounding); 1 for an all-zero
// range.
float fscal(float amax, float amin);

}  // namespace kestrel
