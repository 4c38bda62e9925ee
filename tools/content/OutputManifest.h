#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

// What a generation step made last time: each output file (relative to its folder) with a fingerprint
// of everything it was made from. An output whose fingerprint is unchanged and whose file is still
// there is up to date and is not made again; files the step made before but no longer makes are
// removed. The record lives in the output folder, one file per step.
class OutputManifest {
public:
    // FNV-1a over the bytes, as 16 hex digits; stable across runs and machines.
    static std::string Fingerprint(std::string_view bytes);

    OutputManifest(std::filesystem::path folder, std::string step);

    bool IsUpToDate(const std::string& relative, const std::string& fingerprint) const;
    // Thread-safe: several workers record their outputs at once.
    void Record(const std::string& relative, const std::string& fingerprint);
    // Removes the files of the last run that this run did not record, then writes the record.
    // False (with *error) when the record cannot be written.
    bool Finish(std::string* error = nullptr);
    // The files of the last run that this run has not recorded (yet).
    size_t StaleCount() const;

private:
    std::filesystem::path RecordFile() const;

    std::filesystem::path _folder = {};
    std::string _step = {};
    std::map<std::string, std::string> _previous = {};
    std::map<std::string, std::string> _current = {};
    mutable std::mutex _mutex = {};
};
