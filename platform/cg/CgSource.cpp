/*
 * Turns a shader file and its quoted includes into one GLSL text, lists the uniforms a text
 * declares, and puts file names back into a compiler's log. expandIncludes numbers the files in
 * the order it reaches them and writes those numbers into #line directives; rewriteLog looks the
 * same numbers up in the same list. findUniforms matches text patterns and evaluates no #if, so
 * uniforms from both branches are listed. File failures are reported through the result's error
 * string.
 */
#include "CgSource.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace cgstandin {
namespace {

// Deep enough for any sensible sharing of code, shallow enough to stop include cycles.
constexpr int kMaxIncludeDepth = 16;

bool readFile(const std::string& path, std::string& text) {
    // A directory opens as a stream that reads nothing: only regular files are programs.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    // Binary mode may leave "\r\n" line ends in the text, which is why the include pattern accepts
    // a trailing "\r".
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // An empty file succeeds: inserting nothing sets the fail bit on buffer, not on the input
    // stream tested here.
    return !in.bad();
}

struct Expander {
    ExpandedSource& result;
    const VirtualFiles& virtualFiles;

    // Appends `file` (already read into `text`) with its includes expanded.
    bool append(const std::string& file, const std::string& text, int depth) {
        static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\"\s*(//.*)?\r?$)");
        // Taken before the push, so it is this file's own source-string number. A file included
        // twice gets two entries and two numbers.
        const int fileIndex = static_cast<int>(result.files.size());
        result.files.push_back(file);

        std::istringstream lines(text);
        std::string line;
        int lineNumber = 0;
        while (std::getline(lines, line)) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_match(line, match, includeLine)) {
                result.text += line;
                // Added even when the file's last line had no newline, so that a #line directive
                // written next starts on its own line.
                result.text += '\n';
                continue;
            }
            const auto registered = virtualFiles.find(match[1].str());
            const bool isVirtual = registered != virtualFiles.end();
            // A registered name is kept as spelled. Otherwise the path starts from the including
            // file's directory: "../lib/b.cg" in "shaders/a.cg" becomes "lib/b.cg".
            const std::string included =
                isVirtual ? match[1].str()
                          : (std::filesystem::path(file).parent_path() / match[1].str())
                                .lexically_normal()
                                .string();
            const std::string where = file + ":" + std::to_string(lineNumber) + ": ";
            // The program file has depth 0, so 16 nested includes pass and a 17th fails before it
            // is read.
            if (depth + 1 > kMaxIncludeDepth) {
                result.error = where +
                               "includes nested too deeply (a file includes itself?) at \"" +
                               included + "\"";
                return false;
            }
            std::string includedText;
            if (isVirtual)
                includedText = registered->second;
            else if (!readFile(included, includedText)) {
                result.error = where + "cannot open included file \"" + included + "\"";
                // A bare name may be meant as text the program generates.
                if (match[1].str().find('/') == std::string::npos)
                    result.error += ", and no text is registered as \"" + match[1].str() + "\"";
                return false;
            }
            // The included lines count from 1 in their own file; afterwards the including file
            // continues with its next line.
            result.text += "#line 1 " + std::to_string(result.files.size()) + "\n";
            if (!append(included, includedText, depth + 1))
                return false;
            result.text +=
                "#line " + std::to_string(lineNumber + 1) + " " + std::to_string(fileIndex) + "\n";
        }
        return true;
    }
};

std::string stripComments(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size();) {
        if (source.compare(i, 2, "//") == 0) {
            // Stops at the newline, not past it, so the line break is kept and the next line stays
            // separate.
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (source.compare(i, 2, "/*") == 0) {
            const size_t end = source.find("*/", i + 2);
            out += ' ';
            i = end == std::string::npos ? source.size() : end + 2;
        } else {
            out += source[i++];
        }
    }
    return out;
}

