#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One thing wrong with the content, where an author finds it: the file, the table row (0 is the
// header, so row r is line r + 1) and the column, as far as they are known.
struct ContentProblem {
    std::string file;
    std::optional<std::size_t> row = std::nullopt;
    std::optional<std::size_t> column = std::nullopt;
    // The column's header, when it has one.
    std::string columnName = {};
    std::string message = {};

    // "<file>: row R (line R+1), column C (<header>): <message>", leaving out what is not known.
    std::string ToString() const;
};

using ContentProblems = std::vector<ContentProblem>;
