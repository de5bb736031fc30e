import QtQuick
import QtQuick.Controls.Material
import Pelora

// Spinner until the kept sign-in is checked, then the login screen or the home shell.
Item {
    id: gate
    objectName: "gate"

    readonly property string page: !session.ready ? "spinner" : (session.signedIn ? "home" : "login")

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
        visible: gate.page === "spinner"
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    Loader {
        anchors.fill: parent
        active: gate.page === "login"
        sourceComponent: LoginScreen {
            objectName: "loginScreen"
        }
    }

    // Keyed by the user name: another user gets a fresh shell.
    Repeater {
        model: gate.page === "home" ? [session.username] : []
        delegate: HomeShell {
            objectName: "homeShell"
            width: gate.width
            height: gate.height
            username: modelData
        }
    }
}
