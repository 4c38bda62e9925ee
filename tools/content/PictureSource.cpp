#include "tools/content/PictureSource.h"

#include <array>

#include "tools/content/IconLibrary.h"

namespace {

constexpr double kSide = 128;

struct Backdrop {
    std::string_view name;
    // Drawn inside the rounded 128-unit card.
    std::string_view svg;
};

// Simple flat scenes: they say where the subject is without competing with it.
constexpr std::array<Backdrop, 10> kBackdrops{{
    {"stage",
     "<rect width='128' height='128' fill='#5b1020'/>"
     "<path d='M0 0h30c-4 40 2 80 10 128H0z' fill='#b3202f'/><path d='M128 0H98c4 40-2 80-10 128h40z' fill='#b3202f'/>"
     "<rect width='128' height='14' fill='#8e1626'/>"
     "<ellipse cx='64' cy='112' rx='58' ry='14' fill='#fff3c4' opacity='0.55'/>"
     "<rect y='114' width='128' height='14' fill='#7a4a24'/>"},
    {"screen",
     "<rect width='128' height='128' fill='#1b1d2a'/>"
     "<rect x='8' y='8' width='112' height='88' rx='4' fill='#e9eef7'/>"
     "<rect x='8' y='8' width='112' height='88' rx='4' fill='none' stroke='#4a4f66' stroke-width='3'/>"
     "<g fill='#3a3e52'><circle cx='18' cy='122' r='10'/><circle cx='44' cy='120' r='10'/>"
     "<circle cx='70' cy='122' r='10'/><circle cx='96' cy='120' r='10'/><circle cx='120' cy='122' r='10'/></g>"},
    {"page",
     "<rect width='128' height='128' fill='#fbf6e6'/>"
     "<g stroke='#a9c4e8' stroke-width='1.5'><path d='M0 30h128M0 46h128M0 62h128M0 78h128M0 94h128M0 110h128'/></g>"
     "<path d='M22 0v128' stroke='#e58a8a' stroke-width='2'/>"},
    {"street",
     "<rect width='128' height='128' fill='#bfe3f7'/>"
     "<rect y='66' width='128' height='16' fill='#c9c3b8'/>"
     "<rect y='82' width='128' height='46' fill='#55595f'/>"
     "<g fill='#f4f4f4'><rect x='4' y='103' width='20' height='4'/><rect x='40' y='103' width='20' height='4'/>"
     "<rect x='76' y='103' width='20' height='4'/><rect x='112' y='103' width='20' height='4'/></g>"},
    {"sky",
     "<rect width='128' height='128' fill='#8fd0f5'/>"
     "<g fill='#ffffff' opacity='0.9'><ellipse cx='26' cy='30' rx='20' ry='9'/><ellipse cx='38' cy='24' rx='12' ry='9'/>"
     "<ellipse cx='100' cy='96' rx='22' ry='9'/><ellipse cx='88' cy='90' rx='12' ry='9'/></g>"},
    {"field",
     "<rect width='128' height='128' fill='#a9dcf5'/>"
     "<path d='M0 84c30-10 70-12 128-4v48H0z' fill='#6fbf4a'/><path d='M0 100c40-8 80-6 128 2v26H0z' fill='#58a83a'/>"},
    {"water",
     "<rect width='128' height='128' fill='#bfe6fa'/>"
     "<rect y='76' width='128' height='52' fill='#2f8fd3'/>"
     "<g fill='none' stroke='#9fd6f7' stroke-width='2.5' stroke-linecap='round'>"
     "<path d='M8 92q8-6 16 0t16 0M56 106q8-6 16 0t16 0M92 90q8-6 16 0t16 0M14 118q8-6 16 0t16 0'/></g>"},
    {"snow",
     "<rect width='128' height='128' fill='#d9ecf8'/>"
     "<path d='M0 92c36-10 80-10 128 0v36H0z' fill='#ffffff'/>"
     "<g fill='#ffffff'><circle cx='18' cy='20' r='3'/><circle cx='52' cy='12' r='2.5'/><circle cx='90' cy='26' r='3'/>"
     "<circle cx='114' cy='10' r='2.5'/><circle cx='30' cy='58' r='2.5'/><circle cx='108' cy='62' r='3'/></g>"},
    {"night",
     "<rect width='128' height='128' fill='#151c44'/>"
     "<circle cx='104' cy='24' r='12' fill='#f7e9a8'/><circle cx='110' cy='19' r='11' fill='#151c44'/>"
     "<g fill='#ffffff'><circle cx='16' cy='18' r='1.8'/><circle cx='44' cy='34' r='1.4'/><circle cx='70' cy='12' r='1.8'/>"
     "<circle cx='22' cy='74' r='1.4'/><circle cx='118' cy='70' r='1.6'/><circle cx='84' cy='44' r='1.2'/></g>"},
    {"desert",
     "<rect width='128' height='128' fill='#f6dca0'/>"
     "<circle cx='100' cy='26' r='12' fill='#ffd24a'/>"
     "<path d='M0 88c28-18 56-18 84 0s36 10 44 6v34H0z' fill='#e8b766'/>"
     "<path d='M0 108c34-12 70-12 128 0v20H0z' fill='#d9a14e'/>"},
}};

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

const Backdrop* BackdropNamed(std::string_view name) {
    for (const Backdrop& b : kBackdrops)
        if (b.name == name) return &b;
    return nullptr;
}

std::string Num(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Noto drawings reuse ids such as "svgIDa" for their gradients: each part gets ids of its own, or one
// part's gradients would paint another's.
std::string WithOwnIds(std::string svg, const std::string& prefix) {
    std::vector<std::string> ids;
    for (size_t at = svg.find(" id=\""); at != std::string::npos; at = svg.find(" id=\"", at + 1)) {
        const size_t start = at + 5;
        const size_t end = svg.find('"', start);
        if (end == std::string::npos) break;
        ids.push_back(svg.substr(start, end - start));
    }
    auto replaceAll = [&svg](const std::string& from, const std::string& to) {
        for (size_t at = svg.find(from); at != std::string::npos; at = svg.find(from, at + to.size()))
            svg.replace(at, from.size(), to);
    };
    for (const std::string& id : ids) {
        const std::string own = prefix + id;
        replaceAll(" id=\"" + id + "\"", " id=\"" + own + "\"");
        replaceAll("url(#" + id + ")", "url(#" + own + ")");
        replaceAll("\"#" + id + "\"", "\"#" + own + "\"");
    }
    return svg;
}

struct Place {
    double x, y, side;
};

// Where each part stands on the square: the subject large, the others smaller in front of it.
std::vector<Place> Layout(std::size_t parts, bool backdrop) {
    if (parts == 1) return {{backdrop ? 18.0 : 0.0, backdrop ? 16.0 : 0.0, backdrop ? 92.0 : kSide}};
    if (parts == 2) return {{6, 6, 86}, {70, 66, 54}};
    return {{24, 4, 80}, {4, 72, 50}, {74, 72, 50}};
}

} // namespace

const std::vector<std::string_view>& PictureSource::Backdrops() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Backdrop& b : kBackdrops) out.push_back(b.name);
        return out;
    }();
    return names;
}

