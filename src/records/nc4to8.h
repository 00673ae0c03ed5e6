// Name words: four characters of a record label's KIND or NAME as one host
// word.
#pragma once

#include <cstdint>
#include <string_view>

namespace kestrel {

// The name word of the first four characters of TEXT (blank-padded when
// shorter): the host word whose bytes in memory are those characters.
int32_t nc4to8(std::string_view TEXT);

}  // namespace kestrel
