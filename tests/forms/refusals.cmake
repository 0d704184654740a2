# The description compiler refuses each kind of broken description, saying what is wrong: made
# from the main window's description with one fault each.
#   cmake -DSOURCE=<repository> -DWORK=<folder> -P refusals.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}/forms/Form2.json" good)
set(failures 0)

# refused(<what> <the fault's text> <its replacement> <the message's part>)
function(refused what from to message)
    string(REPLACE "${from}" "${to}" broken "${good}")
    if(broken STREQUAL good)
        message(SEND_ERROR "${what}: the fault was not made (no \"${from}\")")
        return()
    endif()
    file(WRITE "${WORK}/broken.json" "${broken}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DDESCRIPTION=${WORK}/broken.json
                            -DTABLE=${WORK}/broken.h -P ${SOURCE}/forms/table.cmake
                    RESULT_VARIABLE status ERROR_VARIABLE said)
    string(REGEX REPLACE "[ \n]+" " " said "${said}")
    if(status EQUAL 0)
        message(SEND_ERROR "${what}: taken")
    elseif(NOT said MATCHES "${message}")
        message(SEND_ERROR "${what}: refused, but with: ${said}")
    else()
        message(STATUS "${what}: refused")
    endif()
endfunction()

refused("an unknown kind" "\"kind\": \"memo\"" "\"kind\": \"list\"" "Memo1: no kind \"list\"")
refused("a parent described after" "\"parent\": \"Panel2\", \"rect\": [16, 8"
        "\"parent\": \"Panel3\", \"rect\": [16, 8" "Label2: its parent \"Panel3\" is not described before it")
refused("a control described twice" "\"name\": \"Label6\"" "\"name\": \"Label5\"" "Label5 is described twice")
refused("a radio button over no frame" "\"over\": \"RadioGroup2\", \"rect\": [24, 152"
        "\"over\": \"Panel3\", \"rect\": [24, 152" "RadioButton11: a radio button lies over a frame")
refused("a field named by no label" "\"label\": \"Label4\"" "\"label\": \"Edit2\"" "Edit3: \"Edit2\" is no label")
refused("a tab place taken twice" "\"tab\": 20" "\"tab\": 19" "Button3: tab place 19 is taken")
refused("tab places out of reading order" "\"tab\": 12," "\"tab\": 22," "Memo1: its tab places do not follow")
refused("a stacking place taken twice" "\"tab\": 21, \"stack\": 6" "\"tab\": 21, \"stack\": 5"
        "Button4: stacking place 5 is none, or taken in Form2")
refused("a label with a width" "[16, 280, null, 13]" "[16, 280, 80, 13]" "Label5: its rectangle")
refused("a button without one" "[520, 376, 105, 25]" "[520, 376, null, 25]" "Button3: its rectangle")
refused("a checked button" "\"caption\": \"Info\"" "\"caption\": \"Info\", \"checked\": true"
        "Button4: only a radio button is checked")
