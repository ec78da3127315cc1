#include "board/makemove.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/bitboard.h"

namespace {

// Takes king and rook off their squares and puts them on the others: either may already
// stand where it goes, or on the other's square.
void RelocateCastlingPieces(Position& pos, Square kingFrom, Square rookFrom, Square kingTo,
                            Square rookTo, int us) {
    RemovePiece(pos, kingFrom);
    RemovePiece(pos, rookFrom);
    PutPiece(pos, kingTo, King | us);
    PutPiece(pos, rookTo, Rook | us);
}

// A full history keeps the records from the last capture, pawn move or null move on, where
// the repetition test stops, and of a longer reversible stretch only as many as leave room
// for the deepest search; older records are dropped. The newest MaxPly records always stay:
// a search or a count may still take them back. Games of any length fit, and a search drops
// records at most once.
void DropOldRecords(Position& pos) {
    int first = pos.undoCount - 1;
    for (; first > 0; --first) {
        Move m = pos.undoStack[first].move;
        if (m == 0 || MoveCaptured(m) || TypeOf(MovePiece(m)) == Pawn) break;
    }
    first = std::clamp(first, pos.undoCount - RecordsKeptWhenFull, pos.undoCount - MaxPly);
    pos.undoCount -= first;
    memmove(pos.undoStack, pos.undoStack + first, size_t(pos.undoCount) * sizeof(UndoRecord));
}

// The null move's record keeps a stale hash: readers stop at its empty move.
void PushRecord(Position& pos, Move m) {
    UndoRecord& record = pos.undoStack[pos.undoCount++];
    record.castling = pos.castling;
    record.epSquare = pos.epSquare;
    record.fiftyCounter = pos.fiftyCounter;
    if (m) record.hash = pos.hash;
    record.move = m;
}

// Restores the fields the record keeps and passes the turn back; returns the record's move.
Move PopRecord(Position& pos) {
    const UndoRecord& record = pos.undoStack[--pos.undoCount];
    pos.epSquare = record.epSquare;
    pos.castling = record.castling;
    pos.fiftyCounter = record.fiftyCounter;
    pos.ply -= 1;
    pos.hash ^= SideKey;
    pos.sideToMove ^= 1;
    return record.move;
}

bool MakeMoveOnBoard(Position& pos, Move m);
void UnmakeMoveOnBoard(Position& pos);

// In the checking build every change of the position is followed by a full recount.
inline void CheckPosition(const Position& pos) {
#ifdef TALUN_CHECK_POSITIONS
    if (!IsConsistent(pos)) {
        fprintf(stderr, "inconsistent position after a move\n");
        abort();
    }
#else
    (void)pos;
#endif
}

}  // namespace

bool MakeMove(Position& pos, Move m) {
    bool made = MakeMoveOnBoard(pos, m);
    CheckPosition(pos);
    return made;
}

void UnmakeMove(Position& pos) {
    UnmakeMoveOnBoard(pos);
    CheckPosition(pos);
}

namespace {

bool MakeMoveOnBoard(Position& pos, Move m) {
    if (pos.undoCount >= UndoStackSize) DropOldRecords(pos);
    PushRecord(pos, m);

    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m), captured = MoveCaptured(m), promotion = MovePromotion(m);
    int us = piece & 1, them = us ^ 1;
    if (captured) {
        pos.material[them] -= PieceValues[captured];
        pos.pieceCount[captured] -= 1;
    }

    switch (TypeOf(piece)) {
        case Pawn:
            pos.fiftyCounter = 0;
            if (IsEnPassantCapture(m, pos.epSquare)) {
                RemovePiece(pos, us == White ? to + 8 : to - 8);
                ShiftPiece(pos, from, to, piece);
            } else {
                if (captured) RemovePiece(pos, to);
                if (promotion) {
                    RemovePiece(pos, from);
                    PutPiece(pos, to, promotion);
                    pos.material[us] += PieceValues[promotion] - PieceValues[piece];
                    pos.pieceCount[promotion] += 1;
                    pos.pieceCount[piece] -= 1;
                } else {
                    ShiftPiece(pos, from, to, piece);
                }
            }
            pos.epSquare = (to - from == -16 || to - from == 16) ? uint8_t((from + to) / 2)
                                                                 : uint8_t(NoSquare);
            break;
        case Knight:
        case Bishop:
        case Rook:
        case Queen:
        case King:
            pos.fiftyCounter += 1;
            pos.epSquare = NoSquare;
            if (captured) {
                pos.fiftyCounter = 0;
                RemovePiece(pos, to);
            } else if (IsCastling(m)) {
                CastlingSquares c = CastlingSquaresOf(m);
                RelocateCastlingPieces(pos, c.kingFrom, c.rookFrom, c.kingTo, c.rookTo, us);
                // The castled bit sits four places above its right's.
                pos.castling |= uint8_t(1 << (CastlingRight(us, c.rookFrom > from) + 4));
                if (pos.kingSquare[us] == from) pos.kingSquare[us] = uint8_t(c.kingTo);
                break;
            }
            ShiftPiece(pos, from, to, piece);
            // A set-up text may hold a second king; only the one the square tracks moves it.
            if (TypeOf(piece) == King && pos.kingSquare[us] == from) {
                pos.kingSquare[us] = uint8_t(to);
            }
            break;
        default:
            break;
    }

