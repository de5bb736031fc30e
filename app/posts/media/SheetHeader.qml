import QtQuick
import QtQuick.Layouts
import Pelora

// A sheet's title row with its "Done" button.
RowLayout {
    id: header
    property string title
    signal done()

    Text {
        Layout.fillWidth: true
        text: header.title
        textFormat: Text.PlainText
        font: Theme.titleMedium
        color: Theme.onSurface
    }
    HudButton {
        objectName: "sheetDone"
        kind: "text"
        text: I18n.t("Done")
        onClicked: header.done()
    }
}
