# Compiles a window's description into the table of forms/form.h, checking it on the way, and
# where CONTROLS is given, into the desktop's members of the window, one for each control, of
# the class of its kind (as the desktop's window declares and makes them, ui/form.h):
#   cmake -DDESCRIPTION=<window>.json -DTABLE=<window>.h [-DCONTROLS=<window>_controls.h]
#         -P table.cmake
# Every control names a kind of the table and a parent that comes before it (or the window);
# a radio button lies over a frame; a field's label is a label; tab places and stacking places
# are unique (the latter among the parent's children). A description that is not so fails
# the build with what is wrong. A control of the page alone (page.only) is checked as every
# control is, and left out of the table.

cmake_minimum_required(VERSION 3.25)

file(READ "${DESCRIPTION}" description)
get_filename_component(file_name "${DESCRIPTION}" NAME)

function(fail message)
    message(FATAL_ERROR "${file_name}: ${message}")
endfunction()

# `out` set to the member `path...` of the description, or to `default` where it has none.
macro(member out default)
    string(JSON ${out} ERROR_VARIABLE missing GET "${description}" ${ARGN})
    if(missing)
        set(${out} "${default}")
    endif()
endmacro()

# A text as a C++ string literal.
function(literal out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(flag out value)
    if(value)
        set(${out} true PARENT_SCOPE)
    else()
        set(${out} false PARENT_SCOPE)
    endif()
endfunction()

set(kinds panel Panel frame Frame radio Radio label Label edit Edit memo Memo button Button)
# The desktop's class of each kind.
set(class_of_panel TPanel)
set(class_of_frame TCaptionedFrame)
set(class_of_radio TRadioButton)
set(class_of_label TLabel)
set(class_of_edit TEdit)
set(class_of_memo TMemo)
set(class_of_button TButton)
set(members)
set(makes)
set(row 0)

member(window "" window name)
member(window_caption "" window caption)
member(client_width 0 window client 0)
member(client_height 0 window client 1)
if(window STREQUAL "" OR client_width LESS_EQUAL 0 OR client_height LESS_EQUAL 0)
    fail("a window needs its name, caption and client size")
endif()
string(JSON count LENGTH "${description}" controls)

set(known "${window}")
set(kind_of_${window} window)
set(tabs)
set(rows)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    member(name "" controls ${index} name)
    member(kind "" controls ${index} kind)
    member(parent "" controls ${index} parent)
    member(over "" controls ${index} over)
    member(caption "" controls ${index} caption)
    member(label "" controls ${index} label)
    member(tooltip "" controls ${index} tooltip)
    member(tab 0 controls ${index} tab)
    member(stack 0 controls ${index} stack)
    member(hidden OFF controls ${index} hidden)
    member(disabled OFF controls ${index} disabled)
    member(checked OFF controls ${index} checked)
    member(page_only OFF controls ${index} page only)
    set(rect)
    foreach(side 0 1 2 3)
        string(JSON type ERROR_VARIABLE missing TYPE "${description}" controls ${index} rect ${side})
        set(text_width OFF)
        if(side EQUAL 2 AND kind STREQUAL "label")
            set(text_width ON)
        endif()
        if(type STREQUAL "NULL" AND text_width)
            list(APPEND rect 0)
        elseif(type STREQUAL "NUMBER" AND NOT text_width)
            string(JSON value GET "${description}" controls ${index} rect ${side})
            list(APPEND rect ${value})
        else()
            fail("${name}: its rectangle is [left, top, width, height], a label's width null")
        endif()
    endforeach()

    if(name IN_LIST known)
        fail("${name} is described twice")
    endif()
    list(FIND kinds "${kind}" kind_at)
    math(EXPR odd "${kind_at} % 2")
    if(kind_at LESS 0 OR odd)
        fail("${name}: no kind \"${kind}\"")
    endif()
    math(EXPR kind_at "${kind_at} + 1")
    list(GET kinds ${kind_at} kind_name)
    if(NOT parent IN_LIST known)
        fail("${name}: its parent \"${parent}\" is not described before it")
    endif()
    if(kind STREQUAL "radio" AND NOT kind_of_${over} STREQUAL "frame")
        fail("${name}: a radio button lies over a frame")
    endif()
    if(NOT label STREQUAL "" AND NOT kind_of_${label} STREQUAL "label")
        fail("${name}: \"${label}\" is no label described before it")
    endif()
    if(checked AND NOT kind STREQUAL "radio")
        fail("${name}: only a radio button is checked")
    endif()
    if(tab GREATER 0)
        if(tab IN_LIST tabs)
            fail("${name}: tab place ${tab} is taken")
        endif()
        list(APPEND tabs ${tab})
        # The page's tab order is its reading order: the description's tab places follow it,
        # a frame's radio buttons (one tab stop) taken together.
        set(unit "${name}")
        if(kind STREQUAL "radio")
            set(unit "${over}")
        endif()
        if(NOT unit IN_LIST units)
            list(APPEND units "${unit}")
            set(first_tab_of_${unit} ${tab})
            set(last_tab_of_${unit} ${tab})
        elseif(tab LESS first_tab_of_${unit})
            set(first_tab_of_${unit} ${tab})
        elseif(tab GREATER last_tab_of_${unit})
            set(last_tab_of_${unit} ${tab})
        endif()
    endif()
    if(stack LESS_EQUAL 0 OR stack IN_LIST stacks_of_${parent})
        fail("${name}: stacking place ${stack} is none, or taken in ${parent}")
    endif()
    list(APPEND stacks_of_${parent} ${stack})
    list(APPEND known "${name}")
    set(kind_of_${name} ${kind})
    if(page_only)
        continue()
    endif()

    literal(name_text "${name}")
    literal(parent_text "${parent}")
    literal(caption_text "${caption}")
    literal(label_text "${label}")
    literal(tooltip_text "${tooltip}")
    flag(hidden_text "${hidden}")
    flag(disabled_text "${disabled}")
    flag(checked_text "${checked}")
    list(JOIN rect ", " rect_text)
    string(APPEND rows "    {${name_text}, Kind::${kind_name}, ${parent_text}, {${rect_text}}, "
           "${caption_text}, ${label_text}, ${tooltip_text}, ${tab}, ${stack}, ${hidden_text}, "
           "${disabled_text}, ${checked_text}},\n")
    string(APPEND members "    ui::${class_of_${kind}}* ${name} = nullptr;\n")
    string(APPEND makes "        ${name} = make.template operator()<ui::${class_of_${kind}}>("
           "k${window}Controls[${row}]);\n")
    math(EXPR row "${row} + 1")
endforeach()

set(before 0)
foreach(unit IN LISTS units)
    if(NOT first_tab_of_${unit} GREATER before)
        fail("${unit}: its tab places do not follow the reading order")
    endif()
    set(before ${last_tab_of_${unit}})
endforeach()

literal(window_text "${window}")
literal(window_caption_text "${window_caption}")
file(WRITE "${TABLE}.new"
"// Compiled from forms/${file_name} by forms/table.cmake: edit the description, not this.
#pragma once

#include \"forms/form.h\"

namespace forms {

inline constexpr Control k${window}Controls[] = {
${rows}};

inline constexpr Window k${window} = {${window_text}, ${window_caption_text}, ${client_width}, ${client_height}, k${window}Controls};

}  // namespace forms
")
file(COPY_FILE "${TABLE}.new" "${TABLE}" ONLY_IF_DIFFERENT)
file(REMOVE "${TABLE}.new")

if(DEFINED CONTROLS)
    file(WRITE "${CONTROLS}.new"
"// Compiled from forms/${file_name} by forms/table.cmake: edit the description, not this.
#pragma once

#include \"forms/${window}.h\"

namespace ui {
class TButton;
class TCaptionedFrame;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TRadioButton;
}  // namespace ui

namespace forms {

// The desktop's controls of ${window}: a member for each control of the description, of the
// class of its kind, named as the control is.
struct ${window}Controls {
${members}
    // Makes every control in the description's order, parents before their children:
    // make.template operator()<Class>(described) gives the control of that class.
    template <typename Make>
    void MakeControls(Make&& make) {
${makes}    }
};

}  // namespace forms
")
    file(COPY_FILE "${CONTROLS}.new" "${CONTROLS}" ONLY_IF_DIFFERENT)
    file(REMOVE "${CONTROLS}.new")
endif()
