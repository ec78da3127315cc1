#include "board/movegen.h"

#include <initializer_list>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"

MoveList PlyMoveLists[MaxPly];

void ClearMoveList(MoveList& list) {
    for (MoveEntry& entry : list.entries) entry.move = 0;
}

namespace {

constexpr Bitboard RowBits(int row) {
    return Bitboard(0xFF) << (8 * (7 - row));
}

struct PawnRows {
    int forward;  // square offset of one step ahead
    int doubleStepRow;
    int promotionRow;
    Bitboard immobile;  // the last rank, where a pawn has nowhere to go
};

PawnRows RowsFor(int us) {
    return us == White ? PawnRows{-8, 6, 1, RowBits(0)} : PawnRows{8, 1, 6, RowBits(7)};
}

constexpr Bitboard FileA = 0x8080808080808080ULL, FileH = 0x0101010101010101ULL;

// A set of squares moved by the given number of rows towards the side's promotion rank and,
// with fileStep, one file aside (-1: towards the a-file); squares pushed off the board fall
// away.
Bitboard PawnStep(Bitboard squares, int us, int fileStep) {
    if (fileStep < 0) squares &= ~FileA;
    if (fileStep > 0) squares &= ~FileH;
    int shift = 8 - fileStep * (us == White ? 1 : -1);
    return us == White ? squares << shift : squares >> shift;
}

// The legal moves of pawns that can neither expose their king nor capture en passant,
// counted as sets: a promotion counts four times.
int CountSafePawnMoves(const Position& pos, Bitboard pawns, Bitboard captureTargets,
                       const PawnRows& rows, int us) {
    Bitboard empty = ~Occupied(pos);
    Bitboard lastRow = RowBits(rows.promotionRow - (us == White ? 1 : -1));
    Bitboard oneStep = PawnStep(pawns, us, 0) & empty;
    Bitboard twoSteps = PawnStep(oneStep & RowBits(rows.doubleStepRow + rows.forward / 8), us, 0);
    Bitboard captures[2] = {PawnStep(pawns, us, -1) & captureTargets,
                            PawnStep(pawns, us, 1) & captureTargets};
    int count =
        PopCount(oneStep & ~lastRow) + 4 * PopCount(oneStep & lastRow) + PopCount(twoSteps & empty);
    for (Bitboard hits : captures)
        count += PopCount(hits & ~lastRow) + 4 * PopCount(hits & lastRow);
    return count;
}

template <typename Sink>
void AddPromotions(Sink& sink, Square from, Square to, PieceCode pawn, PieceCode captured) {
    int colour = pawn & 1;
    for (int type : {Queen, Rook, Bishop, Knight}) {
        sink.Add(EncodeMove(from, to, pawn, captured, type | colour));
    }
}

// Squares a pawn may capture onto. The en-passant square is left out: it is empty in every
// position reached by play, and an occupied one from a set-up text must not turn an ordinary
// capture into an en-passant one.
Bitboard PawnCaptureTargets(const Position& pos, int them) {
    Bitboard targets = pos.colourBits[them];
    if (pos.epSquare != NoSquare) targets &= ~SquareBit(pos.epSquare);
    return targets;
}

template <typename Sink>
void AddPawnCaptures(Sink& list, const Position& pos, Square from, Bitboard targets,
                     const PawnRows& rows) {
    PieceCode pawn = pos.board[from];
    int us = pawn & 1;
    for (Bitboard hits = PawnAttacks[from][us] & targets; hits;) {
        Square to = PopLowestSquare(hits);
        if (RowOf(from) == rows.promotionRow) {
            AddPromotions(list, from, to, pawn, pos.board[to]);
        } else {
            list.Add(EncodeMove(from, to, pawn, pos.board[to]));
        }
    }
}

// Pushes of one pawn whose destinations lie in allowed (everything, or the check-blocking
// squares when evading).
template <typename Sink>
void AddPawnPushes(Sink& list, const Position& pos, Square from, Bitboard allowed,
                   const PawnRows& rows) {
    Square ahead = from + rows.forward;
    if (pos.board[ahead] != Empty) return;
    PieceCode pawn = pos.board[from];
    bool aheadAllowed = (allowed & SquareBit(ahead)) != 0;
    if (RowOf(from) == rows.doubleStepRow) {
        if (aheadAllowed) list.Add(EncodeMove(from, ahead, pawn));
        Square twoAhead = ahead + rows.forward;
        if (pos.board[twoAhead] == Empty && (allowed & SquareBit(twoAhead))) {
            list.Add(EncodeMove(from, twoAhead, pawn));
        }
    } else if (RowOf(from) == rows.promotionRow) {
        if (aheadAllowed) AddPromotions(list, from, ahead, pawn, Empty);
    } else if (aheadAllowed) {
        list.Add(EncodeMove(from, ahead, pawn));
    }
}

// Only an en-passant square with the enemy pawn in front of it and nothing on it can be
// captured onto; set-up texts may name any square.
template <typename Sink>
void AddEnPassant(Sink& list, const Position& pos, int us) {
    Square ep = pos.epSquare;
    if (ep == NoSquare || RowOf(ep) != (us == White ? 2 : 5)) return;
    int them = us ^ 1;
    Square victim = us == White ? ep + 8 : ep - 8;
    if (pos.board[ep] != Empty || pos.board[victim] != (Pawn | them)) return;
    for (Bitboard pawns = PawnAttacks[ep][them] & pos.pieceBits[Pawn | us]; pawns;) {
        list.Add(EncodeMove(PopLowestSquare(pawns), ep, Pawn | us, Pawn | them));
    }
}

// Every push and capture of the given pawns, one pawn after the other.
template <typename Sink>
void AddEachPawnsMoves(Sink& list, const Position& pos, Bitboard pawns, Bitboard captureTargets,
                       const PawnRows& rows) {
    while (pawns) {
        Square from = PopLowestSquare(pawns);
        AddPawnPushes(list, pos, from, ~Bitboard(0), rows);
        AddPawnCaptures(list, pos, from, captureTargets, rows);
    }
}

// Where generated moves go: into a list, or counted when legal (leaf counting).
struct ListSink {
    MoveList& list;
    void Add(Move m) { AddMove(list, m); }
    void AddPawnMoves(const Position& pos, Bitboard pawns, Bitboard captureTargets,
                      const PawnRows& rows) {
        AddEachPawnsMoves(*this, pos, pawns, captureTargets, rows);
    }
    void AddTargets(const Position& pos, Square from, PieceCode piece, Bitboard targets) {
        while (targets) {
            Square to = PopLowestSquare(targets);
            AddMove(list, EncodeMove(from, to, piece, pos.board[to]));
        }
    }
};

struct LegalCounter {
    const Position& pos;
    Bitboard risky;  // origins whose moves need the full legality test
    int count;
    void Add(Move m) {
        bool safe = !(risky & SquareBit(MoveFrom(m))) && !IsEnPassantCapture(m, pos.epSquare);
        count += safe || IsLegalMove(pos, m);
    }
    void AddPawnMoves(const Position& pos, Bitboard pawns, Bitboard captureTargets,
                      const PawnRows& rows) {
        count += CountSafePawnMoves(pos, pawns & ~risky, captureTargets, rows, pos.sideToMove);
        AddEachPawnsMoves(*this, pos, pawns & risky, captureTargets, rows);
    }
    void AddTargets(const Position& pos, Square from, PieceCode piece, Bitboard targets) {
        if (!(risky & SquareBit(from))) {
            count += PopCount(targets);
            return;
        }
        while (targets) {
            Square to = PopLowestSquare(targets);
            count += IsLegalMove(pos, EncodeMove(from, to, piece, pos.board[to]));
        }
    }
};

template <typename Sink, typename Attacks>
void AddPieceMoves(Sink& sink, const Position& pos, PieceCode piece, Bitboard allowed,
                   Attacks attacks) {
    for (Bitboard pieces = pos.pieceBits[piece]; pieces;) {
        Square from = PopLowestSquare(pieces);
        sink.AddTargets(pos, from, piece, attacks(from) & allowed);
    }
}

// Knights, bishops, rooks, queens and (unless kingToo is false) the king, onto allowed.
template <typename Sink>
void AddOfficerMoves(Sink& list, const Position& pos, int us, Bitboard allowed, bool kingToo) {
    Bitboard occupied = Occupied(pos);
    AddPieceMoves(list, pos, Knight | us, allowed, [](Square s) { return KnightAttacks[s]; });
    AddPieceMoves(list, pos, Bishop | us, allowed,
                  [occupied](Square s) { return BishopAttacks(s, occupied); });
    AddPieceMoves(list, pos, Rook | us, allowed,
                  [occupied](Square s) { return RookAttacks(s, occupied); });
    AddPieceMoves(list, pos, Queen | us, allowed,
                  [occupied](Square s) { return QueenAttacks(s, occupied); });
    if (kingToo) {
        AddPieceMoves(list, pos, King | us, allowed, [](Square s) { return KingAttacks[s]; });
    }
}

bool NoneAttacked(const Position& pos, Bitboard squares, int by) {
    while (squares) {
        if (IsAttacked(pos, PopLowestSquare(squares), by)) return false;
    }
    return true;
}

// King and rook are required on their squares too: rights from a set-up text may name a
// standard corner that holds no rook, and castling must not move a piece that is not there.
template <typename Sink>
void AddCastling(Sink& list, const Position& pos, int us) {
    uint8_t rights = us == White ? WhiteKingSide | WhiteQueenSide : BlackKingSide | BlackQueenSide;
    if (!(pos.castling & rights)) return;  // most positions of a game
    Bitboard occupied = Occupied(pos);
    for (bool kingSide : {true, false}) {
        int right = CastlingRight(us, kingSide);
        const CastlingPath& path = pos.castlingPaths[right];
        if ((pos.castling & (1 << right)) && pos.board[path.king] == (King | us) &&
            pos.board[path.rook] == (Rook | us) && !(occupied & path.mustBeEmpty) &&
            NoneAttacked(pos, path.mustBeSafe, us ^ 1)) {
            list.Add(path.move);
        }
    }
}

template <typename Sink>
void AddAllMoves(Sink& list, const Position& pos) {
    int us = pos.sideToMove, them = us ^ 1;
    PawnRows rows = RowsFor(us);
    Bitboard captureTargets = PawnCaptureTargets(pos, them);
    list.AddPawnMoves(pos, pos.pieceBits[Pawn | us] & ~rows.immobile, captureTargets, rows);
    AddEnPassant(list, pos, us);
    AddOfficerMoves(list, pos, us, ~pos.colourBits[us], true);
    AddCastling(list, pos, us);
}

// Own pieces standing alone between the king and an enemy slider on its line.
Bitboard PinnedPieces(const Position& pos, int us) {
    int them = us ^ 1;
    Square king = pos.kingSquare[us];
    const Bitboard* pieces = pos.pieceBits;
    Bitboard occupied = Occupied(pos);
    Bitboard snipers = (BishopRays[king] & (pieces[Bishop | them] | pieces[Queen | them])) |
                       (RookRays[king] & (pieces[Rook | them] | pieces[Queen | them]));
    Bitboard pinned = 0;
    while (snipers) {
        Bitboard blockers = Between[PopLowestSquare(snipers)][king] & occupied;
        if (blockers && !(blockers & (blockers - 1))) pinned |= blockers & pos.colourBits[us];
    }
    return pinned;
}

}  // namespace

