/*
 * Reads a table's material from its name and sets that material up at random. ParseTableName
 * splits the name at the first v, has ParseSide count each half, and builds both keys only once
 * the total is within the limit. RandomSetUp goes from those counts to a FEN text and leaves the
 * judgement of the position to SetFromFen.
 */
#include "syzygy/tablematerial.h"

#include <cstring>
#include <string>

namespace {

// Kinds in the order names list them, each with its kind index.
constexpr char NameLetters[] = "QRBNP";
constexpr int LetterKinds[] = {4, 3, 2, 1, 0};

// One side of a name: K and then its pieces, strongest first; the letters read are counted.
bool ParseSide(const char*& text, const char* end, int8_t count[TableKinds], int& pieces) {
    if (text == end || *text != 'K') return false;
    ++text;
    pieces += 1;
    int lastLetter = 0;
    for (; text != end; ++text) {
        const char* letter = strchr(NameLetters, *text);
        // strchr also finds the terminating zero of NameLetters, which would give place 5, past
        // the end of LetterKinds.
        if (*text == '\0' || !letter) return false;
        int place = int(letter - NameLetters);
        // Repeats pass but a stronger piece after a weaker one does not, so KRQ is refused and
        // each material has one spelling.
        if (place < lastLetter) return false;
        lastLetter = place;
        count[LetterKinds[place]] += 1;
        pieces += 1;
    }
    return true;
}

}  // namespace

bool ParseTableName(const char* name, TableMaterial& material) {
    // Cleared first because ParseSide only adds to the counts; after a failure they may be partly
    // filled.
    material = TableMaterial{};
    size_t length = strlen(name);
    const char* split = strchr(name, 'v');
    if (!split || length >= sizeof material.name) return false;
    const char* text = name;
    if (!ParseSide(text, split, material.count[0], material.pieces)) return false;
    text = split + 1;
    if (!ParseSide(text, name + length, material.count[1], material.pieces)) return false;
    if (material.pieces > MaxTablePieces) return false;
    memcpy(material.name, name, length + 1);
    material.key = MaterialKey(material.count[0], material.count[1]);
    material.mirroredKey = MaterialKey(material.count[1], material.count[0]);
    return true;
}

bool RandomSetUp(const TableMaterial& material, std::mt19937& random, Position& pos) {
    static const char Letters[] = "PNBRQ";  // by kind index
    char board[64] = {};
    for (int side = 0; side < 2; ++side) {
        std::string pieces = "K";
        for (int kind = 0; kind < TableKinds; ++kind) {
            pieces.append(size_t(material.count[side][kind]), Letters[kind]);
        }
        for (char letter : pieces) {
            int sq;
            do {
                sq = int(random() % 64);
            } while (board[sq] || (letter == 'P' && (sq < 8 || sq >= 56)));
            board[sq] = side ? char(letter + 32) : letter;
        }
    }
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        for (int file = 0; file < 8; ++file)
            fen += board[8 * row + file] ? board[8 * row + file] : '1';
        if (row < 7) fen += '/';
    }
    fen += random() % 2 ? " b - - 0 1" : " w - - 0 1";
    // The reader refuses adjacent kings and a side not to move in check.
    return SetFromFen(pos, fen.c_str());
}
