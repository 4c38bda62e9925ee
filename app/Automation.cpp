/*
 * Turns text commands into actions on a running game and answers each with one line of JSON. Run
 * and RunInWindow feed lines to Handle, which has Check match the line against the table from
 * Commands() and then calls the handler that table names with the parsed arguments. Handlers drive
 * the host, the tap router or the settings and reply through Ok or Error, so a reply opens with an
 * "ok" member. Two pieces of state outlast a command: saves_, filled by an observer on the
 * settings until "saves" empties it, and quit_, which ends the reading loops.
 */
#include "app/Automation.h"

#include <charconv>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <system_error>

#include "app/GameHost.h"
#include "app/InputLine.h"
#include "app/KeyboardPlay.h"
#include "app/LevelKeys.h"
#include "app/ObjectPaths.h"
#include "app/StdinLines.h"
#include "app/TapTarget.h"
#include "app/TreeJson.h"
#include "app/WaitCondition.h"
#include "app/WindowHost.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Json.h"
#include "engine/platform/Checksum.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TapRouter.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"

namespace {

using Kind = CommandSyntax::Kind;
using Writer = std::function<void(engine::JsonWriter&)>;

// Far beyond any saved game (a few hundred KB), small enough to read at once.
constexpr std::uintmax_t kMaxStateFileBytes = 64u * 1024u * 1024u;
constexpr double kMaxGameSeconds = 1e6;
// Paced waits hold the script for real; an hour is already more than any test needs.
constexpr double kMaxRealSeconds = 3600.0;

// Opens the object and writes "ok" before body runs, so body may only add key and value pairs and
// must leave the object open. An empty body is skipped, which gives {"ok":true} for Ok().
std::string Answer(bool ok, const Writer& body) {
    auto text = engine::WriteJson([&](engine::JsonWriter& w) {
        w.StartObject();
        w.Key("ok");
        w.Bool(ok);
        if (body) body(w);
        return w.EndObject();
    });
    // If the JSON cannot be written, this fixed text keeps the output line valid, with ok false
    // whatever was passed in.
    return text.value_or("{\"ok\":false,\"error\":\"could not write the answer\"}");
}

std::string Ok(const Writer& body = {}) { return Answer(true, body); }

std::string Error(const std::string& message) {
    return Answer(false, [&](engine::JsonWriter& w) {
        w.Key("error");
        engine::WriteJsonString(w, message);
    });
}

constexpr const char* kKeyUsage =
    "key: NAME must be one letter, Tab, Shift+Tab, Up, Down, Left, Right, Return, Enter, Space, Escape or Backspace; "
    "usage: key NAME";

std::string Handled(bool handled) {
    return Ok([&](engine::JsonWriter& w) {
        w.Key("handled");
        w.Bool(handled);
    });
}

// An object can be hit without a handler having run: then handled is false, hit holds its path and
// handler is "".
std::string TapAnswer(const engine::TapRouter::Result& result) {
    return Ok([&](engine::JsonWriter& w) {
        w.Key("handled");
        w.Bool(result.delivered);
        w.Key("hit");
        engine::WriteJsonString(w, result.hit ? ObjectPaths::PathOf(*result.hit) : std::string{});
        w.Key("handler");
        engine::WriteJsonString(w, result.delivered && result.handler ? ObjectPaths::PathOf(*result.handler) : std::string{});
    });
}

// Adds members to an object that is already open. Handlers that advance the game call it
// afterwards, so the answer carries the time and frame reached.
void Clock(engine::JsonWriter& w, const engine::Engine& engine) {
    w.Key("time");
    w.Double(engine.time());
    w.Key("frame");
    w.Uint64(engine.frameCount());
}

std::string Seconds(double s) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

} // namespace

