#pragma once

#include <span>
#include <string_view>

// A window as its description (forms/<window>.json) gives it, compiled into a table: what
// each control is, where it lies, what it says, in which order the keyboard and the eye go
// through them. The desktop builds its windows from these tables; the page's markup and style
// are written from the same descriptions. Standard C++ only.

namespace forms {

// A place in design pixels (1/96 inch at a text height of 13), relative to the parent's
// client area. A label's width is 0: it takes that of its text.
struct Rect {
    int left;
    int top;
    int width;
    int height;
};

enum class Kind { Panel, Frame, Radio, Label, Edit, Memo, Button };

struct Control {
    std::string_view name;
    Kind kind;
    std::string_view parent;  // the window's name where it lies on the window itself
    Rect design;
    std::string_view caption;  // none for edits and the list
    std::string_view label;    // for a field: the name of the label that names it
    std::string_view tooltip;
    int tab;    // its place in the window's tab order from 1; 0: no tab stop
    int stack;  // its place among its parent's children from the back, from 1
    bool hidden;
    bool disabled;
    bool checked;
};

struct Window {
    std::string_view name;
    std::string_view caption;
    int client_width;
    int client_height;
    std::span<const Control> controls;  // in reading order
};

// The control `name` of `window`, looked up as the program is compiled: a name that the
// description does not hold does not compile.
consteval const Control& Find(const Window& window, std::string_view name) {
    for (const Control& control : window.controls) {
        if (control.name == name) {
            return control;
        }
    }
    throw name;  // not a constant expression
}

}  // namespace forms
