#include "search/tablebasesearch.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"

namespace {

// The plies the fifty-move rule allows without a capture or pawn move.
constexpr int FiftyMovePlies = 100;
// The occurrences of a position that draw the game.
constexpr int DrawingOccurrences = 3;

// Ranks of root moves, higher better. A win ranks by its distance to the next capture or
// pawn move (or mate), the count included, so that the search chooses only among the
// shortest ways: each of them brings the zeroing a move nearer whatever the defence, which
// the fifty-move rule needs and repetitions cannot undo. A search free to choose among every
// win within the rule makes no such progress where the evaluation does not see it (bishop and
// knight against king): it wanders up to the edge of the rule, where distances the tables
// store in moves, which may read a ply short, lose the win. Losses within the rule rank alike
// and the search chooses among them; beyond it the longest ranks higher.
constexpr int WinRank = 1 << 20;
// Ranks from here on are wins within the rule (and from its mirror on, losses within it).
constexpr int WinInReachRank = WinRank - FiftyMovePlies;

// The distance to zeroing of a position whose move zeroed the count: only its outcome is
// known, and the zeroing itself is the next step.
int ZeroedDistance(WdlOutcome outcome) {
    switch (outcome) {
        case WdlWin:
            return 1;
        case WdlCursedWin:
            return FiftyMovePlies + 1;
        case WdlBlessedLoss:
            return -FiftyMovePlies - 1;
        case WdlLoss:
            return -1;
        default:
            return 0;
    }
}

// dtz: the plies from the root to the zeroing, signed for the side to move at the root (>0
// a win); fifty: the root's count.
int RankOf(int dtz, int fifty) {
    if (dtz > 0) return WinRank - (dtz + fifty);
    if (dtz < 0) {
        int plies = -dtz + fifty;
        return plies <= FiftyMovePlies ? -WinRank : -WinRank + plies;
    }
    return 0;
}

// The signed plies to zeroing through the move just made in pos, for the side that made it:
// from the outcome alone when useDtz is false (or the move zeroed). False when the tables lack
// the position.
bool DistanceThrough(Position& pos, bool useDtz, int* dtz) {
    if (CountLegalMoves(pos) == 0) {
        *dtz = InCheck(pos) ? 1 : 0;
        return true;
    }
    // Only what draws the game by its rules: a search that counted the first repetition as a
    // draw, as the search below does, would give a win away in a game that once went round.
    if (pos.fiftyCounter != 0 &&
        (Occurrences(pos) >= DrawingOccurrences || pos.fiftyCounter >= FiftyMovePlies)) {
        *dtz = 0;
        return true;
    }
    if (useDtz && pos.fiftyCounter != 0) {
        int reply;
        if (!ProbeDtz(pos, &reply)) return false;
        // One ply more, for the move made.
        *dtz = reply < 0 ? 1 - reply : reply > 0 ? -1 - reply : 0;
        return true;
    }
    WdlOutcome reply;
    if (!ProbeWdl(pos, &reply)) return false;
    *dtz = -ZeroedDistance(reply);
    return true;
}

struct RankedMove {
    MoveEntry entry;
    int rank;
};

// The root's legal moves among candidates with their ranks, ranked by distance or outcome
// alone; false when the tables lack a position after one of them.
bool RankMoves(const Position& root, const MoveList& candidates, bool useDtz, RankedMove* ranked,
               int* count) {
    Position pos = root;
    *count = 0;
    for (int i = 0; i < candidates.count; ++i) {
        Move m = MoveAt(candidates, i);
        if (!MakeMove(pos, m)) continue;
        int dtz;
        bool known = DistanceThrough(pos, useDtz, &dtz);
        UnmakeMove(pos);
        if (!known) return false;
        // The outcome alone says nothing of the count.
        int rank = RankOf(dtz, useDtz ? root.fiftyCounter : 0);
        ranked[(*count)++] = {candidates.entries[i], rank};
    }
    return true;
}

int VerdictOf(int rank, bool fiftyMoveRule) {
    if (rank >= WinInReachRank || (rank > 0 && !fiftyMoveRule)) return TablebaseWinIn(0);
    if (rank <= -WinInReachRank || (rank < 0 && !fiftyMoveRule)) return TablebaseLossIn(0);
    return 0;
}

}  // namespace

void AdoptTablebases(const Position& root) {
    AdoptedRequest& adopted = sharedSearch.request;
    const TablebaseUse& use = adopted.tablebases;
    adopted.probePieces = std::min(use.probeLimit, TablebaseLargest());
    adopted.rootVerdict = RootVerdict();
    if (adopted.probePieces == 0 || !HasOneKingEach(root) ||
        !TablebasesMayHold(root, adopted.probePieces)) {
        return;
    }

    MoveList generated;
    ClearMoveList(generated);
    if (!adopted.filtered) {
        if (InCheck(root)) {
            GenerateEvasions(generated, root);
        } else {
            GenerateAllMoves(generated, root);
        }
    }
    const MoveList& candidates = adopted.filtered ? adopted.rootMoves : generated;
    RankedMove ranked[MaxMoves];
    int count = 0;
    if (!RankMoves(root, candidates, true, ranked, &count) &&
        !RankMoves(root, candidates, false, ranked, &count)) {
        return;
    }
    if (count == 0) return;
    int best = -WinRank;
    for (int i = 0; i < count; ++i) best = std::max(best, ranked[i].rank);

    MoveList& kept = adopted.rootMoves;
    kept.count = 0;
    for (int i = 0; i < count; ++i) {
        if (ranked[i].rank == best) kept.entries[kept.count++] = ranked[i].entry;
    }
    adopted.filtered = true;
    adopted.rootVerdict = {true, VerdictOf(best, use.fiftyMoveRule)};
}

int ShownScore(int score) {
    const RootVerdict& verdict = sharedSearch.request.rootVerdict;
    if (!verdict.known) return score;
    bool favouredMate =
        (verdict.score > 0 && score >= MateBound) || (verdict.score < 0 && score <= -MateBound);
    return favouredMate ? score : verdict.score;
}
