import QtQuick
import QtQuick.Controls.Material
import Pelora

// Spinner until the kept sign-in is checked, then the login screen or the home shell.
Item {
    id: gate
    objectName: "gate"

    readonly property string page: !session.ready ? "spinner" : (session.signedIn ? "home" : "login")
    // The window's first frame is its plain colour (the same as the page's), which needs no
    // shader; the spinner comes with the next one.
    property bool framed: false

    Connections {
        target: gate.Window.window
        enabled: !gate.framed
        function onFrameSwapped() { gate.framed = true }
    }

    Rectangle {
        objectName: "spinnerPage"
        anchors.fill: parent
        color: Theme.pageBackground
        visible: gate.page === "spinner" && gate.framed
        HudSpinner {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    // Loaded by address, so that neither page (nor what it uses) is compiled before it shows.
    Loader {
        anchors.fill: parent
        active: gate.page === "login"
        source: "login/LoginScreen.qml"
        onLoaded: item.objectName = "loginScreen"
    }

    // Keyed by the user name: another user gets a fresh shell.
    Repeater {
        model: gate.page === "home" ? [session.username] : []
        delegate: Loader {
            required property string modelData
            width: gate.width
            height: gate.height
            Component.onCompleted: setSource("home/HomeShell.qml", {"objectName": "homeShell", "username": modelData})
        }
    }
}
