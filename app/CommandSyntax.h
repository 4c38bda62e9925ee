#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arguments one automation command takes, and the one check every command line goes through,
// so that a missing or extra argument is refused the same way everywhere, naming the usage.
class CommandSyntax {
public:
    enum class Kind {
        // One word.
        Word,
        // A finite number from min to max.
        Number,
        // A whole number from min to max.
        Integer,
        // The rest of the line, spaces and all (object paths, file names, texts); at most one per
        // command, and only single words may follow it.
        Rest,
    };
    struct Argument {
        const char* name = "";
        Kind kind = Kind::Word;
        double min = 0.0;
        double max = 0.0;
        // Optional arguments come last and go together: all of them or none.
        bool optional = false;
    };
    // The checked arguments, in the order of the syntax; an optional one left out is empty.
    struct Values {
        std::vector<std::string> texts;
        std::vector<double> numbers;

        bool Has(size_t i) const { return i < texts.size() && !texts[i].empty(); }
        const std::string& Text(size_t i) const { return texts.at(i); }
        double Number(size_t i) const { return numbers.at(i); }
        int Int(size_t i) const { return static_cast<int>(numbers.at(i)); }
    };

    CommandSyntax(std::string name, std::vector<Argument> arguments);

    const std::string& name() const { return name_; }
    // "screenshot FILE [W H]".
    std::string Usage() const;
    // The arguments of a line whose first word is this command. Nullopt with *error set ("tap-at: Y is
    // missing; usage: tap-at X Y") when they do not fit.
    std::optional<Values> Check(std::string_view line, std::string* error) const;

    // The line's first word ("" for a blank line).
    static std::string_view CommandWord(std::string_view line);

private:
    struct Span {
        size_t begin = 0;
        size_t end = 0;
    };
    static std::vector<Span> Split(std::string_view line);
    // Whether the word could be meant for the argument: any number for a number.
    static bool LooksLike(const Argument& argument, std::string_view word);
    // Empty when the word fits the argument; otherwise why not.
    static std::string Problem(const Argument& argument, std::string_view word, double* number);
    std::string Refuse(const std::string& problem) const;

    std::string name_;
    std::vector<Argument> arguments_;
};
