// FEN: reading a set-up, with the checks that chess has rules for it, and writing one.
#include <cstring>

#include "board/attacks.h"
#include "board/move.h"
#include "board/numbers.h"
#include "board/position.h"

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

// Rows count from rank 8 down, so squares run from a8 = 0 to h1 = 63 and White's back row is row
// 7.
constexpr int BackRow(int colour) {
    return colour == White ? 7 : 0;
}

// The rook of a wing furthest from the king, or NoSquare.
Square OutermostRook(const Position& pos, int colour, Square king, bool kingSide) {
    int step = kingSide ? -1 : 1;
    // Walks from the corner towards the king: with a king on e1 (60), the king side tries 63, 62
    // and 61. The loop ends only at a rook or at the king, so the king must stand on this colour's
    // back row.
    for (Square sq = OnBackRow(colour, CornerFile(kingSide)); sq != king; sq += step) {
        if (pos.board[sq] == (Rook | colour)) return sq;
    }
    return NoSquare;
}

// One letter of the castling field.
void AddCastlingRight(Position& pos, char letter) {
    int colour = letter >= 'a' ? Black : White;
    char upper = char(letter - (colour == Black ? 'a' - 'A' : 0));
    Square king = pos.kingSquare[colour];
    // ReadPlacement sets kingSquare only when it meets a king, so the board is checked as well in
    // case the placement has none.
    bool kingHome = RowOf(king) == BackRow(colour) && pos.board[king] == (King | colour);
    Square rook = NoSquare;
    bool kingSide = false;
    if (upper == 'K' || upper == 'Q') {
        kingSide = upper == 'K';
        if (kingHome) rook = OutermostRook(pos, colour, king, kingSide);
        if (rook == NoSquare) return;
    } else if (upper >= 'A' && upper <= 'H') {
        rook = OnBackRow(colour, upper - 'A');
        if (!kingHome || pos.board[rook] != (Rook | colour)) return;
        kingSide = rook > king;
    } else {
        return;
    }
    // A second letter for the same wing replaces the rook of the first: with the king on e1 and
    // rooks on g1 and h1, KG ends with the g1 rook.
    int right = CastlingRight(colour, kingSide);
    pos.castling |= uint8_t(1 << right);
    pos.castlingPaths[right].king = uint8_t(king);
    pos.castlingPaths[right].rook = uint8_t(rook);
}

// X-FEN: KQkq for the outermost rook of its wing, else its file.
char CastlingLetter(const Position& pos, int right) {
    int colour = right / 2;
    bool kingSide = right % 2 == 0;
    const CastlingPath& path = pos.castlingPaths[right];
    // With a king on e1 and rooks on g1 and h1, a right for the g1 rook is written G, since K
    // would be read back as the h1 rook.
    bool inner = OutermostRook(pos, colour, path.king, kingSide) != path.rook;
    char letter = inner ? char('A' + FileOf(path.rook)) : (kingSide ? 'K' : 'Q');
    return colour == Black ? char(letter + ('a' - 'A')) : letter;
}

PieceCode PieceFromLetter(char c) {
    for (PieceCode code = WhitePawn; code <= BlackKing; ++code) {
        if (PieceLetters[code][0] == c) return code;
    }
    return Empty;
}

// Counters far beyond any game are capped so that counting moves on cannot overflow.
constexpr int64_t CounterLimit = 1 << 30;

int32_t ClampCounter(int64_t value) {
    return int32_t(value < 0 ? 0 : (value > CounterLimit ? CounterLimit : value));
}

// The first field: eight ranks of eight squares, rank 8 first, of piece letters and digits.
const char* ReadPlacement(Position& pos, const char* field) {
    int row = 0, file = 0;
    for (const char* c = field; *c; ++c) {
        if (*c == '/') {
            // A slash is taken only behind a full rank and never behind the eighth, which keeps
            // row within 0-7.
            if (file != 8 || row == 7) return "the placement is not eight ranks of eight squares";
            ++row;
            file = 0;
        } else if (*c >= '1' && *c <= '8') {
            file += *c - '0';
            if (file > 8) return "the placement is not eight ranks of eight squares";
        } else if (PieceCode code = PieceFromLetter(*c)) {
            if (file == 8) return "the placement is not eight ranks of eight squares";
            Square sq = 8 * row + file;
            PutPiece(pos, sq, code);
            if (code == WhiteKing || code == BlackKing) pos.kingSquare[code & 1] = uint8_t(sq);
            ++file;
        } else {
            return "the placement holds a character that is no piece";
        }
    }
    if (row != 7 || file != 8) return "the placement is not eight ranks of eight squares";
    return nullptr;
}

constexpr Bitboard FirstAndLastRanks = 0xFF000000000000FFULL;

