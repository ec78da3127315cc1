#include "board/position.h"

#include <cstring>

#include "board/move.h"
#include "board/numbers.h"

const int PieceValues[14] = {0, 0, 100, 100, 400, 400, 400, 400, 600, 600, 1200, 1200, 0, 0};
const int PhaseUnits[14] = {0, 0, 0, 0, 3, 3, 3, 3, 5, 5, 10, 10, 0, 0};
const char* const PieceLetters[14] = {"",  "",  "P", "p", "N", "n", "B",
                                      "b", "R", "r", "Q", "q", "K", "k"};
const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

Position::Position() {
    ClearPosition(*this);
    memset(undoStack, 0, sizeof undoStack);
}

namespace {

constexpr int BackRow(int colour) {
    return colour == White ? 7 : 0;
}

constexpr Square OnBackRow(int colour, int file) {
    return 8 * BackRow(colour) + file;
}

// The squares of a row from one square to another, both included.
Bitboard RowSpan(Square a, Square b) {
    Bitboard span = 0;
    for (Square sq = a < b ? a : b; sq <= (a < b ? b : a); ++sq) span |= SquareBit(sq);
    return span;
}

// The move word, the squares and the rights mask of every right from the kings' and rooks'
// squares; for a right held only.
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
        path.mustBeEmpty = (path.mustBeSafe | RowSpan(path.rook, rookTo)) & ~own;
        Move plain = EncodeMove(path.king, kingTo, King | colour);
        bool standard =
            FileOf(path.king) == StandardKingFile && FileOf(path.rook) == CornerFile(kingSide);
        path.move =
            standard ? plain : EncodeMove(path.king, path.rook, King | colour) | CastlingFlag;
        if (pos.castling & (1 << right)) {
            pos.castlingMask[path.king] &= uint8_t(~(1 << right));
            pos.castlingMask[path.rook] &= uint8_t(~(1 << right));
        }
    }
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

// The rook of a wing furthest from the king, or NoSquare.
Square OutermostRook(const Position& pos, int colour, Square king, bool kingSide) {
    int step = kingSide ? -1 : 1;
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
    bool kingHome = RowOf(king) == BackRow(colour) && pos.board[king] == (King | colour);
    Square rook = NoSquare;
    bool kingSide = false;
    if (upper == 'K' || upper == 'Q') {
        kingSide = upper == 'K';
        if (kingHome) rook = OutermostRook(pos, colour, king, kingSide);
        if (rook == NoSquare) {  // the standard meaning
            king = OnBackRow(colour, StandardKingFile);
            rook = OnBackRow(colour, CornerFile(kingSide));
        }
    } else if (upper >= 'A' && upper <= 'H') {
        rook = OnBackRow(colour, upper - 'A');
        if (!kingHome || pos.board[rook] != (Rook | colour)) return;
        kingSide = rook > king;
    } else {
        return;
    }
    int right = CastlingRight(colour, kingSide);
    pos.castling |= uint8_t(1 << right);
    pos.castlingPaths[right].king = uint8_t(king);
    pos.castlingPaths[right].rook = uint8_t(rook);
}

// X-FEN: KQkq for the outermost rook of its wing, else its file. A right whose rook is not
// there (the standard meaning of a letter that found none) keeps its KQkq letter.
char CastlingLetter(const Position& pos, int right) {
    int colour = right / 2;
    bool kingSide = right % 2 == 0;
    const CastlingPath& path = pos.castlingPaths[right];
    Square outermost = OutermostRook(pos, colour, path.king, kingSide);
    bool inner =
        outermost != NoSquare && outermost != path.rook && pos.board[path.rook] == (Rook | colour);
    char letter = inner ? char('A' + FileOf(path.rook)) : (kingSide ? 'K' : 'Q');
    return colour == Black ? char(letter + ('a' - 'A')) : letter;
}

}  // namespace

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
    CompleteCastlingPaths(pos);
}

namespace {

void CountMaterial(Position& pos) {
    for (Square sq = 0; sq < 64; ++sq) {
        PieceCode code = pos.board[sq];
        if (code == Empty) continue;
        pos.material[ColourOf(code)] += PieceValues[code];
        pos.pieceCount[code] += 1;
    }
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

}  // namespace

bool SetFromFen(Position& pos, const char* text) {
    if (strnlen(text, 5) < 5) return false;
    ClearPosition(pos);

    char buffer[4096];
    strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const char* tokens[6] = {};
    int tokenCount = 0;
    for (char* p = buffer; *p && tokenCount < 6;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        tokens[tokenCount++] = p;
        while (*p && *p != ' ') ++p;
        if (*p) *p++ = '\0';
    }

    if (tokenCount > 0) {
        int i = 0;
        for (const char* c = tokens[0]; *c && i <= 63; ++c) {
            if (*c >= '1' && *c <= '8') {
                i += *c - '0';
            } else if (*c == '/') {
                if ((i & 7) != 0) i = (RowOf(i) + 1) * 8;
            } else if (PieceCode code = PieceFromLetter(*c)) {
                PutPiece(pos, i, code);
                if (code == WhiteKing || code == BlackKing) pos.kingSquare[code & 1] = uint8_t(i);
                i += 1;
            }
        }
    }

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
                pos.epSquare = uint8_t((ep[0] - 'a') + 8 * ('8' - ep[1]));
            }
        }
        if (tokenCount > 4) pos.fiftyCounter = ClampCounter(ReadInt(tokens[4]));
        if (tokenCount > 5)
            pos.ply = ClampCounter(2 * int64_t(ReadInt(tokens[5])) - 2 + pos.sideToMove);
    }

    CountMaterial(pos);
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
    if (pos.epSquare == NoSquare) {
        *out++ = '-';
        *out = '\0';
    } else {
        SquareToText(pos.epSquare, out);
    }
    return buffer;
}

bool IsConsistent(const Position& pos) {
    Bitboard pieceBits[14] = {}, colourBits[2] = {};
    int32_t pieceCount[14] = {}, material[2] = {}, phase[2] = {};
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
        // Set-up positions may hold several kings of a side; then none is the king.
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
    pos.epSquare = copy.epSquare == NoSquare ? NoSquare : uint8_t(MirrorSquare(copy.epSquare));
    if (pos.sideToMove == Black) pos.hash ^= SideKey;
    CountMaterial(pos);
    uint8_t c = copy.castling;
    // Each white bit moves two places up to its black counterpart and back.
    pos.castling = uint8_t(((c & 0x33) << 2) | ((c & 0xCC) >> 2));
    for (int right = 0; right < CastlingRights; ++right) {
        const CastlingPath& path = copy.castlingPaths[right];
        pos.castlingPaths[right ^ 2].king = uint8_t(MirrorSquare(path.king));
        pos.castlingPaths[right ^ 2].rook = uint8_t(MirrorSquare(path.rook));
    }
    CompleteCastlingPaths(pos);
}