// The one table behind both Check and Handle. The order of a row's arguments is the index its
// handler reads, so in wait-for Text(0) is CONDITION and Number(1) is TIMEOUT; reordering a row
// means changing the handler too. Rest arguments take several words, so paths and file names may
// contain spaces.
const std::vector<Automation::Command>& Automation::Commands() {
    using A = CommandSyntax::Argument;
    static const std::vector<Command> commands = {
        {{"tap", {{"PATH", Kind::Rest}}}, &Automation::Tap},
        {{"tap-at", {{"X", Kind::Number, -540, 540}, {"Y", Kind::Number, -960, 960}}}, &Automation::TapAt},
        {{"drag",
          {{"X1", Kind::Number, -540, 540}, {"Y1", Kind::Number, -960, 960}, {"X2", Kind::Number, -540, 540},
           {"Y2", Kind::Number, -960, 960}, {"SECONDS", Kind::Number, 0, kMaxRealSeconds}}},
         &Automation::Drag},
        {{"key", {{"NAME", Kind::Word}}}, &Automation::Key},
        {{"type", {{"LETTERS", Kind::Rest}}}, &Automation::Type},
        {{"wait", {{"SECONDS", Kind::Number, 0, kMaxGameSeconds}}}, &Automation::Wait},
        {{"frames", {{"N", Kind::Integer, 0, kMaxGameSeconds}}}, &Automation::Frames},
        {{"wait-real", {{"SECONDS", Kind::Number, 0, kMaxRealSeconds}}}, &Automation::WaitReal},
        {{"wait-for", {{"CONDITION", Kind::Rest}, {"TIMEOUT", Kind::Number, 0, kMaxRealSeconds}}}, &Automation::WaitFor},
        {{"tree", {}}, &Automation::Tree},
        {{"state", {}}, &Automation::State},
        {{"prefs", {}}, &Automation::Prefs},
        {{"log", {}}, &Automation::LogLines},
        {{"screenshot",
          {A{"FILE", Kind::Rest}, A{"W", Kind::Integer, 16, 8192, true}, A{"H", Kind::Integer, 16, 8192, true}}},
         &Automation::Screenshot},
        {{"scene", {}}, &Automation::Scene},
        {{"load-scene", {{"NAME", Kind::Word}}}, &Automation::LoadScene},
        {{"set-pref", {{"KEY", Kind::Word}, {"VALUE", Kind::Rest}}}, &Automation::SetPref},
        {{"load-state", {{"FILE", Kind::Rest}}}, &Automation::LoadState},
        {{"saves", {}}, &Automation::Saves},
        {{"quit", {}}, &Automation::Quit},
    };
    return commands;
}

Automation::Automation(GameHost& host) : host_(host) {
    engine::Application::SetUrlOpener(nullptr);
    WatchSaves();
}

namespace {

// Sixteen zero-padded hex digits and the terminator fill the 17 bytes: a checksum of 255 reads
// 00000000000000ff.
std::string ChecksumOf(std::string_view text) {
    char hex[17] = {};
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(engine::Checksum::Of(text)));
    return hex;
}

// Seconds on the system's monotonic clock, which other programs on the machine read too.
double MonotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The observer holds this object's address, so it has to be removed before saves_ goes away; the
// host must therefore outlive the Automation.
Automation::~Automation() { host_.settings().SetTextObserver(nullptr); }

// Notes writes of the saved game text and passes over other keys. Only checksum and time are kept,
// so a long run does not pile up whole saves.
void Automation::WatchSaves() {
    host_.settings().SetTextObserver([this](std::string_view key, const std::string& text) {
        if (key == ConstantsManager::PP_GAME_DATA) saves_.push_back({ChecksumOf(text), MonotonicNow()});
    });
}

std::string Automation::Saves(const Values&) {
    std::vector<SaveSeen> seen;
    // Swapping takes the list and leaves saves_ empty in one step, so the next "saves" lists only
    // what was stored after this one.
    seen.swap(saves_);
    const std::string current = host_.settings().GetString(ConstantsManager::PP_GAME_DATA);
    return Ok([&](engine::JsonWriter& w) {
        w.Key("current");
        engine::WriteJsonString(w, current.empty() ? std::string() : ChecksumOf(current));
        w.Key("saves");
        w.StartArray();
        for (const SaveSeen& save : seen) {
            w.StartObject();
            w.Key("checksum");
            engine::WriteJsonString(w, save.checksum);
            w.Key("time");
            w.Double(save.time);
            w.EndObject();
        }
        w.EndArray();
    });
}

std::optional<Automation::Checked> Automation::Check(const std::string& line, bool ended, std::string* error) {
    const auto refuse = [error](std::string why) -> std::optional<Checked> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (line.size() > kMaxCommandBytes)
        return refuse("the command is longer than " + std::to_string(kMaxCommandBytes) + " bytes");
    // The bad line is cleaned before it is quoted, since the message ends up in an answer that has
    // to be UTF-8 itself.
    if (!engine::IsValidUtf8(line)) return refuse("the command is not valid UTF-8: " + engine::SanitizeUtf8(line));
    std::string name(CommandSyntax::CommandWord(line));
    if (name.empty()) return refuse("empty command");
    const Command* command = nullptr;
    for (const Command& c : Commands())
        if (c.syntax.name() == name) command = &c;
    if (!command) return refuse("unknown command " + name);
    // The name is looked up first, so after the end an unknown command is still reported as
    // unknown.
    if (ended && name != "quit") return refuse("the game has ended");
    std::string why;
    auto values = command->syntax.Check(line, &why);
    if (!values) return refuse(std::move(why));
    return Checked{std::move(name), std::move(*values)};
}

