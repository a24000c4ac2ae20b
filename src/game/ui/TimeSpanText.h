// Remaining times on the interface: "mm:ss", minutes and seconds of two digits each. Whole seconds
// are truncated and the hours of a span of an hour or more are dropped (3,700 s reads 01:40).
#pragma once

#include <string>

namespace Larkspur::UI {

// Writes the span into out, reusing its storage. Negative spans read as zero.
void FormatMinutesSeconds(float seconds, std::string& out);
std::string FormatMinutesSeconds(float seconds);

} // namespace Larkspur::UI
