/*
 * Turns the command line into one call of a play or tool function and returns its exit code.
 * Subcommands are declared first, with their options bound to local variables; then the arguments
 * are parsed; then the subcommand that was given is looked up and the filled variables are handed
 * to its function. CLI11 writes through references to those locals, so each must be declared
 * before its option and outlive the parse. Parse errors end with CLI11's own exit code, misuse
 * found later with 2 and other exceptions with 1.
 */
#include "app/Cli.h"

#include "app/AppEnvironment.h"
#include "app/ContentTools.h"
#include "app/HeadlessRun.h"
#include "app/IconBaker.h"
#include "app/PlayRun.h"
#include "app/SaveTools.h"
#include "app/SoundSynth.h"
#include "app/StartView.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

namespace Larkspur::App {
namespace {

// CLI::Range for a double that also refuses "nan", which compares false with both bounds and so
// passes the plain range check. Same description and message as CLI::Range.
CLI::Validator FiniteRange(double min, double max) {
    // The lambda holds this range by copy, because the validator runs during parsing, long after
    // this function has returned.
    const CLI::Range range(min, max);
    return CLI::Validator(
        [range, min, max](std::string& input) {
            double value = 0;
            // An empty string means accepted in CLI11, any other text is the error. With bounds 0
            // and 1e7, "nan" converts but is not finite, so it gives "Value nan not in range
            // 0.000000 to 10000000.000000". Text that is no number, such as "abc", fails the
            // conversion and goes on to the plain range, which words that refusal itself.
            if (CLI::detail::lexical_cast(input, value) && !std::isfinite(value)) {
                return std::string("Value ") + input + " not in range " + std::to_string(min) + " to " +
                       std::to_string(max);
            }
            return range(input);
        },
        range.get_description());
}

} // namespace

// The declarations stand outside both try blocks, so an exception thrown while building the
// parser, for instance by declaring the same option name twice in one subcommand, is not caught
// here. Only parsing and the commands themselves are covered.
int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Larkspur Market: an idle market management game.", "larkspur"};
    // None or one: a bare `larkspur` is accepted and plays the game, while two subcommands at the
    // top level are refused. Options belong to their subcommand, so `larkspur --mute` without
    // `play` is a parse error.
    app.require_subcommand(0, 1);

    // An option that is not given leaves its field untouched, so the defaults are those of the
    // struct, 60 seconds at speed 1 for instance. The defaults quoted in the help texts are
    // written by hand and have to follow them.
    HeadlessRunOptions run;
    // Shared by all the `save` subcommands, which works because only one of them can be given at a
    // time. It stays empty without --data-dir, and `run` and `play` keep their folder in their own
    // options.
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    CLI::App* runCommand = app.add_subcommand("run", "Play the game.");
    runCommand->add_flag("--headless", headless,
                         "Run without a window, stepping 60 frames per simulated second.");
    // The upper bound keeps the run countable: 1e7 seconds at 60 frames each are 600,000,000
    // frames.
    runCommand->add_option("--seconds", run.seconds, "Simulated seconds to play (default 60).")
        ->check(FiniteRange(0.0, 1e7));
    // The speed does not change how many frames are stepped: --seconds 60 is 3600 frames at speed
    // 1 and at speed 2 alike. Zero is accepted.
    runCommand->add_option("--time-scale", run.timeScale, "Game speed factor (default 1).")
        ->check(FiniteRange(0.0, 100.0));
    runCommand->add_flag("--realtime", run.realtime, "Step at real speed instead of as fast as possible.");
    runCommand->add_option("--data-dir", run.dataDir, "Folder for the save and preferences.");
    runCommand->add_option("--content", run.contentDir, "Content folder (default: the game's own).");
    runCommand->add_flag("--dev", run.dev, "Authoring mode: plain JSON save, development options honoured.");
    // The upper bound is the largest 32-bit int, so what passes the check fits the int it is
    // stored in. The field is optional, which keeps "not given" apart from an explicit 0.
    runCommand->add_option("--add-money", run.addMoney, "Pay this much money after start-up (debug action).")
        ->check(CLI::Range(0, 2147483647));
    runCommand
        ->add_option("--add-levels", run.addLevels, "Raise the player level this many times (debug action).")
        ->check(CLI::Range(0, 1000));
    runCommand->add_flag(
        "--autoplay", run.autoplay,
        "Play like a sensible player and print a timeline of level-ups, unlocks and purchases.");
    runCommand->add_flag("--unlock-sections", run.unlockSections,
                         "Unlock every market section (debug action).");
    // Only the number is checked here. RunHeadless refuses --away without --dev, or together with
    // --realtime, by throwing a UsageError once parsing is over.
    runCommand
        ->add_option("--away", run.away, "With --dev: start as though the player had been away S seconds.")
        ->check(FiniteRange(0.0, 1e8));

