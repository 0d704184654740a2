# The desktop's members follow the description: each control's member is of the class of its
# kind, so that code that uses a control as another kind does not compile, and the compiler's
# message names the control. Made from the main window's description, as it is and with the
# pixel field made a memo; the code takes the pixel field as a field.
#   cmake -DSOURCE=<repository> -DWORK=<folder> -DCXX=<C++ compiler> -P kinds.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}/forms/Form2.json" good)
string(REPLACE "\"name\": \"Edit3\", \"kind\": \"edit\"" "\"name\": \"Edit3\", \"kind\": \"memo\""
       memo "${good}")
if(memo STREQUAL good)
    message(FATAL_ERROR "the pixel field was not made a memo")
endif()
file(WRITE "${WORK}/uses_edit3.cpp" "
namespace ui {
class TButton {};
class TCaptionedFrame {};
class TEdit {};
class TLabel {};
class TMemo {};
class TPanel {};
class TRadioButton {};
}  // namespace ui
#include \"forms/Form2_controls.h\"
int main() {
    forms::Form2Controls controls;
    ui::TEdit* field = controls.Edit3;
    return field == nullptr ? 0 : 1;
}
")

# compiles(<description> <out: status> <out: what the compiler said>)
function(compiles description status_out said_out)
    file(MAKE_DIRECTORY "${WORK}/forms")
    file(WRITE "${WORK}/Form2.json" "${description}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DDESCRIPTION=${WORK}/Form2.json
                            -DTABLE=${WORK}/forms/Form2.h -DCONTROLS=${WORK}/forms/Form2_controls.h
                            -P ${SOURCE}/forms/table.cmake
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${WORK} -I${SOURCE}
                            ${WORK}/uses_edit3.cpp
                    RESULT_VARIABLE status ERROR_VARIABLE said)
    set(${status_out} ${status} PARENT_SCOPE)
    set(${said_out} "${said}" PARENT_SCOPE)
endfunction()

compiles("${good}" status said)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the pixel field as described does not compile as a field:\n${said}")
endif()
compiles("${memo}" status said)
if(status EQUAL 0)
    message(FATAL_ERROR "a memo compiles where the code takes a field")
elseif(NOT said MATCHES "Edit3")
    message(FATAL_ERROR "the compiler's message does not name the control:\n${said}")
endif()
message(STATUS "a kind that the code does not take does not compile, and Edit3 is named")
