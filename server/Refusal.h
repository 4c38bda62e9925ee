#pragma once
#include <string>

// A request the server answers with a 4xx status and a short reason.
struct Refusal {
    int status = 400;
    std::string reason = {};
    // For 405: the methods that are allowed.
    std::string allow = {};
};
