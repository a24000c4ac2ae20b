// ContentProblem: one thing wrong with authored content, located so that a designer can go straight
// to it: the file (relative to the content folder), the object inside it (a hierarchy path in a scene
// or template, "path:Type" for a component, an asset's id in a list file) and the field
// ("queueSlots", "customLevelSettings[2].value"). Any of the three locators may be empty.
//
// The loader never throws for bad content; it collects every problem it finds, and the game refuses
// to start while the list is not empty.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Content {

struct ContentProblem {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;

    friend bool operator==(const ContentProblem&, const ContentProblem&) = default;
};

// "file: object/path: field: what is wrong", leaving out the empty locators.
std::string FormatProblem(const ContentProblem& problem);
// One problem per line.
std::string FormatProblems(const std::vector<ContentProblem>& problems);

// " (did you mean 'queueSlots'?)" when one of the known names is a likely typo of typed, else "".
std::string DidYouMean(std::string_view typed, const std::vector<std::string>& known);

// For test failure messages.
void PrintTo(const ContentProblem& problem, std::ostream* out);

} // namespace Engine::Content
