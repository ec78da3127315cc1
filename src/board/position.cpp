/*
 * Sets up, checks and mirrors positions, whose bitboards, hashes, counts and king squares repeat
 * what the board array says. Set-up begins with ClearPosition and places pieces with PutPiece,
 * then adds what PutPiece leaves out: material and counts through CountMaterial, king squares by
 * hand. CompleteCastlingPaths comes last, since it reads the castling bits and the king and rook
 * squares. IsConsistent recomputes the redundant fields from the board and compares them.
 */
#include "board/position.h"

#include <cstring>

const int PieceValues[14] = {0, 0, 100, 100, 400, 400, 400, 400, 600, 600, 1200, 1200, 0, 0};
// Indexed by piece code; a colour's starting set sums to 32: four minor pieces at 3, two rooks at
// 5 and a queen at 10.
const int PhaseUnits[14] = {0, 0, 0, 0, 3, 3, 3, 3, 5, 5, 10, 10, 0, 0};
const char* const PieceLetters[14] = {"",  "",  "P", "p", "N", "n", "B",
                                      "b", "R", "r", "Q", "q", "K", "k"};

Position::Position() {
    ClearPosition(*this);
    // ClearPosition resets only undoCount, so the records themselves are zeroed here.
    memset(undoStack, 0, sizeof undoStack);
}

namespace {

// The squares of a row from one square to another, both included.
Bitboard RowSpan(Square a, Square b) {
    Bitboard span = 0;
    for (Square sq = a < b ? a : b; sq <= (a < b ? b : a); ++sq) span |= SquareBit(sq);
    return span;
}

}  // namespace

void CompleteCastlingPaths(Position& pos) {
    memset(pos.castlingMask, 0xFF, sizeof pos.castlingMask);
    for (int right = 0; right < CastlingRights; ++right) {
        CastlingPath& path = pos.castlingPaths[right];
        int colour = right / 2;
        bool kingSide = right % 2 == 0;
        Square kingTo = OnBackRow(colour, KingToFile(kingSide));
        Square rookTo = OnBackRow(colour, RookToFile(kingSide));
        Bitboard own = SquareBit(path.king) | SquareBit(path.rook);
        path.mustBeSafe = RowSpan(path.king, kingTo);
        // For white's queen side from e1 and a1, c1 to e1 must be safe, while b1, c1 and d1 must
        // be empty: b1 is crossed by the rook alone and may be attacked.
        path.mustBeEmpty = (path.mustBeSafe | RowSpan(path.rook, rookTo)) & ~own;
        Move plain = EncodeMove(path.king, kingTo, King | colour);
        bool standard =
            FileOf(path.king) == StandardKingFile && FileOf(path.rook) == CornerFile(kingSide);
        path.move =
            standard ? plain : EncodeMove(path.king, path.rook, King | colour) | CastlingFlag;
        // Only held rights narrow the mask. With both white rights in the standard set-up, e1
        // keeps 0xFC and h1 0xFE, so a king move drops both rights and a rook move just its own.
        if (pos.castling & (1 << right)) {
            pos.castlingMask[path.king] &= uint8_t(~(1 << right));
            pos.castlingMask[path.rook] &= uint8_t(~(1 << right));
        }
    }
    // Each of the 16 sets gets the XOR of its rights' file keys up front, so CastlingKey needs a
    // single lookup.
    for (int rights = 0; rights < 16; ++rights) {
        pos.castlingKeys[rights] = 0;
        for (int right = 0; right < CastlingRights; ++right) {
            if (rights & (1 << right)) {
                pos.castlingKeys[rights] ^=
                    CastlingFileKeys[right][FileOf(pos.castlingPaths[right].rook)];
            }
        }
    }
}

void ClearPosition(Position& pos) {
    memset(pos.pieceBits, 0, sizeof pos.pieceBits);
    memset(pos.colourBits, 0, sizeof pos.colourBits);
    memset(pos.board, 0, sizeof pos.board);
    pos.castling = 0;
    memset(pos.pieceCount, 0, sizeof pos.pieceCount);
    pos.epSquare = NoSquare;
    pos.fiftyCounter = 0;
    pos.hash = 0;
    pos.pawnHash = 0;
    pos.kingSquare[White] = pos.kingSquare[Black] = 0;
    pos.material[White] = pos.material[Black] = 0;
    pos.phaseMaterial[White] = pos.phaseMaterial[Black] = 0;
    pos.ply = 0;
    pos.sideToMove = White;
    pos.undoCount = 0;
    for (int right = 0; right < CastlingRights; ++right) {
        int colour = right / 2;
        pos.castlingPaths[right].king = uint8_t(OnBackRow(colour, StandardKingFile));
        pos.castlingPaths[right].rook = uint8_t(OnBackRow(colour, CornerFile(right % 2 == 0)));
    }
    // With castling still 0 every mask entry stays 0xFF, so a caller that grants rights afterwards
    // has to run this again.
    CompleteCastlingPaths(pos);
}

