// SPDX-License-Identifier: AGPL-3.0-or-later
#include "json_schema_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file of the temporary directory that is removed with this object.
class TTemp_File {
public:
    explicit TTemp_File(const std::string& text)
    {
        std::string tmpl = (fs::temp_directory_path() / "vantrel_schema_XXXXXX").string();
        const int fd = ::mkstemp(tmpl.data());
        if (fd < 0)
            return;
        ::close(fd);
        std::ofstream(tmpl, std::ios::binary) << text;
        Path_ = tmpl;
    }
    ~TTemp_File()
    {
        if (!Path_.empty())
            std::remove(Path_.c_str());
    }
    TTemp_File(const TTemp_File&) = delete;
    TTemp_File& operator=(const TTemp_File&) = delete;
    const std::string& Path() const { return Path_; }

private:
    std::string Path_;
};

std::string Quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::vector<std::string> Schema_Problems(const nlohmann::json& schema, const nlohmann::json& value)
{
    const TTemp_File schema_file(schema.dump());
    const TTemp_File value_file(value.dump());
    if (schema_file.Path().empty() || value_file.Path().empty())
        return {"cannot write the documents for the schema check"};
    const std::string cmd = Quoted(VANTREL_PYTHON3) + " " +
                            Quoted(std::string(VANTREL_SOURCE_DIR) + "/tests/cli/check_report_schema.py") + " " +
                            Quoted(schema_file.Path()) + " " + Quoted(value_file.Path()) + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return {"cannot start the schema check: " + cmd};
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    const int status = ::pclose(pipe);
    std::vector<std::string> problems;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        if (end > start)
            problems.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    const bool fits = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!fits && problems.empty())
        problems.push_back("the schema check failed without a message (status " + std::to_string(status) + ")");
    if (fits && !problems.empty())
        problems.insert(problems.begin(), "the schema check passed but said:");
    return problems;
}
