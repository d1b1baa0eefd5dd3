/*
 * Opens files by UTF-8 path on every platform and, on Windows, replaces a file's contents in one
 * step. The replacement is written under a temporary name in the target's folder, flushed, closed
 * and only then moved over the target, so a failure before the move leaves the old file as it was.
 * Errors come back as text built from the system's error code, and an empty string means success.
 */
#include "draw/file_io.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <cwchar>
#endif

// The char8_t string tells the path that the bytes are UTF-8; a plain char string would be read in
// the system's narrow encoding on Windows.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifndef _WIN32

std::FILE* OpenFileForReading(const std::string& utf8Path) { return std::fopen(utf8Path.c_str(), "rb"); }

#else

std::FILE* OpenFileForReading(const std::string& utf8Path) { return ::_wfopen(PathFromUtf8(utf8Path).c_str(), L"rb"); }

namespace {

// The system's text for an error code, in UTF-8, without the line break it ends with.
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast of a pointer to a pointer and the LocalFree below.
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (n > 0 && text) {
        // The first call only measures. As n leaves out the terminating null, so does the result.
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
        out.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
        if (bytes > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out.data(), bytes, nullptr, nullptr);
    }
    if (text) ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    if (out.empty()) out = "system error " + std::to_string(code);
    return out;
}

std::string Failure(const char* what, DWORD code) { return std::string(what) + ": " + SystemMessage(code); }

}  // namespace

std::string ReplaceFileWith(const std::string& utf8Path, const unsigned char* data, std::size_t size) {
    const std::filesystem::path target = PathFromUtf8(utf8Path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "it is a folder";
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = L".";

    // A name of our own in the target's folder, so the final move never crosses volumes.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Only a name already taken leads to another try, with the next counter value; other errors
    // return at once.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L".kvadrel-save-%lu-%u.tmp", ::GetCurrentProcessId(), counter++);
        temp = folder / name;
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return Failure("cannot create a file in its folder", ::GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE) return Failure("cannot create a file in its folder", ::GetLastError());

    auto abandon = [&](const char* what) {
        // The code is saved first because the clean-up calls can overwrite it. The handle is
        // closed before the delete, as the file was opened without sharing.
        const DWORD code = ::GetLastError();
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        ::DeleteFileW(temp.c_str());
        return Failure(what, code);
    };
    std::size_t done = 0;
    while (done < size) {
        // WriteFile takes a 32-bit length, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three writes.
        const DWORD chunk = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
        DWORD written = 0;
        if (!::WriteFile(file, data + done, chunk, &written, nullptr) || written == 0) return abandon("cannot write");
        done += written;
    }
    // Flushed before the move, so the target's name is not given to data still waiting in the
    // system's cache.
    if (!::FlushFileBuffers(file)) return abandon("cannot write");
    if (!::CloseHandle(file)) {
        file = INVALID_HANDLE_VALUE;
        return abandon("cannot write");
    }
    // Marks the handle as closed, so that abandon only deletes the temporary file if the move
    // fails.
    file = INVALID_HANDLE_VALUE;
    // std::rename refuses an existing target here; this replaces it in one step.
    if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return abandon("cannot replace the file");
    return {};
}

#endif
