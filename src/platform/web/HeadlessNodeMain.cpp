// The browser build's game without a page: runs the headless game loop under node, on the real
// file system, and prints the same summary as `larkspur run --headless`.
//
//     node build/web/larkspur_headless.js [SECONDS] [DATA_FOLDER]
//
// It proves the WebAssembly engine and game play the same game as the desktop's headless run; the
// page itself (PageMain.cpp) plays it in a browser.
#include "app/AppEnvironment.h"
#include "app/HeadlessRun.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    Larkspur::App::HeadlessRunOptions options;
    options.seconds = 120;
    if (argc > 1) {
        const std::string_view text = argv[1];
        int seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) {
            std::cerr << "larkspur_headless: SECONDS must be a whole number above 0, not '" << text << "'\n";
            return 2;
        }
        options.seconds = seconds;
    }
    if (argc > 2) {
        options.dataDir = argv[2];
    }
    try {
        return Larkspur::App::RunHeadless(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "larkspur_headless: " << e.what() << '\n';
        return 1;
    }
}
