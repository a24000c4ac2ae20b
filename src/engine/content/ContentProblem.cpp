/*
 * Turns content problems into text and guesses which known name a mistyped one stood for.
 * FormatProblem does the layout; FormatProblems and PrintTo both go through it, so a problem reads
 * the same in a list and alone. DidYouMean returns a suffix with its own leading space, or an
 * empty string, so it can be appended to a message as it is.
 */
#include "engine/content/ContentProblem.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace Engine::Content {
namespace {

// std::tolower is undefined for negative values, which a plain char can hold for bytes above 127,
// hence the cast.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance, ignoring case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row stands in for the whole table: after pass i, row[j] is the distance from the first i
    // characters of a to the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const std::size_t above = row[j];
            const std::size_t substitution = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& known) {
    constexpr std::size_t closeEnough = 2; // one slip and one swap, about what a typo does
    std::string best;
    std::size_t bestDistance = closeEnough + 1;
    for (const std::string& name : known) {
        const std::size_t distance = EditDistance(typed, name);
        // The first of equally close names wins. The size check rejects names that would have to
        // be replaced entirely: "ab" is 2 edits from "xy", which is no likeness.
        if (distance < bestDistance && distance < name.size()) {
            best = name;
            bestDistance = distance;
        }
    }
    return best.empty() ? "" : " (did you mean '" + best + "'?)";
}

std::string FormatProblem(const ContentProblem& problem) {
    std::string text;
    for (const std::string* part : {&problem.file, &problem.objectPath, &problem.field}) {
        if (!part->empty()) {
            text += *part;
            text += ": ";
        }
    }
    return text + problem.message;
}

std::string FormatProblems(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& problem : problems) {
        text += FormatProblem(problem);
        text += '\n';
    }
    return text;
}

void PrintTo(const ContentProblem& problem, std::ostream* out) {
    *out << FormatProblem(problem);
}

} // namespace Engine::Content
