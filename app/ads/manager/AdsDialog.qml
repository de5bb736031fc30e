import QtQuick
import QtQuick.Controls
import Pelora

// A dialog of the ads page: answers its request once (nothing when closed any other way).
HudDialog {
    id: dialog
    property int request
    property var props: ({})
    property bool done: false
    signal answered(int request, var result)

    parent: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 440) - 48)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    function finish(result) {
        if (!done) {
            done = true
            answered(request, result)
        }
        close()
    }
    onClosed: {
        finish(undefined)
        destroy()
    }
}
