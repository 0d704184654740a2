#pragma once

// Finding another program's window by its title, as the Windows tests do.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>

namespace top_level_window {

struct Search {
    const wchar_t* title;
    DWORD process_id;
    HWND found;
};

inline BOOL CALLBACK Visit(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t text[256] = {};
    if (IsWindowVisible(window) && (search.process_id == 0 || owner == search.process_id) &&
        GetWindowTextW(window, text, 256) > 0 && std::wcscmp(text, search.title) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace top_level_window

// The visible top-level window titled `title` of the process `process_id`, or of any process
// where that is 0; null if there is none. (FindWindow gives only the first window of a title,
// which may be hidden or another program's.)
inline HWND VisibleTopLevelWindow(const wchar_t* title, DWORD process_id) {
    top_level_window::Search search = {title, process_id, nullptr};
    EnumWindows(&top_level_window::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
