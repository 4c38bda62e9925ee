/*
 * Describes one command as a name and a list of typed arguments, and checks a line against it.
 * Split cuts the line into words by position, Check decides which words belong to which argument,
 * and Problem tests numbers for form and range; a failure goes through Refuse, which adds the
 * usage. Check relies on how a command is declared: optional arguments come last, and at most one
 * argument is of kind Rest, itself not optional.
 */
#include "app/CommandSyntax.h"

#include <charconv>
#include <cmath>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Show(double v) {
    // Whole values print as plain digits: 1000000 and not 1e+06, the shorter form to_chars would
    // pick. The 1e15 limit keeps the cast inside long long.
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buffer[32] = {};
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

} // namespace

CommandSyntax::CommandSyntax(std::string name, std::vector<Argument> arguments)
    : name_(std::move(name)), arguments_(std::move(arguments)) {}

std::string CommandSyntax::Usage() const {
    std::string usage = name_;
    bool inOptional = false;
    for (const Argument& a : arguments_) {
        // The bracket opens once, before the first optional argument, and closes after the last,
        // giving "screenshot FILE [W H]".
        usage += a.optional && !inOptional ? " [" : " ";
        inOptional = inOptional || a.optional;
        usage += a.name;
    }
    if (inOptional) usage += "]";
    return usage;
}

std::string_view CommandSyntax::CommandWord(std::string_view line) {
    const auto spans = Split(line);
    return spans.empty() ? std::string_view{} : line.substr(spans[0].begin, spans[0].end - spans[0].begin);
}

// Keeps offsets rather than copies, so Check can cut a rest argument from the line with its inner
// spaces intact. "  tap  A" gives 2..5 and 7..8; blanks at the end add nothing.
std::vector<CommandSyntax::Span> CommandSyntax::Split(std::string_view line) {
    std::vector<Span> spans;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size()) break;
        const size_t begin = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        spans.push_back({begin, i});
    }
    return spans;
}

// Tests the form only, not the range, and reads integers as doubles too: 12.5 in the place of a
// width looks like one and is then refused by Problem instead of joining the file name.
bool CommandSyntax::LooksLike(const Argument& a, std::string_view word) {
    if (a.kind == Kind::Word || a.kind == Kind::Rest) return true;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(value);
}

std::string CommandSyntax::Problem(const Argument& a, std::string_view word, double* number) {
    if (a.kind == Kind::Word || a.kind == Kind::Rest) return {};
    const char* begin = word.data();
    const char* end = begin + word.size();
    double value = 0.0;
    bool parsed = false;
    if (a.kind == Kind::Integer) {
        long long whole = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, whole);
        // Stopping short of the end is a failure, so 12.5 and 1e3 are no integers, though both
        // pass as numbers.
        parsed = ec == std::errc() && ptr == end;
        value = static_cast<double>(whole);
    } else {
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars also reads "inf" and "nan"; NaN would slip through both range comparisons
        // below, so isfinite has to catch it.
        parsed = ec == std::errc() && ptr == end && std::isfinite(value);
    }
    if (!parsed || value < a.min || value > a.max)
        return std::string(a.name) + (a.kind == Kind::Integer ? " must be a whole number from " : " must be a number from ") +
               Show(a.min) + " to " + Show(a.max);
    if (number) *number = value;
    return {};
}

std::string CommandSyntax::Refuse(const std::string& problem) const {
    return name_ + ": " + problem + "; usage: " + Usage();
}

std::optional<CommandSyntax::Values> CommandSyntax::Check(std::string_view line, std::string* error) const {
    auto fail = [&](const std::string& problem) -> std::optional<Values> {
        if (error) *error = Refuse(problem);
        return std::nullopt;
    };
    std::vector<Span> spans = Split(line);
    if (!spans.empty()) spans.erase(spans.begin());
    const size_t n = spans.size();
    auto word = [&](size_t k) { return line.substr(spans[k].begin, spans[k].end - spans[k].begin); };

    size_t required = 0, optional = 0;
    int rest = -1;
    for (size_t i = 0; i < arguments_.size(); ++i) {
        (arguments_[i].optional ? optional : required) += 1;
        if (arguments_[i].kind == Kind::Rest) rest = static_cast<int>(i);
    }

    // Behind a rest argument the optional words are there only when they look like theirs (numbers
    // for numbers): the rest would take anything else. They are checked in full once placed.
    bool withOptional = optional > 0 && n >= required + optional;
    // In "screenshot my shot.png 640 480" the last two words are numbers and become W and H. In
    // "screenshot a b c" they are not, so all three words form FILE.
    if (withOptional && rest >= 0)
        for (size_t j = 0; j < optional; ++j)
            if (!LooksLike(arguments_[required + j], word(n - optional + j))) withOptional = false;
    if (optional > 0 && !withOptional && n > required) {
        // A last word that fits the last optional argument was meant as one.
        const Argument& last = arguments_.back();
        if (rest < 0 || (last.kind != Kind::Word && LooksLike(last, word(n - 1)))) {
            std::string names;
            for (size_t j = required; j < arguments_.size(); ++j) names += std::string(j > required ? " " : "") + arguments_[j].name;
            return fail("give " + names + " together or not at all");
        }
    }
    const size_t used = required + (withOptional ? optional : 0);
    // n is the index of the first argument left without a word: "drag 0 0 10" has n = 3, so Y2 is
    // missing.
    if (n < used) return fail(std::string(arguments_[n].name) + " is missing");
    if (rest < 0 && n > used) return fail("unexpected argument \"" + std::string(word(used)) + "\"");

    Values values;
    values.texts.resize(arguments_.size());
    values.numbers.resize(arguments_.size());
    // Words per argument: one each, the rest argument whatever is left between them.
    const size_t restWords = rest < 0 ? 0 : n - (used - 1);
    // For "wait-for pref A=1 5" n is 3 and used is 2, so the rest gets two words, "pref A=1", and
    // 5 is left for TIMEOUT. Since n is at least used here, a rest argument gets one word or more.
    size_t at = 0;
    for (size_t i = 0; i < used; ++i) {
        const Argument& a = arguments_[i];
        if (static_cast<int>(i) == rest) {
            const size_t last = at + restWords - 1;
            values.texts[i] = std::string(line.substr(spans[at].begin, spans[last].end - spans[at].begin));
            at = last + 1;
            continue;
        }
        const std::string_view w = word(at++);
        if (const std::string problem = Problem(a, w, &values.numbers[i]); !problem.empty()) return fail(problem);
        values.texts[i] = std::string(w);
    }
    return values;
}
