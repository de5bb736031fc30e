import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    // The page sits over the window, outside the frame that sets the theme.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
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
