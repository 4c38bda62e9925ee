/*
 * Turns the text of a picture cell into one SVG document. Parse splits the cell into icon ids and
 * a backdrop name and refuses a malformed one with a message. Svg starts with Parse, then either
 * passes a lone icon's document through or builds a composed one as a string in painting order:
 * clipped backdrop, subject, other parts. Layout gives each part its place, and WithOwnIds keeps
 * the ids of the parts apart. Parse and Layout have to agree on the largest number of parts,
 * because Svg looks up places by part index. Between calls only the constant backdrop table and
 * the list of its names stay.
 */
#include "tools/content/PictureSource.h"

#include <array>

#include "tools/content/IconLibrary.h"

namespace {

// Side of the square in SVG units. The backdrops, the places in Layout and the outer svg element
// in Svg spell out their own numbers for the same 128-unit square, so changing this constant alone
// does not resize a picture.
constexpr double kSide = 128;

// One entry of the table that both the check in Parse and the drawing in Svg read, so a new scene
// needs only a new entry and a matching array size. An array size larger than the list would leave
// entries with an empty name, and BackdropNamed would then find one for a picture without a
// backdrop. The attributes use single quotes so that the C++ literals need no escapes; shapes may
// run past the square, such as the circle at x = -2 in "hall", because Svg clips them.
struct Backdrop {
    // The text after '@' in a cell, compared exactly, so case and spaces count.
    std::string_view name;
    // Drawn inside the rounded 128-unit card.
    std::string_view svg;
};

// Simple flat scenes: they say where the subject is without competing with it.
constexpr std::array<Backdrop, 22> kBackdrops{{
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
    {"hall",
     "<rect width='128' height='128' fill='#3a2418'/>"
     "<path d='M18 0h14L20 96H2z' fill='#fff6c8' opacity='0.2'/>"
     "<path d='M96 0h14l16 96h-18z' fill='#fff6c8' opacity='0.2'/>"
     "<rect y='90' width='128' height='8' fill='#c9952e'/>"
     "<rect y='98' width='128' height='30' fill='#1a0f0a'/><g fill='#4e3428'>"
     "<circle cx='6' cy='110' r='7'/><circle cx='22' cy='110' r='7'/><circle cx='38' cy='110' r='7'/>"
     "<circle cx='54' cy='110' r='7'/><circle cx='70' cy='110' r='7'/><circle cx='86' cy='110' r='7'/>"
     "<circle cx='102' cy='110' r='7'/><circle cx='118' cy='110' r='7'/><circle cx='-2' cy='124' r='8'/>"
     "<circle cx='14' cy='124' r='8'/><circle cx='30' cy='124' r='8'/><circle cx='46' cy='124' r='8'/>"
     "<circle cx='62' cy='124' r='8'/><circle cx='78' cy='124' r='8'/><circle cx='94' cy='124' r='8'/>"
     "<circle cx='110' cy='124' r='8'/><circle cx='126' cy='124' r='8'/></g>"},
    {"gym",
     "<rect width='128' height='128' fill='#ece6d8'/><g fill='#b07a3e'>"
     "<rect x='4' y='6' width='3' height='94'/><rect x='22' y='6' width='3' height='94'/>"
     "<rect x='103' y='6' width='3' height='94'/><rect x='121' y='6' width='3' height='94'/>"
     "<rect x='4' y='14' width='21' height='2.5'/><rect x='103' y='14' width='21' height='2.5'/>"
     "<rect x='4' y='25' width='21' height='2.5'/><rect x='103' y='25' width='21' height='2.5'/>"
     "<rect x='4' y='36' width='21' height='2.5'/><rect x='103' y='36' width='21' height='2.5'/>"
     "<rect x='4' y='47' width='21' height='2.5'/><rect x='103' y='47' width='21' height='2.5'/>"
     "<rect x='4' y='58' width='21' height='2.5'/><rect x='103' y='58' width='21' height='2.5'/>"
     "<rect x='4' y='69' width='21' height='2.5'/><rect x='103' y='69' width='21' height='2.5'/>"
     "<rect x='4' y='80' width='21' height='2.5'/><rect x='103' y='80' width='21' height='2.5'/>"
     "<rect x='4' y='91' width='21' height='2.5'/><rect x='103' y='91' width='21' height='2.5'/></g>"
     "<rect y='100' width='128' height='28' fill='#d69a52'/>"
     "<path d='M0 109h128M0 119h128' stroke='#b97c3a' stroke-width='1.2'/>"},
    {"court",
     "<rect width='128' height='128' fill='#e07b39'/>"
     "<rect x='8' y='8' width='112' height='112' fill='#2f6fb5'/>"
     "<g fill='none' stroke='#ffffff' stroke-width='2'><rect x='12' y='12' width='104' height='104'/>"
     "<path d='M12 64h104'/><circle cx='64' cy='64' r='16'/></g>"},
    {"pool",
     "<rect width='128' height='128' fill='#49b3e6'/>"
     "<g fill='none' stroke='#9fe0fb' stroke-width='1.5' stroke-linecap='round' opacity='0.8'>"
     "<path d='M6 52q10-5 20 0t20 0M70 60q10-5 20 0t20 0M20 76q10-5 20 0t20 0M76 84q10-5 20 0t20 0'/></g>"
     "<g stroke-width='4'><path d='M0 24h128M0 108h128' stroke='#ffffff' stroke-dasharray='6 6'/>"
     "<path d='M0 24h128M0 108h128' stroke='#e23b3b' stroke-dasharray='6 6' stroke-dashoffset='6'/></g>"},
    {"track",
     "<rect width='128' height='128' fill='#5fae45'/><rect y='56' width='128' height='72' fill='#c8553d'/>"
     "<path d='M0 56h128M0 74h128M0 92h128M0 110h128' stroke='#ffffff' stroke-width='2'/>"},
    {"office",
     "<rect width='128' height='128' fill='#dfe6ec'/>"
     "<rect x='74' y='10' width='46' height='42' fill='#bfe3f7' stroke='#9aa7b3' stroke-width='3'/>"
     "<path d='M74 20h46M74 30h46M74 40h46' stroke='#ffffff' stroke-width='2' opacity='0.8'/>"
     "<rect y='98' width='128' height='30' fill='#8a5a35'/>"
     "<rect y='98' width='128' height='5' fill='#a8744a'/>"},
    {"classroom",
     "<rect width='128' height='128' fill='#efe3c8'/>"
     "<rect x='8' y='8' width='112' height='76' fill='#2f5d46' stroke='#8a5a35' stroke-width='4'/>"
     "<path d='M18 24h34M18 36h22M70 26q8-8 16 0M18 70h40' stroke='#e9f2ea' stroke-width='2' stroke-linecap='round' opacity='0.8'/>"
     "<rect y='86' width='128' height='4' fill='#8a5a35'/>"
     "<rect y='104' width='128' height='24' fill='#b98a58'/>"},
    {"library",
     "<rect width='128' height='128' fill='#6b4426'/>"
     "<rect x='4' y='12' width='8' height='28' fill='#1f4e5f'/>"
     "<rect x='13' y='14' width='6' height='26' fill='#2f6fb5'/>"
     "<rect x='20' y='14' width='8' height='26' fill='#d9a14e'/>"
     "<rect x='29' y='14' width='6' height='26' fill='#1f4e5f'/>"
     "<rect x='36' y='14' width='9' height='26' fill='#d9a14e'/>"
     "<rect x='46' y='8' width='6' height='32' fill='#b3202f'/>"
     "<rect x='53' y='12' width='6' height='28' fill='#b3202f'/>"
     "<rect x='60' y='14' width='9' height='26' fill='#d9a14e'/>"
     "<rect x='70' y='12' width='6' height='28' fill='#6a3d9a'/>"
     "<rect x='77' y='12' width='9' height='28' fill='#2f6fb5'/>"
     "<rect x='87' y='12' width='8' height='28' fill='#2f6fb5'/>"
     "<rect x='96' y='10' width='7' height='30' fill='#2f6fb5'/>"
     "<rect x='104' y='14' width='6' height='26' fill='#d9a14e'/>"
     "<rect x='111' y='8' width='9' height='32' fill='#e07b39'/>"
     "<rect y='40' width='128' height='6' fill='#3e2514'/>"
     "<rect x='4' y='48' width='9' height='32' fill='#e07b39'/>"
     "<rect x='14' y='52' width='8' height='28' fill='#3f8f4a'/>"
     "<rect x='23' y='54' width='7' height='26' fill='#6a3d9a'/>"
     "<rect x='31' y='50' width='9' height='30' fill='#c94f7c'/>"
     "<rect x='41' y='54' width='8' height='26' fill='#2f6fb5'/>"
     "<rect x='50' y='52' width='9' height='28' fill='#e07b39'/>"
     "<rect x='60' y='48' width='7' height='32' fill='#1f4e5f'/>"
     "<rect x='68' y='54' width='6' height='26' fill='#e07b39'/>"
     "<rect x='75' y='50' width='8' height='30' fill='#c94f7c'/>"
     "<rect x='84' y='54' width='9' height='26' fill='#2f6fb5'/>"
     "<rect x='94' y='48' width='8' height='32' fill='#2f6fb5'/>"
     "<rect x='103' y='50' width='6' height='30' fill='#c94f7c'/>"
     "<rect x='110' y='48' width='8' height='32' fill='#e07b39'/>"
     "<rect y='80' width='128' height='6' fill='#3e2514'/>"
     "<rect x='4' y='92' width='8' height='28' fill='#2f6fb5'/>"
     "<rect x='13' y='94' width='9' height='26' fill='#d9a14e'/>"
     "<rect x='23' y='92' width='8' height='28' fill='#d9a14e'/>"
     "<rect x='32' y='88' width='9' height='32' fill='#c94f7c'/>"
     "<rect x='42' y='92' width='6' height='28' fill='#c94f7c'/>"
     "<rect x='49' y='90' width='9' height='30' fill='#3f8f4a'/>"
     "<rect x='59' y='90' width='9' height='30' fill='#1f4e5f'/>"
     "<rect x='69' y='88' width='8' height='32' fill='#d9a14e'/>"
     "<rect x='78' y='94' width='7' height='26' fill='#3f8f4a'/>"
     "<rect x='86' y='92' width='7' height='28' fill='#d9a14e'/>"
     "<rect x='94' y='88' width='6' height='32' fill='#3f8f4a'/>"
     "<rect x='101' y='90' width='8' height='30' fill='#b3202f'/>"
     "<rect x='110' y='88' width='7' height='32' fill='#e07b39'/>"
     "<rect y='120' width='128' height='6' fill='#3e2514'/>"},
    {"studio",
     "<rect width='128' height='128' fill='#2b2d33'/><g fill='#3b3e46'><path d='M0 0h16l-8 16z'/>"
     "<path d='M16 16h16l-8 -16z'/><path d='M32 0h16l-8 16z'/><path d='M48 16h16l-8 -16z'/>"
     "<path d='M64 0h16l-8 16z'/><path d='M80 16h16l-8 -16z'/><path d='M96 0h16l-8 16z'/>"
     "<path d='M112 16h16l-8 -16z'/><path d='M0 32h16l-8 -16z'/><path d='M16 16h16l-8 16z'/>"
     "<path d='M32 32h16l-8 -16z'/><path d='M48 16h16l-8 16z'/><path d='M64 32h16l-8 -16z'/>"
     "<path d='M80 16h16l-8 16z'/><path d='M96 32h16l-8 -16z'/><path d='M112 16h16l-8 16z'/>"
     "<path d='M0 32h16l-8 16z'/><path d='M16 48h16l-8 -16z'/><path d='M32 32h16l-8 16z'/>"
     "<path d='M48 48h16l-8 -16z'/><path d='M64 32h16l-8 16z'/><path d='M80 48h16l-8 -16z'/>"
     "<path d='M96 32h16l-8 16z'/><path d='M112 48h16l-8 -16z'/><path d='M0 64h16l-8 -16z'/>"
     "<path d='M16 48h16l-8 16z'/><path d='M32 64h16l-8 -16z'/><path d='M48 48h16l-8 16z'/>"
     "<path d='M64 64h16l-8 -16z'/><path d='M80 48h16l-8 16z'/><path d='M96 64h16l-8 -16z'/>"
     "<path d='M112 48h16l-8 16z'/><path d='M0 64h16l-8 16z'/><path d='M16 80h16l-8 -16z'/>"
     "<path d='M32 64h16l-8 16z'/><path d='M48 80h16l-8 -16z'/><path d='M64 64h16l-8 16z'/>"
     "<path d='M80 80h16l-8 -16z'/><path d='M96 64h16l-8 16z'/><path d='M112 80h16l-8 -16z'/>"
     "<path d='M0 96h16l-8 -16z'/><path d='M16 80h16l-8 16z'/><path d='M32 96h16l-8 -16z'/>"
     "<path d='M48 80h16l-8 16z'/><path d='M64 96h16l-8 -16z'/><path d='M80 80h16l-8 16z'/>"
     "<path d='M96 96h16l-8 -16z'/><path d='M112 80h16l-8 16z'/><path d='M0 96h16l-8 16z'/>"
     "<path d='M16 112h16l-8 -16z'/><path d='M32 96h16l-8 16z'/><path d='M48 112h16l-8 -16z'/>"
     "<path d='M64 96h16l-8 16z'/><path d='M80 112h16l-8 -16z'/><path d='M96 96h16l-8 16z'/>"
     "<path d='M112 112h16l-8 -16z'/><path d='M0 128h16l-8 -16z'/><path d='M16 112h16l-8 16z'/>"
     "<path d='M32 128h16l-8 -16z'/><path d='M48 112h16l-8 16z'/><path d='M64 128h16l-8 -16z'/>"
     "<path d='M80 112h16l-8 16z'/><path d='M96 128h16l-8 -16z'/><path d='M112 112h16l-8 16z'/></g>"},
    {"skyline",
     "<rect width='128' height='128' fill='#f2b36b'/><rect width='128' height='56' fill='#7fa6d9'/>"
     "<g fill='#2c3552'><rect x='0' y='70' width='18' height='58'/>"
     "<rect x='16' y='52' width='16' height='76'/><rect x='30' y='78' width='14' height='50'/>"
     "<rect x='42' y='40' width='18' height='88'/><rect x='58' y='66' width='14' height='62'/>"
     "<rect x='70' y='30' width='16' height='98'/><rect x='84' y='60' width='16' height='68'/>"
     "<rect x='98' y='46' width='14' height='82'/><rect x='110' y='72' width='18' height='56'/></g>"
     "<g fill='#ffd86b'><rect x='3' y='100' width='3' height='4'/>"
     "<rect x='25' y='58' width='3' height='4'/><rect x='19' y='70' width='3' height='4'/>"
     "<rect x='25' y='70' width='3' height='4'/><rect x='25' y='82' width='3' height='4'/>"
     "<rect x='19' y='94' width='3' height='4'/><rect x='25' y='94' width='3' height='4'/>"
     "<rect x='19' y='106' width='3' height='4'/><rect x='25' y='106' width='3' height='4'/>"
     "<rect x='19' y='118' width='3' height='4'/><rect x='25' y='118' width='3' height='4'/>"
     "<rect x='33' y='84' width='3' height='4'/><rect x='39' y='84' width='3' height='4'/>"
     "<rect x='33' y='96' width='3' height='4'/><rect x='39' y='96' width='3' height='4'/>"
     "<rect x='45' y='46' width='3' height='4'/><rect x='51' y='46' width='3' height='4'/>"
     "<rect x='45' y='58' width='3' height='4'/><rect x='51' y='58' width='3' height='4'/>"
     "<rect x='45' y='70' width='3' height='4'/><rect x='51' y='94' width='3' height='4'/>"
     "<rect x='45' y='106' width='3' height='4'/><rect x='51' y='106' width='3' height='4'/>"
     "<rect x='45' y='118' width='3' height='4'/><rect x='61' y='72' width='3' height='4'/>"
     "<rect x='67' y='72' width='3' height='4'/><rect x='61' y='96' width='3' height='4'/>"
     "<rect x='61' y='108' width='3' height='4'/><rect x='79' y='48' width='3' height='4'/>"
     "<rect x='73' y='60' width='3' height='4'/><rect x='79' y='60' width='3' height='4'/>"
     "<rect x='79' y='84' width='3' height='4'/><rect x='73' y='96' width='3' height='4'/>"
     "<rect x='93' y='78' width='3' height='4'/><rect x='93' y='90' width='3' height='4'/>"
     "<rect x='87' y='102' width='3' height='4'/><rect x='93' y='102' width='3' height='4'/>"
     "<rect x='87' y='114' width='3' height='4'/><rect x='93' y='114' width='3' height='4'/>"
     "<rect x='101' y='64' width='3' height='4'/><rect x='101' y='88' width='3' height='4'/>"
     "<rect x='107' y='88' width='3' height='4'/><rect x='101' y='100' width='3' height='4'/>"
     "<rect x='107' y='100' width='3' height='4'/><rect x='101' y='112' width='3' height='4'/>"
     "<rect x='119' y='102' width='3' height='4'/></g>"},
    {"forest",
     "<rect width='128' height='128' fill='#cfe8d0'/><g fill='#2f7d3f'><path d='M14 4L-4 60h36z'/>"
     "<path d='M14 30L-6 92h40z'/><path d='M114 4L96 60h36z'/><path d='M114 30l-20 62h40z'/></g>"
     "<g fill='#6b4426'><rect x='11' y='90' width='6' height='14'/>"
     "<rect x='111' y='90' width='6' height='14'/></g>"
     "<path d='M0 100c40-8 88-8 128 0v28H0z' fill='#5a9a3c'/>"},
    {"beach",
     "<rect width='128' height='128' fill='#9fd8f5'/><circle cx='102' cy='24' r='11' fill='#ffd24a'/>"
     "<rect y='62' width='128' height='26' fill='#2f8fd3'/>"
     "<path d='M6 74q8-5 16 0t16 0M70 70q8-5 16 0t16 0' fill='none' stroke='#9fd6f7' stroke-width='2' stroke-linecap='round'/>"
     "<path d='M0 88c40-6 88-6 128 0v40H0z' fill='#f2d49b'/>"},
}};

// Stores the reason only when the caller asked for one; error may be null. The callers here ignore
// the returned false and return nullopt themselves.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Linear search over the table. The pointer goes into constant data, so it stays valid for the
// whole run. Null means an unknown name, and an empty name also gives null, which Svg uses to tell
// that a picture has no backdrop.
const Backdrop* BackdropNamed(std::string_view name) {
    for (const Backdrop& b : kBackdrops)
        if (b.name == name) return &b;
    return nullptr;
}

// Writes a number for an SVG attribute without needless zeros. std::to_string gives six decimals,
// so 0.71875 arrives as "0.718750" and leaves as "0.71875".
std::string Num(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // A whole number has lost all its decimals by now and still ends in the point: "18.000000"
    // became "18." and turns into "18". The point also stopped the loop above, so the zeros of a
    // number such as 80 are kept.
    if (s.back() == '.') s.pop_back();
    return s;
}

// Noto drawings reuse ids such as "svgIDa" for their gradients: each part gets ids of its own, or one
// part's gradients would paint another's.
std::string WithOwnIds(std::string svg, const std::string& prefix) {
    // The ids are collected before anything is replaced, because replacing text while searching
    // would shift the positions the search relies on.
    std::vector<std::string> ids;
    // The leading space keeps attributes that merely end in "id" from matching.
    for (size_t at = svg.find(" id=\""); at != std::string::npos; at = svg.find(" id=\"", at + 1)) {
        // Skips the five characters of the search text, the space, id, the equals sign and the
        // quote, to reach the first character of the id.
        const size_t start = at + 5;
        const size_t end = svg.find('"', start);
        // An id without a closing quote ends the collecting; the ids found so far are still
        // renamed.
        if (end == std::string::npos) break;
        ids.push_back(svg.substr(start, end - start));
    }
    auto replaceAll = [&svg](const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so what was just written is not scanned
        // again.
        for (size_t at = svg.find(from); at != std::string::npos; at = svg.find(from, at + to.size()))
            svg.replace(at, from.size(), to);
    };
    // Renames the definition and the two forms of reference handled here, url(#id) and a quoted
    // "#id" as in an href. Each pattern includes the character that closes the id, so renaming "a"
    // leaves "ab" alone. With the prefix "part1-", id="a" becomes id="part1-a" and url(#a) becomes
    // url(#part1-a). An id listed twice does no harm: its second round finds nothing left to
    // replace.
    for (const std::string& id : ids) {
        const std::string own = prefix + id;
        replaceAll(" id=\"" + id + "\"", " id=\"" + own + "\"");
        replaceAll("url(#" + id + ")", "url(#" + own + ")");
        replaceAll("\"#" + id + "\"", "\"#" + own + "\"");
    }
    return svg;
}

// Top left corner and side of a part's square, in units of the 128-unit picture.
struct Place {
    double x, y, side;
};

// Where each part stands on the square: the subject large, the others smaller in front of it.
std::vector<Place> Layout(std::size_t parts, bool backdrop) {
    // On a backdrop the single part covers 18 to 110 across and 16 to 108 down: centred sideways,
    // with a little more of the scene showing below it than above.
    if (parts == 1) return {{backdrop ? 18.0 : 0.0, backdrop ? 16.0 : 0.0, backdrop ? 92.0 : kSide}};
    // The subject covers 6 to 92 both ways. The second part covers 70 to 124 across and 66 to 120
    // down, so it overlaps the subject's lower right corner by 22 by 26 units.
    if (parts == 2) return {{6, 6, 86}, {70, 66, 54}};
    // Any other count gets three places: the subject centred at the top, 24 to 104 across, and two
    // smaller parts side by side below, 4 to 54 and 74 to 124. Raising kMaxParts needs a further
    // layout here, or Svg would read past the end of the list.
    return {{24, 4, 80}, {4, 72, 50}, {74, 72, 50}};
}

} // namespace

