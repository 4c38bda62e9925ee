// The automation command reader: the input split into lines as the game reads standard input, each line
// checked as the game checks it before a command runs (length, UTF-8, command, arguments), and the
// arguments the commands read further (wait-for conditions, key letters). Nothing is carried out.
#include <sstream>

#include "app/Automation.h"
#include "app/InputLine.h"
#include "app/WaitCondition.h"
#include "engine/core/Utf.h"
#include "engine/platform/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The refusal as the game answers it, read back: it must be valid JSON carrying the same text.
void CheckAnswer(const std::string& error) {
    fuzz::Expect(engine::IsValidUtf8(error), "a refusal is not valid UTF-8");
    const auto answer = engine::WriteJson([&](engine::JsonWriter& w) {
        w.StartObject();
        w.Key("error");
        engine::WriteJsonString(w, error);
        return w.EndObject();
    });
    fuzz::Expect(answer.has_value(), "a refusal cannot be written");
    rapidjson::Document doc;
    fuzz::Expect(engine::ParseJson(*answer, doc) && doc.IsObject() && doc["error"].IsString() &&
                     std::string_view(doc["error"].GetString(), doc["error"].GetStringLength()) == error,
                 "a refusal does not read back");
}

void CheckLine(const std::string& line, bool ended) {
    std::string error;
    const auto checked = Automation::Check(line, ended, &error);
    if (!checked) {
        fuzz::Expect(!error.empty(), "a refused line names no reason");
        CheckAnswer(error);
        return;
    }
    fuzz::Expect(line.size() <= Automation::kMaxCommandBytes, "an over-long line was taken");
    fuzz::Expect(!ended || checked->name == "quit", "a command was taken after the end");
    const CommandSyntax::Values& v = checked->values;
    fuzz::Expect(v.texts.size() == v.numbers.size(), "texts and numbers differ in count");
    for (const std::string& text : v.texts) {
        fuzz::Expect(text.size() <= line.size(), "an argument is longer than the line");
        fuzz::Expect(line.find(text) != std::string::npos, "an argument is not part of the line");
    }
    if (checked->name == "wait-for") {
        std::string why;
        if (!WaitCondition::Parse(v.Text(0), &why)) CheckAnswer(why);
    } else if (checked->name == "key" || checked->name == "type") {
        (void)engine::Utf8To16(v.Text(0));
    } else if (checked->name == "screenshot") {
        for (size_t i = 0; i < v.numbers.size(); ++i)
            if (i > 0 && v.Has(i)) fuzz::Expect(v.Int(i) >= 16 && v.Int(i) <= 8192, "a picture size out of range");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Clear();
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    std::string line;
    size_t lines = 0;
    while (InputLine::Read(in, line, Automation::kMaxCommandBytes)) {
        fuzz::Expect(line.size() <= Automation::kMaxCommandBytes + 1, "a line was kept past its bound");
        fuzz::Expect(line.find('\n') == std::string::npos, "a line holds a line feed");
        CheckLine(line, false);
        // After the game has ended only "quit" is taken.
        if ((lines++ & 7) == 0) CheckLine(line, true);
    }
    return 0;
}
