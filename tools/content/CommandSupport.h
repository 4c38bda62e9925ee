#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>

#include "tools/content/ContentModel.h"
#include "tools/content/ContentProblem.h"

// What the generating commands share.
class CommandSupport {
public:
    // One problem a line, then "N problem(s)".
    static void Print(const ContentProblems& problems, std::FILE* out);
    // The tables of the folder when they read without a problem; else the problems on stderr and nullopt.
    static std::optional<content::Model> ReadTables(const std::filesystem::path& folder, const char* command);
    // Seconds since `start`, for the closing line.
    static double SecondsSince(double start);
    static double Now();
};