std::optional<PictureSource> PictureSource::Parse(std::string_view cell, std::string* error) {
    const std::string quoted = "\"" + std::string(cell) + "\"";
    PictureSource source;
    std::string_view scene = cell;
    if (const size_t at = cell.find('@'); at != std::string_view::npos) {
        scene = cell.substr(0, at);
        source.backdrop = std::string(cell.substr(at + 1));
        if (!BackdropNamed(source.backdrop)) {
            std::string names;
            for (const std::string_view name : Backdrops()) names += (names.empty() ? "" : ", ") + std::string(name);
            Fail(error, quoted + " names the backdrop \"" + source.backdrop + "\", which the tools do not draw (" +
                            names + ")");
            return std::nullopt;
        }
    }
    for (size_t start = 0;;) {
        const size_t plus = scene.find('+', start);
        const std::string_view part = scene.substr(start, plus == std::string_view::npos ? plus : plus - start);
        if (!IconLibrary::SplitId(part)) {
            Fail(error, quoted + " is not a picture id such as noto:dog-face or flag:fr-4x3, nor a composed picture "
                                 "such as noto:dog+noto:bone or noto:dog@field");
            return std::nullopt;
        }
        source.parts.emplace_back(part);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    if (source.parts.size() > kMaxParts) {
        Fail(error, quoted + " composes " + std::to_string(source.parts.size()) + " pictures; a scene has two or three");
        return std::nullopt;
    }
    if (source.Composed())
        for (const std::string& part : source.parts)
            if (!part.starts_with("noto:")) {
                Fail(error, quoted + " composes \"" + part + "\"; composed pictures are made of noto emoji only");
                return std::nullopt;
            }
    return source;
}

std::optional<std::string> PictureSource::Svg(std::string_view cell, IconLibrary& icons, std::string* error) {
    const std::optional<PictureSource> source = Parse(cell, error);
    if (!source) return std::nullopt;
    if (!source->Composed()) return icons.Svg(source->parts.front(), error);

    std::string body;
    if (const Backdrop* backdrop = BackdropNamed(source->backdrop))
        body += "<clipPath id=\"backdrop-card\"><rect width=\"128\" height=\"128\" rx=\"18\"/></clipPath>"
                "<g clip-path=\"url(#backdrop-card)\">" +
                std::string(backdrop->svg) + "</g>";
    const std::vector<Place> places = Layout(source->parts.size(), !source->backdrop.empty());
    // The others stand in front of the subject, so it is drawn first.
    for (size_t i = 0; i < source->parts.size(); ++i) {
        std::optional<std::string> svg = icons.Svg(source->parts[i], error);
        if (!svg) return std::nullopt;
        const Place& p = places[i];
        // The icon documents are 128 units square in the noto set; scale by their own width to be safe.
        double width = kSide;
        if (const size_t w = svg->find(" width=\""); w != std::string::npos) width = std::stod(svg->substr(w + 8));
        body += "<g transform=\"translate(" + Num(p.x) + " " + Num(p.y) + ") scale(" + Num(p.side / width) + ")\">" +
                WithOwnIds(std::move(*svg), "part" + std::to_string(i) + "-") + "</g>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"128\" "
           "height=\"128\" viewBox=\"0 0 128 128\">" +
           body + "</svg>";
}
