// Reading and replacing files on Windows: UTF-16 paths, disk files only (a device name
// such as COM1 or aux.bmp is refused before it is opened), a save written beside its
// target while held exclusively and moved over it in one step.
#include "files/files.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h names its own ReplaceFile as a macro; ours is the one defined here.
#undef ReplaceFile

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// The system's text for an error code, in UTF-8, without the line break it ends with.
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (n > 0 && text) {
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

// The reasons a player meets most, in the words the game uses on every system.
std::string Reason(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED: return std::strerror(EACCES);
    default: return SystemMessage(code);
    }
}

// The UTF-16 form of a UTF-8 name; empty when the name is not valid UTF-8.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// `verb` ("open", "save") and the name; throws when the name cannot reach the system.
std::wstring WideOrFail(const std::string& utf8, const char* verb) {
    std::wstring wide = Wide(utf8);
    if (wide.empty() && !utf8.empty())
        throw FileError(std::string("Cannot ") + verb + " \"" + utf8 + "\": the name is not valid UTF-8");
    return wide;
}

bool StartsWith(const std::wstring& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }

// True when the system takes the name for a device (CON, COM1, aux.bmp, a path through
// .. to NUL): its full form is then \\.\NAME. Such a name is never opened, since
// opening or reading a port can wait for good.
bool NamesDevice(const std::wstring& path) {
    // \\.\C:\... is a disk path written in the device namespace; any other \\.\ name is a device.
    if (StartsWith(path, L"\\\\.\\")) return !(path.size() > 5 && path[5] == L':');
    std::array<wchar_t, 1024> full{};
    const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return n > 0 && n < full.size() && StartsWith(full.data(), L"\\\\.\\");
}

struct Handle {
    HANDLE h;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
};

// What an opened handle is when it is not a file on a disk; nullptr when it is one.
const char* KindOfHandle(HANDLE h) {
    switch (::GetFileType(h)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return "a folder";
        return nullptr;
    }
    case FILE_TYPE_PIPE: return "a named pipe";
    case FILE_TYPE_CHAR: return "a device";
    default: return "something else";
    }
}

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw FileError("Cannot save \"" + path + "\": " + what);
}
[[noreturn]] void Fail(const std::string& path, const std::string& what, DWORD code) {
    Fail(path, what + ": " + Reason(code));
}

// --- Temporary files: .kvadrel-save-PID-N.tmp, held without sharing while written ---

constexpr const wchar_t* kTempPrefix = L".kvadrel-save-";

bool IsOurTemporaryName(const wchar_t* name) {
    const std::size_t prefix = std::wcslen(kTempPrefix);
    if (std::wcsncmp(name, kTempPrefix, prefix) != 0) return false;
    const wchar_t* c = name + prefix;
    for (int part = 0; part < 2; ++part) {
        if (!std::iswdigit(*c)) return false;
        while (std::iswdigit(*c)) ++c;
        if (part == 0 && *c++ != L'-') return false;
    }
    return std::wcscmp(c, L".tmp") == 0;
}

// Removes temporary files a killed save left in `folder`. A running save holds its
// file open without sharing, so the system refuses to delete that one; every file of
// ours that it lets us delete is written by no one. Anything that fails is skipped.
void ClearStaleTemporaries(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\.kvadrel-save-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsOurTemporaryName(found.cFileName))
            ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Moves the open file `h` over `target` while still holding it, so no other save can
// take it for stale in between.
bool RenameHeldFile(HANDLE h, const std::wstring& target) {
    std::array<wchar_t, 1024> full{};
    const DWORD n = ::GetFullPathNameW(target.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) return false;
    const std::size_t nameBytes = n * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, full.data(), nameBytes);
    return ::SetFileInformationByHandle(h, FileRenameInfo, info, static_cast<DWORD>(buffer.size()));
}

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::path(WideOrFail(utf8, "use")); }

