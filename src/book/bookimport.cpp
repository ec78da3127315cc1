#include "book/bookimport.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/numbers.h"
#include "board/san.h"
#include "board/textfile.h"
#include "book/book.h"

namespace {

// Game files are read in pieces of at most 4095 characters.
constexpr int GamePieceSize = 4096;

std::vector<std::string> SplitWords(const char* text) {
    std::vector<std::string> words;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char* end = strchr(p, ' ');
        if (!end) end = p + strlen(p);
        words.emplace_back(p, end);
        p = end;
    }
    return words;
}

// Where the reader stands in the movetext: inside a {comment} and how deep in (variations).
// Neither holds moves of the game, and a "1." inside a variation must not start a game.
struct MovetextState {
    bool inComment = false;
    int variationDepth = 0;
};

// Blanks comments and variations out of the piece, carrying the state across pieces. A ';'
// comment runs to the end of its line.
void BlankCommentsAndVariations(char* piece, MovetextState& state) {
    for (char* c = piece; *c; ++c) {
        char original = *c;
        if (state.inComment) {
            state.inComment = original != '}';
        } else if (original == '{') {
            state.inComment = true;
        } else if (original == ';' && state.variationDepth == 0) {
            for (; *c && *c != '\n'; ++c) *c = ' ';
            if (!*c) break;
            continue;
        } else if (original == '(') {
            ++state.variationDepth;
        } else if (original == ')' && state.variationDepth > 0) {
            --state.variationDepth;
        } else if (state.variationDepth == 0) {
            continue;
        }
        if (original != '\n') *c = ' ';
    }
}

// "1." or "1" opens a game; "1..." is Black's first move number after a comment and
// continues the game. A line end after the word is not part of it.
bool StartsGame(const char* word, size_t length) {
    while (length > 0 && (word[length - 1] == '\n' || word[length - 1] == '\r')) --length;
    if (length == 1) return word[0] == '1';
    return word[0] == '1' && word[1] == '.' && !(length >= 3 && word[2] == '.');
}

// The move text of a word: what follows its move number, so 1.e4 and 12...Nf6 give e4 and
// Nf6, and a lone move number gives nothing.
const char* MoveTextOf(const char* word, size_t length) {
    const char* dot = static_cast<const char*>(memchr(word, '.', length));
    if (!dot) return word;
    while (dot < word + length && *dot == '.') ++dot;
    return dot;
}

// The value of a tag line [Name "Value"] of that name, or nullptr.
const char* TagValue(const char* piece, const char* name, std::string& value) {
    size_t length = strlen(name);
    if (strncmp(piece + 1, name, length) != 0 || piece[1 + length] != ' ') return nullptr;
    const char* open = strchr(piece, '"');
    const char* close = open ? strchr(open + 1, '"') : nullptr;
    if (!close) return nullptr;
    value.assign(open + 1, close);
    return value.c_str();
}

// Variants whose games are chess as the engine plays it; a game of any other is skipped.
bool PlayableVariant(const std::string& variant) {
    for (const char* name :
         {"standard", "normal", "chess960", "chess 960", "fischerandom", "fischer random"}) {
        if (strcasecmp(variant.c_str(), name) == 0) return true;
    }
    return false;
}

}  // namespace

void ImportGames(const char* arguments, const TextSink& out, bool (*stopRequested)()) {
    std::vector<std::string> words = SplitWords(arguments);
    if (words.empty()) return;
    const char* path = words[0].c_str();
    FILE* file = OpenFile(path, "r");
    if (!file) {
        Print(out, "can't open %s\n", path);
        return;
    }
    int maxPly = words.size() > 1 ? ReadInt(words[1].c_str()) : 20;
    Print(out, "maxPly = %d\n", maxPly);
    bool counted[2] = {true, true};
    if (words.size() > 2 && words[2][0] == 'w') {
        counted[Black] = false;
        Print(out, "white's moves only\n");
    } else if (words.size() > 2 && words[2][0] == 'b') {
        counted[White] = false;
        Print(out, "black's moves only\n");
    }
    static Position start, gameStart;
    SetStartPosition(start);
    Position& scratch = book.scratch;
    // Moves met before the first game start are read from the starting position.
    scratch = start;
    gameStart = start;
    int games = 0, tagSections = 0;  // games read; games met, those left out included
    MovetextState state;
    // A game's tags may set up its start (FEN, as Chess960 games do) or name rules of
    // another variant, whose moves are not read.
    bool inTags = false, playable = true;
    std::string value;
    static char piece[GamePieceSize];
    while (ReadTextPiece(file, piece, GamePieceSize)) {
        // An endless input (a device, a pipe) would otherwise never let the import end.
        if (stopRequested && stopRequested()) break;
        if (piece[0] == '[') {
            // Tag lines stand between games: an unclosed comment or variation ends here.
            state = MovetextState();
            if (!inTags) {
                gameStart = start;
                playable = true;
                ++tagSections;
            }
            inTags = true;
            if (TagValue(piece, "Variant", value)) playable = PlayableVariant(value);
            if (TagValue(piece, "FEN", value)) {
                // A start that is unreadable or that no game can reach leaves its game out,
                // rather than reading its moves from another position.
                const char* refusal = nullptr;
                if (SetFromFen(gameStart, value.c_str(), &refusal)) {
                    scratch = gameStart;
                    book.entries.try_emplace(PositionKey(gameStart), 1);
                } else {
                    Print(out, "game %d skipped: FEN tag refused (%s)\n", tagSections, refusal);
                    playable = false;
                }
            }
            continue;
        }
        if (strlen(piece) < 2) continue;
        inTags = false;
        if (!playable) continue;
        BlankCommentsAndVariations(piece, state);
        for (const char* word = piece; *word;) {
            if (*word == ' ') {
                ++word;
                continue;
            }
            size_t length = strcspn(word, " ");
            if (StartsGame(word, length)) {
                scratch = gameStart;
                ++games;
                Print(out, "Games: %d, nodes: %d\r", games, int(book.entries.size()));
            }
            const char* moveText = MoveTextOf(word, length);
            if (scratch.ply < maxPly) {
                Move m = ParseMove(moveText, scratch);
                if (m && MakeMove(scratch, m)) {
                    uint64_t key = PositionKey(scratch);
                    if (counted[scratch.sideToMove ^ 1]) {
                        AddBookCount(key, 1);
                    } else {
                        book.entries.try_emplace(key, 0);
                    }
                }
            }
            word += length;
        }
    }
    book.entries.try_emplace(PositionKey(start), 1);
    Print(out, "Games: %d, nodes: %d\n", games, int(book.entries.size()));
    fclose(file);
}
