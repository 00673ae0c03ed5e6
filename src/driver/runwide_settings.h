// The text and graph settings that hold for the whole run.
#pragma once

namespace kestrel {

// Run-wide PLOTCHAR and AUTOGRAPH settings, once at start-up.
void runwide_settings();

}  // namespace kestrel
