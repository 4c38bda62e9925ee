#include "app/Automation.h"

#include <charconv>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/GameHost.h"
#include "app/LevelKeys.h"
#include "app/StdinLines.h"
#include "app/TreeJson.h"
#include "app/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/Json.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/TapRouter.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"

namespace {

std::string Answer(bool ok, const std::function<void(engine::JsonWriter&)>& body) {
    auto text = engine::WriteJson([&](engine::JsonWriter& w) {
        w.StartObject();
        w.Key("ok");
        w.Bool(ok);
        if (body) body(w);
        return w.EndObject();
    });
    return text.value_or("{\"ok\":false,\"error\":\"could not write the answer\"}");
}

std::string Error(const std::string& message) {
    return Answer(false, [&](engine::JsonWriter& w) {
        w.Key("error");
        engine::WriteJsonString(w, message);
    });
}

bool ToNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string Handled(bool handled) {
    return Answer(true, [&](engine::JsonWriter& w) {
        w.Key("handled");
        w.Bool(handled);
    });
}

// The rest of the line after the command word, trimmed.
std::string Rest(const std::string& line, const std::string& command) {
    const size_t at = line.find(command);
    std::string rest = at == std::string::npos ? std::string{} : line.substr(at + command.size());
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = rest.find_last_not_of(" \t");
    return rest.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string> Automation::Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Automation::Tree() const {
    return Answer(true, [&](engine::JsonWriter& w) {
        w.Key("scene");
        engine::WriteJsonString(w, host_.engine().activeScene().name);
        w.Key("objects");
        TreeJson::Write(w, host_.engine());
    });
}

std::string Automation::State() const {
    const DataManager* manager = DataManager::I();
    const std::shared_ptr<GameData> data = manager ? manager->GameData : DataManager::SharedGameData();
    if (!data) return Error("there is no game state");
    const std::string json = GameDataJson::ToJson(*data);
    if (json.empty()) return Error("the game state could not be written");
    return Answer(true, [&](engine::JsonWriter& w) {
        w.Key("state");
        w.RawValue(json.data(), json.size(), rapidjson::kObjectType);
    });
}

std::string Automation::Prefs() const {
    return Answer(true, [&](engine::JsonWriter& w) {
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

std::string Automation::LogLines() const {
    return Answer(true, [&](engine::JsonWriter& w) {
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

std::string Automation::Key(const std::string& name) {
    if (name == "Backspace" || name == "Escape") return Handled(LevelKeys::Key(name));
    const std::u16string letter = engine::Utf8To16(name);
    // One letter (one UTF-16 unit: every letter of the game's alphabets).
    if (letter.size() != 1 || letter[0] == u'\uFFFD') return Error("key needs one letter, Backspace or Escape");
    return Handled(LevelKeys::Type(letter) > 0);
}

std::string Automation::Screenshot(const std::string& line) {
    std::string file = Rest(line, "screenshot");
    if (file.empty()) return Error("screenshot needs a file name");
    int width = 0, height = 0;
    const auto words = Words(file);
    double w = 0, h = 0;
    if (words.size() >= 3 && ToNumber(words[words.size() - 2], w) && ToNumber(words.back(), h)) {
        if (w < 16 || h < 16 || w > 8192 || h > 8192) return Error("screenshot size must be 16 to 8192 pixels");
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        file = Rest(file.substr(0, file.rfind(words[words.size() - 2])), "");
    }
    std::string error;
    if (!host_.Screenshot(file, width, height, &error)) return Error(error);
    return Answer(true, [&](engine::JsonWriter& wr) {
        wr.Key("file");
        engine::WriteJsonString(wr, file);
    });
}

std::string Automation::Handle(const std::string& line, bool* quit) {
    const auto words = Words(line);
    if (words.empty()) return Error("empty command");
    const std::string& cmd = words[0];
    if (host_.ended() && cmd != "quit") return Error("the game has ended");
    if (cmd == "quit") {
        *quit = true;
        return Answer(true, nullptr);
    }
    if (cmd == "frames" || cmd == "wait") {
        double n = 0;
        if (words.size() != 2 || !ToNumber(words[1], n) || n < 0 || n > 1e6)
            return Error(cmd + " needs one number from 0 to 1000000");
        if (cmd == "frames") {
            host_.Frames(static_cast<int>(n));
        } else {
            host_.Seconds(n);
        }
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("time");
            w.Double(host_.engine().time());
            w.Key("frame");
            w.Uint64(host_.engine().frameCount());
        });
    }
    if (cmd == "tree") return Tree();
    if (cmd == "state") return State();
    if (cmd == "prefs") return Prefs();
    if (cmd == "log") return LogLines();
    if (cmd == "screenshot") return Screenshot(line);
    if (cmd == "type") {
        const std::string text = Rest(line, "type");
        if (text.empty()) return Error("type needs letters");
        const int taps = LevelKeys::Type(engine::Utf8To16(text));
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("taps");
            w.Int(taps);
        });
    }
    if (cmd == "key") {
        if (words.size() != 2) return Error("key needs one name");
        return Key(words[1]);
    }
    if (cmd == "tap") {
        const std::string path = Rest(line, "tap");
        if (path.empty()) return Error("tap needs an object path");
        engine::GameObject* target = engine::GameObject::Find(path);
        if (!target || !target->activeInHierarchy()) return Error("no active object at " + path);
        const auto result = engine::TapRouter::TapObject(target);
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("handled");
            w.Bool(result.delivered);
            w.Key("hit");
            engine::WriteJsonString(w, result.hit ? result.hit->Path() : std::string{});
        });
    }
    if (cmd == "tap-at") {
        double x = 0, y = 0;
        if (words.size() != 3 || !ToNumber(words[1], x) || !ToNumber(words[2], y)) return Error("tap-at needs X Y");
        const auto result = engine::TapRouter::TapAt({static_cast<float>(x), static_cast<float>(y)});
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("handled");
            w.Bool(result.delivered);
            w.Key("hit");
            engine::WriteJsonString(w, result.hit ? result.hit->Path() : std::string{});
        });
    }
    return Error("unknown command " + cmd);
}

void Automation::Run(std::istream& in, std::ostream& out) {
    bool quit = false;
    for (std::string line; !quit && std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << Handle(line, &quit) << '\n' << std::flush;
    }
}

void Automation::RunInWindow(WindowHost& window, std::istream& in, std::ostream& out) {
    StdinLines lines(in);
    bool quit = false;
    window.RunUntil([&] {
        while (auto line = lines.TryPop()) {
            if (!line->empty() && line->back() == '\r') line->pop_back();
            out << Handle(*line, &quit) << '\n' << std::flush;
            if (quit || window.ended()) return true;
        }
        return quit || lines.finished();
    });
}