void GenerateAllMoves(MoveList& list, const Position& pos) {
    list.count = 0;
    ListSink sink{list};
    AddAllMoves(sink, pos);
}

int CountLegalMoves(const Position& pos) {
    int us = pos.sideToMove;
    // In check, or with a king missing or doubled, every move gets the full test.
    bool trusted = !InCheck(pos) && pos.board[pos.kingSquare[us]] == (King | us);
    Bitboard risky = trusted ? PinnedPieces(pos, us) | SquareBit(pos.kingSquare[us]) : ~Bitboard(0);
    LegalCounter counter{pos, risky, 0};
    AddAllMoves(counter, pos);
    return counter.count;
}

bool IsLegalIn(const Position& pos, Move m) {
    MoveList list;
    GenerateAllMoves(list, pos);
    for (int i = 0; i < list.count; ++i) {
        if (MoveAt(list, i) == m) return IsLegalMove(pos, m);
    }
    return false;
}

void GenerateCaptures(MoveList& moves, const Position& pos) {
    moves.count = 0;
    ListSink list{moves};
    int us = pos.sideToMove, them = us ^ 1;
    PawnRows rows = RowsFor(us);
    Bitboard captureTargets = PawnCaptureTargets(pos, them);
    for (Bitboard pawns = pos.pieceBits[Pawn | us] & ~rows.immobile; pawns;) {
        Square from = PopLowestSquare(pawns);
        if (RowOf(from) == rows.promotionRow && pos.board[from + rows.forward] == Empty) {
            AddPromotions(list, from, from + rows.forward, Pawn | us, Empty);
        }
        AddPawnCaptures(list, pos, from, captureTargets, rows);
    }
    AddEnPassant(list, pos, us);
    AddOfficerMoves(list, pos, us, pos.colourBits[them], true);
}