    PlayOptions play;
    // Kept as text while parsing and converted to a size only when the game is about to be played,
    // so an empty string here means that --size was not given.
    std::string playSize;
    std::optional<std::filesystem::path> screenshot;
    CLI::App* playCommand = app.add_subcommand("play", "Play the game in its window (the default command).");
    playCommand->add_option("--seconds", play.seconds, "Quit after this many seconds of play.")
        ->check(CLI::Range(0.0, 1e7));
    playCommand->add_option("--size", playSize, "Window size in pixels, WIDTHxHEIGHT (default 540x960).");
    playCommand->add_flag("--offscreen", play.offscreen,
                          "Draw offscreen with the software renderer: no display needed, 1/60 s per frame.");
    playCommand->add_option("--screenshot", play.screenshot, "Write the last frame to this PNG file.");
    playCommand->add_option("--time-scale", play.timeScale, "Game speed factor (default 1).")
        ->check(CLI::Range(0.0, 100.0));
    playCommand->add_flag("--autoplay", play.autoplay, "Play like a sensible player and print a timeline.");
    playCommand->add_flag("--dev", play.dev,
                          "Authoring mode: plain JSON save, development options honoured.");
    playCommand->add_option("--data-dir", play.dataDir, "Folder for the save and preferences.");
    playCommand
        ->add_option("--away", play.away,
                     "With --dev: start as though the player had been away S seconds (the clocks run late).")
        ->check(FiniteRange(0.0, 1e8));
    playCommand->add_option("--content", play.contentDir, "Content folder (default: the game's own).");
    // The debug actions are declared a second time for `play`, with the same ranges as for `run`;
    // a changed limit has to be changed in both places.
    playCommand
        ->add_option("--add-money", play.debug.addMoney, "Pay this much money after start-up (debug action).")
        ->check(CLI::Range(0, 2147483647));
    playCommand
        ->add_option("--add-levels", play.debug.addLevels,
                     "Raise the player level this many times (debug action).")
        ->check(CLI::Range(0, 1000));
    playCommand->add_flag("--unlock-sections", play.debug.unlockSections,
                          "Unlock every market section (debug action).");
    playCommand->add_option(
        "--view-section", play.viewSection,
        "Show this market section (greengrocer, bakery, electronics, foodcourt), even a locked one.");
    // The names accepted come from StartViewNames, while those in the help text are typed out
    // here, so a new view needs both.
    playCommand
        ->add_option(
            "--open-view", play.openView,
            "Show this view over the HUD from the start: settings (or user-settings), upgrade-level, "
            "upgrade-cash-desk, "
            "offline-reward, product-reward, product-reward-cooldown, section-unlocks.")
        ->check(CLI::IsMember(StartViewNames()));
    playCommand->add_flag("--stats", play.stats,
                          "At exit: frames, frame rate, CPU time per frame, draw calls and triangles.");
    playCommand
        ->add_option(
            "--warm-up-frames", play.warmUpFrames,
            "With --stats: leave the first N frames (counted in --seconds) out of the figures per frame.")
        ->check(CLI::Range(0, 100000000));
    playCommand->add_flag("--mute", play.mute, "Play without sound: no sound device is opened.");
    playCommand->add_flag(
        "--log-sales", play.logSales,
        "Print each sale: frame, play time, the mixer's clock, distance from the listener.");
    playCommand
        ->add_option("--effects-volume", play.volumes.effects,
                     "Set the sound effects volume (0 to 1) as the settings view does; it is kept.")
        ->check(CLI::Range(0.0, 1.0));
    playCommand
        ->add_option("--music-volume", play.volumes.music,
                     "Set the music volume (0 to 1) as the settings view does; it is kept.")
        ->check(CLI::Range(0.0, 1.0));

    CLI::App* saveCommand =
        app.add_subcommand("save", "Inspect, wipe, back up, export or import the save file.");
    // Exactly one subcommand is needed, so a bare `larkspur save` fails while parsing. That is why
    // the dispatch below tests only the inner commands and never `save` itself.
    saveCommand->require_subcommand(1);
    CLI::App* dump = saveCommand->add_subcommand("dump", "Print the deciphered save as indented JSON.");
    dump->add_option("--data-dir", dataDir, "Folder of the save and preferences.");
    CLI::App* clear = saveCommand->add_subcommand("clear", "Wipe the save file.");
    clear->add_option("--data-dir", dataDir, "Folder of the save and preferences.");
    CLI::App* backupsCommand =
        saveCommand->add_subcommand("backups", "List the save's backups with their time, money and level.");
    backupsCommand->add_option("--data-dir", dataDir, "Folder of the save and preferences.");
    std::string backupName;
    CLI::App* restore = saveCommand->add_subcommand(
        "restore", "Bring a backup back as the save (the current save becomes a backup first).");
    restore->add_option("NAME", backupName, "A backup's name, as `save backups` lists it.")->required();
    restore->add_option("--data-dir", dataDir, "Folder of the save and preferences.");
    std::optional<std::filesystem::path> exportFile;
    CLI::App* exportCommand = saveCommand->add_subcommand(
        "export", "Write the save as one line of text that any installation can import.");
    exportCommand->add_option("FILE", exportFile, "Where to write it (default: standard output).");
    exportCommand->add_option("--data-dir", dataDir, "Folder of the save and preferences.");
    // Not optional, unlike the export file: FILE is required here, so the path is always filled by
    // the time ImportSave is called.
    std::filesystem::path importFile;
    CLI::App* importCommand = saveCommand->add_subcommand(
        "import", "Make an exported save the save, after checking it (the current save becomes a backup).");
    importCommand->add_option("FILE", importFile, "A file written by `save export`.")->required();
    importCommand->add_option("--data-dir", dataDir, "Folder of the save and preferences.");

