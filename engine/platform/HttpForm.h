#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The fields of a form POST, sent in the order they were added as application/x-www-form-urlencoded.
class HttpForm {
public:
    void AddField(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return _fields; }
    bool empty() const { return _fields.empty(); }

    // "name=value&name=value", every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> _fields = {};
};

} // namespace engine
