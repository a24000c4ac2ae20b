/*
 * Turns a refused start into text on the error stream and a true or false for the caller: a
 * content failure prints the content's own problem list, a scene failure the problems carried by
 * the start result, and a navigation mesh failure one fixed line.
 */
#include "app/StartReport.h"

#include <ostream>

namespace Larkspur::App {

bool ReportContentProblems(const GameContent& content, std::ostream& err) {
    const auto& problems = content.Problems();
    if (problems.empty()) {
        return false;
    }
    err << Engine::Content::FormatProblems(problems);
    err << "larkspur: the content in " << content.Folder().string() << " has " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << "; the game does not start\n";
    return true;
}

bool ReportStartFailure(const GameStartResult& start, const GameContent& content, std::ostream& err) {
    switch (start.failure) {
    case GameStartResult::Failure::None:
        return false;
    case GameStartResult::Failure::Content:
        return ReportContentProblems(content, err);
    case GameStartResult::Failure::Scene:
        err << Engine::Content::FormatProblems(start.problems);
        return true;
    case GameStartResult::Failure::NavigationMesh:
        err << "larkspur: the navigation mesh of the market could not be built\n";
        return true;
    }
    // Reached only by a failure value outside the cases above; it still counts as a failure,
    // though nothing is printed.
    return true;
}

} // namespace Larkspur::App