std::vector<unsigned char> ReadWholeFile(const std::string& path, std::uint64_t limit, const ReadEnough& enough) {
    const std::wstring wide = WideOrFail(path, "open");
    if (NamesDevice(wide)) throw FileError("Cannot open \"" + path + "\": not a regular file (it is a device)");
    // Folders open too (backup semantics), to be named as such below.
    const Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.h == INVALID_HANDLE_VALUE) throw FileError("Cannot open \"" + path + "\": " + Reason(::GetLastError()));
    if (const char* kind = KindOfHandle(file.h))
        throw FileError("Cannot open \"" + path + "\": not a regular file (it is " + kind + ")");
    LARGE_INTEGER reported{};
    const std::uint64_t size = ::GetFileSizeEx(file.h, &reported) ? static_cast<std::uint64_t>(reported.QuadPart) : 0;
    if (size > limit) throw FileTooLarge(path, size, limit);
    std::vector<unsigned char> data;
    std::array<unsigned char, 1 << 16> chunk;
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.h, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr))
            throw FileError("Cannot read \"" + path + "\": " + Reason(::GetLastError()));
        if (n == 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + n);
        if (data.size() > limit) throw FileTooLarge(path, 0, limit);
        if (enough && enough(data)) break;
    }
    return data;
}

void ReplaceFile(const std::string& given, const unsigned char* data, std::size_t size) {
    if (given.empty()) Fail(given, "no file name");
    const std::filesystem::path target(WideOrFail(given, "save"));
    if (NamesDevice(target.wstring())) Fail(given, "it is not a regular file");
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // The new file takes over the hidden and system marks of the one it replaces: the
    // move carries the new file's own marks, so they are set when it is created.
    DWORD marks = 0;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(given, "it is a folder");
        // The move would replace it regardless, and drop the mark.
        if (attributes & FILE_ATTRIBUTE_READONLY) Fail(given, "the file is read-only", ERROR_ACCESS_DENIED);
        marks = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = L".";
    ClearStaleTemporaries(folder.wstring());

    // A name of our own in the target's folder, so the final move never crosses volumes.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L".kvadrel-save-%lu-%u.tmp", ::GetCurrentProcessId(), counter++);
        temp = folder / name;
        // No sharing: while it is open, no one (no other save clearing stale files) can delete it.
        created = ::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                marks ? marks : FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD code = ::GetLastError();
        if (created == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
            Fail(given, "cannot create a file in its folder", code);
    }
    if (created == INVALID_HANDLE_VALUE) Fail(given, "cannot create a file in its folder", ::GetLastError());
    Handle file(created);
    bool moved = false;
    auto abandon = [&](const char* what) {
        const DWORD code = ::GetLastError();
        if (file.h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file.h);
            file.h = INVALID_HANDLE_VALUE;
        }
        if (!moved) ::DeleteFileW(temp.c_str());
        Fail(given, what, code);
    };
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
        DWORD written = 0;
        if (!::WriteFile(file.h, data + done, chunk, &written, nullptr) || written == 0) abandon("cannot write");
        done += written;
    }
    if (!::FlushFileBuffers(file.h)) abandon("cannot write");
    moved = RenameHeldFile(file.h, target.wstring());
    if (!::CloseHandle(file.h)) {
        file.h = INVALID_HANDLE_VALUE;
        abandon(moved ? "the file was replaced, but could not be closed" : "cannot write");
    }
    file.h = INVALID_HANDLE_VALUE;
    // Where the system cannot move an open file, the move after closing it; std::rename
    // refuses an existing target here, this replaces it in one step.
    if (!moved && !::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        abandon("cannot replace the file");
}

void WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (path.empty()) Fail(path, "no file name");
    const std::wstring wide = WideOrFail(path, "save");
    if (NamesDevice(wide)) Fail(path, "it is not a regular file");
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) Fail(path, "it is a folder");
    const Handle file(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.h == INVALID_HANDLE_VALUE) Fail(path, "cannot create it", ::GetLastError());
    if (KindOfHandle(file.h)) Fail(path, "it is not a regular file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(bytes.size() - done > (1u << 30) ? (1u << 30) : bytes.size() - done);
        DWORD written = 0;
        if (!::WriteFile(file.h, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            Fail(path, "cannot write", ::GetLastError());
        done += written;
    }
}
