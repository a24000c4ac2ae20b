/*
 * Shortens a number to a mantissa and a suffix. The constructor converts the table's powers of ten
 * to doubles once; FormatValue then only compares, divides and passes the quotient to WriteFixed2.
 * The tables do not change after construction.
 */
#include "game/economy/AliasNumberFormatter.h"

#include "engine/core/FloatChars.h"
#include "game/economy/DecimalFormat.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace Larkspur::Economy {

namespace {

// Longest suffix in the table ("QaDc") plus slack.
constexpr std::size_t kMaxSuffixLength = 8;

// Parsed from text rather than computed with pow(), which may land an ulp away from the
// double nearest to 10^power and then misplace the exact boundary.
double NearestDoubleToPowerOfTen(int power) {
    char text[16];
    text[0] = '1';
    text[1] = 'e';
    const char* end = std::to_chars(text + 2, text + sizeof text, power).ptr;
    double result = 0.0;
    const auto [ptr, ec] = Engine::FromChars(text, end, result);
    // Rejects a power outside the double range as well as text that was not consumed to its end.
    if (ec != std::errc{} || ptr != end) {
        throw std::logic_error("AliasNumberFormatter: power of ten out of double range");
    }
    return result;
}

} // namespace

// Above 10^93 the powers are 30 apart instead of 3, so mantissas there grow long before the next
// suffix: 1e100 is written as "10000000Tg".
AliasNumberFormatter::AliasNumberFormatter()
    : powerToAlias{
          {3, "K"},     {6, "M"},     {9, "B"},     {12, "T"},    {15, "Qa"},   {18, "Qi"},   {21, "Sx"},
          {24, "Sp"},   {27, "Oc"},   {30, "N"},    {33, "Dc"},   {36, "UDc"},  {39, "DDc"},  {42, "TDc"},
          {45, "QaDc"}, {48, "QiDc"}, {51, "SxDc"}, {54, "SpDc"}, {57, "OcDc"}, {60, "NDc"},  {63, "Vi"},
          {66, "UVi"},  {69, "DVi"},  {72, "TVi"},  {75, "QaVi"}, {78, "QiVi"}, {81, "SxVi"}, {84, "SpVi"},
          {87, "OVi"},  {90, "NVi"},  {93, "Tg"},   {123, "Qd"},  {153, "Qq"},  {183, "Sg"},  {213, "St"},
          {243, "Og"},  {273, "Ng"},  {303, "Ct"},
      } {
    cachedPowers.reserve(powerToAlias.size());
    for (const auto& [power, alias] : powerToAlias) {
        // FormatValue copies the suffix into a fixed-size buffer that reserves this many chars for
        // it, so a longer one has to fail here.
        if (alias.size() > kMaxSuffixLength) {
            throw std::logic_error("AliasNumberFormatter: suffix too long");
        }
        cachedPowers.emplace_back(NearestDoubleToPowerOfTen(power), alias);
    }
}

std::string AliasNumberFormatter::FormatValue(double value) const {
    const std::string* suffix = nullptr;
    // Goes from the largest power down, so the first match is the right one: 1234567 passes over
    // 10^9 and stops at 10^6. NaN matches nothing and gets no suffix.
    for (auto it = cachedPowers.rbegin(); it != cachedPowers.rend(); ++it) {
        if (it->first <= value) {
            value /= it->first;
            suffix = &it->second;
            break;
        }
    }

    char buffer[kMaxFixed2Length + kMaxSuffixLength];
    // The suffix is settled before rounding: 999999 is divided to 999.999 and comes out as
    // "1000K".
    std::size_t length = WriteFixed2(value, buffer);
    if (suffix != nullptr) {
        std::memcpy(buffer + length, suffix->data(), suffix->size());
        length += suffix->size();
    }
    return std::string(buffer, length);
}

} // namespace Larkspur::Economy