    pos.castling &= pos.castlingMask[from] & pos.castlingMask[to];
    pos.ply += 1;
    pos.sideToMove ^= 1;
    pos.hash ^= SideKey;

    if (IsAttacked(pos, pos.kingSquare[us], them)) {
        UnmakeMoveOnBoard(pos);
        return false;
    }
    return true;
}

}  // namespace

bool IsLegalMove(const Position& pos, Move m) {
    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m);
    int us = piece & 1, them = us ^ 1;
    Bitboard toBit = SquareBit(to);
    Bitboard removed = toBit;  // enemy pieces gone after the move
    Bitboard occupied = (Occupied(pos) & ~SquareBit(from)) | toBit;
    if (IsEnPassantCapture(m, pos.epSquare)) {
        Bitboard victim = SquareBit(us == White ? to + 8 : to - 8);
        removed |= victim;
        occupied &= ~victim;
    }
    Square king = pos.kingSquare[us];
    if (TypeOf(piece) == King) {
        Square kingTo = to;
        if (IsCastling(m)) {
            // The generator already saw the king's path unattacked; only the moved king and
            // rook change the occupancy the destination is seen through.
            CastlingSquares c = CastlingSquaresOf(m);
            occupied = (Occupied(pos) & ~(SquareBit(c.kingFrom) | SquareBit(c.rookFrom))) |
                       SquareBit(c.kingTo) | SquareBit(c.rookTo);
            kingTo = c.kingTo;
        }
        if (pos.kingSquare[us] == from) king = kingTo;
    }
    const Bitboard* pieces = pos.pieceBits;
    Bitboard diagonal = (pieces[Bishop | them] | pieces[Queen | them]) & ~removed;
    Bitboard straight = (pieces[Rook | them] | pieces[Queen | them]) & ~removed;
    return !((PawnAttacks[king][us] & pieces[Pawn | them] & ~removed) ||
             (KnightAttacks[king] & pieces[Knight | them] & ~removed) ||
             (KingAttacks[king] & pieces[King | them] & ~removed) ||
             ((BishopRays[king] & diagonal) && (BishopAttacks(king, occupied) & diagonal)) ||
             ((RookRays[king] & straight) && (RookAttacks(king, occupied) & straight)));
}

namespace {

void UnmakeMoveOnBoard(Position& pos) {
    if (pos.undoCount <= 0) return;
    Move m = PopRecord(pos);
    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m), captured = MoveCaptured(m), promotion = MovePromotion(m);
    int us = piece & 1, them = us ^ 1;
    if (captured) {
        pos.material[them] += PieceValues[captured];
        pos.pieceCount[captured] += 1;
    }
    if (promotion) {
        pos.material[us] += PieceValues[piece] - PieceValues[promotion];
        pos.pieceCount[promotion] -= 1;
        pos.pieceCount[piece] += 1;
    }

    if (TypeOf(piece) == King) {
        if (!captured && IsCastling(m)) {
            CastlingSquares c = CastlingSquaresOf(m);
            if (pos.kingSquare[us] == c.kingTo) pos.kingSquare[us] = uint8_t(from);
            RelocateCastlingPieces(pos, c.kingTo, c.rookTo, c.kingFrom, c.rookFrom, us);
            return;
        }
        if (pos.kingSquare[us] == to) pos.kingSquare[us] = uint8_t(from);
    } else if (IsEnPassantCapture(m, pos.epSquare)) {
        ShiftPiece(pos, to, from, piece);
        PutPiece(pos, us == White ? to + 8 : to - 8, captured);
        return;
    }
    if (promotion) {
        RemovePiece(pos, to);
        PutPiece(pos, from, piece);
    } else {
        ShiftPiece(pos, to, from, piece);
    }
    if (captured) PutPiece(pos, to, captured);
}

}  // namespace

void MakeNullMove(Position& pos) {
    if (pos.undoCount >= UndoStackSize) DropOldRecords(pos);
    PushRecord(pos, 0);
    pos.hash ^= SideKey;
    pos.epSquare = NoSquare;
    pos.sideToMove ^= 1;
    pos.ply += 1;
    CheckPosition(pos);
}

void UnmakeNullMove(Position& pos) {
    if (pos.undoCount > 0) PopRecord(pos);
    CheckPosition(pos);
}
