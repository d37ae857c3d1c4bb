# The program's libraries stand in layers, and a layer links, and so includes, only layers below
# it: the core (jobs, the queue, the run; QtCore) and the languages at the bottom; the hand-over
# message, the desktop's menus and services, and orx-convert's options on them; the window above
# those; start-up and the single instance at the top. orx_check_layers() fails the configuration
# when a library links one of its own layer or above, or a Qt module its layer must do without.
set(ORX_LAYERS
    orx_core=0 orx_l10n=0
    orx_hand_over=1 orx_desktop=1 orx_cli=1
    orx_ui=2
    orx_app=3)
# What a layer must build without: the core and the desktop never draw a widget, so that
# orx-convert and the menus' writer run where there is no display.
set(ORX_LAYER_FORBIDDEN_orx_core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::DBus)
set(ORX_LAYER_FORBIDDEN_orx_l10n Qt6::Gui Qt6::Widgets)
set(ORX_LAYER_FORBIDDEN_orx_hand_over Qt6::Gui Qt6::Widgets)
set(ORX_LAYER_FORBIDDEN_orx_desktop Qt6::Gui Qt6::Widgets)
set(ORX_LAYER_FORBIDDEN_orx_cli Qt6::Gui Qt6::Widgets)

function(orx_layer_of target out)
    set(rank "")
    foreach(entry IN LISTS ORX_LAYERS)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 name)
        if(name STREQUAL target)
            list(GET pair 1 rank)
        endif()
    endforeach()
    set(${out} "${rank}" PARENT_SCOPE)
endfunction()

function(orx_check_layers)
    foreach(entry IN LISTS ORX_LAYERS)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 library)
        list(GET pair 1 rank)
        get_target_property(linked ${library} LINK_LIBRARIES)
        get_target_property(passed ${library} INTERFACE_LINK_LIBRARIES)
        foreach(dependency IN LISTS linked passed)
            if(dependency MATCHES "^\\$<")
                continue()
            endif()
            orx_layer_of("${dependency}" their_rank)
            if(NOT their_rank STREQUAL "" AND NOT their_rank LESS rank)
                message(FATAL_ERROR
                    "${library} (layer ${rank}) links ${dependency} (layer ${their_rank}): a "
                    "layer links only layers below it (cmake/layers.cmake)")
            endif()
            if(dependency IN_LIST ORX_LAYER_FORBIDDEN_${library})
                message(FATAL_ERROR "${library} links ${dependency}, which its layer does without "
                                    "(cmake/layers.cmake)")
            endif()
        endforeach()
    endforeach()
endfunction()
