/*
 * Compares and copies space-delimited words where they stand in the line.
 */
#include "frontend/words.h"

#include <cstring>

bool MatchesCommand(const char* line, const char* keyword, int minLength) {
    size_t wordLength = strcspn(line, " ");
    return wordLength >= size_t(minLength) && strncmp(line, keyword, wordLength) == 0 &&
           wordLength <= strlen(keyword);
}

bool WordIs(const char* word, const char* text) {
    size_t length = strcspn(word, " ");
    return length == strlen(text) && strncmp(word, text, length) == 0;
}

size_t CopyWord(const char* word, char* buffer, size_t size) {
    size_t length = strcspn(word, " ");
    // size must be at least 1, or size - 1 wraps round. A returned length of size or more means
    // the word was cut.
    size_t kept = length < size - 1 ? length : size - 1;
    memcpy(buffer, word, kept);
    buffer[kept] = '\0';
    return length;
}
