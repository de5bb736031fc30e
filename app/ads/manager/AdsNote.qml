import QtQuick
import QtQuick.Layouts
import Pelora

// A small line of the ads screens.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Theme.bodySmall
    color: Theme.muted
}
