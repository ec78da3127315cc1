#include "board/positioncheck.h"

#include "board/attacks.h"

namespace {

struct CastlingRight {
    uint8_t bit;
    Square king, rook;
    PieceCode kingCode, rookCode;
};

constexpr CastlingRight CastlingRights[] = {
    {WhiteKingSide, 60, 63, WhiteKing, WhiteRook},
    {WhiteQueenSide, 60, 56, WhiteKing, WhiteRook},
    {BlackKingSide, 4, 7, BlackKing, BlackRook},
    {BlackQueenSide, 4, 0, BlackKing, BlackRook},
};

// A game gives each side at most eight pawns, and every piece beyond the starting set
// (a second queen, a third rook, ...) costs one of them.
bool MaterialIsReachable(const Position& pos, int colour) {
    auto count = [&](int type) { return pos.pieceCount[type | colour]; };
    auto extra = [&](int type, int start) { return count(type) > start ? count(type) - start : 0; };
    int promoted = extra(Queen, 1) + extra(Rook, 2) + extra(Bishop, 2) + extra(Knight, 2);
    return count(King) == 1 && count(Pawn) + promoted <= 8;
}

// Only a pawn that has just made a double step leaves an en-passant square: the square it
// crossed and the one it came from are empty, and the pawn stands in front of them.
bool EnPassantIsPossible(const Position& pos) {
    Square ep = pos.epSquare;
    if (ep >= 64) return false;
    int forward = pos.sideToMove == White ? 8 : -8;  // from the crossed square to the pawn
    int row = pos.sideToMove == White ? 2 : 5;
    PieceCode pawn = pos.sideToMove == White ? BlackPawn : WhitePawn;
    return RowOf(ep) == row && pos.board[ep] == Empty && pos.board[ep - forward] == Empty &&
           pos.board[ep + forward] == pawn;
}

}  // namespace

bool ValidatePosition(Position& pos) {
    if (!MaterialIsReachable(pos, White) || !MaterialIsReachable(pos, Black)) return false;
    for (Square sq = 0; sq < 8; ++sq) {
        if (TypeOf(pos.board[sq]) == Pawn || TypeOf(pos.board[sq + 56]) == Pawn) return false;
    }
    int mover = pos.sideToMove;
    if (IsAttacked(pos, pos.kingSquare[mover ^ 1], mover)) return false;
    for (const CastlingRight& right : CastlingRights) {
        if (pos.board[right.king] != right.kingCode || pos.board[right.rook] != right.rookCode) {
            pos.castling &= uint8_t(~right.bit);
        }
    }
    if (!EnPassantIsPossible(pos)) pos.epSquare = NoSquare;
    return true;
}
