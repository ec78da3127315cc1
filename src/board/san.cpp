/*
 * Writes moves in standard algebraic notation and finds the move a text names. ParseMove works by
 * comparison: it generates the position's moves, spells them as coordinates, then as SAN through
 * MoveToSan, and returns the first whose spelling begins the text. For pieces other than pawns,
 * MoveToSan may make and take back rival moves on the position it is given, to learn what must be
 * told apart. HasMoveShape looks at the characters alone and needs no position.
 */
#include "board/san.h"

#include <cstring>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"

namespace {

// Sized for every value of a four-bit piece field; 0 marks codes that have no letter, such as
// pawns and no promotion.
const char PieceSanLetters[16] = {0,   0,   0,   0,   'N', 'N', 'B', 'B',
                                  'R', 'R', 'Q', 'Q', 'K', 'K', 0,   0};

// Writes the from-file, from-rank or both when another legal move of the same piece kind
// reaches the same square.
char* AppendDisambiguation(Move m, Position& pos, char* out) {
    // SAN is never written inside the search, so one list per thread serves.
    static thread_local MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    Square from = MoveFrom(m);
    bool any = false, sameFile = false, sameRank = false;
    for (int i = 0; i < list.count; ++i) {
        Move other = MoveAt(list, i);
        if (MoveTo(other) != MoveTo(m) || MovePiece(other) != MovePiece(m) ||
            MoveFrom(other) == from) {
            continue;
        }
        // The list is pseudo-legal, so a rival pinned to its king is ruled out by trying it. A
        // refused move is not taken back here.
        if (!MakeMove(pos, other)) continue;
        UnmakeMove(pos);
        any = true;
        sameFile |= FileOf(MoveFrom(other)) == FileOf(from);
        sameRank |= RowOf(MoveFrom(other)) == RowOf(from);
    }
    if (!any) return out;
    // The file is preferred: knights on b1 and f3 give Nbd2. Rooks on e1 and e3 share it, giving
    // R1e2; both are written only when rivals between them share the file and the rank.
    if (!sameFile) {
        *out++ = char('a' + FileOf(from));
    } else if (!sameRank) {
        *out++ = char('8' - RowOf(from));
    } else {
        *out++ = char('a' + FileOf(from));
        *out++ = char('8' - RowOf(from));
    }
    return out;
}

}  // namespace

char* MoveToSan(Move m, Position& pos, char* buffer) {
    PieceCode piece = MovePiece(m);
    char* out = buffer;
    if (TypeOf(piece) == Pawn) {
        if (MoveCaptured(m)) {
            *out++ = char('a' + FileOf(MoveFrom(m)));
            *out++ = 'x';
        }
        out = SquareToText(MoveTo(m), out) + 2;
        if (PieceSanLetters[MovePromotion(m)] && TypeOf(MovePromotion(m)) != King) {
            *out++ = '=';
            *out++ = PieceSanLetters[MovePromotion(m)];
        }
        *out = '\0';
    } else if (IsCastling(m)) {
        strcpy(buffer, IsKingSideCastling(m) ? "O-O" : "O-O-O");
    } else if (piece >= WhiteKnight && piece <= BlackKing) {
        *out++ = PieceSanLetters[piece];
        out = AppendDisambiguation(m, pos, out);
        if (MoveCaptured(m)) *out++ = 'x';
        SquareToText(MoveTo(m), out);
    } else {
        MoveToText(m, buffer);
    }
    return buffer;
}

Move ParseMove(const char* text, Position& pos) {
    bool plausible = false;
    for (const char* c = text; *c && *c != ' '; ++c) {
        if ((*c >= '0' && *c <= '9') || *c == 'O') {
            plausible = true;
            break;
        }
    }
    // Coordinates and SAN both hold a rank digit or an O, so other words end here before moves are
    // generated.
    if (!plausible) return 0;

    static thread_local MoveList list;  // input parsing only, never re-entered
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    char buffer[SanBufferSize];
    for (int i = 0; i < list.count; ++i) {
        // Castles written O-O are left to the SAN pass, which tells O-O-O from O-O.
        if (castlingText == CastlingText::Castles && IsCastling(MoveAt(list, i))) continue;
        MoveToText(MoveAt(list, i), buffer);
        // Only the generated spelling's length is compared, so a trailing check mark or further
        // words do not matter.
        if (strncmp(text, buffer, strlen(buffer)) == 0) return MoveAt(list, i);
    }
    bool queenSideText = strncmp(text, "O-O-O", 5) == 0;
    for (int i = 0; i < list.count; ++i) {
        Move m = MoveAt(list, i);
        // MoveToSan fills the list belonging to AppendDisambiguation, so the one walked here
        // survives.
        MoveToSan(m, pos, buffer);
        if (strncmp(text, buffer, strlen(buffer)) != 0) continue;
        // O-O begins O-O-O, so the prefix test alone would take the short castling for the long
        // one.
        if (queenSideText && strcmp(buffer, "O-O") == 0) continue;
        return m;
    }
    return 0;
}

namespace {

bool IsFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRankDigit(char c) {
    return c >= '1' && c <= '8';
}
bool IsPromotionLetter(char c) {
    // strchr also finds the terminating NUL, hence the separate test.
    return c != '\0' && strchr("qrbnQRBN", c);
}

// Nf3, Nbd7, R1e2, Qh4xe1: the piece, its optional file, rank and capture mark, in that
// order, then the destination.
bool HasPieceMoveShape(const char* text, size_t length) {
    if (length < 3 || !strchr("KQRBN", text[0])) return false;
    size_t destination = length - 2;
    if (!IsFileLetter(text[destination]) || !IsRankDigit(text[destination + 1])) return false;
    size_t i = 1;
    if (i < destination && IsFileLetter(text[i])) ++i;
    if (i < destination && IsRankDigit(text[i])) ++i;
    if (i < destination && text[i] == 'x') ++i;
    // Qh4xe1 has its destination at index 4: h, 4 and x move i from 1 to 4. Anything left over
    // fails.
    return i == destination;
}

// e4, exd5, e8=Q, e8Q, dxe8=N.
bool HasPawnMoveShape(const char* text, size_t length) {
    size_t i = 0;
    if (i == length || !IsFileLetter(text[i++])) return false;
    if (i + 1 < length && text[i] == 'x' && IsFileLetter(text[i + 1])) i += 2;
    if (i == length || !IsRankDigit(text[i++])) return false;
    if (i < length && text[i] == '=') ++i;
    if (i < length && IsPromotionLetter(text[i])) return i + 1 == length;
    // A dangling equals sign, as in e8=, is no move.
    return i == length && text[i - 1] != '=';
}

}  // namespace

bool HasMoveShape(const char* text) {
    size_t length = strcspn(text, " ");
    while (length > 0 && strchr("+#!?", text[length - 1])) --length;
    if ((length == 3 && strncmp(text, "O-O", 3) == 0) ||
        (length == 5 && strncmp(text, "O-O-O", 5) == 0)) {
        return true;
    }
    if ((length == 4 || (length == 5 && IsPromotionLetter(text[4]))) && IsFileLetter(text[0]) &&
        IsRankDigit(text[1]) && IsFileLetter(text[2]) && IsRankDigit(text[3])) {
        return true;
    }
    return HasPieceMoveShape(text, length) || HasPawnMoveShape(text, length);
}
