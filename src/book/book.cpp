#include "book/book.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/san.h"
#include "board/textfile.h"
#include "board/zobrist.h"

Book book;
uint64_t bookRandomState = 0;

namespace {

// book.bin records: 8-byte key, then 4-byte count, both little-endian.
constexpr int RecordSize = 12;
// book.txt lines hold at most 255 characters including the newline.
constexpr int BookLineSize = 256;

struct BookCandidate {
    Move move;
    int32_t count;
};

// Goes from the last byte to the first, so the host's byte order does not matter: 2C 01 00 00
// gives 0x12C, which is 300.
uint64_t ReadLittleEndian(const unsigned char* bytes, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void WriteLittleEndian(unsigned char* bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[i] = (unsigned char)(value >> (8 * i));
}

}  // namespace

uint64_t NextBookRandom() {
    // The step is odd, so the state passes through all 2^64 values before it repeats; the lines
    // below only mix the output and leave the state alone.
    uint64_t z = (bookRandomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SeedBookRandom() {
    uint64_t entropy = 0;
    // Non-blocking, so a start early in the system's boot does not wait for entropy. On failure or
    // a short read the clock and process id alone make the seed.
    if (getrandom(&entropy, sizeof entropy, GRND_NONBLOCK) != ssize_t(sizeof entropy)) entropy = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t nanoseconds = uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
    // The shift puts the process id above the clock's fastest-changing low bits.
    bookRandomState = entropy ^ nanoseconds ^ (uint64_t(getpid()) << 40);
}

void AddBookCount(uint64_t key, int64_t amount) {
    int32_t& count = book.entries[key];
    // The sum is made in 64 bits and clamped before narrowing: 2147483647 plus 1 stays 2147483647.
    count = int32_t(std::clamp<int64_t>(count + amount, INT32_MIN, INT32_MAX));
}

bool ReadTextPiece(FILE* file, char* buffer, int capacity) {
    int length = 0;
    while (length < capacity - 1) {
        int c = getc(file);
        if (c == EOF) break;
        buffer[length++] = c == '\0' ? ' ' : char(c);
        if (c == '\n') break;
    }
    buffer[length] = '\0';
    if (length == 0) return false;
    // The carriage return of a CRLF line end is no part of the text.
    if (buffer[length - 1] == '\n') {
        length = int(LengthWithoutLineEnd(buffer, size_t(length)));
        buffer[length++] = '\n';
        buffer[length] = '\0';
    }
    return true;
}

// The starting position gets a count because ProbeBook gives up at once on a position that has no
// entry. Also leaves book.scratch at the starting position.
void ClearBook() {
    book.entries.clear();
    SetStartPosition(book.scratch);
    AddBookCount(PositionKey(book.scratch), 1);
}

bool LoadBookFile(const char* path, const TextSink& out) {
    FILE* file = OpenFile(path, "rb");
    if (!file) {
        Print(out, "can't open %s\n", path);
        return false;
    }
    // The format has no header: a size that is no whole number of records is the one sign of
    // another file's bytes that it allows, and such a file is not merged at all.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size % RecordSize != 0) {
        Print(out, "can't load %s: %lld bytes are not a whole number of %d-byte records\n", path,
              static_cast<long long>(status.st_size), int(RecordSize));
        fclose(file);
        return false;
    }
    unsigned char record[RecordSize];
    while (fread(record, 1, RecordSize, file) == RecordSize) {
        uint64_t key = ReadLittleEndian(record, 8);
        int32_t count = int32_t(uint32_t(ReadLittleEndian(record + 8, 4)));
        AddBookCount(key, count);
    }
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) Print(out, "error reading %s\n", path);
    Print(out, "%s: %d nodes\n", path, int(book.entries.size()));
    return true;
}

namespace {

// Writes every record to a new file beside target and puts it in target's place only once
// all of it is written and closed, so that a failed save leaves the old file whole. False,
// with errno telling why, on any failure.
bool WriteBookRecords(const std::string& target) {
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    // The permissions a file made by fopen would have.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    FILE* file = fdopen(descriptor, "wb");
    int error = file ? 0 : errno;
    unsigned char record[RecordSize];
    for (auto entry = book.entries.begin(); error == 0 && entry != book.entries.end(); ++entry) {
        WriteLittleEndian(record, entry->first, 8);
        WriteLittleEndian(record + 8, uint32_t(entry->second), 4);
        if (fwrite(record, 1, RecordSize, file) != RecordSize) error = errno;
    }
    if (file && fclose(file) != 0 && error == 0) error = errno;
    if (!file) close(descriptor);
    if (error == 0 && rename(temporary.c_str(), target.c_str()) == 0) return true;
    if (error == 0) error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
}

}  // namespace

bool SaveBookFile(const char* path, const TextSink& out) {
    if (*path == '\0') {
        Print(out, "book save: no file name\n");
        return false;
    }
    // A link is followed, so that the file it names is replaced and not the link; anything
    // but a file (a directory, a device) is left alone.
    std::string target = path;
    struct stat status;
    if (stat(path, &status) == 0) {
        char resolved[PATH_MAX];
        if (!S_ISREG(status.st_mode)) {
            Print(out, "can't write %s: not a file\n", path);
            return false;
        }
        if (realpath(path, resolved)) target = resolved;
    }
    if (!book.entries.empty()) Print(out, "writing %s...\n", path);
    if (WriteBookRecords(target)) return true;
    Print(out, "can't write %s: %s\n", path, strerror(errno));
    return false;
}

// Plays on from whatever position book.scratch holds, so the caller sets it first. A word that
// names no move is skipped, and the next word is read from the same position.
void AddBookLine(const char* line) {
    // A move text never holds a space, so ParseMove can read each word in place.
    for (const char* word = line; *word;) {
        if (*word == ' ') {
            ++word;
            continue;
        }
        Move m = ParseMove(word, book.scratch);
        if (m && MakeMove(book.scratch, m)) AddBookCount(PositionKey(book.scratch), 1);
        while (*word && *word != ' ') ++word;
    }
}

namespace {

// Builds the book from the text file at path; false (and nothing printed) when it cannot be
// opened.
bool LoadBookText(const std::string& path, const TextSink& out) {
    FILE* file = OpenFile(path.c_str(), "r");
    if (!file) return false;
    Print(out, "reading %s...\n", path.c_str());
    char line[BookLineSize];
    while (ReadTextPiece(file, line, BookLineSize)) {
        SetStartPosition(book.scratch);
        AddBookLine(line);
    }
    fclose(file);
    Print(out, "%s: %d nodes\n", path.c_str(), int(book.entries.size()));
    return true;
}

}  // namespace

void LoadBook(const std::vector<std::string>& directories, const TextSink& out) {
    ClearBook();
    if (LoadBookFile("book.bin", out) || LoadBookText("book.txt", out)) return;
    for (const std::string& directory : directories) {
        std::string binary = directory + "/book.bin";
        if (access(binary.c_str(), R_OK) == 0 && LoadBookFile(binary.c_str(), out)) return;
        if (LoadBookText(directory + "/book.txt", out)) return;
    }
    // Interfaces take a start-up line with "not found" in it for a failed start.
    Print(out, "no book file: the book is empty\n");
}

namespace {

// Whether the book holds pos. The book's key of a position reached by a double step holds
// its en-passant square, which a FEN may leave out: then every double step that can have led
// to the position is tried too.
bool BookHolds(const Position& pos) {
    uint64_t key = PositionKey(pos);
    if (book.entries.count(key)) return true;
    if (pos.epSquare != NoSquare) return false;
    int mover = pos.sideToMove ^ 1;
    // A pawn that has just made a double step stands on its fourth rank, the two squares
    // behind it empty; the square it passed is the en-passant square.
    constexpr int FourthRankRow[2] = {4, 3};
    int back = mover == White ? 8 : -8;
    for (int file = 0; file < 8; ++file) {
        Square to = Square(FourthRankRow[mover] * 8 + file);
        Square passed = Square(to + back), from = Square(to + 2 * back);
        if (PieceAt(pos, to) != (Pawn | mover) || PieceAt(pos, passed) != Empty ||
            PieceAt(pos, from) != Empty) {
            continue;
        }
        if (book.entries.count(key ^ uint64_t(NoSquare) ^ uint64_t(passed))) return true;
    }
    return false;
}

}  // namespace

Move ProbeBook(const Position& pos, std::string& text, int* share) {
    text.clear();
    if (!BookHolds(pos)) return 0;
    Position& scratch = book.scratch;
    scratch = pos;
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, scratch);
    std::vector<BookCandidate> candidates;
    int64_t total = 0;
    for (int i = 0; i < list.count; ++i) {
        Move m = MoveAt(list, i);
        if (!MakeMove(scratch, m)) continue;
        auto entry = book.entries.find(PositionKey(scratch));
        if (entry != book.entries.end() && entry->second > 0) {
            candidates.push_back({m, entry->second});
            total += entry->second;
        }
        UnmakeMove(scratch);
    }
    if (candidates.empty()) return 0;
    // Stable, so equal counts keep generation order and every build lists them alike.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const BookCandidate& a, const BookCandidate& b) { return a.count > b.count; });
    auto percentOf = [total](int32_t count) { return int(int64_t(count) * 100 / total); };
    for (size_t i = 0; i < candidates.size(); ++i) {
        char san[SanBufferSize];
        char percent[16];
        snprintf(percent, sizeof percent, " %d%c", percentOf(candidates[i].count), '%');
        text += MoveToSan(candidates[i].move, scratch, san);
        text += percent;
        if (i + 1 < candidates.size()) text += ", ";
    }
    uint64_t r = NextBookRandom() % uint64_t(total);
    uint64_t sum = 0;
    const BookCandidate* chosen = &candidates.back();
    for (const BookCandidate& candidate : candidates) {
        sum += uint64_t(candidate.count);
        if (sum > r) {
            chosen = &candidate;
            break;
        }
    }
    if (share) *share = percentOf(chosen->count);
    return chosen->move;
}
