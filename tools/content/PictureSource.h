#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IconLibrary;

// A level's Picture cell: one icon id ("noto:dog-face", "flag:fr-4x3"), or a composed picture: a scene
// of two or three emoji ("noto:A+noto:B+noto:C", the first the subject, drawn largest), an emoji on a
// backdrop the tools draw ("noto:A@stage"), or both ("noto:A+noto:B@stage").
struct PictureSource {
    std::vector<std::string> parts = {};
    // Empty when the picture has none.
    std::string backdrop = {};

    static constexpr std::size_t kMaxParts = 3;

    bool Composed() const { return parts.size() > 1 || !backdrop.empty(); }

    // Nullopt, with *error saying why for an author, when the cell is not of that form.
    static std::optional<PictureSource> Parse(std::string_view cell, std::string* error = nullptr);
    // The backdrops the tools draw, by name.
    static const std::vector<std::string_view>& Backdrops();

    // One SVG document of the whole picture, on a 128-unit square for a composed one; nullopt with
    // *error when the cell is malformed or an icon is missing.
    static std::optional<std::string> Svg(std::string_view cell, IconLibrary& icons, std::string* error = nullptr);
};
