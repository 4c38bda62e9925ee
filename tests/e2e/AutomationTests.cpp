/*
 * Runs the built game as a child process with scripts of text commands and checks its exit code,
 * its error output and the JSON answers it prints. Answers is the usual path: it sends the script
 * through GameBinary, parses one document for a command, and hands the documents back in the order
 * of the commands. The tests then find an answer by its command's position, so adding or moving a
 * command shifts the indexes used below it. Some tests write a settings store or JSON file before
 * the start, and some run the binary twice on one GameBinary to carry data over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/platform/SettingsStore.h"
#include "tests/e2e/GameBinary.h"

namespace {

// An answer without an "ok" field, or with one that is not a boolean, counts as refused; the type
// is tested before GetBool because RapidJSON asserts on a wrong type.
bool Ok(const rapidjson::Document& d) { return d.HasMember("ok") && d["ok"].IsBool() && d["ok"].GetBool(); }

// Gives an empty text when there is no "error" string, so a search for an expected message then
// fails the test with a normal report.
std::string ErrorOf(const rapidjson::Document& d) {
    return d.HasMember("error") && d["error"].IsString() ? d["error"].GetString() : std::string{};
}

// A missing member and one of another type both come back empty. A comparison with a non-empty
// text therefore also checks the type: a pref stored as a number would not equal its digits here.
std::string Str(const rapidjson::Value& object, const char* key) {
    return object.HasMember(key) && object[key].IsString() ? object[key].GetString() : std::string{};
}

// The tree's entry for a path; null when it is not shown.
const rapidjson::Value* Entry(const rapidjson::Document& tree, const std::string& path) {
    // A plain search in the tree's order. The returned pointer leads into the tree document, so
    // that document must outlive it.
    for (const auto& o : tree["objects"].GetArray())
        if (Str(o, "path") == path) return &o;
    return nullptr;
}

// Default options of Answers. A test that wants the binary without a chosen language passes an
// empty string instead.
constexpr const char* kEnglish = "--system-language English";

// Runs the commands and parses every answer; a missing or unparsable answer fails the test. With a
// scene, the game is first set up past the tutorial and that scene loaded.
std::vector<std::unique_ptr<rapidjson::Document>> Answers(const GameBinary& game, const std::vector<std::string>& commands,
                                                           const std::string& options = kEnglish,
                                                           const std::string& scene = {}) {
    // With a scene, the set-up commands are AutomateFrom's business: the answers must still number
    // the same as the caller's commands, so the caller's indexes start at 0 either way.
    const auto run = scene.empty() ? game.Automate(commands, options) : game.AutomateFrom(scene, commands, options);
    // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros return without a value and
    // cannot be used in a function that returns one. Callers whose indexes depend on the count
    // assert the size themselves.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.lines.size(), commands.size()) << run.errors;
    std::vector<std::unique_ptr<rapidjson::Document>> answers;
    // Goes by the lines received, which can be more than the commands after a failure; that is why
    // the message below checks i before it reads commands[i].
    for (size_t i = 0; i < run.lines.size(); ++i) {
        EXPECT_TRUE(engine::IsValidUtf8(run.lines[i])) << i;
        answers.push_back(GameBinary::Parse(run.lines[i]));
        EXPECT_TRUE(answers.back()) << (i < commands.size() ? commands[i] : "") << " -> " << run.lines[i];
    }
    while (answers.size() < commands.size()) answers.push_back(std::make_unique<rapidjson::Document>());
    return answers;
}

// Exit code 2 stands for a command line that cannot be used, here an unknown flag and a flag
// without its value, while the help itself ends with 0.
TEST(GameBinaryCommandLine, HelpListsTheFlagsAndBadFlagsAreRefused) {
    GameBinary game;
    const auto help = game.Start({}, "--help");
    EXPECT_EQ(help.exitCode, 0);
    std::string text;
    // Joining the lines lets one search find a flag wherever the help prints it, so the layout of
    // the text can change freely.
    for (const auto& l : help.lines) text += l + "\n";
    for (const char* flag : {"--data-dir", "--pack-server", "--system-language", "--offline", "--headless",
                             "--automation", "--help"})
        EXPECT_NE(text.find(flag), std::string::npos) << flag;

    const auto bad = game.Start({}, "--no-such-flag");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("unknown option --no-such-flag"), std::string::npos);
    // The flag comes last with no value after it, which must be refused just like an unknown one.
    const auto missing = game.Start({}, "--data-dir");
    EXPECT_EQ(missing.exitCode, 2);
}

TEST(GameBinaryCommandLine, WithoutADisplayTheWindowFailsWithOneClearMessage) {
    GameBinary game;
    // Clearing DISPLAY and WAYLAND_DISPLAY hides a desktop the tests may be running on, and
    // clearing SDL_VIDEODRIVER drops a driver forced through the environment, so the outcome does
    // not depend on the machine's settings.
    const auto run = game.Start({"quit"}, "--data-dir '" + game.dataDir().string() + "'",
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    // Differs from the 2 of a bad command line: the options were accepted and the start itself
    // failed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("lumivex: cannot open a window"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
    // Even "quit" gets no answer, so the failure comes before the script is served.
    EXPECT_TRUE(run.lines.empty());
}

// Mixes good and bad commands in one run, so each answer after a bad one also shows that the game
// went on reading.
TEST(GameBinaryAutomation, EveryCommandGetsOneAnswerAndBadOnesDoNotStopTheGame) {
    GameBinary game;
    struct Case {
        std::string command;
        bool ok;
    };
    // Empty and blank lines stand in the table because they must be answered too; if the game
    // skipped them, later answers would move up against their commands. The order matters as well,
    // since the checks after the loop read positions 12 and 13.
    const std::vector<Case> cases = {
        {"tree", true},
        {"bogus", false},
        {"", false},
        {"   ", false},
        {"frames -3", false},
        {"wait soon", false},
        {"tap No/Such/Object", false},
        {"tap-at 0 0", true},
        {"key NotAKey", false},
        {"screenshot " + (game.folder() / "no-such-dir" / "x.png").string(), false},
        {"screenshot " + (game.folder() / "small.png").string() + " 3 3", false},
        {"frames 3", true},
        {"wait 0.25", true},
        {"state", true},
        {"prefs", true},
        {"log", true},
        {"scene", true},
        {"quit", true},
    };
    // The paths in the table are known only at run time, so the script is built from the cases and
    // cannot drift apart from them.
    std::vector<std::string> commands;
    for (const auto& c : cases) commands.push_back(c.command);
    const auto answers = Answers(game, commands, "");
    ASSERT_EQ(answers.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Only success or refusal is compared here; a refusal must also carry some error text, but
        // its wording is left to the tests below.
        EXPECT_EQ(Ok(*answers[i]), cases[i].ok) << cases[i].command;
        if (!cases[i].ok) {
            EXPECT_FALSE(ErrorOf(*answers[i]).empty()) << cases[i].command;
        }
    }
    // Game time moved by whole frames: 1 start-up frame + 3 + 15 (0.25 s).
    EXPECT_EQ((*answers[12])["frame"].GetUint64(), 19u);
    // Position 13 is "state". The assertion guards the next line, as looking up a member of
    // something other than an object would trip RapidJSON's own assert.
    ASSERT_TRUE((*answers[13])["state"].IsObject());
    EXPECT_TRUE((*answers[13])["state"].HasMember("AllCategories"));
}

// Sends each command with too few, too many or unfit arguments in a single run, and wants the
// refusal to show how that command is written.
TEST(GameBinaryAutomation, EveryCommandRefusesMissingAndExtraArgumentsNamingItsUsage) {
    struct Case {
        std::string command;
        std::string usage;
    };
    // Unfit values get the usage as well as wrong counts: 1.5 is no whole number of frames, "soon"
    // is no timeout, a pref condition needs KEY=VALUE, and a Y of 1000 lies outside the canvas.
    const std::vector<Case> cases = {
        {"quit now", "quit"},  // must not quit: the commands below still get answers
        {"state extra", "state"},
        {"tree x", "tree"},
        {"prefs x", "prefs"},
        {"log x", "log"},
        {"scene x", "scene"},
        {"tap", "tap PATH"},
        {"tap-at 1", "tap-at X Y"},
        {"tap-at 1 2 3", "tap-at X Y"},
        {"tap-at 0 1000", "tap-at X Y"},
        {"key", "key NAME"},
        {"key a b", "key NAME"},
        {"type", "type LETTERS"},
        {"wait", "wait SECONDS"},
        {"wait 1 2", "wait SECONDS"},
        {"frames", "frames N"},
        {"frames 1 2", "frames N"},
        {"frames 1.5", "frames N"},
        {"wait-real", "wait-real SECONDS"},
        {"wait-real 0.1 0.1", "wait-real SECONDS"},
        {"wait-for", "wait-for CONDITION TIMEOUT"},
        {"wait-for Canvas", "wait-for CONDITION TIMEOUT"},
        {"wait-for Canvas soon", "wait-for CONDITION TIMEOUT"},
        {"wait-for pref NoEquals 1", "wait-for CONDITION TIMEOUT"},
        {"screenshot", "screenshot FILE [W H]"},
        {"screenshot shot.png 100", "screenshot FILE [W H]"},
        {"load-scene", "load-scene NAME"},
        {"load-scene TestPlay again", "load-scene NAME"},
        {"set-pref", "set-pref KEY VALUE"},
        {"set-pref Key", "set-pref KEY VALUE"},
        {"load-state", "load-state FILE"},
    };
    GameBinary game;
    std::vector<std::string> commands;
    for (const auto& c : cases) commands.push_back(c.command);
    // A valid command after the whole table; its answer proves that neither "quit now" nor another
    // case ended the game.
    commands.push_back("scene");
    const auto answers = Answers(game, commands);
    ASSERT_EQ(answers.size(), commands.size());
    // Stops at the cases, not at the answers, because the last answer belongs to the added "scene"
    // and must succeed.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(Ok(*answers[i])) << cases[i].command;
        // Looks for a part of the error, so more words may stand before or after the usage text.
        EXPECT_NE(ErrorOf(*answers[i]).find("usage: " + cases[i].usage), std::string::npos)
            << cases[i].command << " -> " << ErrorOf(*answers[i]);
    }
    EXPECT_TRUE(Ok(*answers.back()));
}

// A script may send any bytes; every answer must still be UTF-8 JSON, and a long line must not come back whole.
TEST(GameBinaryAutomation, AnswersAreValidUtf8AndOverlongCommandsAreRefusedBriefly) {
    GameBinary game;
    std::filesystem::create_directories(game.dataDir());
    // Puts invalid bytes in the store directly, since "set-pref" refuses them. 0xFF and 0xFE can
    // never occur in UTF-8, and ED A0 80 is the three-byte form of a surrogate, which UTF-8
    // forbids.
    engine::SettingsStore::Open(game.dataDir())->SetString("Odd\xFF", "v\xFE\xED\xA0\x80");
    // With the command word this makes 5 + 4999 or more bytes: 4 + 5000 = 5004, over the limit of
    // 4096, and the next one reaches 5 + 200000 = 200005.
    const std::string longTap = "tap " + std::string(5000, 'a');
    const std::string hugeType = "type " + std::string(200000, 'b');
    const std::vector<std::string> commands = {
        "tap Canvas/\xFF\xFE", "type \xC3", "\xFE\xFF", "set-pref Key \xED\xA0\x80", longTap, hugeType, "prefs", "scene"};
    const auto answers = Answers(game, commands);
    ASSERT_EQ(answers.size(), commands.size());
    // The first six commands are the bad ones. The limit of 200 bytes on their errors is what
    // shows that a command of 5004 or 200005 bytes is not echoed back.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(Ok(*answers[i])) << i;
        EXPECT_LT(ErrorOf(*answers[i]).size(), 200u) << i;
    }
    EXPECT_NE(ErrorOf(*answers[0]).find("not valid UTF-8"), std::string::npos);
    EXPECT_NE(ErrorOf(*answers[4]).find("longer than 4096 bytes"), std::string::npos);
    EXPECT_NE(ErrorOf(*answers[5]).find("longer than 4096 bytes"), std::string::npos);
    // Nothing reached the settings, and the odd stored one comes out with its bytes replaced.
    const auto& prefs = (*answers[6])["prefs"];
    // The refused "set-pref Key" must leave nothing behind, not even a repaired value.
    EXPECT_FALSE(prefs.HasMember("Key"));
    // EF BF BD is U+FFFD, the replacement character. One stands for each bad byte: the key has
    // one, and the value has four, for FE, ED, A0 and 80, so the surrogate's three bytes are not
    // merged into one.
    EXPECT_EQ(Str(prefs, "Odd\xEF\xBF\xBD"), "v\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // The game still answers after the overlong lines, so the rest of a long line was not taken
    // for further commands.
    EXPECT_TRUE(Ok(*answers[7]));
}

// Hidden pop-ups sit below the canvas; a tap at one of their buttons used to land on whatever lay
// at that point and open another pop-up.
TEST(GameBinaryAutomation, TapRefusesWhatAFingerCouldNotTapAndNamesWhatGotTheTap) {
    // Fields left out of a row become empty strings. An empty hit means that the row checks no
    // target, as with "tree" and "wait 1".
    struct Case {
        std::string command;
        bool ok;
        std::string error;  // part of it, when refused
        std::string hit;
        std::string handler;
    };
    const std::string skip = "Canvas/Screen/BottomBar/SkipButton";
    // The rows form one story in a single run: the refused taps come first, "tree" then shows the
    // screen they left, the skip button opens a pop-up, and the last tap closes it. Reordering
    // them changes what the later rows meet.
    const std::vector<Case> cases = {
        {"tap Canvas/AlertNotEnoughMoney/PrimaryButton", false, "outside the canvas"},
        {"tap Canvas/SkipLevelPanel/SecondaryButton", false, "outside the canvas"},
        {"tap Canvas/Screen/NextLevelButton", false, "is inactive"},
        {"tap Main Camera", false, "is not drawn"},
        {"tap No/Such/Object", false, "no object at No/Such/Object"},
        {"tap Canvas/Screen/Pool[2]", false, "no object at"},
        {"tap-at 0 -1200", false, "Y must be a number"},
        {"tree", true},
        {"tap " + skip, true, "", skip, skip},
        {"wait 1", true},
        // The dimming layer lies over the back button now: it takes the tap (and closes the pop-up).
        {"tap Canvas/Screen/TopBar/BackButton", true, "", "Canvas/FadePanel", "Canvas/FadePanel"},
    };
    GameBinary game;
    // This leading command gives the scene its first frames and shifts the answers by one, so
    // cases[i] is answered at i + 1: the table's "tree", row 7, is answer 8.
    std::vector<std::string> commands{"frames 3"};
    for (const auto& c : cases) commands.push_back(c.command);
    // Gives the pop-up a second to close before the final tree is taken.
    commands.push_back("wait 1");
    commands.push_back("tree");
    const auto answers = Answers(game, commands, kEnglish, "TestPlay");
    ASSERT_EQ(answers.size(), commands.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& a = *answers[i + 1];
        const Case& c = cases[i];
        EXPECT_EQ(Ok(a), c.ok) << c.command << " -> " << ErrorOf(a);
        if (!c.ok) {
            EXPECT_NE(ErrorOf(a).find(c.error), std::string::npos) << c.command << " -> " << ErrorOf(a);
        }
        // A tap reports both the object found under the point and the one that handled it. For the
        // back button they name the layer above it, although the command named the button and
        // still succeeds.
        if (!c.hit.empty()) {
            EXPECT_EQ(Str(a, "hit"), c.hit) << c.command;
            EXPECT_EQ(Str(a, "handler"), c.handler) << c.command;
            EXPECT_TRUE(a["handled"].GetBool()) << c.command;
        }
    }
    // The refused taps opened nothing; the one pop-up opened later is closed again.
    EXPECT_FALSE(Entry(*answers[8], "Canvas/FadePanel"));
    // The final tree must be free of the layer, and the scene must be unchanged: had the back
    // button received the tap meant for it, the game could have left the level.
    const auto& tree = *answers.back();
    EXPECT_FALSE(Entry(tree, "Canvas/FadePanel"));
    EXPECT_EQ(Str(tree, "scene"), "TestPlay");
}

TEST(GameBinaryAutomation, TreeShowsPathsOnceAndWhatTheWidgetsShow) {
    GameBinary game;
    // A first run reads which level the set-up leads to; the second run below starts the same way
    // and types a wrong word for that level. Both must therefore use the same scene and options.
    const auto first = Answers(game, {"state", "prefs", "quit"}, kEnglish, "TestPlay");
    const rapidjson::Value* level = GameBinary::CurrentLevel(*first[0], *first[1]);
    ASSERT_TRUE(level);
    // Reversing works on UTF-16 units because turning round the bytes of UTF-8 text would tear any
    // multi-byte letter apart.
    const std::u16string word = engine::Utf8To16(GameBinary::EnglishWord(*level));
    const std::u16string wrong(word.rbegin(), word.rend());
    // Guards the method itself: a palindrome such as "Level" reads the same backwards once case is
    // ignored, and would win the level instead of shaking the row.
    ASSERT_NE(engine::ToUpperSimple(wrong), engine::ToUpperSimple(word));

    // The waits choose the moments to look at. The tree at 3 is taken 0.25 s into the shake, the
    // one at 7 after the pop-up has had 0.6 s to fade in, and the one at 10 two frames after the
    // skip is confirmed, while the row is still moving.
    const auto answers = Answers(game, {"frames 3", "type " + engine::Utf16To8(wrong), "wait 0.25", "tree", "wait 1",
                                        "tap Canvas/Screen/BottomBar/SkipButton", "wait 0.6", "tree",
                                        "tap Canvas/SkipLevelPanel/PrimaryButton", "frames 2", "tree"},
                               kEnglish, "TestPlay");
    ASSERT_EQ(answers.size(), 11u);
    const auto& shaking = *answers[3];
    std::set<std::string> paths;
    // The set's insert reports false for a path it already holds, so this fails on a duplicate.
    // Commands such as "tap" name objects by path and need it to be unique.
    for (const auto& o : shaking["objects"].GetArray()) EXPECT_TRUE(paths.insert(Str(o, "path")).second) << Str(o, "path");
    for (const char* path : {"Canvas/Screen/AnswerRow/Cell0", "Canvas/Screen/Pool/Slot3", "Canvas/Screen/TopBar/BackButton"})
        EXPECT_TRUE(paths.count(path)) << path;

    // A wrong word: red letters, cells turned in their shake, the row not won.
    const auto* cell = Entry(shaking, "Canvas/Screen/AnswerRow/Cell0");
    const auto* letter = Entry(shaking, "Canvas/Screen/AnswerRow/Cell0/Letter");
    const auto* row = Entry(shaking, "Canvas/Screen/AnswerRow");
    // The three pointers are null when their objects are not shown, so the test stops here before
    // it reads through them.
    ASSERT_TRUE(cell && letter && row);
    EXPECT_EQ(Str(*letter, "textColor"), "#FF344CFF");
    // The absolute value is taken because the cell may be turned to either side at this moment.
    EXPECT_GT(std::fabs((*cell)["rotation"].GetDouble()), 10.0);
    ASSERT_TRUE((*row)["animator"].IsObject());
    EXPECT_FALSE((*row)["animator"]["TheGameIsWon"].GetBool());
    // An exact comparison is fine here, as 1.0 has an exact binary form and a row that does not
    // pulse should keep precisely that scale.
    EXPECT_EQ((*row)["scaleX"].GetDouble(), 1.0);

    // A pop-up: the dimming layer's opacity.
    const auto* fade = Entry(*answers[7], "Canvas/FadePanel");
    ASSERT_TRUE(fade);
    EXPECT_NEAR((*fade)["alpha"].GetDouble(), 0.55, 0.01);

    // A skipped level is won: the animator's flag is up and the row pulses.
    ASSERT_TRUE(Ok(*answers[8])) << ErrorOf(*answers[8]);
    const auto* won = Entry(*answers[10], "Canvas/Screen/AnswerRow");
    ASSERT_TRUE(won);
    EXPECT_TRUE((*won)["animator"]["TheGameIsWon"].GetBool());
    // Asks only for a scale other than 1, since its value depends on how far the pulse has got. A
    // longer wait before this tree could catch the row at rest again.
    EXPECT_NE((*won)["scaleX"].GetDouble(), 1.0);
    const auto* wonLetter = Entry(*answers[10], "Canvas/Screen/AnswerRow/Cell0/Letter");
    ASSERT_TRUE(wonLetter);
    // The letter that was red after the wrong word is white now, so the error colour does not
    // outlast the win.
    EXPECT_EQ(Str(*wonLetter, "textColor"), "#FFFFFFFF");
}

TEST(GameBinaryAutomation, RealTimeWaitsPaceTheFramesAndWaitForStopsWhenItsConditionHolds) {
    struct Case {
        std::string command;
        bool ok;
        std::string error;  // part of it, when it times out or is refused
    };
    // Three conditions that hold at once come first, then those that time out. On a timeout the
    // error tells the present value, or that the key or object is missing. NextLevelButton times
    // out although the scene has it, because it is inactive.
    const std::vector<Case> cases = {
        {"wait-for Canvas/Screen/Pool 5", true},
        {"wait-for pref CurrentCategory=Животные 5", true},
        {"wait-for pref IsFirstLoadOfStartScene=-1 5", true},
        {"wait-for pref IsFirstLoadOfStartScene=1 0.1", false, "IsFirstLoadOfStartScene is -1"},
        {"wait-for pref CurrentCategory=Спорт 0.1", false, "CurrentCategory is Животные"},
        {"wait-for pref NoSuchKey=1 0.1", false, "NoSuchKey is not set"},
        {"wait-for Canvas/Screen/NextLevelButton 0.2", false, "timed out after"},
        {"wait-for No/Such/Object 0.1", false, "there is no object at No/Such/Object"},
    };
    GameBinary game;
    std::vector<std::string> commands{"frames 3"};
    for (const auto& c : cases) commands.push_back(c.command);
    commands.push_back("wait-real 0.2");
    const auto answers = Answers(game, commands, kEnglish, "TestPlay");
    ASSERT_EQ(answers.size(), commands.size());
    // The count after "frames 3" serves as the base for every case that holds. This works because
    // those cases precede the ones that time out; a holding case placed after them would see a
    // later frame.
    uint64_t frame = (*answers[0])["frame"].GetUint64();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& a = *answers[i + 1];
        EXPECT_EQ(Ok(a), cases[i].ok) << cases[i].command << " -> " << ErrorOf(a);
        if (cases[i].ok) {
            // It held from the start: no frame ran.
            EXPECT_EQ(a["frame"].GetUint64(), frame) << cases[i].command;
            // Bounds the time far below the timeout of 5 s, so a wait that sleeps first and checks
            // afterwards would fail.
            EXPECT_LT(a["seconds"].GetDouble(), 0.1) << cases[i].command;
        } else {
            EXPECT_NE(ErrorOf(a).find("timed out"), std::string::npos) << cases[i].command;
            EXPECT_NE(ErrorOf(a).find(cases[i].error), std::string::npos) << ErrorOf(a);
        }
    }
    // A paced wait lasts at least its time on the real clock and runs the game meanwhile.
    const auto& real = *answers.back();
    ASSERT_TRUE(Ok(real));
    EXPECT_GE(real["seconds"].GetDouble(), 0.2);
    // At 60 frames a second 0.2 s is about 12 frames. Asking for more than 5 leaves room for a
    // slow machine while still showing that the game ran during the wait.
    EXPECT_GT(real["frame"].GetUint64(), frame + 5);
}

TEST(GameBinaryAutomation, SceneLoadSceneAndSetPrefSetATestUpThroughTheGame) {
    GameBinary game;
    // The game starts in the loading scene; the set-up past the tutorial then plays Sport.
    std::vector<std::string> commands = {
        "scene", "load-scene NoSuchScene", "set-pref Number 42", "set-pref Negative -7", "set-pref TooBig 2147483648",
        "set-pref Mixed 12abc", "set-pref Spaced  two  words  "};
    // The position of the first set-up command, 7 here. The checks below take PastTutorial to give
    // three commands, which puts "load-scene TestPlay" at setUp + 3 and "prefs" at setUp + 4.
    const size_t setUp = commands.size();
    for (const std::string& line : game.PastTutorial("Спорт")) commands.push_back(line);
    commands.insert(commands.end(), {"load-scene TestPlay", "prefs", "frames 2", "tree"});
    const auto answers = Answers(game, commands);
    ASSERT_EQ(answers.size(), commands.size());
    // The game has run no frame by command yet, so it is still in its first scene, the one with
    // build index 0.
    EXPECT_EQ(Str(*answers[0], "scene"), "Loading");
    EXPECT_EQ((*answers[0])["buildIndex"].GetInt(), 0);
    EXPECT_FALSE(Ok(*answers[1]));
    EXPECT_NE(ErrorOf(*answers[1]).find("no scene is named NoSuchScene"), std::string::npos);
    for (size_t i = setUp; i < setUp + 4; ++i) EXPECT_TRUE(Ok(*answers[i])) << commands[i] << " -> " << ErrorOf(*answers[i]);
    EXPECT_EQ(Str(*answers[setUp + 3], "scene"), "TestPlay");

    // "set-pref" picks the type from the text. 42 and -7 become integers; 2147483648 is one more
    // than a 32-bit int can hold and stays text, and so does 12abc, which only begins like a
    // number.
    const auto& prefs = (*answers[setUp + 4])["prefs"];
    EXPECT_EQ(prefs["Number"].GetInt(), 42);
    EXPECT_EQ(prefs["Negative"].GetInt(), -7);
    EXPECT_EQ(Str(prefs, "TooBig"), "2147483648");
    EXPECT_EQ(Str(prefs, "Mixed"), "12abc");
    // Spaces around the value are dropped, but the two between its words are kept.
    EXPECT_EQ(Str(prefs, "Spaced"), "two  words");
    EXPECT_EQ(prefs["IsFirstLoadOfStartScene"].GetInt(), -1);
    // The level scene plays the category chosen through the stored settings.
    const auto* picture = Entry(*answers.back(), "Canvas/Screen/Picture/PictureArea/MainImage");
    ASSERT_TRUE(picture);
    EXPECT_NE(Str(*picture, "sprite").find("sport_"), std::string::npos) << Str(*picture, "sprite");
}

TEST(GameBinaryAutomation, LoadStateTakesOnlyAReadableSavedGameAndSavesIt) {
    GameBinary game;
    // The stream is a temporary, so it is closed and its text written out at the end of that
    // statement, before the game is asked to read the file.
    auto write = [&](const char* name, const std::string& text) {
        const auto file = game.folder() / name;
        std::ofstream(file) << text;
        return file.string();
    };
    const std::string valid = write("valid.json", R"({"CurrentPlayer":{"Coins":777}})");
    // Well-formed JSON with a text where a number belongs; the next file is cut off instead. The
    // two must be told apart by their errors.
    const std::string wrongType = write("wrong.json", R"({"CurrentPlayer":{"Coins":"many"}})");
    const std::string notJson = write("broken.json", "{\"CurrentPlayer\":");
    const std::string missing = (game.folder() / "missing.json").string();
    // "state" stands between the refused files and the valid one, as only there can it show that
    // the refusals changed nothing. The scene is loaded after the valid file, so that its coin
    // label is built from the new state.
    const std::vector<std::string> commands = {"frames 3",
                                               "load-state " + wrongType,
                                               "load-state " + notJson,
                                               "load-state " + missing,
                                               "state",
                                               "load-state " + valid,
                                               "prefs",
                                               "load-scene Category_selection_scene",
                                               "frames 2",
                                               "tree"};
    const auto answers = Answers(game, commands);
    ASSERT_EQ(answers.size(), commands.size());
    EXPECT_FALSE(Ok(*answers[1]));
    // The error has to name the field, not just say that the file is bad.
    EXPECT_NE(ErrorOf(*answers[1]).find("Coins"), std::string::npos) << ErrorOf(*answers[1]);
    EXPECT_FALSE(Ok(*answers[2]));
    EXPECT_NE(ErrorOf(*answers[2]).find("not readable JSON"), std::string::npos) << ErrorOf(*answers[2]);
    EXPECT_FALSE(Ok(*answers[3]));
    EXPECT_NE(ErrorOf(*answers[3]).find("not a readable file"), std::string::npos) << ErrorOf(*answers[3]);
    // Nothing of the refused files reached the state.
    EXPECT_EQ((*answers[4])["state"]["CurrentPlayer"]["Coins"].GetInt(), 100);

    ASSERT_TRUE(Ok(*answers[5])) << ErrorOf(*answers[5]);
    rapidjson::Document saved;
    // GameData is a JSON text held inside a string of the prefs answer, so it must be parsed a
    // second time. Finding 777 there shows that the loaded state was also saved, not merely held
    // in memory.
    ASSERT_TRUE(engine::ParseJson(Str((*answers[6])["prefs"], "GameData"), saved));
    EXPECT_EQ(saved["CurrentPlayer"]["Coins"].GetInt(), 777);
    const auto* coins = Entry(*answers[9], "Canvas/GOCategoryScreen/MainCategoryPanel/TopBar/Coins/CoinsForCategoryScreen");
    ASSERT_TRUE(coins);
    // Follows the same number to the screen: file, state, settings and finally the label's text.
    EXPECT_EQ(Str(*coins, "text"), "777");
}

// "saves" lists each save once, in order and with its time, and names the saved text in the settings now.
TEST(GameBinaryAutomation, SavesListsEverySaveOnceAndTheSavedTextNow) {
    GameBinary game;
    auto write = [&](const char* name, const std::string& text) {
        const auto file = game.folder() / name;
        std::ofstream(file) << text;
        return file.string();
    };
    const std::string first = write("first.json", R"({"CurrentPlayer":{"Coins":1}})");
    const std::string second = write("second.json", R"({"CurrentPlayer":{"Coins":2}})");
    // Each "saves" reports what was saved since the one before. The first clears away anything
    // saved during start-up, the second sees the two loads, and the third has nothing left to
    // list.
    const auto answers = Answers(game, {"saves", "load-state " + first, "load-state " + second, "saves", "saves"});
    ASSERT_EQ(answers.size(), 5u);
    for (const auto& answer : answers) ASSERT_TRUE(Ok(*answer)) << ErrorOf(*answer);
    const auto& saves = (*answers[3])["saves"];
    ASSERT_EQ(saves.Size(), 2u);
    // The two files differ only in their coins, 1 against 2, and that must be enough to change the
    // checksum.
    EXPECT_NE(Str(saves[0], "checksum"), Str(saves[1], "checksum"));
    // Equal times are allowed, because no frames are run between the two loads.
    EXPECT_LE(saves[0]["time"].GetDouble(), saves[1]["time"].GetDouble());
    EXPECT_EQ(Str(*answers[3], "current"), Str(saves[1], "checksum"));
    EXPECT_EQ((*answers[4])["saves"].Size(), 0u);
    // The list is used up by being read, but the checksum of the stored text stays that of the
    // last save.
    EXPECT_EQ(Str(*answers[4], "current"), Str(saves[1], "checksum"));
}

TEST(GameBinaryAutomation, AnUnreadableSavedGameIsReportedInOneErrorLineNamingTheField) {
    GameBinary game;
    std::filesystem::create_directories(game.dataDir());
    // Valid JSON whose field has the wrong type, stored before the start so that the game meets it
    // as an existing save.
    engine::SettingsStore::Open(game.dataDir())->SetString("GameData", R"({"AllCategories":5})");
    // The frames give the game time to load the save and report it before the log is read.
    const auto answers = Answers(game, {"frames 3", "log"});
    ASSERT_EQ(answers.size(), 2u);
    std::vector<std::string> errors;
    for (const auto& line : (*answers[1])["lines"].GetArray())
        if (line["error"].GetBool()) errors.push_back(line["text"].GetString());
    // Exactly one error, so the same problem must not be logged again by another reader or on
    // later frames.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"AllCategories\""), std::string::npos) << errors[0];
}

TEST(GameBinaryAutomation, TheEndOfInputQuitsAndSavesLikeQuit) {
    GameBinary game;
    // The script has no "quit"; the game sees its input end and must still leave with 0.
    const auto first = game.Automate({"frames 2"});
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.lines.size(), 1u);
    // The settings file lives on in the data folder for the next run.
    const auto second = game.Automate({"prefs", "quit"});
    ASSERT_EQ(second.lines.size(), 2u);
    const auto prefs = GameBinary::Parse(second.lines[0]);
    ASSERT_TRUE(prefs && Ok(*prefs));
    EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "settings.db"));
}

} // namespace