// Adds to the totals instead of resetting them, so a second call without ClearPosition would count
// each piece twice.
void CountMaterial(Position& pos) {
    for (Square sq = 0; sq < 64; ++sq) {
        PieceCode code = pos.board[sq];
        if (code == Empty) continue;
        pos.material[ColourOf(code)] += PieceValues[code];
        pos.pieceCount[code] += 1;
    }
}

bool IsConsistent(const Position& pos) {
    Bitboard pieceBits[14] = {}, colourBits[2] = {};
    int32_t pieceCount[14] = {}, material[2] = {}, phase[2] = {};
    // Castling rights and the en-passant square are no part of hash; PositionKey mixes them in
    // when asked.
    uint64_t hash = pos.sideToMove == Black ? SideKey : 0;
    uint32_t pawnHash = 0;
    for (Square sq = 0; sq < 64; ++sq) {
        PieceCode code = pos.board[sq];
        if (code == Empty) continue;
        if (code < WhitePawn || code > BlackKing) return false;
        pieceBits[code] |= SquareBit(sq);
        colourBits[ColourOf(code)] |= SquareBit(sq);
        pieceCount[code] += 1;
        material[ColourOf(code)] += PieceValues[code];
        phase[ColourOf(code)] += PhaseUnits[code];
        hash ^= PieceKeys[sq][code];
        pawnHash ^= PawnKeys[sq][code];
    }
    for (int side = White; side <= Black; ++side) {
        if (pos.colourBits[side] != colourBits[side] || pos.material[side] != material[side] ||
            pos.phaseMaterial[side] != phase[side]) {
            return false;
        }
        // A position built square by square may hold several kings of a side; then none is
        // the king.
        Bitboard kings = pieceBits[King | side];
        if (pieceCount[King | side] == 1 && kings != SquareBit(pos.kingSquare[side])) return false;
    }
    for (PieceCode code = WhitePawn; code <= BlackKing; ++code) {
        if (pos.pieceBits[code] != pieceBits[code] || pos.pieceCount[code] != pieceCount[code]) {
            return false;
        }
    }
    return pos.hash == hash && pos.pawnHash == pawnHash;
}

void MirrorPosition(Position& pos) {
    static thread_local Position copy;  // large: kept out of the stack
    copy = pos;
    // Also empties the undo history, which is not copied back: the mirrored position starts with
    // undoCount 0.
    ClearPosition(pos);
    for (Square sq = 0; sq < 64; ++sq) {
        PieceCode code = copy.board[sq];
        if (code == Empty) continue;
        PutPiece(pos, MirrorSquare(sq), code ^ 1);
        if (code == WhiteKing) pos.kingSquare[Black] = uint8_t(MirrorSquare(sq));
        if (code == BlackKing) pos.kingSquare[White] = uint8_t(MirrorSquare(sq));
    }
    pos.sideToMove = copy.sideToMove ^ 1;
    pos.fiftyCounter = copy.fiftyCounter;
    pos.ply = copy.ply;
    // NoSquare has to be kept apart, because 64 ^ 56 would give 120.
    pos.epSquare = copy.epSquare == NoSquare ? NoSquare : uint8_t(MirrorSquare(copy.epSquare));
    if (pos.sideToMove == Black) pos.hash ^= SideKey;
    CountMaterial(pos);
    uint8_t c = copy.castling;
    // Each white bit moves two places up to its black counterpart and back.
    pos.castling = uint8_t(((c & 0x33) << 2) | ((c & 0xCC) >> 2));
    for (int right = 0; right < CastlingRights; ++right) {
        const CastlingPath& path = copy.castlingPaths[right];
        // right ^ 2 changes the colour and keeps the wing: 0 and 2 swap, as do 1 and 3.
        pos.castlingPaths[right ^ 2].king = uint8_t(MirrorSquare(path.king));
        pos.castlingPaths[right ^ 2].rook = uint8_t(MirrorSquare(path.rook));
    }
    CompleteCastlingPaths(pos);
}
