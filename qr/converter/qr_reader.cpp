// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/qr_reader.h"

#include "qr/converter/common_folder.h"
#include "qr/converter/library_file.h"
#include "qr/converter/locale_text.h"
#include "qr/converter/scanlet_blob.h"
#include "qr/scanlet/scanlet_api.h"

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const Library_Name = "libscanlet32.so";

// The process-wide binding; used from one thread at a time.
struct TReader_Binding {
    void* Handle = nullptr;
    TScanlet_Create Create = nullptr;
    TScanlet_Read Read = nullptr;
    TScanlet_Free Free = nullptr;
} Reader;

// A valid file there is used as it is; anything else is replaced first.
int Open_Or_Write(const std::string& path, TError& error)
{
    const unsigned char* data = Scanlet_Blob_Data();
    const std::size_t size = Scanlet_Blob_Size();
    int fd = Open_Library_Checked(path, data, size, error);
    if (fd >= 0)
        return fd;
    if ((error = Write_Library_File(path, data, size)))
        return -1;
    // Checked again on the descriptor that is loaded: the folder may be
    // shared, and the file may have changed since it was written.
    return Open_Library_Checked(path, data, size, error);
}

void* Open_Library(int fd, const std::string& path, TError& error)
{
    std::string name = Fd_Load_Name(fd);
    // Without /proc the checked path itself is loaded; the check then
    // still stands for every file we wrote, but not against a swap in the
    // instant between check and load.
    void* handle = dlopen(name.empty() ? path.c_str() : name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        error = {TError_Kind::Not_Loaded, "cannot load " + path + ": " + (e ? e : "unknown error"), path};
    }
    return handle;
}

template <typename F>
F Bind(void* handle, const char* name)
{
    return reinterpret_cast<F>(dlsym(handle, name));
}

void Unload_At_Exit()
{
    Unload_Reader();
}

// Loads the checked file behind fd (closed here), binds its three functions
// and creates the scan manager.
TError Bind_Reader(int fd, const std::string& path)
{
    TError error;
    void* handle = Open_Library(fd, path, error);
    close(fd);
    if (!handle)
        return error;

    auto create = Bind<TScanlet_Create>(handle, Scanlet_Create_Name);
    auto read = Bind<TScanlet_Read>(handle, Scanlet_Read_Name);
    auto free = Bind<TScanlet_Free>(handle, Scanlet_Free_Name);
    if (!create || !read || !free) {
        dlclose(handle);
        return {TError_Kind::Not_Loaded, "the QR reader library lacks its functions: " + path, path};
    }
    Reader = {handle, create, read, free};
    // Registered after the library's own exit handlers, so it runs before them.
    static const bool registered = std::atexit(Unload_At_Exit) == 0;
    (void)registered;
    Reader.Create();
    return {};
}

}  // namespace

bool Reader_Loaded()
{
    return Reader.Handle != nullptr;
}

TError Load_Reader(const std::string& folder)
{
    if (Reader.Handle)
        return {};
    if (TError error = Create_Folder(folder))
        return error;
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += Library_Name;

    TError error;
    int fd = Open_Or_Write(path, error);
    if (fd < 0)
        return error;
    return Bind_Reader(fd, path);
}

TError Load_Installed_Reader(const std::string& folder)
{
    if (Reader.Handle)
        return {};
    if (folder.empty() || folder.front() != '/')
        return {TError_Kind::Unreadable, "no installed QR reader library", folder};
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += Library_Name;

    TError error;
    int fd = Open_Installed_Library(path, error);
    if (fd < 0)
        return error;
    return Bind_Reader(fd, path);
}

void Unload_Reader()
{
    if (!Reader.Handle)
        return;
    Reader.Free();
    dlclose(Reader.Handle);
    Reader = {};
}

std::string Read_Bitmap_QR(const TBitmap32& bitmap, std::string* message)
{
    if (!Reader.Handle)
        return "";
    const int w = bitmap.Width, h = bitmap.Height;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = bitmap.Scan_Line(y);
        for (int x = 0; x < w; ++x)
            grey[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(row[x] >> 8);
    }
    char text[QR_Text_Size] = {};
    std::int32_t length = 0, full_length = 0;
    Reader.Read(grey.data(), w, h, &length, text, QR_Text_Size, &full_length);
    if (length < 0)
        length = 0;
    if (length > QR_Text_Size)
        length = QR_Text_Size;
    // The buffer is smaller than the largest QR code: say so when it was cut.
    if (full_length > length && message)
        *message = "QR text cut to " + std::to_string(length) + " bytes";
    return Locale_To_Utf8(std::string(text, static_cast<std::size_t>(length)));
}