// What makes a set-up one that chess has no rules for, or nullptr.
const char* RuleBreach(const Position& pos) {
    for (int side = White; side <= Black; ++side) {
        int kings = pos.pieceCount[King | side];
        if (kings != 1) {
            bool white = side == White;
            if (kings == 0) return white ? "White has no king" : "Black has no king";
            return white ? "White has more than one king" : "Black has more than one king";
        }
    }
    if ((pos.pieceBits[WhitePawn] | pos.pieceBits[BlackPawn]) & FirstAndLastRanks) {
        return "a pawn stands on the first or last rank";
    }
    int us = pos.sideToMove, them = us ^ 1;
    // This comes after the king count, since kingSquare names the king for certain only when the
    // side has exactly one.
    if (IsAttacked(pos, pos.kingSquare[them], us)) return "the side not to move is in check";
    if (pos.epSquare != NoSquare) {
        // The square a pawn of the side not to move has just passed with its double step.
        int forward = them == White ? -8 : 8;
        Square passed = pos.epSquare;
        // After e2-e4 the passed square is e3 (44): e2 (52) must be empty and e4 (36) must hold
        // the White pawn. The rank is tested first, which keeps the squares 8 before and 8 behind
        // on the board.
        bool onItsRank = RowOf(passed) == (them == White ? 5 : 2);
        if (!onItsRank || pos.board[passed] != Empty || pos.board[passed - forward] != Empty ||
            pos.board[passed + forward] != (Pawn | them)) {
            return "no double step can have given the en-passant square";
        }
    }
    return nullptr;
}

// Reads the text into a cleared pos; the refusal, or nullptr.
const char* ReadFen(Position& pos, const char* text) {
    ClearPosition(pos);
    char buffer[4096];
    strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const char* tokens[6] = {};
    int tokenCount = 0;
    // Splits the copy in place; runs of spaces count as one, words after the sixth are ignored,
    // and a missing field keeps the value of the cleared position.
    for (char* p = buffer; *p && tokenCount < 6;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        tokens[tokenCount++] = p;
        while (*p && *p != ' ') ++p;
        if (*p) *p++ = '\0';
    }
    if (tokenCount == 0) return "the text holds no placement";
    if (const char* refusal = ReadPlacement(pos, tokens[0])) return refusal;

    // A second field that starts with neither w nor b stops the reading there: the fields behind
    // it are ignored, not refused.
    if (tokenCount > 1 && (tokens[1][0] == 'w' || tokens[1][0] == 'b')) {
        if (tokens[1][0] == 'b') {
            pos.sideToMove = Black;
            pos.hash ^= SideKey;
        }
        if (tokenCount > 2) {
            for (const char* letter = tokens[2]; *letter; ++letter) AddCastlingRight(pos, *letter);
            CompleteCastlingPaths(pos);
        }
        if (tokenCount > 3) {
            const char* ep = tokens[3];
            if (strlen(ep) == 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8') {
                // For e3 this is 4 + 8 * 5 = 44.
                pos.epSquare = uint8_t((ep[0] - 'a') + 8 * ('8' - ep[1]));
            }
        }
        if (tokenCount > 4) pos.fiftyCounter = ClampCounter(ReadInt(tokens[4]));
        // Move 10 with Black to move gives ply 2 * 10 - 2 + 1 = 19. The doubling is done in 64
        // bits so that a large number reaches ClampCounter without overflowing.
        if (tokenCount > 5)
            pos.ply = ClampCounter(2 * int64_t(ReadInt(tokens[5])) - 2 + pos.sideToMove);
    }

    CountMaterial(pos);
    return RuleBreach(pos);
}

}  // namespace

// Reads into a position of its own and copies it only on success, so a refused text leaves pos
// unchanged. refusal may be null; otherwise it receives nullptr or a string literal, which stays
// valid after the call.
bool SetFromFen(Position& pos, const char* text, const char** refusal) {
    const char* why = strnlen(text, 5) < 5 ? "the text is shorter than five characters" : nullptr;
    static thread_local Position read;  // large: kept out of the stack
    if (!why) why = ReadFen(read, text);
    if (refusal) *refusal = why;
    if (why) return false;
    pos = read;
    return true;
}

void SetStartPosition(Position& pos) {
    SetFromFen(pos, StartFen);
}

char* GetFen(const Position& pos, char* buffer) {
    char* out = buffer;
    int run = 0;
    for (Square sq = 0; sq < 64; ++sq) {
        PieceCode code = pos.board[sq];
        if (code == Empty) {
            ++run;
        } else {
            if (run) *out++ = char('0' + run);
            run = 0;
            *out++ = PieceLetters[code][0];
        }
        if (FileOf(sq) == 7) {
            // A run ends at the edge of the rank too, so its digit is at most 8: a lone White pawn
            // on the e-file gives 4P3.
            if (run) *out++ = char('0' + run);
            run = 0;
            if (sq != 63) *out++ = '/';
        }
    }
    *out++ = ' ';
    *out++ = pos.sideToMove == White ? 'w' : 'b';
    *out++ = ' ';
    if (pos.castling & 15) {
        for (int right = 0; right < CastlingRights; ++right) {
            if (pos.castling & (1 << right)) *out++ = CastlingLetter(pos, right);
        }
    } else {
        *out++ = '-';
    }
    *out++ = ' ';
    // This is the last field written: the two counters are left out, and ReadFen accepts a text
    // without them.
    if (pos.epSquare == NoSquare) {
        *out++ = '-';
        *out = '\0';
    } else {
        SquareToText(pos.epSquare, out);
    }
    return buffer;
}
