// Every test of every test executable fails when it ends with an error in a log (a World's or the
// process's fallback log) that it did not declare. A test that provokes an error on purpose
// declares it, anywhere in its body, and the declaration is checked too:
//
//     TestLog::ExpectError("Could not load save data");
//
// An error whose message contains a declared fragment is allowed; a declared fragment that no error
// of the test contained fails the test.
#pragma once

#include <string>

namespace TestLog {

void ExpectError(std::string fragment);

} // namespace TestLog
