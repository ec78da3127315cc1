// The position record, FEN, mirroring and the position key.
#pragma once

#include <cstddef>

#include "board/types.h"
#include "board/zobrist.h"

constexpr int UndoStackSize = 600;
// Most records a full history keeps when it drops the oldest: the rest is room for the
// deepest search.
constexpr int RecordsKeptWhenFull = UndoStackSize - MaxPly - 1;
constexpr int FenBufferSize = 128;

struct UndoRecord {
    uint8_t castling;
    uint8_t epSquare;
    int32_t fiftyCounter;
    uint64_t hash;
    Move move;
};

// What castling by one right takes, worked out when a position is set up: a game only loses
// rights, so it holds until the next set-up.
struct CastlingPath {
    Move move;
    Bitboard mustBeEmpty;  // every square king and rook cross or reach, but their own two
    Bitboard mustBeSafe;   // the king's square, the squares it crosses and its destination
    uint8_t king, rook;    // where they start
};

// Right r (the order of the castling bits below) is bit 1 << r.
constexpr int CastlingRights = 4;
constexpr int CastlingRight(int colour, bool kingSide) {
    return 2 * colour + (kingSide ? 0 : 1);
}
constexpr Square OnBackRow(int colour, int file) {
    return 8 * (colour == White ? 7 : 0) + file;
}

struct Position {
    Bitboard pieceBits[14];
    Bitboard colourBits[2];
    uint8_t board[64];
    uint8_t castling;
    int32_t pieceCount[14];
    uint8_t epSquare;
    int32_t fiftyCounter;
    uint64_t hash;
    uint32_t pawnHash;
    uint8_t kingSquare[2];
    int32_t material[2];
    int32_t phaseMaterial[2];
    int32_t ply;
    uint8_t sideToMove;
    // The key of each set of rights whose rooks do not start on the corners (0 otherwise).
    uint64_t castlingKeys[16];
    // Rights kept when a piece leaves or reaches each square: the kings' and rooks' squares.
    uint8_t castlingMask[64];
    CastlingPath castlingPaths[CastlingRights];
    UndoRecord undoStack[UndoStackSize];
    int32_t undoCount;

    Position();
};

// Castling bits.
constexpr uint8_t WhiteKingSide = 1, WhiteQueenSide = 2, BlackKingSide = 4, BlackQueenSide = 8;
constexpr uint8_t WhiteCastledKingSide = 16, WhiteCastledQueenSide = 32;
constexpr uint8_t BlackCastledKingSide = 64, BlackCastledQueenSide = 128;

extern const int PieceValues[14];
extern const int PhaseUnits[14];
extern const char* const PieceLetters[14];
extern const char* const StartFen;

inline Bitboard Occupied(const Position& pos) {
    return pos.colourBits[White] | pos.colourBits[Black];
}
inline PieceCode PieceAt(const Position& pos, Square sq) {
    return pos.board[sq];
}
inline uint64_t CastlingKey(const Position& pos) {
    return uint64_t(pos.castling) ^ pos.castlingKeys[pos.castling & 15];
}
inline uint64_t PositionKey(const Position& pos) {
    return pos.hash ^ CastlingKey(pos) ^ uint64_t(pos.epSquare);
}

void ClearPosition(Position& pos);
// The move word, the squares and the rights mask of every right from the kings' and rooks'
// squares; for a right held only.
void CompleteCastlingPaths(Position& pos);
// Material and piece counts from the board.
void CountMaterial(Position& pos);

// The square must be empty. Material, counts and king squares are the caller's business.
inline void PutPiece(Position& pos, Square sq, PieceCode code) {
    Bitboard bit = SquareBit(sq);
    pos.board[sq] = uint8_t(code);
    pos.pieceBits[code] |= bit;
    pos.colourBits[code & 1] |= bit;
    pos.hash ^= PieceKeys[sq][code];
    pos.pawnHash ^= PawnKeys[sq][code];
    pos.phaseMaterial[code & 1] += PhaseUnits[code];
}

// The square must hold a piece; the exact reverse of PutPiece.
inline void RemovePiece(Position& pos, Square sq) {
    PieceCode code = pos.board[sq];
    Bitboard bit = SquareBit(sq);
    pos.board[sq] = Empty;
    pos.pieceBits[code] &= ~bit;
    pos.colourBits[code & 1] &= ~bit;
    pos.hash ^= PieceKeys[sq][code];
    pos.pawnHash ^= PawnKeys[sq][code];
    pos.phaseMaterial[code & 1] -= PhaseUnits[code];
}
// A piece of the given code goes from one square to another, empty, one: the exact effect of
// RemovePiece and PutPiece, with the material untouched.
inline void ShiftPiece(Position& pos, Square from, Square to, PieceCode code) {
    Bitboard bits = SquareBit(from) | SquareBit(to);
    pos.board[from] = Empty;
    pos.board[to] = uint8_t(code);
    pos.pieceBits[code] ^= bits;
    pos.colourBits[code & 1] ^= bits;
    pos.hash ^= PieceKeys[from][code] ^ PieceKeys[to][code];
    if ((code & ~1) == Pawn) pos.pawnHash ^= PawnKeys[from][code] ^ PawnKeys[to][code];
}
// FEN reading and writing live in fen.cpp, above the attack tables the reader's checks use.

// Reads a FEN; missing trailing fields take their defaults. The castling field is read as
// X-FEN (KQkq: the outermost rook of that wing; a file letter for another) or Shredder-FEN
// (rook files), or both mixed; a right whose king or rook is not in place is dropped, so
// that the text GetFen writes reads back to the same position. Refuses a placement that is
// not eight ranks of eight squares of pieces, and set-ups chess has no rules for (a side
// without its one king, the side not to move in check, a pawn on the first or last rank, an
// en-passant square no double step can have given): then returns false, leaves pos as it
// was and points *refusal, when given, at the reason.
bool SetFromFen(Position& pos, const char* text, const char** refusal = nullptr);
// Every redundant field agrees with the board: bitboards, keys, material, counts and kings.
bool IsConsistent(const Position& pos);
// Only such a position can come from a game: making and taking back moves rely on one king a side.
inline bool HasOneKingEach(const Position& pos) {
    return pos.pieceCount[WhiteKing] == 1 && pos.pieceCount[BlackKing] == 1;
}
void SetStartPosition(Position& pos);
// Writes the four-field FEN (castling as X-FEN, so standard positions read as always) into buffer
// (at least FenBufferSize characters) and returns it.
char* GetFen(const Position& pos, char* buffer);
void MirrorPosition(Position& pos);
