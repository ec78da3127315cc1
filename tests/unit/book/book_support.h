// Helpers shared by the book tests: positions reached by move lines, scratch files, capture.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "book/book.h"

namespace booktest {

inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Plays the moves (coordinate or SAN, all of which must be legal) on the position.
inline void Play(Position& pos, const std::string& moves) {
    for (const std::string& word : Words(moves)) {
        Move m = ParseMove(word.c_str(), pos);
        ASSERT_NE(m, 0u) << word;
        ASSERT_TRUE(MakeMove(pos, m)) << word;
    }
}

// The key of the position after the moves from the starting position.
inline uint64_t KeyAfter(const std::string& moves) {
    static Position pos;
    SetStartPosition(pos);
    Play(pos, moves);
    return PositionKey(pos);
}

inline uint64_t StartKey() {
    return KeyAfter("");
}

// The stored count of a key, or -1 when the book does not hold it.
inline int64_t CountOf(uint64_t key) {
    auto entry = book.entries.find(key);
    return entry == book.entries.end() ? -1 : entry->second;
}

inline int64_t CountAfter(const std::string& moves) {
    return CountOf(KeyAfter(moves));
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    for (int c; (c = getc(file)) != EOF;) bytes += char(c);
    fclose(file);
    return bytes;
}

// One book.bin record, written out byte by byte.
inline std::string Record(uint64_t key, uint32_t count) {
    std::string bytes;
    for (int i = 0; i < 8; ++i) bytes += char(key >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes += char(count >> (8 * i));
    return bytes;
}

// A fresh directory, removed with its files at the end of the test.
class ScratchDir {
   public:
    ScratchDir() {
        char pattern[] = "/tmp/talun_book_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~ScratchDir() {
        std::string command = "rm -rf '" + path_ + "'";
        if (system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path_;
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

   private:
    std::string path_;
};

// Runs the engine code with the working directory changed, for the fixed file names.
class InDirectory {
   public:
    explicit InDirectory(const std::string& path) {
        char buffer[4096];
        previous_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~InDirectory() { EXPECT_EQ(chdir(previous_.c_str()), 0); }

   private:
    std::string previous_;
};

// Standard output produced by the function.
template <typename Function>
std::string CapturedOutput(Function function) {
    fflush(stdout);
    testing::internal::CaptureStdout();
    function();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace booktest
