#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A text held as the pieces it is made of, one after another. A piece never changes once added, so pieces
// can be shared between texts and threads: a large text that differs from the last one in a few pieces is
// handed on without copying the rest, and joined only where one string is needed.
class TextPieces {
public:
    using Piece = std::shared_ptr<const std::string>;

    // A null piece adds nothing.
    void Add(Piece piece);
    void Clear();
    void Reserve(std::size_t pieces) { _pieces.reserve(pieces); }

    // Bytes in all.
    std::size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }
    const std::vector<Piece>& Pieces() const { return _pieces; }

    std::string Joined() const;
    void AppendTo(std::string& out) const;

private:
    std::vector<Piece> _pieces;
    std::size_t _size = 0;
};

} // namespace engine
