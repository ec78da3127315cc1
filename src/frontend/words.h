// The words of a command line: how its command word is matched, and a word copied out.
#pragma once

#include <cstddef>

// True when the line's first word is a prefix of keyword at least minLength letters long.
bool MatchesCommand(const char* line, const char* keyword, int minLength);
// True when the word that starts at word (up to a space or the end) is exactly text.
bool WordIs(const char* word, const char* text);
// Copies the word that starts at word (up to a space or the end) into buffer, cut to
// size - 1 characters; returns the length of the whole word.
size_t CopyWord(const char* word, char* buffer, size_t size);
