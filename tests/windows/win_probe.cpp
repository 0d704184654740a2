// Asks Windows, from outside the program under test, what the end-to-end test cannot see from
// the X server, and changes a regional setting the way the system's control panel does.
// Prints UTF-8, one fact a line.
//
//   win_probe.exe client <title>        waits up to 10 s for a visible top-level window of
//                                       that title; prints "<x> <y> <width> <height>" of its
//                                       client area on the screen
//   win_probe.exe shown <title>         whether a visible top-level window of that title is
//                                       there now (exit code 0) or not (1)
//   win_probe.exe decimal <symbol>      makes <symbol> the user's decimal symbol and announces
//                                       the change of the regional settings to every window
//   win_probe.exe version <file>        the version information of a program file
//                                       ("<name>=<value>") and the sizes of its icon resource
//                                       MAINICON ("MAINICON=16 24 ...")
//   win_probe.exe startup <program> <title> <runs> [<argument>]
//                                       starts the program <runs> times (with <argument>
//                                       where given), each time until a window of that title
//                                       is visible, then closes it; prints each time in
//                                       milliseconds and their median
//   win_probe.exe files <path>...       puts the files on the clipboard as Explorer's copy
//                                       does (a file list, CF_HDROP)
//   win_probe.exe bitmap <width> <height>
//                                       puts a bare bitmap of that size on the clipboard
//                                       (CF_DIB), as a program that copies a picture does
//
// Exits with 0 when done, 1 when what was asked for is not there, 2 for a wrong call.

#include "top_level_window.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

int Client(const wchar_t* title) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (HWND window = VisibleTopLevelWindow(title, 0)) {
            RECT client = {};
            POINT origin = {0, 0};
            GetClientRect(window, &client);
            ClientToScreen(window, &origin);
            std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "win_probe: no visible window titled so\n");
    return 1;
}

int Decimal(const wchar_t* symbol) {
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol)) {
        std::fprintf(stderr, "win_probe: the decimal symbol was not taken\n");
        return 1;
    }
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    return 0;
}

// The sizes of the images of a group icon resource: a header of three 16-bit words, then
// per image 14 bytes, of which the first byte is the width (0 for 256).
std::string IconSizes(HMODULE module, const wchar_t* name) {
    HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (resource == nullptr) {
        return {};
    }
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr || size < 6) {
        return {};
    }
    const unsigned count = bytes[4] | (bytes[5] << 8u);
    std::string sizes;
    for (unsigned image = 0; image < count && 6 + 14 * (image + 1) <= size; ++image) {
        const int width = bytes[6 + 14 * image];
        if (!sizes.empty()) {
            sizes += ' ';
        }
        sizes += std::to_string(width == 0 ? 256 : width);
    }
    return sizes;
}

int Version(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(file, 0, size, info.data())) {
        std::fprintf(stderr, "win_probe: the file has no version information\n");
        return 1;
    }
    struct Translation {
        WORD language;
        WORD code_page;
    }* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation)) {
        std::fprintf(stderr, "win_probe: the version information names no language\n");
        return 1;
    }
    std::printf("Translation=%04x %04x\n", translations->language, translations->code_page);
    for (const wchar_t* name :
         {L"ProductName", L"ProductVersion", L"FileVersion", L"FileDescription", L"CompanyName",
          L"LegalCopyright", L"OriginalFilename", L"Comments"}) {
        wchar_t path[128];
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
                 translations->code_page, name);
        wchar_t* value = nullptr;
        if (VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &length) &&
            value != nullptr) {
            std::printf("%s=%s\n", Utf8(name).c_str(), Utf8(value).c_str());
        }
    }
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module != nullptr) {
        std::printf("MAINICON=%s\n", IconSizes(module, L"MAINICON").c_str());
        FreeLibrary(module);
    }
    return 0;
}

// Milliseconds from the start of `program` until a window titled `title` is visible, or
// -1. The program is closed as its close box would, and waited for.
double TimeToWindow(const wchar_t* program, const wchar_t* argument, const wchar_t* title) {
    std::wstring command = L"\"" + std::wstring(program) + L"\"";
    if (*argument != L'\0') {
        command += L" " + std::wstring(argument);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, started, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    double elapsed = -1;
    for (int attempt = 0; attempt < 6000; ++attempt) {
        if (HWND window = VisibleTopLevelWindow(title, process.dwProcessId)) {
            QueryPerformanceCounter(&now);
            elapsed = 1000.0 * static_cast<double>(now.QuadPart - started.QuadPart) /
                      static_cast<double>(frequency.QuadPart);
            PostMessageW(window, WM_CLOSE, 0, 0);
            break;
        }
        Sleep(2);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

int Startup(const wchar_t* program, const wchar_t* argument, const wchar_t* title, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double elapsed = TimeToWindow(program, argument, title);
        if (elapsed < 0) {
            std::fprintf(stderr, "win_probe: the program showed no window titled so\n");
            return 1;
        }
        std::printf("%.1f ms\n", elapsed);
        times.push_back(elapsed);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms of %d runs\n", times[times.size() / 2], runs);
    return 0;
}

// Makes `memory` (global memory, moveable) the clipboard's one content, in `format`.
int PutOnClipboard(UINT format, HGLOBAL memory) {
    if (memory == nullptr || !OpenClipboard(nullptr)) {
        return 1;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(format, memory) != nullptr;
    CloseClipboard();
    return put ? 0 : 1;
}

// A file list: its header, then each path with its terminating zero, then one more zero.
int Files(int count, wchar_t** paths) {
    std::wstring list;
    for (int i = 0; i < count; ++i) {
        list += paths[i];
        list += L'\0';
    }
    list += L'\0';
    const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return PutOnClipboard(CF_HDROP, memory);
}

// A bitmap of 24 bits a pixel, its rows of grey, bottom-up.
int Bitmap(int width, int height) {
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t size = sizeof(BITMAPINFOHEADER) + row * static_cast<std::size_t>(height);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
    std::memset(header, 0x80, size);
    *header = {};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    GlobalUnlock(memory);
    return PutOnClipboard(CF_DIB, memory);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int status = 2;
    if (argc == 3 && wcscmp(argv[1], L"client") == 0) {
        status = Client(argv[2]);
    } else if (argc == 3 && wcscmp(argv[1], L"shown") == 0) {
        status = VisibleTopLevelWindow(argv[2], 0) != nullptr ? 0 : 1;
    } else if (argc == 3 && wcscmp(argv[1], L"decimal") == 0) {
        status = Decimal(argv[2]);
    } else if (argc == 3 && wcscmp(argv[1], L"version") == 0) {
        status = Version(argv[2]);
    } else if ((argc == 5 || argc == 6) && wcscmp(argv[1], L"startup") == 0 && _wtoi(argv[4]) > 0) {
        status = Startup(argv[2], argc == 6 ? argv[5] : L"", argv[3], _wtoi(argv[4]));
    } else if (argc >= 3 && wcscmp(argv[1], L"files") == 0) {
        status = Files(argc - 2, argv + 2);
    } else if (argc == 4 && wcscmp(argv[1], L"bitmap") == 0 && _wtoi(argv[2]) > 0 &&
               _wtoi(argv[3]) > 0) {
        status = Bitmap(_wtoi(argv[2]), _wtoi(argv[3]));
    } else {
        std::fprintf(stderr,
                     "usage: win_probe.exe client <title> | shown <title> | decimal <symbol> | "
                     "version <file> | startup <program> <title> <runs> [<argument>] | "
                     "files <path>... | bitmap <width> <height>\n");
    }
    std::fflush(stdout);
    return status;
}
