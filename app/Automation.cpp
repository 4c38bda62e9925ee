#include "app/Automation.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/SettingsStore.h"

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

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ToNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

void WriteObject(engine::JsonWriter& w, engine::GameObject* o) {
    w.StartObject();
    w.Key("path");
    engine::WriteJsonString(w, o->Path());
    const engine::Vec3 p = o->transform()->position();
    const engine::Vec2 s = o->transform()->size();
    w.Key("x");
    w.Double(p.x);
    w.Key("y");
    w.Double(p.y);
    w.Key("width");
    w.Double(s.x);
    w.Key("height");
    w.Double(s.y);
    w.Key("tag");
    engine::WriteJsonString(w, o->tag());
    w.EndObject();
}

void WriteTree(engine::JsonWriter& w, engine::GameObject* o) {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    WriteObject(w, o);
    for (const auto& child : o->children()) WriteTree(w, child.get());
}

} // namespace

std::string Automation::Tree() const {
    return Answer(true, [&](engine::JsonWriter& w) {
        w.Key("objects");
        w.StartArray();
        for (const auto& root : runner_.engine().roots()) WriteTree(w, root.get());
        w.EndArray();
    });
}

std::string Automation::Prefs() const {
    return Answer(true, [&](engine::JsonWriter& w) {
        w.Key("prefs");
        w.StartObject();
        for (const auto& e : runner_.settings().Entries()) {
            w.Key(e.key.c_str(), static_cast<rapidjson::SizeType>(e.key.size()));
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

std::string Automation::Handle(const std::string& line, bool* quit) {
    const auto words = Words(line);
    if (words.empty()) return Error("empty command");
    const std::string& cmd = words[0];
    if (cmd == "quit") {
        *quit = true;
        return Answer(true, nullptr);
    }
    if (cmd == "frames" || cmd == "wait") {
        double n = 0;
        if (words.size() != 2 || !ToNumber(words[1], n) || n < 0 || n > 1e6)
            return Error(cmd + " needs one non-negative number");
        if (cmd == "frames") {
            runner_.Frames(static_cast<int>(n));
        } else {
            runner_.Seconds(n);
        }
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("time");
            w.Double(runner_.engine().time());
        });
    }
    if (cmd == "tree") return Tree();
    if (cmd == "prefs") return Prefs();
    if (cmd == "log") return LogLines();
    if (cmd == "tap") {
        if (words.size() < 2) return Error("tap needs an object path");
        const std::string path = line.substr(line.find(words[1]));
        if (!runner_.Find(path)) return Error("no active object at " + path);
        const bool handled = runner_.Tap(path);
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("handled");
            w.Bool(handled);
        });
    }
    if (cmd == "tap-at") {
        double x = 0, y = 0;
        if (words.size() != 3 || !ToNumber(words[1], x) || !ToNumber(words[2], y)) return Error("tap-at needs X Y");
        const bool handled = runner_.TapAt({static_cast<float>(x), static_cast<float>(y)});
        return Answer(true, [&](engine::JsonWriter& w) {
            w.Key("handled");
            w.Bool(handled);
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
