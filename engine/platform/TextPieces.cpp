/*
 * Keeps a running byte total beside the shared pieces, so that joining reserves its output once
 * before copying.
 */
#include "engine/platform/TextPieces.h"

#include <utility>

namespace engine {

void TextPieces::Add(Piece piece) {
    if (!piece) return;
    _size += piece->size();
    _pieces.push_back(std::move(piece));
}

void TextPieces::Clear() {
    _pieces.clear();
    _size = 0;
}

std::string TextPieces::Joined() const {
    std::string out;
    AppendTo(out);
    return out;
}

void TextPieces::AppendTo(std::string& out) const {
    // Room for what out already holds too, as the pieces go after it.
    out.reserve(out.size() + _size);
    for (const Piece& piece : _pieces) out += *piece;
}

} // namespace engine
