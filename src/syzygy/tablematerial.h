// A table's material: parsed from its file name (KRPvKR: the side named first is the
// table's first side), and the key that finds it from a position.
#pragma once

#include <cstdint>
#include <random>

#include "board/position.h"
#include "syzygy/tableindex.h"

constexpr int TableKinds = 5;  // pawn, knight, bishop, rook, queen (the kings are implied)

struct TableMaterial {
    int8_t count[2][TableKinds];  // [side as named][kind]
    int pieces;                   // with the kings
    uint64_t key;                 // the key of a position where the side named first is White
    uint64_t mirroredKey;         // where it is Black
    char name[2 * MaxTablePieces + 2];
};

// A name such as KQvKR (kings first, then queens, rooks, bishops, knights, pawns), up to
// MaxTablePieces pieces; false for anything else.
bool ParseTableName(const char* name, TableMaterial& material);

// The material set up on squares drawn at random (pawns off the first and last ranks, either
// side to move); false where the draw gave a set-up chess has no rules for. Tests, benchmarks
// and the fuzzer draw the positions they probe with it.
bool RandomSetUp(const TableMaterial& material, std::mt19937& random, Position& pos);

// Each count in four bits: the same key for the same material.
inline uint64_t MaterialKey(const int8_t white[TableKinds], const int8_t black[TableKinds]) {
    uint64_t key = 0;
    for (int kind = 0; kind < TableKinds; ++kind) {
        key |= uint64_t(white[kind]) << (4 * kind) | uint64_t(black[kind]) << (4 * (kind + 5));
    }
    return key;
}

// The key of the position's material; only for positions of at most MaxTablePieces pieces.
inline uint64_t MaterialKeyOf(const Position& pos) {
    uint64_t key = 0;
    for (int kind = 0; kind < TableKinds; ++kind) {
        PieceCode white = Pawn + 2 * kind;
        key |= uint64_t(pos.pieceCount[white]) << (4 * kind) |
               uint64_t(pos.pieceCount[white | Black]) << (4 * (kind + 5));
    }
    return key;
}