const std::vector<std::string_view>& PictureSource::Backdrops() {
    // Built once, at the first call, and shared by all later ones; the language makes this
    // initialisation safe between threads. The views point at the string literals of the table, so
    // they never dangle, and the names keep the table's order.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Backdrop& b : kBackdrops) out.push_back(b.name);
        return out;
    }();
    return names;
}

std::optional<PictureSource> PictureSource::Parse(std::string_view cell, std::string* error) {
    // The cell in quotes opens each message below, so an author can find it in the tables.
    const std::string quoted = "\"" + std::string(cell) + "\"";
    PictureSource source;
    std::string_view scene = cell;
    // The backdrop is cut off first, so that '+' is searched only in the part before '@'.
    // "noto:dog+noto:bone@field" gives the scene "noto:dog+noto:bone" and the backdrop "field".
    // The cut is at the first '@', and everything behind it counts as the name:
    // "noto:dog@field+noto:bone" asks for a backdrop "field+noto:bone" and is refused.
    if (const size_t at = cell.find('@'); at != std::string_view::npos) {
        scene = cell.substr(0, at);
        source.backdrop = std::string(cell.substr(at + 1));
        // A cell that ends in '@' fails here too, since no backdrop has an empty name. Without
        // this check Svg would draw such a picture silently without its scene.
        if (!BackdropNamed(source.backdrop)) {
            std::string names;
            // Lists the names from the table itself, so the message stays right when a backdrop is
            // added.
            for (const std::string_view name : Backdrops()) names += (names.empty() ? "" : ", ") + std::string(name);
            Fail(error, quoted + " names the backdrop \"" + source.backdrop + "\", which the tools do not draw (" +
                            names + ")");
            return std::nullopt;
        }
    }
    // Walks over the ids between the plus signs and leaves from the middle, after the last one, so
    // at least one part is always looked at and a successful result never has an empty list.
    for (size_t start = 0;;) {
        const size_t plus = scene.find('+', start);
        // Without a further '+', the count is npos and substr takes the rest. In
        // "noto:dog+noto:bone" the first round finds the '+' at 8 and takes "noto:dog"; the second
        // starts at 9 and takes "noto:bone".
        const std::string_view part = scene.substr(start, plus == std::string_view::npos ? plus : plus - start);
        // Only the form of the id is asked for here; whether the icon can be had shows when Svg
        // fetches it. A doubled or trailing '+' brings an empty part to this check.
        if (!IconLibrary::SplitId(part)) {
            Fail(error, quoted + " is not a picture id such as noto:dog-face or flag:fr-4x3, nor a composed picture "
                                 "such as noto:dog+noto:bone or noto:dog@field");
            return std::nullopt;
        }
        // Copies the text, so the result does not depend on the lifetime of the cell.
        source.parts.emplace_back(part);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    // Counted after the loop so that the message can give the full number. This limit is what
    // keeps the part index in Svg within the places of Layout.
    if (source.parts.size() > kMaxParts) {
        Fail(error, quoted + " composes " + std::to_string(source.parts.size()) + " pictures; a scene has two or three");
        return std::nullopt;
    }
    // A single icon without a backdrop may come from another set, so "flag:fr-4x3" passes while
    // "flag:fr-4x3@field" is refused. Svg places each part in a square and scales it by its width
    // alone, which suits square drawings and not a 4x3 one.
    if (source.Composed())
        for (const std::string& part : source.parts)
            if (!part.starts_with("noto:")) {
                Fail(error, quoted + " composes \"" + part + "\"; composed pictures are made of noto emoji only");
                return std::nullopt;
            }
    return source;
}

std::optional<std::string> PictureSource::Svg(std::string_view cell, IconLibrary& icons, std::string* error) {
    // Parse has already filled in the reason when it fails.
    const std::optional<PictureSource> source = Parse(cell, error);
    if (!source) return std::nullopt;
    // A lone icon keeps its own size and ids: there is nothing beside it to clash with. Parse
    // guarantees that the first part exists.
    if (!source->Composed()) return icons.Svg(source->parts.front(), error);

    std::string body;
    // The rounded rectangle cuts the scene to a card, so shapes that run over the edge do not show
    // outside it. Only the scene is inside this group; the parts are added after it and are not
    // clipped. The id cannot meet one from an icon, as those get a "part" prefix below.
    if (const Backdrop* backdrop = BackdropNamed(source->backdrop))
        body += "<clipPath id=\"backdrop-card\"><rect width=\"128\" height=\"128\" rx=\"18\"/></clipPath>"
                "<g clip-path=\"url(#backdrop-card)\">" +
                std::string(backdrop->svg) + "</g>";
    // One place per part, in the same order, so the first id of the cell gets the subject's place.
    const std::vector<Place> places = Layout(source->parts.size(), !source->backdrop.empty());
    // The others stand in front of the subject, so it is drawn first.
    for (size_t i = 0; i < source->parts.size(); ++i) {
        // One missing icon fails the whole picture, with the library's reason, rather than leaving
        // a gap in the scene.
        std::optional<std::string> svg = icons.Svg(source->parts[i], error);
        if (!svg) return std::nullopt;
        const Place& p = places[i];
        // The icon documents are 128 units square in the noto set; scale by their own width to be safe.
        double width = kSide;
        // Takes the first width attribute in the document. The leading space keeps "stroke-width"
        // from matching, 8 is the length of the search text, and std::stod stops at the first
        // character that is not part of the number, so "128px" reads as 128. Without such an
        // attribute the width stays 128.
        if (const size_t w = svg->find(" width=\""); w != std::string::npos) width = std::stod(svg->substr(w + 8));
        // SVG applies the scale first and the move second. The second of two parts, 128 wide, is
        // scaled by 54 / 128 = 0.421875 and moved by 70 and 66, so its far corner lands on 124,
        // 120. The icon's own svg element is nested as it is. Its text is moved away here, so the
        // width has to be read before this. The index in the prefix keeps ids apart even when the
        // same icon is used twice.
        body += "<g transform=\"translate(" + Num(p.x) + " " + Num(p.y) + ") scale(" + Num(p.side / width) + ")\">" +
                WithOwnIds(std::move(*svg), "part" + std::to_string(i) + "-") + "</g>";
    }
    // Width, height and viewBox agree, so the coordinates of the backdrops and places count one to
    // one.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"128\" "
           "height=\"128\" viewBox=\"0 0 128 128\">" +
           body + "</svg>";
}
