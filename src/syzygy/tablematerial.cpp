#include "syzygy/tablematerial.h"

#include <cstring>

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
        if (*text == '\0' || !letter) return false;
        int place = int(letter - NameLetters);
        if (place < lastLetter) return false;
        lastLetter = place;
        count[LetterKinds[place]] += 1;
        pieces += 1;
    }
    return true;
}

}  // namespace

bool ParseTableName(const char* name, TableMaterial& material) {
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
