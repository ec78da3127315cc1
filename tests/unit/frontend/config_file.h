// A settings table read from a temporary file with the given contents.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frontend/config.h"

namespace {

struct ConfigFile {
    std::string path;
    ConfigTable table;

    explicit ConfigFile(const std::string& contents) {
        char name[] = "/tmp/talun_config_XXXXXX";
        int descriptor = mkstemp(name);
        EXPECT_NE(descriptor, -1);
        path = name;
        FILE* file = fdopen(descriptor, "wb");
        fwrite(contents.data(), 1, contents.size(), file);
        fclose(file);
        EXPECT_TRUE(ReadConfigFromPath(table, path.c_str()));
    }
    ~ConfigFile() { remove(path.c_str()); }
};

}  // namespace
