/*
 * Turns a span in seconds into five characters by integer arithmetic; the returning overload
 * delegates to the one that fills a string.
 */
#include "game/ui/TimeSpanText.h"

#include <cmath>

namespace Larkspur::UI {

void FormatMinutesSeconds(float seconds, std::string& out) {
    long long whole = 0;
    // NaN and infinity read as zero too; converting them to an integer would be undefined.
    if (std::isfinite(seconds) && seconds > 0) {
        whole = static_cast<long long>(std::floor(static_cast<double>(seconds)));
    }
    // 754.9 s gives whole = 754, so minutes = 12 and secs = 34: "12:34".
    const int minutes = static_cast<int>((whole / 60) % 60);
    const int secs = static_cast<int>(whole % 60);
    out.assign(5, '0');
    out[0] = static_cast<char>('0' + minutes / 10);
    out[1] = static_cast<char>('0' + minutes % 10);
    out[2] = ':';
    out[3] = static_cast<char>('0' + secs / 10);
    out[4] = static_cast<char>('0' + secs % 10);
}

std::string FormatMinutesSeconds(float seconds) {
    std::string out;
    FormatMinutesSeconds(seconds, out);
    return out;
}

} // namespace Larkspur::UI
