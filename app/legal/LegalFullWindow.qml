import QtQuick
import QtQuick.Controls
import Pelora

// Shows a legal page over the whole window; Escape leaves it without a result.
Popup {
    id: host
    property url page
    property var pageProperties: ({})
    signal finished(var result)

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    background: null

    contentItem: Loader {
        id: loader
        focus: true
        Component.onCompleted: setSource(host.page, host.pageProperties)
        Connections {
            target: loader.item
            function onFinished(result) { host.finished(result) }
        }
    }
}
