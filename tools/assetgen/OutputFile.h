#pragma once

#include <cstdio>
#include <string>

namespace assetgen {

// A file written under a temporary name of this process's own and renamed into place when
// complete, so that a reader (a test, or a second build regenerating the data at the same
// time) never sees a half-written model or image.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    FILE* get() const { return file_; } // null when the file could not be opened
    // Closes the file and moves it into place; false on any error, leaving nothing behind.
    bool commit();

private:
    std::string path_, temporary_;
    FILE* file_;
};

} // namespace assetgen
