// Reads a program's window from outside its process through UI Automation, as a screen
// reader on Windows (Narrator, NVDA) does. Prints UTF-8.
//
//   uia_probe.exe <title>      waits up to 10 s for a visible top-level window of that title;
//                              prints the window and every element below it, depth first,
//                              one a line: "<depth> <control type id> <name>" (depth 0 is the
//                              window; the id is UI Automation's UIA_*ControlTypeId)
//
// The tree is walked with FindAll over the children of each element, which Wine implements,
// rather than with tree walkers, which it does not yet. Exits with 0 when done, 1 when there
// is no such window or UI Automation fails, 2 for a wrong call.

#include "top_level_window.h"

#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    }
    return out;
}

// Releases a COM object when it goes out of scope.
template <typename Interface>
class Held {
public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    Interface** out() { return &object_; }
    Interface* operator->() const { return object_; }
    Interface* get() const { return object_; }

private:
    Interface* object_ = nullptr;
};

void Print(IUIAutomationElement* element, int depth) {
    CONTROLTYPEID type = 0;
    element->get_CurrentControlType(&type);
    BSTR name = nullptr;
    std::string text;
    if (SUCCEEDED(element->get_CurrentName(&name)) && name != nullptr) {
        text = Utf8(name, static_cast<int>(SysStringLen(name)));
        SysFreeString(name);
    }
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::printf("%d %d %s\n", depth, static_cast<int>(type), text.c_str());
}

// Prints `element` and, depth first, everything below it.
bool Walk(IUIAutomation* automation, IUIAutomationCondition* all, IUIAutomationElement* element,
          int depth) {
    Print(element, depth);
    Held<IUIAutomationElementArray> children;
    if (FAILED(element->FindAll(TreeScope_Children, all, children.out()))) {
        return false;
    }
    if (children.get() == nullptr) {  // a leaf: Wine answers with no array at all
        return true;
    }
    int count = 0;
    children->get_Length(&count);
    for (int i = 0; i < count; ++i) {
        Held<IUIAutomationElement> child;
        if (FAILED(children->GetElement(i, child.out())) ||
            !Walk(automation, all, child.get(), depth + 1)) {
            return false;
        }
    }
    return true;
}

int Read(const wchar_t* title) {
    HWND window = nullptr;
    for (int attempt = 0; attempt < 100 && window == nullptr; ++attempt) {
        window = VisibleTopLevelWindow(title, 0);
        if (window == nullptr) {
            Sleep(100);
        }
    }
    if (window == nullptr) {
        std::fprintf(stderr, "uia_probe: no visible window titled so\n");
        return 1;
    }
    Held<IUIAutomation> automation;
    Held<IUIAutomationCondition> all;
    Held<IUIAutomationElement> root;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IUIAutomation, reinterpret_cast<void**>(automation.out()))) ||
        FAILED(automation->CreateTrueCondition(all.out())) ||
        FAILED(automation->ElementFromHandle(window, root.out())) ||
        !Walk(automation.get(), all.get(), root.get(), 0)) {
        std::fprintf(stderr, "uia_probe: UI Automation failed to read the window\n");
        return 1;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_probe.exe <title>\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        std::fprintf(stderr, "uia_probe: COM did not start\n");
        return 1;
    }
    const int status = Read(argv[1]);
    CoUninitialize();
    std::fflush(stdout);
    return status;
}