void GenerateQuietChecks(MoveList& moves, const Position& pos) {
    ListSink list{moves};
    int us = pos.sideToMove;
    Square enemyKing = pos.kingSquare[us ^ 1];
    Bitboard occupied = Occupied(pos);
    Bitboard empty = ~occupied;
    Bitboard diagonalChecks = BishopAttacks(enemyKing, occupied) & empty;
    Bitboard straightChecks = RookAttacks(enemyKing, occupied) & empty;
    AddPieceMoves(list, pos, Knight | us, KnightAttacks[enemyKing] & empty,
                  [](Square s) { return KnightAttacks[s]; });
    AddPieceMoves(list, pos, Bishop | us, diagonalChecks,
                  [occupied](Square s) { return BishopAttacks(s, occupied); });
    AddPieceMoves(list, pos, Rook | us, straightChecks,
                  [occupied](Square s) { return RookAttacks(s, occupied); });
    AddPieceMoves(list, pos, Queen | us, diagonalChecks | straightChecks,
                  [occupied](Square s) { return QueenAttacks(s, occupied); });
}

void GenerateEvasions(MoveList& moves, const Position& pos) {
    moves.count = 0;
    ListSink list{moves};
    int us = pos.sideToMove, them = us ^ 1;
    Square king = pos.kingSquare[us];
    Bitboard occupied = Occupied(pos);
    const Bitboard* pieces = pos.pieceBits;
    Bitboard checkers =
        (PawnAttacks[king][us] & pieces[Pawn | them]) |
        (KnightAttacks[king] & pieces[Knight | them]) | (KingAttacks[king] & pieces[King | them]) |
        (BishopAttacks(king, occupied) & (pieces[Bishop | them] | pieces[Queen | them])) |
        (RookAttacks(king, occupied) & (pieces[Rook | them] | pieces[Queen | them]));
    Bitboard answers = checkers;
    for (Bitboard c = checkers; c;) answers |= Between[PopLowestSquare(c)][king];

    PawnRows rows = RowsFor(us);
    Bitboard captureTargets = PawnCaptureTargets(pos, them) & answers;
    for (Bitboard pawns = pieces[Pawn | us] & ~rows.immobile; pawns;) {
        Square from = PopLowestSquare(pawns);
        AddPawnPushes(list, pos, from, answers, rows);
        AddPawnCaptures(list, pos, from, captureTargets, rows);
    }
    AddEnPassant(list, pos, us);
    AddOfficerMoves(list, pos, us, answers & ~pos.colourBits[us], false);
    if (pos.board[king] != (King | us)) return;  // a set-up text without this king
    for (Bitboard targets = KingAttacks[king] & ~pos.colourBits[us]; targets;) {
        Square to = PopLowestSquare(targets);
        if (!IsAttacked(pos, to, them)) list.Add(EncodeMove(king, to, King | us, pos.board[to]));
    }
}
