import QtQuick
import Pelora

// A 1 px line in the line colour; vertical: true for a column divider.
Rectangle {
    property bool vertical: false
    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: Theme.line
}