// Splits "a, b[2], c = vec2(1, 2)" at the commas outside brackets.
std::vector<std::string> splitDeclarators(const std::string& text) {
    // Starts with one empty part so that back() is valid from the first character. The example
    // gives "a", " b[2]" and " c = vec2(1, 2)"; the declarator pattern skips the leading spaces.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        if (c == ',' && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

ExpandedSource expandIncludes(const std::string& file, const VirtualFiles& virtualFiles) {
    ExpandedSource result;
    std::string text;
    if (!readFile(file, text)) {
        result.error = "cannot open program file \"" + file + "\"";
        result.mainFileMissing = true;
        return result;
    }
    // The return value can be ignored because a failure has already set error. The text then holds
    // only what was expanded up to that point, so check error first.
    Expander{result, virtualFiles}.append(file, text, 0);
    return result;
}

std::vector<UniformDeclaration> findUniforms(const std::string& source) {
    // Preprocessor lines (including #line) carry no declarations.
    std::string code;
    // Comments go first, so a ';' or '{' inside one cannot end a statement.
    std::istringstream lines(stripComments(source));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] != '#')
            code += line + '\n';
    }

    static const std::regex declaration(
        R"(^\s*(?:layout\s*\([^)]*\)\s*)?(?:(?:highp|mediump|lowp|flat|smooth|noperspective)\s+)*)"
        R"(uniform\s+(?:(?:highp|mediump|lowp)\s+)*(\w+)\s+([\s\S]+)$)");
    // Captures the name alone: "b[2] = ..." gives "b", without array size or initializer.
    static const std::regex declarator(R"(^\s*(\w+)\s*(\[[^\]]*\])?\s*(=[\s\S]*)?$)");

    std::vector<UniformDeclaration> uniforms;
    std::string statement;
    auto finish = [&] {
        std::smatch match;
        if (std::regex_match(statement, match, declaration)) {
            const std::string type = match[1].str();
            for (const std::string& part : splitDeclarators(match[2].str())) {
                std::smatch name;
                if (std::regex_match(part, name, declarator))
                    uniforms.push_back({type, name[1].str()});
            }
        }
        statement.clear();
    };
    for (char c : code) {
        // Ending at braces keeps uniform blocks out: "uniform Block {" leaves no declarator after
        // the name, and the members lack the uniform keyword.
        if (c == ';' || c == '{' || c == '}')
            finish();
        else
            statement += c;
    }
    return uniforms;
}

std::string rewriteLog(const std::string& log, const std::vector<std::string>& files) {
    // Mesa writes "0:12(5): error: ...", others "ERROR: 0:12: ..." or, as NVIDIA does,
    // "0(12) : error C0000: ...".
    static const std::regex located(R"(^((?:ERROR|WARNING): )?(\d+):(\d+)(?:\((\d+)\))?:(.*)$)");
    static const std::regex parenthesised(R"(^(\d+)\((\d+)\) ?:(.*)$)");
    std::string out;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        std::string prefix, index, lineNumber, column, message;
        if (std::regex_match(line, match, located)) {
            prefix = match[1].str();
            index = match[2].str();
            lineNumber = match[3].str();
            column = match[4].str();
            message = match[5].str();
        } else if (std::regex_match(line, match, parenthesised)) {
            // "0(12) : error C0000: x" becomes "dir/x.cg:12: error C0000: x" when files[0] is
            // "dir/x.cg".
            index = match[1].str();
            lineNumber = match[2].str();
            message = match[3].str();
        }
        // The length limit keeps std::stoul within range. Lines without a location, or with a
        // number outside files, pass through unchanged.
        if (!index.empty() && index.size() < 6 && std::stoul(index) < files.size()) {
            out += prefix + files[std::stoul(index)] + ":" + lineNumber;
            if (!column.empty())
                out += ":" + column;
            out += ":" + message;
        } else {
            out += line;
        }
        out += '\n';
    }
    return out;
}

} // namespace cgstandin
