// The engine's vocabulary: squares, colours, piece codes, bitboards and the move word.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Square = int;  // 0 = a8 ... 63 = h1
using PieceCode = int;
using Move = uint32_t;  // 0 = no move

constexpr Square NoSquare = 64;
constexpr int White = 0;
constexpr int Black = 1;
constexpr int MaxPly = 64;

enum PieceCodes : int {
    Empty = 0,
    WhitePawn = 2,
    BlackPawn = 3,
    WhiteKnight = 4,
    BlackKnight = 5,
    WhiteBishop = 6,
    BlackBishop = 7,
    WhiteRook = 8,
    BlackRook = 9,
    WhiteQueen = 10,
    BlackQueen = 11,
    WhiteKing = 12,
    BlackKing = 13,
};

// Piece types are the white codes; a piece of type t and colour c is t | c.
constexpr int Pawn = 2, Knight = 4, Bishop = 6, Rook = 8, Queen = 10, King = 12;

constexpr int FileOf(Square sq) {
    return sq & 7;
}
constexpr int RowOf(Square sq) {
    return sq >> 3;
}
constexpr int ColourOf(PieceCode code) {
    return code & 1;
}
constexpr int TypeOf(PieceCode code) {
    return code & ~1;
}
constexpr Square MirrorSquare(Square sq) {
    return sq ^ 56;
}

constexpr Bitboard SquareBit(Square sq) {
    return Bitboard(1) << (63 - sq);
}

// Move word: from 0-5, to 6-11, piece 12-15, captured 16-19, promotion 20-23, castling flag 24.
constexpr Square MoveFrom(Move m) {
    return m & 63;
}
constexpr Square MoveTo(Move m) {
    return (m >> 6) & 63;
}
constexpr PieceCode MovePiece(Move m) {
    return (m >> 12) & 15;
}
constexpr PieceCode MoveCaptured(Move m) {
    return (m >> 16) & 15;
}
constexpr PieceCode MovePromotion(Move m) {
    return (m >> 20) & 15;
}
constexpr Move EncodeMove(Square from, Square to, PieceCode piece, PieceCode captured = 0,
                          PieceCode promotion = 0) {
    return Move(from) | Move(to) << 6 | Move(piece) << 12 | Move(captured) << 16 |
           Move(promotion) << 20;
}

// The castlings of the standard start are plain king moves of two files, with the rook on
// its corner. Every other castling (Chess960) carries the flag and goes from the king's square
// to its own rook's: such a word names one move whatever the distance the king travels.
constexpr Move WhiteCastleKingSide = 53180;   // e1g1
constexpr Move WhiteCastleQueenSide = 52924;  // e1c1
constexpr Move BlackCastleKingSide = 53636;   // e8g8
constexpr Move BlackCastleQueenSide = 53380;  // e8c8
constexpr Move CastlingFlag = Move(1) << 24;

constexpr bool IsCastling(Move m) {
    return (m & CastlingFlag) || m == WhiteCastleKingSide || m == WhiteCastleQueenSide ||
           m == BlackCastleKingSide || m == BlackCastleQueenSide;
}

// Files of castling: where the king and its rooks stand in the standard start, and where
// king and rook go on either wing.
constexpr int StandardKingFile = 4;
constexpr int CornerFile(bool kingSide) {
    return kingSide ? 7 : 0;
}
constexpr int KingToFile(bool kingSide) {
    return kingSide ? 6 : 2;
}
constexpr int RookToFile(bool kingSide) {
    return kingSide ? 5 : 3;
}

// Where king and rook of a castling stand before and after it.
struct CastlingSquares {
    Square kingFrom, kingTo, rookFrom, rookTo;
};
constexpr CastlingSquares CastlingSquaresOf(Move castling) {
    Square from = MoveFrom(castling), to = MoveTo(castling);
    Square rookFrom = (castling & CastlingFlag) ? to : (to > from ? from + 3 : from - 4);
    Square row = from & 56;
    bool kingSide = rookFrom > from;
    return {from, row + KingToFile(kingSide), rookFrom, row + RookToFile(kingSide)};
}
constexpr bool IsKingSideCastling(Move castling) {
    return CastlingSquaresOf(castling).rookFrom > MoveFrom(castling);
}

// Scores, in centipawns from the side to move's view. A mate is scored MateScore less the
// plies from the root to the mated position, so that shorter mates score higher.
constexpr int Infinity = 50000;  // beyond every score: the open window
constexpr int MateScore = 32768;
// Scores at or beyond this are mates: far enough from MateScore for any mate the search or
// the table can see.
constexpr int MateBound = MateScore - 49;
// Mates found within the search's own depth; the killers keep such moves apart.
constexpr int MateWithinSearchBound = MateScore - (MaxPly - 1);

constexpr int MateIn(int ply) {
    return MateScore - ply;
}
constexpr int MatedIn(int ply) {
    return ply - MateScore;
}
constexpr bool IsMateScore(int score) {
    return score >= MateBound || score <= -MateBound;
}

// A win the tablebases prove: beyond every evaluation, short of every mate, and, as mates are,
// less the plies from the root to the position the tables scored, so that the nearer proof
// scores higher.
constexpr int TablebaseWinScore = 25000;
// Scores at or beyond this are tablebase wins (or mates).
constexpr int TablebaseWinBound = TablebaseWinScore - MaxPly;

constexpr int TablebaseWinIn(int ply) {
    return TablebaseWinScore - ply;
}
constexpr int TablebaseLossIn(int ply) {
    return ply - TablebaseWinScore;
}
// A tablebase win or loss, not a mate.
constexpr bool IsTablebaseScore(int score) {
    return (score >= TablebaseWinBound && score <= TablebaseWinScore) ||
           (score <= -TablebaseWinBound && score >= -TablebaseWinScore);
}
