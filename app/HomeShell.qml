import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The signed-in page until the full home shell arrives.
Rectangle {
    id: shell
    property string username
    color: Theme.pageBackground

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: shell.username
            textFormat: Text.PlainText
            font: Theme.titleLarge
            color: Theme.onSurface
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            text: I18n.t("Sign out")
            onClicked: session.signOut()
        }
    }
}