    // Used by both `validate` and `bake-icons`, of which only one can be given; `synth-sounds` has
    // a variable of its own.
    std::optional<std::filesystem::path> contentDir;
    std::string newIdType;
    CLI::App* contentCommand = app.add_subcommand("content", "Authoring tools for the content folder.");
    contentCommand->require_subcommand(1);
    CLI::App* validate = contentCommand->add_subcommand("validate", "Check every file, reference and field.");
    validate->add_option("DIR", contentDir, "Content folder (default: the game's own).");
    // Any text is accepted as the type at this point. NewContentId looks it up and answers an
    // unknown one with exit code 2.
    CLI::App* newId = contentCommand->add_subcommand("new-id", "Print a fresh id for a new data asset.");
    newId->add_option("TYPE", newIdType, "Data asset type, e.g. UpgradeData.")->required();
    std::optional<std::filesystem::path> synthDir;
    CLI::App* synth = contentCommand->add_subcommand(
        "synth-sounds", "Make the sound effects (WAV) from the parameters in sounds/effects.json.");
    synth->add_option("DIR", synthDir, "Content folder (default: the game's own).");
    // Filled in beforehand, so leaving out --font passes the default font on.
    std::filesystem::path emojiFont = kDefaultEmojiFont;
    CLI::App* bakeIcons =
        contentCommand->add_subcommand("bake-icons", "Render the icon atlas from the emoji font.");
    bakeIcons->add_option("DIR", contentDir, "Content folder (default: the game's own).");
    bakeIcons->add_option("--font", emojiFont, "Colour emoji font to render from.");

    // Parsing has its own try block because CLI11 reports --help as a ParseError too: exit()
    // prints the help and returns 0 for it, and prints the message and returns a nonzero code for
    // a real error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    try {
        // get_subcommands() lists the subcommands that were parsed, so an empty list is the bare
        // `larkspur`, which plays with the default options.
        if (playCommand->parsed() || app.get_subcommands().empty()) {
            // Converted inside the try block, so that an exception from a malformed size is
            // reported as a message and an exit code.
            if (!playSize.empty()) {
                play.size = ParseWindowSize(playSize);
            }
            return RunPlay(play, std::cout, std::cerr);
        }
        if (runCommand->parsed()) {
            // --headless is compulsory for `run`. Without it nothing is started, and the exit code
            // is 2 as for other misuse.
            if (!headless) {
                std::cerr << "larkspur: `run` plays headless only; add --headless, or use `larkspur play`\n";
                return 2;
            }
            return RunHeadless(run, std::cout, std::cerr);
        }
        if (dump->parsed()) {
            return DumpSave(dataDir, std::cout, std::cerr);
        }
        if (clear->parsed()) {
            return ClearSave(dataDir, std::cout);
        }
        if (backupsCommand->parsed()) {
            return ListBackups(dataDir, std::cout, std::cerr);
        }
        if (restore->parsed()) {
            return RestoreBackup(dataDir, backupName, std::cout, std::cerr);
        }
        if (exportCommand->parsed()) {
            return ExportSave(dataDir, exportFile, std::cout, std::cerr);
        }
        if (importCommand->parsed()) {
            return ImportSave(dataDir, importFile, std::cout, std::cerr);
        }
        if (validate->parsed()) {
            return ValidateContent(contentDir, std::cout, std::cerr);
        }
        if (bakeIcons->parsed()) {
            return BakeIcons(contentDir, emojiFont, std::cout, std::cerr);
        }
        if (newId->parsed()) {
            return NewContentId(newIdType, std::cout, std::cerr);
        }
        if (synth->parsed()) {
            return SynthSounds(synthDir, std::cout, std::cerr);
        }
    } catch (const UsageError& e) {
        // Combinations that the parser cannot judge option by option arrive here. This handler has
        // to stay ahead of the one for std::exception, which would otherwise take any UsageError
        // derived from it and return 1.
        std::cerr << "larkspur: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "larkspur: " << e.what() << "\n";
        return 1;
    }
    // Each subcommand that can be given returns from a branch above. A new one needs its own
    // branch, or it would parse, do nothing and report success here.
    return 0;
}

} // namespace Larkspur::App
