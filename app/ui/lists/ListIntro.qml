import QtQuick
import Pelora

// The head of a private post list: its explanation line, and the empty state when the
// list is empty. Texts are already translated.
Item {
    id: intro
    property real columnWidth: width
    property string text
    property bool empty: false
    property string emptyIcon
    property string emptyText

    implicitHeight: column.implicitHeight + 10

    Column {
        id: column
        width: intro.columnWidth
        x: (intro.width - width) / 2
        spacing: 8
        Text {
            objectName: "listIntro"
            width: parent.width
            text: intro.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.muted
        }
        EmptyState {
            objectName: "emptyState"
            width: parent.width
            visible: intro.empty
            icon: intro.emptyIcon
            text: intro.emptyText
        }
    }
}
