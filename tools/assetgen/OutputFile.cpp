/*
 * The constructor opens the temporary file, and the object owns it until commit or destruction
 * closes it.
 */
#include "OutputFile.h"

#include <unistd.h>

namespace assetgen {

OutputFile::OutputFile(const std::string& path)
    : path_(path), temporary_(path + "." + std::to_string(getpid()) + ".tmp"),
      file_(std::fopen(temporary_.c_str(), "wb")) {}

OutputFile::~OutputFile() {
    if (file_) {
        std::fclose(file_);
        std::remove(temporary_.c_str());
    }
}

bool OutputFile::commit() {
    if (!file_)
        return false;
    // Read the error flag before fclose ends the stream; closing flushes buffered data, so it can
    // fail too.
    const bool written = !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written && closed && std::rename(temporary_.c_str(), path_.c_str()) == 0)
        return true;
    std::remove(temporary_.c_str());
    return false;
}

} // namespace assetgen
