// SPDX-License-Identifier: AGPL-3.0-or-later
// Saving a document to a file: PDF, or one EPS or HTML5 canvas page per
// page.
#include "core/file_write.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_lib.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An existing file that we cannot open for writing (no permission, a
// folder, ...) is not replaced: it belongs to someone else.
bool File_In_Use(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

// path with its first ".pdf" (any case) replaced by tail; without one the
// tail is added, so that the pages never overwrite each other.
std::string Page_File_Name(const std::string& path, const std::string& tail)
{
    for (std::size_t i = 0; i + 4 <= path.size(); ++i) {
        if (path[i] == '.' && std::tolower(static_cast<unsigned char>(path[i + 1])) == 'p' &&
            std::tolower(static_cast<unsigned char>(path[i + 2])) == 'd' &&
            std::tolower(static_cast<unsigned char>(path[i + 3])) == 'f')
            return path.substr(0, i) + tail + path.substr(i + 4);
    }
    return path + tail;
}

}  // namespace

bool TPDF_Doc::Save_To_File(const std::string& path, int mode)
{
    if (!Selected())
        return false;
    if (File_In_Use(path)) {
        Debug("Error : File in used");
        return false;
    }
    Stamp_Saved();
    if (mode == 0) {
        std::vector<unsigned char> data;
        if (!Save_To_Stream(data)) {
            Debug("Error : \"" + path + "\" was not saved");
            return false;
        }
        const TError error =
            Write_File(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        if (error) {
            Debug("Error : " + error.Message);
            return false;
        }
        FileName = path;
        Debug("Saved:" + path);
        return true;
    }
    if (mode == 1 || mode == 2) {
        std::string name = Page_File_Name(path, mode == 1 ? "_page%p.eps" : "_page%p.html5");
        return Lib()->Render_Document_To_Files(72, 1, PageCount(), mode == 1 ? roEPS : roHTML5, name) == 1;
    }
    return true;
}