// A refused line returns before *quit is touched, so callers set it to false first. Once a command
// has run, *quit gets the stored flag, which stays true from "quit" on.
std::string Automation::Handle(const std::string& line, bool* quit) {
    std::string error;
    const std::optional<Checked> checked = Check(line, host_.ended(), &error);
    if (!checked) return Error(error);
    for (const Command& c : Commands()) {
        if (c.syntax.name() != checked->name) continue;
        std::string answer = (this->*c.run)(checked->values);
        if (quit) *quit = quit_;
        return answer;
    }
    return Error("unknown command " + checked->name);
}

std::string Automation::Tap(const Values& v) {
    const std::string& path = v.Text(0);
    engine::GameObject* target = ObjectPaths::Find(path);
    if (!target) return Error("no object at " + path);
    if (const std::string refusal = TapTarget::Refusal(*target, path); !refusal.empty()) return Error(refusal);
    return TapAnswer(engine::TapRouter::TapObject(target));
}

std::string Automation::TapAt(const Values& v) {
    return TapAnswer(engine::TapRouter::TapAt({static_cast<float>(v.Number(0)), static_cast<float>(v.Number(1))}));
}

std::string Automation::Drag(const Values& v) {
    const engine::Vec2 from{static_cast<float>(v.Number(0)), static_cast<float>(v.Number(1))};
    const engine::Vec2 to{static_cast<float>(v.Number(2)), static_cast<float>(v.Number(3))};
    const double frameTime = 1.0 / 60.0;
    // Rounds up to whole frames at 60 a second: 0.51 s gives 30.6, hence 31. Zero seconds gives 0,
    // which max lifts to 1, so the division by frames below stays valid and one move is still
    // sent.
    const int frames = std::max(1, static_cast<int>(std::ceil(v.Number(4) / frameTime)));
    // The same finger from press to release, one move a frame, as on a touch screen.
    constexpr int64_t kFinger = engine::HeadlessRunner::kDragPointer;
    engine::PointerInput::Press(kFinger, from);
    // Counting from 1 makes the last t exactly 1, so the finger arrives at the target: 4 frames
    // give 0.25, 0.5, 0.75 and 1. Each move precedes its frame so that this frame can react to it.
    for (int i = 1; i <= frames && !host_.ended(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        engine::PointerInput::Move(kFinger, {engine::Lerp(from.x, to.x, t), engine::Lerp(from.y, to.y, t)});
        host_.Frames(1);
    }
    // Sent even when the game ended and cut the loop short, so the press is not left without its
    // release.
    const engine::TapRouter::Result result = engine::PointerInput::Release(kFinger, to);
    return Ok([&](engine::JsonWriter& w) {
        w.Key("handled");
        w.Bool(result.delivered);
        w.Key("dragged");
        engine::WriteJsonString(w, result.dragged ? ObjectPaths::PathOf(*result.dragged) : std::string{});
        Clock(w, host_.engine());
    });
}

std::string Automation::Key(const Values& v) {
    const std::string& name = v.Text(0);
    // Named keys are tried first, so "Up" is not measured as letters. The focus is read after the
    // key has acted, so the answer shows where the ring is now.
    if (KeyboardPlay::Knows(name)) {
        const bool handled = KeyboardPlay::Key(name);
        const engine::GameObject* focus = engine::KeyboardFocus::Focused();
        return Ok([&](engine::JsonWriter& w) {
            w.Key("handled");
            w.Bool(handled);
            w.Key("focus");
            engine::WriteJsonString(w, focus ? ObjectPaths::PathOf(*focus) : std::string{});
        });
    }
    // The length test counts UTF-16 units: a two-byte UTF-8 letter such as ü becomes one unit and
    // passes, while "ab" makes two and is refused.
    const std::u16string letter = engine::Utf8To16(name);
    // One letter (one UTF-16 unit: every letter of the game's alphabets).
    if (letter.size() != 1) return Error(kKeyUsage);
    return Handled(LevelKeys::Type(letter) > 0);
}

std::string Automation::Type(const Values& v) {
    const int taps = LevelKeys::Type(engine::Utf8To16(v.Text(0)));
    return Ok([&](engine::JsonWriter& w) {
        w.Key("taps");
        w.Int(taps);
    });
}

std::string Automation::Wait(const Values& v) {
    host_.Seconds(v.Number(0));
    return Ok([&](engine::JsonWriter& w) { Clock(w, host_.engine()); });
}

std::string Automation::Frames(const Values& v) {
    host_.Frames(v.Int(0));
    return Ok([&](engine::JsonWriter& w) { Clock(w, host_.engine()); });
}

std::string Automation::WaitReal(const Values& v) {
    const double seconds = v.Number(0);
    // INT_MAX frames is out of reach within the hour SECONDS allows, so the time is the limit that
    // counts. The answer gives the seconds the run reports, not the ones asked for.
    const auto paced = host_.RunPaced(INT_MAX, seconds);
    return Ok([&](engine::JsonWriter& w) {
        w.Key("seconds");
        w.Double(paced.seconds);
        Clock(w, host_.engine());
    });
}

std::string Automation::WaitFor(const Values& v) {
    std::string error;
    const auto condition = WaitCondition::Parse(v.Text(0), &error);
    if (!condition) return Error("wait-for: " + error + "; usage: wait-for CONDITION TIMEOUT");
    const double timeout = v.Number(1);
    // The condition is tested against the live settings while frames run. If paced.done is false
    // it did not hold in time, and the error adds what Now reports at that moment.
    const auto paced = host_.RunPaced(INT_MAX, timeout, [&] { return condition->Holds(host_.settings()); });
    if (!paced.done)
        return Error("timed out after " + Seconds(paced.seconds) + " waiting for " + v.Text(0) + " (" +
                     condition->Now(host_.settings()) + ")");
    return Ok([&](engine::JsonWriter& w) {
        w.Key("seconds");
        w.Double(paced.seconds);
        Clock(w, host_.engine());
    });
}

std::string Automation::Tree(const Values&) {
    return Ok([&](engine::JsonWriter& w) {
        w.Key("scene");
        engine::WriteJsonString(w, host_.engine().activeScene().name);
        w.Key("objects");
        TreeJson::Write(w, host_.engine());
    });
}

std::string Automation::State(const Values&) {
    const DataManager* manager = DataManager::I();
    const std::shared_ptr<GameData> data = manager ? manager->GameData : DataManager::SharedGameData();
    if (!data) return Error("there is no game state");
    const std::string json = GameDataJson::ToJson(*data);
    if (json.empty()) return Error("the game state could not be written");
    return Ok([&](engine::JsonWriter& w) {
        w.Key("state");
        // The state is already JSON, so it goes in as it is; writing it as a string would escape
        // it into one long quoted text.
        w.RawValue(json.data(), json.size(), rapidjson::kObjectType);
    });
}

std::string Automation::Prefs(const Values&) {
    return Ok([&](engine::JsonWriter& w) {
        w.Key("prefs");
        w.StartObject();
        for (const auto& e : host_.settings().Entries()) {
            engine::WriteJsonString(w, e.key);
            if (e.isText) {
                engine::WriteJsonString(w, e.textValue);
            } else {
                w.Int(e.intValue);
            }
        }
        w.EndObject();
    });
}

std::string Automation::LogLines(const Values&) {
    return Ok([&](engine::JsonWriter& w) {
        w.Key("lines");
        w.StartArray();
        for (const auto& line : engine::Log::Lines()) {
            w.StartObject();
            w.Key("error");
            w.Bool(line.error);
            w.Key("text");
            engine::WriteJsonString(w, line.text);
            w.EndObject();
        }
        w.EndArray();
    });
}

std::string Automation::Screenshot(const Values& v) {
    const std::string& file = v.Text(0);
    // Zero stands for "not given"; the table's range starts at 16, so a requested size cannot be
    // mistaken for it. The syntax accepts W and H only as a pair, so both are zero or neither is.
    const int width = v.Has(1) ? v.Int(1) : 0;
    const int height = v.Has(2) ? v.Int(2) : 0;
    std::string error;
    if (!host_.Screenshot(file, width, height, &error)) return Error(error);
    return Ok([&](engine::JsonWriter& w) {
        w.Key("file");
        engine::WriteJsonString(w, file);
    });
}

std::string Automation::Scene(const Values&) {
    const engine::SceneInfo scene = host_.engine().activeScene();
    return Ok([&](engine::JsonWriter& w) {
        w.Key("scene");
        engine::WriteJsonString(w, scene.name);
        w.Key("buildIndex");
        w.Int(scene.buildIndex);
    });
}

std::string Automation::LoadScene(const Values& v) {
    const std::string& name = v.Text(0);
    if (host_.engine().BuildIndexOf(name) < 0) return Error("no scene is named " + name);
    host_.engine().LoadScene(name);
    // The load takes effect during a frame, so one is run before the active scene is compared with
    // the name. Without it the old scene would still be active and a good load would be reported
    // as failed.
    host_.Frames(1);
    if (host_.engine().activeScene().name != name) return Error("the scene " + name + " did not load");
    return Scene(v);
}

std::string Automation::SetPref(const Values& v) {
    const std::string& key = v.Text(0);
    const std::string& value = v.Text(1);
    int number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Counts as an integer only if the whole text was read and fits an int: "12" is stored as a
    // number, while "12a", "+5" and "3000000000" are stored as text. "007" becomes 7, and the
    // answer shows that stored form.
    const bool isInt = ec == std::errc() && end == value.data() + value.size();
    if (isInt) {
        host_.settings().SetInt(key, number);
    } else {
        host_.settings().SetString(key, value);
    }
    return Ok([&](engine::JsonWriter& w) {
        w.Key("key");
        engine::WriteJsonString(w, key);
        w.Key("value");
        if (isInt) {
            w.Int(number);
        } else {
            engine::WriteJsonString(w, value);
        }
    });
}

std::string Automation::LoadState(const Values& v) {
    const std::filesystem::path file = v.Text(0);
    std::error_code ec;
    // The error_code overloads do not throw for a file that cannot be examined, so it becomes an
    // ordinary answer. When the size cannot be read, file_size gives the largest possible number,
    // which the next test refuses.
    if (!std::filesystem::is_regular_file(file, ec)) return Error("load-state: " + v.Text(0) + " is not a readable file");
    if (std::filesystem::file_size(file, ec) > kMaxStateFileBytes)
        return Error("load-state: " + v.Text(0) + " is larger than a saved game can be");
    const auto text = engine::FileIo::ReadText(file);
    if (!text) return Error("load-state: " + v.Text(0) + " cannot be read");

    DataManager* manager = DataManager::I();
    const std::shared_ptr<GameData> data = manager ? manager->GameData : DataManager::SharedGameData();
    if (!data) return Error("there is no game state");
    std::string error;
    if (!GameDataJson::FromJson(*text, *data, &error)) return Error("load-state: " + v.Text(0) + ": " + error);
    // A trial write before anything is stored: an empty result ends the command here without
    // saving. With a manager the text serves only as this test.
    const std::string saved = GameDataJson::ToJson(*data);
    if (saved.empty()) return Error("load-state: the state was read but could not be saved");
    if (manager) {
        manager->SaveGameState();
    } else {
        engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, saved);
    }
    return Ok([&](engine::JsonWriter& w) {
        w.Key("file");
        engine::WriteJsonString(w, v.Text(0));
    });
}

std::string Automation::Quit(const Values&) {
    // Only raises the flag; Handle passes it on once this answer is built, so the script still
    // gets its reply before the loop stops.
    quit_ = true;
    return Ok();
}

// The flag is tested before the next read, so input after "quit" stays unread. Each answer is
// flushed at once because a script at the other end of a pipe may wait for it.
void Automation::Run(std::istream& in, std::ostream& out) {
    bool quit = false;
    for (std::string line; !quit && InputLine::Read(in, line, kMaxCommandBytes);)
        out << Handle(line, &quit) << '\n' << std::flush;
}

void Automation::RunInWindow(WindowHost& window, std::istream& in, std::ostream& out) {
    StdinLines lines(in, kMaxCommandBytes);
    bool quit = false;
    window.RunUntil([&] {
        // Handles the lines already waiting, then gives control back to the window. A quit or an
        // ended game stops it at once, and lines still queued get no answer.
        while (auto line = lines.TryPop()) {
            out << Handle(*line, &quit) << '\n' << std::flush;
            if (quit || window.ended()) return true;
        }
        return quit || lines.finished();
    });
}
